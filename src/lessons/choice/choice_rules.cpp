/*
 * Holds the screen-free rules of both lesson steps. For multiple choice, ParseChoice builds
 * questions whose entry 1 is the question and whose answers start at 2, ShuffleAnswers reorders
 * the answers, and SelectAnswer and CheckChoice work on marks indexed by the same entry numbers.
 * For definitions, pairs come from ParseDefinitions or DrawDefinitionsTest, while TDefinitionBoard
 * tracks by number which label lies in which slot. A board needs Reset before Shuffle or Drop,
 * since these work only within its count.
 */
#include "lessons/choice/choice_rules.h"

#include "frame/data/course_items.h"
#include "frame/data/word_sets.h"
#include "frame/random_source.h"
#include "frame/strings.h"

#include <utility>

namespace {

// Stores a field as the next entry. "Q=a=T_b#" ends with Count 3, entries "Q", "a" and "b", and
// Right 3. The "T_" is cut off wherever it stands first, but on entry 1 it sets no right answer;
// if several answers have it, the last one counts.
void AddEntry(TChoiceQuestion& q, std::string text) {
  if (q.Count >= ChoiceAnswerCapacity + 1) return;
  const bool right = text.rfind("T_", 0) == 0;
  if (right) text.erase(0, 2);
  ++q.Count;
  q.Entries[static_cast<size_t>(q.Count)] = std::move(text);
  if (right && q.Count >= 2) q.Right = q.Count;
}

// Two different numbers lo..hi (hi > lo), one draw each.
std::pair<int, int> DrawPair(int lo, int hi) {
  const int n = hi - lo + 1;
  const int a = Random(n);
  // The offset from a is 1 to n - 1, so b can never equal a. For 2..5, n is 4; with a = 3 and a
  // second draw of 1, b is (3 + 1 + 1) % 4 = 1, giving entries 5 and 3.
  const int b = (a + 1 + Random(n - 1)) % n;
  return {lo + a, lo + b};
}

}  // namespace

std::vector<TChoiceQuestion> ParseChoice(std::string_view content) {
  std::vector<TChoiceQuestion> out;
  std::string_view rest = content;
  while (!Trim(rest).empty()) {
    const size_t hash = rest.find('#');
    std::string_view question = rest.substr(0, hash);
    rest = hash == std::string_view::npos ? std::string_view() : rest.substr(hash + 1);
    TChoiceQuestion q;
    for (size_t eq = question.find('='); eq != std::string_view::npos; eq = question.find('=')) {
      AddEntry(q, std::string(question.substr(0, eq)));
      question.remove_prefix(eq + 1);
    }
    // What follows the last '=' is an entry only if it is not blank, so a closing '=' adds no
    // empty answer.
    if (!Trim(question).empty()) AddEntry(q, std::string(question));
    if (static_cast<int>(out.size()) < ChoiceQuestionCapacity) out.push_back(std::move(q));
  }
  return out;
}

void ShuffleAnswers(TChoiceQuestion& q) {
  // Count includes the question, so 3 means two answers; below that DrawPair has no two numbers to
  // choose from.
  if (q.Count < 3) return;
  for (int k = 0; k < 4; ++k) {
    const auto [a, b] = DrawPair(2, q.Count);
    std::swap(q.Entries[static_cast<size_t>(a)], q.Entries[static_cast<size_t>(b)]);
    // With Right at 3, exchanging 3 and 5 makes it 5; a later exchange of 2 and 5 makes it 2.
    if (q.Right == a)
      q.Right = b;
    else if (q.Right == b)
      q.Right = a;
  }
}

void SelectAnswer(TChoiceMarks& marks, int entry) {
  marks.Selected.fill(0);
  // An entry outside 2..5 leaves the question with nothing selected.
  if (entry >= 2 && entry <= ChoiceAnswerCapacity + 1) marks.Selected[static_cast<size_t>(entry)] = 1;
}

int CheckChoice(const std::vector<TChoiceQuestion>& questions, std::vector<TChoiceMarks>& marks) {
  marks.resize(questions.size());
  int right = 0;
  for (size_t i = 0; i < questions.size(); ++i) {
    const TChoiceQuestion& q = questions[i];
    TChoiceMarks& m = marks[i];
    bool any = false;
    for (int e = 2; e <= q.Count; ++e) {
      const auto k = static_cast<size_t>(e);
      if (!m.Selected[k]) continue;
      any = true;
      if (e == q.Right) {
        ++right;
      } else {
        m.Wrong[k] = 1;
        m.Exclamation[k] = 1;
      }
    }
    // Must come before Right is used as an index, as entry 0 is no answer.
    if (q.Right == 0) continue;
    const auto r = static_cast<size_t>(q.Right);
    if (!any) m.Exclamation[r] = 1;
    // Set only after the learner's choices are counted; done earlier, it would pass for a right
    // choice.
    m.Selected[r] = 1;
  }
  return right;
}

