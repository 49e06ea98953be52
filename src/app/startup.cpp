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
#include "platform/parallel.h"

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>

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
  for (int i = 0; i < 15; ++i) TopicNames[static_cast<size_t>(i) + 1] = platform::UiBytes(kTopicNames[i]);
  LangDir = "Lang_lum\\0\\";
  LoadCourseData();
}

void LoadCourseData() {
  // The loaders in start-up order. Those that only read a file into their
  // own table run at the same time on the worker threads; the two that may
  // show a message or write a file run here, in their turn. An error is
  // reported in that same order, so what the learner sees is what reading
  // one file after the other would show.
  struct Step {
    void (*load)();
    int start;  // 0: here, in its turn; else when a worker takes it (the longest first)
  };
  static const Step steps[] = {
      {LoadCourseItems, 1},   {LoadDialogues, 3},      {ReadSubstitutions, 6}, {ReadCrosswords, 0},
      {ReadComprehension, 5}, {ReadFeedbackFlags, 0},  {ReadIntroRecords, 7},  {ReadIntroSentences, 4},
      {ReadLessonIndex, 8},   {LoadSbAll, 2},          {LoadTextCatalogue, 9},
  };
  constexpr size_t n = std::size(steps);
  std::array<size_t, n> order{};
  size_t workers = 0;
  for (size_t i = 0; i < n; ++i)
    if (steps[i].start) order[workers++] = i;
  std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(workers),
            [](size_t a, size_t b) { return steps[a].start < steps[b].start; });
  std::array<std::exception_ptr, n> errors;
  platform::ParallelFor(workers, [&](size_t k) {
    const size_t i = order[k];
    try {
      steps[i].load();
    } catch (...) {
      errors[i] = std::current_exception();
    }
  });
  for (size_t i = 0; i < n; ++i) {
    if (!steps[i].start) steps[i].load();
    if (errors[i]) std::rethrow_exception(errors[i]);
  }
}

void SaveLearnerCatalogue() {
  // Only a catalogue that was built or read whole is written back.
  if (!UserDir.empty() && CatalogueIsWhole()) SaveCatalogue();
}
