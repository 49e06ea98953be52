#include "app/startup.h"

#include "frame/application.h"
#include "frame/globals.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/data/settings.h"
#include "frame/data/substitutions.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/word_bank.h"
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
  ResetStartUpEnd();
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
  for (int i = 0; i < 15; ++i) TopicNames[static_cast<size_t>(i) + 1] = platform::UiBytes(kTopicNames[i]);
  LangDir = "Lang_lum\\0\\";
  LoadCourseData();
}

void LoadCourseData() {
  // One after the other, in start-up order; an error ends the sequence and
  // the later tables stay unread.
  LoadCourseItems();
  LoadDialogues();
  ReadSubstitutions();
  ReadCrosswords();
  ReadComprehension();
  ReadFeedbackFlags();
  ReadIntroRecords();
  ReadIntroSentences();
  ReadLessonIndex();
  LoadSbAll();
  LoadTextCatalogue();
}

void SaveLearnerCatalogue() {
  // Only a catalogue that was built or read whole is written back.
  if (!UserDir.empty() && CatalogueIsWhole()) SaveCatalogue();
}
