/*
 * Runs start-up in a fixed order: the settings, the options file, the topic names, the language
 * folder and last the course tables. The settings step may ask for an end, and that request is
 * read before anything else is loaded. Exceptions are not caught here, so they reach the caller
 * with the later steps undone.
 */
#include "app/startup.h"

#include "frame/application.h"
#include "frame/globals.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/data/settings.h"
#include "frame/data/substitutions.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/word_bank.h"
#include "lessons/dialogues/dialogue_data.h"
#include "platform/codepage.h"


namespace {

std::string g_folder;

const char8_t* const kTopicNames[15] = {
    u8"Podróże", u8"Praca", u8"Sport", u8"Zakupy", u8"Szkoła",
    u8"Czas", u8"Człowiek", u8"Jedzenie", u8"Geografia i pogoda", u8"Media i komunikacja",
    u8"Miasto", u8"Kultura i sztuka", u8"Pieniądze i bank", u8"Dom i rodzina", u8"Czas wolny i rozrywka"};

}  // namespace

void SetStartUpFolder(const std::string& folder) { g_folder = folder; }

void RunStartUpSequence() {
  ResetStartUpEnd();
  StartUpSettings(g_folder);
  switch (StartUpEndRequest()) {
    case StartUpEnd::EndNow:
      ApplicationTerminate();
      return;
    // Unlike EndNow this goes on loading; the program ends once the message loop runs.
    case StartUpEnd::Terminate:
      ApplicationTerminate();
      break;
    case StartUpEnd::None:
      break;
  }
  ReadOptionsFile();
  // TopicNames is filled from index 1: kTopicNames[0] goes to TopicNames[1] and kTopicNames[14] to
  // TopicNames[15].
  for (int i = 0; i < 15; ++i) TopicNames[static_cast<size_t>(i) + 1] = platform::UiBytes(kTopicNames[i]);
  // Must be set before LoadCourseData, whose loaders expect it.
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
