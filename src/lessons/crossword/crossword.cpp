/*
 * Runs the rules of one crossword, apart from any drawing. Loading copies a table entry into rows,
 * choosing a row opens it for typing, and typed bytes arrive one at a time until the row is full
 * and is compared with its answer. current_, column_ and typed_ describe the row being typed.
 * Hints write letters into a row's Cells, which typing then steps over. Load comes first, and a
 * key counts only after Choose has set editing_.
 */
#include "lessons/crossword/crossword.h"

#include "frame/data/course_items.h"
#include "frame/random_source.h"

#include <algorithm>

unsigned char CrosswordUpper(unsigned char c, int installLanguage) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (installLanguage == 6) {
    if (c == 0xB8) return 0xA8;
    if (c >= 0xE0) return static_cast<unsigned char>(c - 0x20);
    return c;
  }
  // Just the codes in this table are shifted, so 0xE9 becomes 0xC9 while a code outside it, such
  // as 0xF7, comes back unchanged.
  static const unsigned char lower[] = {0xE0, 0xE1, 0xE2, 0xE4, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,
                                        0xEF, 0xF1, 0xF2, 0xF3, 0xF4, 0xF6, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD};
  if (std::find(std::begin(lower), std::end(lower), c) != std::end(lower)) return static_cast<unsigned char>(c - 0x20);
  return c;
}

bool CrosswordAcceptsKey(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 192 || c == '-' || c == 184;
}

bool TCrosswordGame::Load(const TCrosswordTable& table, const std::string& name) {
  std::array<TCrosswordRow, CrosswordRows + 1> words{};
  bool found = false;
  count_ = 0;
  for (int i = 1; i <= table.Count; ++i) {
    const TCrossword& cw = table.Items[static_cast<size_t>(i)];
    if (cw.Name != name) continue;
    found = true;
    count_ = std::clamp(cw.WordCount, 0, CrosswordRows);
    title_ = std::string(cw.Title.substr(0, CrosswordTitleLimit));
    // Cleared for each match, so a shorter later entry of the same name keeps no words of an
    // earlier one.
    words = {};
    for (int k = 1; k <= count_; ++k) {
      const TCrosswordWord& w = cw.Words[static_cast<size_t>(k)];
      TCrosswordRow& r = words[static_cast<size_t>(k)];
      r.X = w.X;
      r.Y = w.Y;
      r.Key = w.Direction;
      r.Answer = std::string(w.Answer.substr(0, CrosswordAnswerLimit));
      r.Clue = std::string(w.Clue.substr(0, CrosswordClueLimit));
    }
  }
  if (!found) title_.clear();
  errors_ = solved_ = hints_ = 0;
  column_ = current_ = 0;
  editing_ = started_ = finished_ = false;
  typed_.clear();
  lastWord_.clear();
  const int top = words[1].Y;
  for (int k = 1; k <= CrosswordRows; ++k) {
    TCrosswordRow& r = rows_[static_cast<size_t>(k)];
    r = words[static_cast<size_t>(k)];
    r.X += 60;
    // Of the table's Y values only the first word's counts: with 40 there, row 1 lands at 40 + 50
    // + 21 = 111 and row 2 at 132.
    r.Y = top + 50 + CrosswordCell * k;
  }
  return found;
}

// Returns the first column at or after `from` that holds no hint letter; Length() + 1 means
// nothing is left to type.
int TCrosswordGame::NextOpenColumn(int from) const {
  const TCrosswordRow& r = rows_[static_cast<size_t>(current_)];
  int c = from;
  while (c <= r.Length() && r.HintAt(c)) ++c;
  return c;
}

bool TCrosswordGame::Choose(int k) {
  if (k < 1 || k > count_) return false;
  started_ = true;
  if (rows_[static_cast<size_t>(k)].Solved) return false;
  editing_ = true;
  current_ = k;
  typed_.assign(static_cast<size_t>(rows_[static_cast<size_t>(k)].Length()), ' ');
  column_ = NextOpenColumn(1);
  return true;
}

void TCrosswordGame::StopTyping() {
  editing_ = false;
  typed_.assign(typed_.size(), ' ');
}

TCrosswordKey TCrosswordGame::Key(unsigned char c, int installLanguage) {
  if (!editing_ || current_ < 1) return TCrosswordKey::Ignored;
  TCrosswordRow& r = rows_[static_cast<size_t>(current_)];
  if (c == 8) {
    // Backspace steps back over hint cells to the last typed one; with none before the cursor the
    // key is ignored.
    int back = column_ - 1;
    while (back >= 1 && r.HintAt(back)) --back;
    if (column_ < 2 || back < 1) return TCrosswordKey::Ignored;
    column_ = back;
    typed_[static_cast<size_t>(back - 1)] = ' ';
    return TCrosswordKey::Removed;
  }
  if (!CrosswordAcceptsKey(c)) return TCrosswordKey::Ignored;
  if (column_ > r.Length()) return TCrosswordKey::Ignored;
  typed_[static_cast<size_t>(column_ - 1)] = static_cast<char>(CrosswordUpper(c, installLanguage));
  column_ = NextOpenColumn(column_ + 1);
  if (column_ <= r.Length()) return TCrosswordKey::Typed;

  std::string word = typed_;
  for (int p = 1; p <= r.Length(); ++p)
    if (r.HintAt(p)) word[static_cast<size_t>(p - 1)] = r.Cells[static_cast<size_t>(p - 1)];
  lastWord_ = word;
  if (word != r.Answer) {
    ++errors_;
    // Choosing the same row again blanks typed_ but leaves the hint letters in Cells.
    Choose(current_);
    return TCrosswordKey::Wrong;
  }
  r.Solved = true;
  ++solved_;
  editing_ = false;
  if (solved_ >= count_) {
    finished_ = true;
    current_ = 0;
    return TCrosswordKey::Finished;
  }
  // The search goes on below the solved row and then wraps to the top: after row 4 of 6 it tries 5
  // and 6, then starts at 1.
  for (int k = current_ + 1; k <= count_; ++k)
    if (!rows_[static_cast<size_t>(k)].Solved) {
      Choose(k);
      return TCrosswordKey::Right;
    }
  for (int k = 1; k <= count_; ++k)
    if (!rows_[static_cast<size_t>(k)].Solved) {
      Choose(k);
      return TCrosswordKey::Right;
    }
  return TCrosswordKey::Right;
}

bool TCrosswordGame::Hint() {
  if (hints_ >= CrosswordHintLimit || finished_) return false;
  ++hints_;
  // Typing ends before the cells change, so a row must be chosen again before another key counts.
  if (editing_) StopTyping();
  for (int k = 1; k <= count_; ++k) {
    TCrosswordRow& r = rows_[static_cast<size_t>(k)];
    // A word of two letters has no letter to give but its first.
    if (r.Solved || r.Length() <= 2 || r.Hints >= r.Length() - 1) continue;
    const int p = RandomIn(2, r.Length());
    r.Cells[static_cast<size_t>(p - 1)] = r.Answer[static_cast<size_t>(p - 1)];
    ++r.Hints;
  }
  return true;
}

TCrosswordScore TCrosswordGame::FinishScore() const { return {count_, errors_ + hints_, count_}; }

bool TCrosswordGame::ExitScore(TCrosswordScore& out) const {
  if (finished_ || !started_) return false;
  // Unsolved words count as wrong here: with 10 words, 6 solved, 2 wrong tries and 1 hint, Wrong
  // is 4 + 2 + 1 = 7.
  out = {solved_, count_ - solved_ + errors_ + hints_, count_};
  return true;
}
