// The table of the table typing screen: a header row of fixed cells and
// rows whose cells are fixed texts or answer cells ("$" followed by the
// accepted answers, each ended by "*"; without "*" the whole rest is the one
// answer). The learner types into the answer cells; the check compares each
// cell, normalised, with its answers, normalised.
//
// Rows are numbered from 0 (the header) and columns from 1. The table
// holds at most 80 cells, 5 answers per cell and 15 row sounds; whatever a
// course file holds beyond that is left out.
#pragma once
#include <array>
#include <string>
#include <vector>

constexpr int AnswerTableCellCapacity = 80;
constexpr int AnswersPerCell = 5;
constexpr int RowSoundCapacity = 15;
// The answer count of a cell that the check found wrong.
constexpr int WrongCellMark = 999;

struct TAnswerCell {
  std::string Text;  // the fixed text, or what the learner typed
  std::array<std::string, AnswersPerCell> Answers;
  int AnswerCount = 0;  // 0: a fixed cell; WrongCellMark: found wrong
  int Matched = -1;     // the index of the answer that matched
  bool Touched = false;
  bool IsAnswer = false;
  bool Wrong() const { return AnswerCount == WrongCellMark; }
};

struct TCellPos {
  int Row = 0, Col = 0;  // Row 0 / Col 0: none
  bool Valid() const { return Col > 0; }
  bool operator==(const TCellPos&) const = default;
};

class TAnswerTable {
 public:
  // Builds the table: the header's texts, then one row per line ("="-cut
  // cells) with its sound, `columns` cells a row.
  void Build(const std::vector<std::string>& header, const std::vector<std::string>& lines,
             const std::vector<std::string>& sounds, int columns);

  int RowCount() const { return rows_; }  // with the header
  int Columns() const { return columns_; }
  TAnswerCell& Cell(TCellPos p);
  const TAnswerCell& Cell(TCellPos p) const;
  bool Contains(TCellPos p) const { return p.Row >= 0 && p.Row < rows_ && p.Col >= 1 && p.Col <= columns_; }
  // The sound of row r (1..); "" when it has none.
  std::string RowSound(int row) const;
  int AnswerCellCount() const;
  // The edit's longest text: the longest answer + 2.
  int MaxLength() const { return maxLength_; }

  // The cell that takes the edit at the start: the first answer cell of
  // row 1, else the first in reading order; none when there is none.
  TCellPos FirstAnswerCell() const;
  // The next answer cell after p: to the right, then the following rows,
  // wrapping to the top (p itself when it is the only one); none without
  // answer cells.
  TCellPos NextAnswerCell(TCellPos p) const;

  // Checks every answer cell once; later calls change nothing.
  void Check();
  bool Checked() const { return checked_; }
  int RightCount() const { return right_; }
  int WrongCount() const { return wrong_; }
  bool AllRight() const { return checked_ && wrong_ == 0; }

 private:
  std::vector<TAnswerCell> cells_;
  std::vector<std::string> sounds_;
  int rows_ = 0, columns_ = 1, maxLength_ = 2;
  int right_ = 0, wrong_ = 0;
  bool checked_ = false;
};

// The result line: "Bardzo dobrze!" in black when all are right, else
// "Poprawne odpowiedzi:" in red (colour 255, i.e. RGB(255, 0, 0)).
struct TResultLine {
  std::string Text;
  bool Red = false;
};
TResultLine ResultLine(bool allRight);
