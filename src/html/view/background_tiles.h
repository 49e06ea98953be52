// Where the tiles of a background image go on one axis of the paint
// panel's clip rectangle.
#pragma once
#include "html/style/fonts_values.h"

#include <vector>

namespace bgtiles {

struct TTileAxis {
  int Start = 0;  // the first tile's edge
  int End = 0;    // tiles start before this
  bool Draw = false;
  // The edges of the tiles to draw.
  std::vector<int> Edges(int image) const;
};

// `area` is the length the placement is taken of (the panel, or the
// document for a scrolling background), `origin` what the view is scrolled
// by on this axis, [clipStart, clipEnd) the clip rectangle. Left or top
// start at the area's start, center in its middle, right or bottom at its
// end, a percentage that share of the room left by the image, a length that
// many pixels in. With repeat the tiles run from the last tile edge at or
// before the clip's start to its end; without, one tile, drawn when it meets
// the clip.
TTileAxis PlaceTileAxis(PositionType type, int value, bool repeat, int area, int image, int origin, int clipStart,
                        int clipEnd);

}  // namespace bgtiles
