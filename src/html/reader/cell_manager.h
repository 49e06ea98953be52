// The column grid of a table with column settings: one string per
// row, one character per column, "o" free and "x" taken. It tells which
// column setting a cell gets while row and column spans fill the grid.
#pragma once
#include <string>
#include <vector>

class TCellManager {
 public:
  static constexpr int kMaxColSpan = 1000;
  static constexpr int kMaxRowSpan = 65534;
  // The grid holds at most this many characters; rows past it are not
  // made, and the cells there take no column setting.
  static constexpr size_t kMaxGridChars = size_t(1) << 24;

  explicit TCellManager(int columns) : columns_(columns < 0 ? 0 : columns) {}
  // The column of the next cell of row `row` (0-based), or -1 when the row
  // is full. Rows up to `row` are made as needed.
  int FindColumn(int row);
  // Takes the grid places of a cell with these spans at the first free
  // column of `row`; returns the column span that fits (at least 1).
  int MarkCell(int row, int rowSpan, int colSpan);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const std::string& Row(int i) const { return rows_[static_cast<size_t>(i)]; }

 private:
  bool EnsureRows(size_t count);
  int columns_;
  std::vector<std::string> rows_;
};
