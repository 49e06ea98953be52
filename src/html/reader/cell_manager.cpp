/*
 * Places cells on the column grid, making rows only when a cell is looked for in them. MarkCell
 * gets its column through FindColumn, which has EnsureRows add the rows up to that one. Places in
 * later rows wait in pending_ until those rows are made.
 */
#include "html/reader/cell_manager.h"

#include <algorithm>

int TCellManager::Take(std::string& line, int col, int span) {
  int taken = 0;
  for (size_t c = static_cast<size_t>(col); c < line.size() && taken < span && line[c] == 'o'; ++c, ++taken)
    line[c] = 'x';
  return taken;
}

bool TCellManager::EnsureRows(size_t count) {
  while (rows_.size() < count) {
    // With 1,000 columns, 16,777 rows fit; past them FindColumn returns -1.
    if ((rows_.size() + 1) * static_cast<size_t>(columns_) > kMaxGridChars) return false;
    const size_t made = rows_.size();
    std::string& line = rows_.emplace_back(static_cast<size_t>(columns_), 'o');
    int free = columns_;
    for (size_t k = 0; k < pending_.size() && free > 0; ++k)
      if (pending_[k].end > made) free -= Take(line, pending_[k].col, pending_[k].span);
    // `end` is exclusive: a span from row 0 over 3 rows goes once row 2 is made.
    std::erase_if(pending_, [made](const TPendingSpan& p) { return p.end <= made + 1; });
  }
  return true;
}

int TCellManager::FindColumn(int row) {
  if (row < 0 || !EnsureRows(static_cast<size_t>(row) + 1)) return -1;
  const size_t at = rows_[static_cast<size_t>(row)].find('o');
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int TCellManager::MarkCell(int row, int rowSpan, int colSpan) {
  rowSpan = std::clamp(rowSpan, 1, kMaxRowSpan);
  colSpan = std::clamp(colSpan, 1, kMaxColSpan);
  const int col = FindColumn(row);
  if (col < 0) return colSpan;  // a full row takes no place in the grid
  const size_t first = static_cast<size_t>(row), end = first + static_cast<size_t>(rowSpan);
  // In "ooxo", a span of 3 from column 0 fits 2.
  const int fitted = std::max(1, Take(rows_[first], col, colSpan));
  for (size_t r = first + 1; r < std::min(end, rows_.size()); ++r) Take(rows_[r], col, colSpan);
  if (end > rows_.size()) pending_.push_back({col, colSpan, end});
  return fitted;
}
