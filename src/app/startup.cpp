#include "app/startup.h"

#include "frame/application.h"
#include "frame/globals.h"
#include "frame/catalogue.h"
#include "frame/course_items.h"
#include "frame/settings.h"
#include "frame/substitutions.h"
#include "frame/text_catalogue.h"
#include "frame/word_bank.h"
#include "lessons/dialogue_data.h"
#include "platform/codepage.h"

namespace {

std::string g_folder;

const char* const kTopicNames[15] = {
    "Podróże", "Praca", "Sport", "Zakupy", "Szkoła", "Czas", "Człowiek", "Jedzenie",
    "Geografia i pogoda", "Media i komunikacja", "Miasto", "Kultura i sztuka", "Pieniądze i bank",
    "Dom i rodzina", "Czas wolny i rozrywka"};

}  // namespace

void SetStartUpFolder(const std::string& folder) { g_folder = folder; }

void RunStartUpSequence() {
  StartUpSettings(g_folder);
  switch (StartUpEndRequest()) {
    case StartUpEnd::EndNow:
      ApplicationTerminate();
      return;
    case StartUpEnd::Terminate:
      ApplicationTerminate();
      break;
    case StartUpEnd::None:
      break;
  }
  ReadOptionsFile();
  LoadCourseItems();
  LoadDialogues();
  ReadSubstitutions();
  ReadCrosswords();
  ReadComprehension();
  ReadFeedbackFlags();
  ReadIntroRecords();
  ReadIntroSentences();
  ReadLessonIndex();
  for (int i = 0; i < 15; ++i) TopicNames[static_cast<size_t>(i) + 1] = platform::UiBytes(kTopicNames[i]);
  LangDir = "Lang_lum\\0\\";
  LoadSbAll();
  LoadTextCatalogue();
}

void SaveLearnerCatalogue() {
  // Only a catalogue that was built or read whole is written back.
  if (!UserDir.empty() && CatalogueIsWhole()) SaveCatalogue();
}
