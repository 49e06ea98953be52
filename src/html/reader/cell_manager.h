// The column grid of a table with column settings: one string per
// row, one character per column, "o" free and "x" taken. It tells which
// column setting a cell gets while row and column spans fill the grid.
#pragma once
#include "html/reader/html_reader.h"

#include <cstddef>
#include <string>
#include <vector>

class TCellManager {
 public:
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
  // The rows made so far: up to the last row a cell was looked for in.
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const std::string& Row(int i) const { return rows_[static_cast<size_t>(i)]; }

 private:
  // A cell's places in the rows below its own that are not made yet: they
  // are taken, in the order the cells came, as each row is made. A table
  // of two rows with a row span of 30,000 thus makes two rows, not 30,000.
  struct TPendingSpan {
    int col = 0, span = 1;
    size_t end = 0;  // the first row past the span
  };
  bool EnsureRows(size_t count);
  // Up to `span` free places of the row from `col` on, stopping at the
  // first taken one; how many were taken.
  static int Take(std::string& line, int col, int span);
  int columns_;
  std::vector<std::string> rows_;
  std::vector<TPendingSpan> pending_;
};
