/*
 * Packs a scroll Y into a 32-bit position tied to a list item, and turns it back into a Y using
 * the tops of a later layout.
 */
#include "html/view/doc_position.h"

#include <algorithm>

namespace docpos {

namespace {
constexpr int MaxOffset = 0xFFFF;
// Item numbers 1 .. 0xFFFF fit the high half.
constexpr size_t MaxItems = 0xFFFF;
}  // namespace

TDocPosition Encode(std::span<const int> tops, int y) {
  y = std::max(0, y);
  int item = -1;
  const size_t n = std::min(tops.size(), MaxItems);
  // The scan does not stop early, because the tops need not be in ascending order.
  for (size_t i = 0; i < n; ++i) {
    if (tops[i] <= y) item = static_cast<int>(i);
  }
  if (item < 0) return static_cast<TDocPosition>(std::min(y, MaxOffset));
  const long long below = static_cast<long long>(y) - tops[item];
  const auto offset = static_cast<TDocPosition>(std::min<long long>(below, MaxOffset));
  // With tops 0, 300, 900 and y 450 this is (2 << 16) | 150; if that item later starts at 340,
  // Decode returns 490.
  return (static_cast<TDocPosition>(item + 1) << 16) | offset;
}

std::optional<int> Decode(std::span<const int> tops, TDocPosition pos) {
  const TDocPosition high = pos >> 16;
  const int low = static_cast<int>(pos & 0xFFFF);
  if (high == 0) return low;
  const size_t index = high - 1;
  if (index >= tops.size()) return std::nullopt;
  return tops[index] + low;
}

}  // namespace docpos
