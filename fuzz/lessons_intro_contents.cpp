// The readers of the multiple-choice, definitions and keyboard steps over
// any bytes: every reading ends, keeps its bounds, and a shuffle keeps each
// question's right answer with its text; a keyboard set is typed, checked
// and moved on to its end.
#include "frame/random_source.h"
#include "lessons/choice/choice_rules.h"
#include "lessons/keyboard/keyboard_rules.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto questions = ParseChoice(text);
  if (questions.size() > static_cast<size_t>(ChoiceQuestionCapacity)) std::abort();
  std::vector<TChoiceMarks> marks(questions.size());
  for (auto& q : questions) {
    if (q.Count > ChoiceAnswerCapacity + 1 || q.Right < 0 || q.Right > q.Count) std::abort();
    const std::string right = q.Right ? q.Entries[static_cast<size_t>(q.Right)] : std::string();
    ShuffleAnswers(q);
    if (q.Right && q.Entries[static_cast<size_t>(q.Right)] != right) std::abort();
  }
  const int right = CheckChoice(questions, marks);
  if (right < 0 || right > static_cast<int>(questions.size())) std::abort();
  const auto pairs = ParseDefinitions(text);
  if (pairs.size() > static_cast<size_t>(DefinitionCapacity)) std::abort();
  TDefinitionBoard board;
  board.Reset(static_cast<int>(pairs.size()));
  board.Shuffle();
  board.ShowRight();
  if (board.RightCount() != board.Count()) std::abort();
  const auto words = ParseKeyboardWords(text);
  if (words.size() > static_cast<size_t>(KeyboardWordCapacity)) std::abort();
  TKeyboardSet set;
  set.Start(words);
  if (set.Total() > KeyboardSetSize || set.Total() > static_cast<int>(words.size())) std::abort();
  if (set.Total() > 0) {
    // The learner types: the bytes from the end backwards are key tags (a
    // byte of 0 to 7 takes that many keys before the check), every word is
    // checked, and the set moves on until it is over.
    size_t at = size;
    auto next = [&]() -> int { return at > 0 ? data[--at] : KeyDeleteTag; };
    for (int round = 0; round < 4 * KeyboardSetSize && !set.Finished(); ++round) {
      const int keys = 1 + next() % 8;
      for (int k = 0; k < keys; ++k) set.Type(next());
      if (round % 3 == 2) set.Type(KeyDeleteTag);
      const TKeyboardSet::TCheck check = set.Check();
      if (check != TKeyboardSet::TCheck::None && !set.Answered()) std::abort();
      (void)set.SolutionText();
      (void)set.TranslationText();
      if (set.Answered() && !set.Finished() && !set.Advance()) std::abort();
      if (set.Position() < 1 || set.Position() > set.Total()) std::abort();
    }
    if (set.Right() + set.Wrong() > set.Total()) std::abort();
  }
  return 0;
}
