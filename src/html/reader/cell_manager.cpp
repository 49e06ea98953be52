#include "html/reader/cell_manager.h"

#include <algorithm>

bool TCellManager::EnsureRows(size_t count) {
  while (rows_.size() < count) {
    if ((rows_.size() + 1) * static_cast<size_t>(columns_) > kMaxGridChars) return false;
    rows_.emplace_back(static_cast<size_t>(columns_), 'o');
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
  EnsureRows(static_cast<size_t>(row) + static_cast<size_t>(rowSpan));
  int fitted = colSpan;
  const size_t last = std::min(rows_.size(), static_cast<size_t>(row) + static_cast<size_t>(rowSpan));
  for (size_t r = static_cast<size_t>(row); r < last; ++r) {
    std::string& line = rows_[r];
    int taken = 0;
    for (size_t c = static_cast<size_t>(col); c < line.size() && taken < colSpan && line[c] == 'o'; ++c, ++taken)
      line[c] = 'x';
    if (r == static_cast<size_t>(row)) fitted = std::max(1, taken);
  }
  return fitted;
}