std::vector<TDefinitionPair> ParseDefinitions(std::string_view content) {
  std::vector<TDefinitionPair> out;
  std::string_view rest = content;
  while (!Trim(rest).empty() && static_cast<int>(out.size()) < DefinitionCapacity) {
    const size_t star = rest.find('*');
    if (star == std::string_view::npos) break;
    const size_t hash = rest.find('#', star + 1);
    if (hash == std::string_view::npos) break;
    // In "cat*animal#" the star is at 3 and the hash at 10, so the definition is 10 - 3 - 1 = 6
    // characters long.
    out.push_back({std::string(rest.substr(0, star)), std::string(rest.substr(star + 1, hash - star - 1))});
    rest.remove_prefix(hash + 1);
  }
  return out;
}

void TDefinitionBoard::Reset(int count) {
  // The arrays hold DefinitionCapacity numbers from 1 up; index 0 is unused because 0 stands for
  // no label or no slot.
  count_ = count < 0 ? 0 : (count > DefinitionCapacity ? DefinitionCapacity : count);
  own_.fill(0);
  labelSlot_.fill(0);
  slotLabel_.fill(0);
  for (int k = 1; k <= count_; ++k) own_[static_cast<size_t>(k)] = k;
}

void TDefinitionBoard::Shuffle() {
  if (count_ < 2) return;
  for (int k = 0; k < count_; ++k) {
    const auto [a, b] = DrawPair(1, count_);
    std::swap(own_[static_cast<size_t>(a)], own_[static_cast<size_t>(b)]);
  }
}

bool TDefinitionBoard::Drop(int label, int slot) {
  if (label < 1 || label > count_) return false;
  const auto l = static_cast<size_t>(label);
  // A label dropped again on its own slot fits, as that slot already holds it.
  const bool fits = slot >= 1 && slot <= count_ &&
                    (slotLabel_[static_cast<size_t>(slot)] == 0 || slotLabel_[static_cast<size_t>(slot)] == label);
  // labelSlot_ and slotLabel_ mirror each other and must change together. If label 2 lies in slot
  // 3 and is dropped on slot 5, held by label 1, slot 3 is emptied and label 2 ends in no slot.
  if (labelSlot_[l] != 0) slotLabel_[static_cast<size_t>(labelSlot_[l])] = 0;
  labelSlot_[l] = 0;
  if (!fits) return false;
  labelSlot_[l] = slot;
  slotLabel_[static_cast<size_t>(slot)] = label;
  return true;
}

int TDefinitionBoard::RightCount() const {
  int n = 0;
  for (int s = 1; s <= count_; ++s) n += SlotRight(s) ? 1 : 0;
  return n;
}

void TDefinitionBoard::ShowRight() {
  slotLabel_.fill(0);
  for (int k = 1; k <= count_; ++k) {
    // own_ stays a permutation of 1..count_, because Shuffle only swaps, so every slot gets
    // exactly one label.
    const int slot = own_[static_cast<size_t>(k)];
    labelSlot_[static_cast<size_t>(k)] = slot;
    slotLabel_[static_cast<size_t>(slot)] = k;
  }
}

std::vector<TDefinitionPair> DrawDefinitionsTest() {
  std::vector<int> pool;
  for (int i = 1; i <= SelectedItems.Count && i <= SelectedItemCapacity; ++i) {
    const int index = IndexOfItemId(SelectedItems.Ids[static_cast<size_t>(i)]);
    if (index < 1) continue;
    bool seen = false;
    // An item listed twice would otherwise be drawn twice.
    for (int p : pool) seen = seen || p == index;
    if (!seen) pool.push_back(index);
  }
  std::vector<TDefinitionPair> out;
  while (!pool.empty() && static_cast<int>(out.size()) < DefinitionTestSize) {
    const auto k = static_cast<size_t>(Random(static_cast<int>(pool.size())));
    const TCourseItem& item = CourseItemTable[pool[k]];
    out.push_back({item.Text.str(), item.Translation.str()});
    // Taking the drawn index out of the pool prevents repeats; with fewer than ten items all are
    // returned, in random order.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return out;
}
