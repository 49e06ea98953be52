// The crossword: up to 15 words as rows of 21-pixel cells, one under the
// other, each with a key column. The learner chooses a row and types the
// word letter by letter; up to 3 hints in all give letters (never a row's
// first). Wrong words and hints count against the learner.
//
// The typed word is kept by position: cells that hold a hint letter are
// skipped while typing and take the hint letter in the complete word.
#pragma once
#include <array>
#include <string>

struct TCrosswordTable;

constexpr int CrosswordRows = 15;
constexpr int CrosswordCell = 21;
constexpr int CrosswordHintLimit = 3;
constexpr int CrosswordAnswerLimit = 15;
constexpr int CrosswordClueLimit = 30;
constexpr int CrosswordTitleLimit = 15;

struct TCrosswordRow {
  int X = -500, Y = 0;
  int Key = 0;  // the key column, 1-based
  std::string Answer, Clue;
  std::string Cells = std::string(CrosswordAnswerLimit, ' ');  // hint letters, else blanks
  int Hints = 0;
  bool Solved = false;
  int Length() const { return static_cast<int>(Answer.size()); }
  bool HintAt(int col) const { return col >= 1 && col <= CrosswordAnswerLimit && Cells[static_cast<size_t>(col - 1)] != ' '; }
};

// A report for the score routine.
struct TCrosswordScore {
  int Correct = 0, Wrong = 0, Total = 0;
};

// What a typed key did.
enum class TCrosswordKey {
  Ignored,   // not a letter, or no row is being typed
  Typed,     // a letter went into the row
  Removed,   // Backspace took one back
  Wrong,     // the word was complete and wrong: the row starts again
  Right,     // the word was right; another row is chosen
  Finished,  // the last word was right
};

// Upper-cases a typed letter (course code page); Russian (install language
// 6) also upper-cases the Cyrillic letters.
unsigned char CrosswordUpper(unsigned char c, int installLanguage);
// The keys that reach the cells: letters, codes 192 and above, "-", 184.
bool CrosswordAcceptsKey(unsigned char c);

class TCrosswordGame {
 public:
  // Fills the game from the table's last entry named `name` and lays out
  // the rows; false when none has the name (the rows are then empty).
  bool Load(const TCrosswordTable& table, const std::string& name);

  int WordCount() const { return count_; }
  const std::string& Title() const { return title_; }
  const TCrosswordRow& Row(int k) const { return rows_[static_cast<size_t>(k)]; }

  // Chooses row k (1..WordCount): false for a solved row.
  bool Choose(int k);
  int CurrentRow() const { return current_; }
  int CurrentColumn() const { return column_; }
  bool Editing() const { return editing_; }
  // The letters typed into the current row, by position (blank: none).
  const std::string& Typed() const { return typed_; }
  // The complete word of the last comparison.
  const std::string& LastWord() const { return lastWord_; }

  TCrosswordKey Key(unsigned char c, int installLanguage);

  // One hint to every open row; false when none is left. Stops the typing.
  bool Hint();
  bool HintButtonVisible() const { return hints_ < CrosswordHintLimit && !finished_; }
  int HintsUsed() const { return hints_; }

  int Solved() const { return solved_; }
  int Errors() const { return errors_; }
  bool Started() const { return started_; }
  bool Finished() const { return finished_; }
  // The report at the finish.
  TCrosswordScore FinishScore() const;
  // The report on leaving: only when started and not finished.
  bool ExitScore(TCrosswordScore& out) const;

 private:
  void StopTyping();
  int NextOpenColumn(int from) const;
  std::array<TCrosswordRow, CrosswordRows + 1> rows_;
  std::string title_;
  std::string typed_, lastWord_;
  int count_ = 0, current_ = 0, column_ = 0;
  int solved_ = 0, errors_ = 0, hints_ = 0;
  bool editing_ = false, started_ = false, finished_ = false;
};
