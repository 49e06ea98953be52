// A place in a document that survives a new layout: the item of the
// document's position list at or above the view's top and the pixels below
// it. The high 16 bits hold 1 + the item's index, the low 16 bits the pixels;
// a high half of 0 means the low half is a plain Y from the top. 0 is the top.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace docpos {

using TDocPosition = std::uint32_t;

// The position of scroll Y `y` among items whose tops are `tops` (in list
// order): the last item whose top is at or above Y. Only an item under
// 65,536 pixels above can carry the place exactly; when the nearest one lies
// further up (or there is no item and Y is beyond 65,535) the pixels stop at
// 65,535, so the position never names another item.
TDocPosition Encode(std::span<const int> tops, int y);

// The scroll Y of a position over the tops of a new layout; none when its
// item is past the end of the list.
std::optional<int> Decode(std::span<const int> tops, TDocPosition pos);

}  // namespace docpos
