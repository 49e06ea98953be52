/*
 * Places background image copies along one axis: PlaceTileAxis turns a position into a first edge
 * and a range, from which Edges lists where each copy starts.
 */
#include "html/view/background_tiles.h"

namespace bgtiles {

std::vector<int> TTileAxis::Edges(int image) const {
  std::vector<int> out;
  if (!Draw || image <= 0) return out;
  // The 64-bit counter keeps the last step from overflowing when End is near the int limit.
  for (long long x = Start; x < End; x += image) out.push_back(static_cast<int>(x));
  return out;
}

TTileAxis PlaceTileAxis(PositionType type, int value, bool repeat, int area, int image, int origin, int clipStart,
                        int clipEnd) {
  TTileAxis t;
  if (image <= 0 || clipEnd <= clipStart) return t;
  long long start;
  switch (type) {
    case bTop:
    case bLeft: start = 0; break;
    case bCenter: start = (static_cast<long long>(area) - image) / 2; break;
    case bBottom:
    case bRight: start = static_cast<long long>(area) - image; break;
    case PPercent: start = (static_cast<long long>(area) - image) * value / 100; break;
    default: start = value; break;
  }
  start -= origin;
  if (repeat) {
    // Whole tiles back (or on) to the last edge at or before the clip's start.
    long long d = start - clipStart;
    // With 10-pixel tiles, d = 25 gives 3 steps and d = -25 gives -2; both leave start 5 before
    // clipStart.
    long long steps = d >= 0 ? (d + image - 1) / image : -((-d) / image);
    start -= steps * image;
    t.Start = static_cast<int>(start);
    t.End = clipEnd;
    t.Draw = true;
  } else {
    t.Start = static_cast<int>(start);
    // A range one pixel long makes Edges return a single edge.
    t.End = static_cast<int>(start + 1);
    t.Draw = start < clipEnd && start + image > clipStart;
  }
  return t;
}

}  // namespace bgtiles
