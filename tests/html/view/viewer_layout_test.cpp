/*
 * Checks three calculations on plain numbers, without opening a window: the width a page is laid
 * out at, the scroll position for a focused item, and the tiles of a background along one axis.
 * Tables of cases feed one function per test. Only the layout test needs a helper, a callable
 * document that records the widths asked of it.
 */
#include "html/view/background_tiles.h"
#include "html/view/viewer_layout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace viewlayout;

namespace {

// A document whose height depends on the width it is laid out at.
struct FakeDocument {
  int narrowHeight, wideHeight, width;  // height below 383 pixels / at 383 or more
  std::vector<int> widths;
  TLayoutSize operator()(int w) {
    widths.push_back(w);
    // The limit of 383 lies between 381, the framed width beside the bar, and 398, the width
    // without it, so each gets its own height.
    return {w < 383 ? narrowHeight : wideHeight, width};
  }
};

TPanelLayoutInput Panel(TScrollStyle style = ssBoth, bool showV = false, size_t source = 100) {
  TPanelLayoutInput in;
  in.ControlWidth = 400;
  in.ClientHeight = 300;  // 298 inside the frame
  in.BarWidth = 17;
  in.ScrollBars = style;
  in.ShowVScroll = showV;
  in.SourceLength = source;
  return in;
}

}  // namespace

// The frame leaves 398 of 400, and a vertical bar takes 17 more: 381. A page wider than 398 also
// loses height to the horizontal bar, 298 - 17 = 281, so 290 needs the vertical bar and 200 does
// not.
TEST(ViewerLayout, WidthsLaidOutAt) {
  struct Case {
    const char* what;
    TPanelLayoutInput in;
    FakeDocument doc;
    std::vector<int> widths;
  } cases[] = {
      {"fits", Panel(), {200, 200, 300, {}}, {398}},
      {"exactly as high: no second layout", Panel(), {298, 298, 300, {}}, {398}},
      {"taller", Panel(), {900, 800, 300, {}}, {398, 381}},
      // Beside the bar it fits: once more at the full width, which is kept.
      {"taller only at full width", Panel(), {250, 400, 300, {}}, {398, 381, 398}},
      {"taller only beside the bar", Panel(), {400, 250, 300, {}}, {398}},
      {"wide and taller than above the bar", Panel(), {290, 290, 500, {}}, {398, 381}},
      {"wide, short", Panel(), {200, 200, 500, {}}, {398}},
      {"wide, horizontal bar not allowed", Panel(ssVertical), {290, 290, 500, {}}, {398}},
      {"no bars", Panel(ssNone), {900, 900, 300, {}}, {398}},
      {"horizontal only", Panel(ssHorizontal), {900, 900, 300, {}}, {398}},
      {"bar always shown", Panel(ssBoth, true), {100, 100, 300, {}}, {381}},
      {"a long source", Panel(ssBoth, false, 10000), {100, 100, 300, {}}, {381}},
      {"a source just short of long", Panel(ssBoth, false, 9999), {100, 100, 300, {}}, {398}},
  };
  for (Case& c : cases) {
    int used = 0;
    // std::ref makes the calls land on c.doc itself; widths recorded in a copy would be lost to
    // the check below.
    const TLayoutSize s = LayoutForPanel(c.in, std::ref(c.doc), used);
    EXPECT_EQ(c.doc.widths, c.widths) << c.what;
    EXPECT_EQ(used, c.widths.back()) << c.what;
    // The size returned must come from the last layout, not from an earlier try.
    EXPECT_EQ(s.Height, used < 383 ? c.doc.narrowHeight : c.doc.wideHeight) << c.what;
  }
  TPanelLayoutInput noFrame = Panel();
  noFrame.Border = false;
  FakeDocument d{100, 100, 10, {}};
  int used = 0;
  LayoutForPanel(noFrame, std::ref(d), used);
  EXPECT_EQ(used, 400);
}

// With a view of 300, a control outside it is centred: 681 - 150 = 531. Other items have a lower
// limit of 670, go to the top edge when above it (399), and stay put on a click.
TEST(ViewerLayout, FocusedItemBroughtIntoView) {
  struct Case {
    bool control;
    int y, pos;
    bool byClick;
    std::optional<int> to;
  } cases[] = {
      {true, 500, 400, false, std::nullopt},  // inside
      {true, 680, 400, false, std::nullopt},  // at the view less 20
      {true, 681, 400, false, 531},
      {true, 399, 400, false, 249},
      {true, 681, 400, true, 531},            // a click does not matter for controls
      {false, 399, 400, false, 399},
      {false, 670, 400, false, std::nullopt},
      {false, 671, 400, false, 521},
      {false, 100, 400, true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FocusScrollTarget(c.control, c.y, c.pos, 300, c.byClick), c.to) << c.control << " " << c.y;
  }
}

// Edges are tile starts less the origin: with 45, the tile at 30 starts at -15. A percentage
// applies to the free space, 50% of 100 - 30 = 35. A tile from 12 to 42 shows for a clip starting
// at 41, not at 42.
TEST(BackgroundTiles, PlaceOnOneAxis) {
  using bgtiles::PlaceTileAxis;
  struct Case {
    const char* what;
    PositionType type;
    int value;
    bool repeat;
    int origin, clipStart, clipEnd;
    std::vector<int> edges;
  } cases[] = {
      // An area of 100, an image of 30.
      {"left, repeated", bLeft, 0, true, 0, 0, 100, {0, 30, 60, 90}},
      {"left, clip inside", bLeft, 0, true, 0, 40, 70, {30, 60}},
      {"scrolled by 45", bTop, 0, true, 45, 0, 50, {-15, 15, 45}},
      {"center, repeated", bCenter, 0, true, 0, 0, 100, {-25, 5, 35, 65, 95}},
      {"right, once", bRight, 0, false, 0, 0, 100, {70}},
      {"bottom, once, scrolled away", bBottom, 0, false, 200, 0, 100, {}},
      {"percent 50, once", PPercent, 50, false, 0, 0, 100, {35}},
      {"pixels 12, once", pDim, 12, false, 0, 0, 100, {12}},
      {"once, outside the clip", pDim, 12, false, 0, 50, 100, {}},
      {"once, touching the clip", pDim, 12, false, 0, 41, 100, {12}},
      {"once, just before the clip", pDim, 12, false, 0, 42, 100, {}},
      {"empty clip", bLeft, 0, true, 0, 10, 10, {}},
  };
  for (const Case& c : cases) {
    const auto t = PlaceTileAxis(c.type, c.value, c.repeat, 100, 30, c.origin, c.clipStart, c.clipEnd);
    EXPECT_EQ(t.Edges(30), c.edges) << c.what;
  }
  EXPECT_FALSE(PlaceTileAxis(bLeft, 0, true, 100, 0, 0, 0, 100).Draw);
}
