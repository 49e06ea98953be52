/*
 * Turns the lines of a grammar table into a flat array of cells, walks the learner from one answer
 * cell to the next and marks the answers once. Build must come first, as it sets the size that the
 * lookups rely on. The learner's text goes into Cell().Text, where Check reads it; the counts and
 * marks are meaningful only after that.
 */
#include "lessons/grammar/answer_table.h"

#include "frame/data/word_sets.h"
#include "frame/strings.h"

#include <algorithm>

namespace {

// The cells of a row line: the texts between the "=".
std::vector<std::string> CutLine(const std::string& line) {
  // An empty text between two "=" still makes a cell, but a final "=" adds none: "a==b" gives "a",
  // "" and "b", while "a=" gives only "a".
  std::vector<std::string> out;
  size_t start = 0;
  while (start < line.size()) {
    const size_t eq = line.find('=', start);
    if (eq == std::string::npos) {
      out.push_back(line.substr(start));
      break;
    }
    out.push_back(line.substr(start, eq - start));
    start = eq + 1;
  }
  return out;
}

void FillCell(TAnswerCell& cell, const std::string& text) {
  cell = TAnswerCell();
  if (text.empty() || text[0] != '$') {
    cell.Text = text;
    return;
  }
  cell.IsAnswer = true;
  const std::string rest = text.substr(1);
  if (rest.find('*') == std::string::npos) {
    cell.Answers[0] = rest;
    cell.AnswerCount = 1;
    return;
  }
  // Only an answer closed by "*" is taken: "$a*b*" gives a and b. Answers beyond the fifth are
  // left out.
  size_t start = 0;
  while (cell.AnswerCount < AnswersPerCell) {
    const size_t star = rest.find('*', start);
    if (star == std::string::npos) break;
    cell.Answers[static_cast<size_t>(cell.AnswerCount++)] = rest.substr(start, star - start);
    start = star + 1;
  }
}

}  // namespace

void TAnswerTable::Build(const std::vector<std::string>& header, const std::vector<std::string>& lines,
                         const std::vector<std::string>& sounds, int columns) {
  columns_ = std::clamp(columns, 1, AnswerTableCellCapacity);
  // The header takes one of these rows. With 3 columns there are 80 / 3 = 26 rows, so at most 25
  // lines are kept.
  const int maxRows = AnswerTableCellCapacity / columns_;
  rows_ = std::min(static_cast<int>(lines.size()) + 1, maxRows);
  cells_.assign(static_cast<size_t>(rows_ * columns_), TAnswerCell());
  sounds_.assign(static_cast<size_t>(RowSoundCapacity + 1), std::string());
  right_ = wrong_ = 0;
  checked_ = false;
  for (int c = 1; c <= columns_ && c <= static_cast<int>(header.size()); ++c)
    Cell({0, c}).Text = header[static_cast<size_t>(c - 1)];
  size_t longest = 0;
  for (int r = 1; r < rows_; ++r) {
    const auto parts = CutLine(lines[static_cast<size_t>(r - 1)]);
    for (int c = 1; c <= columns_ && c <= static_cast<int>(parts.size()); ++c) {
      TAnswerCell& cell = Cell({r, c});
      FillCell(cell, parts[static_cast<size_t>(c - 1)]);
      for (int a = 0; a < cell.AnswerCount; ++a) longest = std::max(longest, cell.Answers[static_cast<size_t>(a)].size());
    }
    if (r <= RowSoundCapacity && r - 1 < static_cast<int>(sounds.size())) sounds_[static_cast<size_t>(r)] = sounds[static_cast<size_t>(r - 1)];
  }
  maxLength_ = static_cast<int>(longest) + 2;
}

// Cells lie row by row: with 4 columns, row 2 column 3 is index 2 * 4 + 3 - 1 = 10. The position
// is not checked here, so callers test Contains first.
TAnswerCell& TAnswerTable::Cell(TCellPos p) { return cells_[static_cast<size_t>(p.Row * columns_ + p.Col - 1)]; }
const TAnswerCell& TAnswerTable::Cell(TCellPos p) const {
  return cells_[static_cast<size_t>(p.Row * columns_ + p.Col - 1)];
}

std::string TAnswerTable::RowSound(int row) const {
  // Before Build rows_ is 0, so this test also keeps the empty sounds_ from being indexed.
  if (row < 1 || row > RowSoundCapacity || row >= rows_) return {};
  return sounds_[static_cast<size_t>(row)];
}

int TAnswerTable::AnswerCellCount() const {
  return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const TAnswerCell& c) { return c.IsAnswer; }));
}

TCellPos TAnswerTable::FirstAnswerCell() const {
  for (int r = 1; r < rows_; ++r)
    for (int c = 1; c <= columns_; ++c)
      if (Cell({r, c}).IsAnswer) return {r, c};
  return {};
}

TCellPos TAnswerTable::NextAnswerCell(TCellPos p) const {
  const int total = rows_ * columns_;
  if (!Contains(p) || total == 0) return FirstAnswerCell();
  int i = p.Row * columns_ + p.Col - 1;
  // p itself is reached last, after a full round, so a single answer cell leads back to itself.
  // The division undoes Cell's index: with 4 columns, 10 gives row 2, column 3.
  for (int n = 0; n < total; ++n) {
    i = (i + 1) % total;
    if (cells_[static_cast<size_t>(i)].IsAnswer) return {i / columns_, i % columns_ + 1};
  }
  return {};
}

void TAnswerTable::Check() {
  // A second run would use WrongCellMark as a loop bound and read past the answers.
  if (checked_) return;
  checked_ = true;
  right_ = wrong_ = 0;
  for (TAnswerCell& cell : cells_) {
    if (!cell.IsAnswer) continue;
    const std::string typed = NormalizeAnswer(cell.Text);
    cell.Matched = -1;
    for (int a = 0; a < cell.AnswerCount; ++a)
      if (typed == NormalizeAnswer(cell.Answers[static_cast<size_t>(a)])) cell.Matched = a;
    if (cell.Matched >= 0) {
      ++right_;
    } else {
      // From here on AnswerCount no longer says how many Answers there are; test Wrong() before
      // looping over them.
      cell.AnswerCount = WrongCellMark;
      ++wrong_;
    }
  }
}

TResultLine ResultLine(bool allRight) {
  if (allRight) return {"Bardzo dobrze!", false};
  return {"Poprawne odpowiedzi:", true};
}
