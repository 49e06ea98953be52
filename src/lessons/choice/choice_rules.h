// The rules of the multiple-choice and definitions steps, apart from their
// screens: reading the step contents, shuffling, placing term labels in the
// slots of the definitions and checking.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

// ---- Multiple choice -------------------------------------------------------

constexpr int ChoiceQuestionCapacity = 10;
constexpr int ChoiceAnswerCapacity = 4;

struct TChoiceQuestion {
  int Count = 0;                                          // question + answers
  std::array<std::string, ChoiceAnswerCapacity + 2> Entries;  // [1..Count]; 1 is the question
  int Right = 0;                                          // entry of the right answer; 0: none
};

// Questions are separated by "#", their fields ended by "=" (the last field
// may be ended by the "#"); an answer beginning "T_" is the right one. A
// last question without its "#" is read too. At most 10 questions of 4
// answers; more is left out.
std::vector<TChoiceQuestion> ParseChoice(std::string_view content);

// Four exchanges of two different answers drawn from the random source; the
// right-answer number follows its answer. A question with fewer than two
// answers stays as it is.
void ShuffleAnswers(TChoiceQuestion& q);

// The learner's marks on one question's answers, [2..5] by entry.
struct TChoiceMarks {
  std::array<unsigned char, ChoiceAnswerCapacity + 2> Selected{}, Wrong{}, Exclamation{};
};

// Selects one answer of a question (the others of it cleared).
void SelectAnswer(TChoiceMarks& marks, int entry);

// Checks every question: no answer chosen marks its right answer with "!";
// a wrong choice gets the wrong and "!" marks; the right answer is then
// shown selected. A question without a right answer counts as wrong and
// shows none. Returns the number of right questions.
int CheckChoice(const std::vector<TChoiceQuestion>& questions, std::vector<TChoiceMarks>& marks);

// ---- Definitions -----------------------------------------------------------

constexpr int DefinitionCapacity = 12;
constexpr int DefinitionTestSize = 10;

struct TDefinitionPair {
  std::string Term, Definition;
};

// Pairs "term*definition#" while something other than blanks remains; a
// trailing fragment without its "*" or "#" ends the reading. At most 12.
std::vector<TDefinitionPair> ParseDefinitions(std::string_view content);

// Where the term labels lie. Label k (1..Count) shows term Own[k]; its
// right slot is Own[k].
class TDefinitionBoard {
 public:
  void Reset(int count);
  int Count() const { return count_; }
  // count exchanges of two different labels' terms (only with two or more).
  void Shuffle();
  int Own(int label) const { return own_[label]; }
  int SlotOf(int label) const { return labelSlot_[label]; }
  int LabelIn(int slot) const { return slotLabel_[slot]; }
  // Drops a label on a slot (0: on no slot). It goes in when the slot is
  // empty or already holds it; otherwise it leaves its slot and goes home.
  // Returns whether it lies in the slot.
  bool Drop(int label, int slot);
  // Right slots: the label in it is the one of its term.
  bool SlotRight(int slot) const { return slotLabel_[slot] != 0 && own_[slotLabel_[slot]] == slot; }
  int RightCount() const;
  // Every label into the slot of its own term.
  void ShowRight();

 private:
  int count_ = 0;
  std::array<int, DefinitionCapacity + 1> own_{}, labelSlot_{}, slotLabel_{};
};

// Up to 10 different items of the word set as (course text, translation);
// an id missing from the course table is skipped.
std::vector<TDefinitionPair> DrawDefinitionsTest();
