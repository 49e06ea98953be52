#include "app/startup.h"

#include "frame/globals.h"
#include "platform/codepage.h"

namespace {

const char* const kTopicNames[15] = {
    "Podróże", "Praca", "Sport", "Zakupy", "Szkoła", "Czas", "Człowiek", "Jedzenie",
    "Geografia i pogoda", "Media i komunikacja", "Miasto", "Kultura i sztuka", "Pieniądze i bank",
    "Dom i rodzina", "Czas wolny i rozrywka"};

}  // namespace

void RunStartUpSequence() {
  for (int i = 0; i < 15; ++i) TopicNames[static_cast<size_t>(i) + 1] = platform::UiBytes(kTopicNames[i]);
  LangDir = "Lang_lum\\0\\";
}

void SaveLearnerCatalogue() {}
