/*
 * Checks the scrolling arithmetic on plain numbers, with no widget involved. SetScrollBars turns
 * the document and control sizes into a layout: which bars show, their places and ranges, and the
 * panel left between them. The other functions take a position with the document and panel sizes
 * and return the next position, held between 0 and the document size less the panel size. The
 * automatic scroll functions come in pairs, one giving the step and the other telling whether the
 * timer has work.
 */
#include "html/view/viewer_scrolling.h"

#include <gtest/gtest.h>

using namespace viewscroll;

namespace {

// The frame takes one pixel on each side, so 400 x 300 leaves 398 x 298; without it the whole
// control is available. showV asks for the vertical bar even on a page that fits.
TScrollInput Viewer(int docHeight, int docWidth, TScrollStyle style = ssBoth, bool showV = false, bool border = true) {
  TScrollInput in;
  in.DocHeight = docHeight;
  in.DocWidth = docWidth;
  in.ControlWidth = 400;
  in.ControlHeight = 300;
  in.BarWidth = 17;
  in.Border = border;
  in.ScrollBars = style;
  in.ShowVScroll = showV;
  return in;
}

}  // namespace

// A 400 x 300 viewer with a frame (298 x 398 inside) and 17-pixel bars.
TEST(ViewerScrolling, WhichBarsShow) {
  // Each bar takes 17 pixels from the other direction, so one can bring in the other. A page 399
  // wide exceeds 398 and needs the horizontal bar; the height drops to 281, and a page 290 high
  // then needs the vertical one too. An equal height already calls for a bar, while an equal width
  // (381 in 381) does not.
  struct Case {
    const char* what;
    TScrollInput in;
    // In these cases vEnabled is false just where the bar is forced on a page that would not need
    // it. A hidden bar still reports enabled.
    bool vVisible, vEnabled, hVisible;
    int panelWidth, panelHeight;
  } cases[] = {
      {"short and narrow", Viewer(100, 300), false, true, false, 398, 298},
      {"one pixel shorter than the panel", Viewer(297, 300), false, true, false, 398, 298},
      {"exactly as high as the panel", Viewer(298, 300), true, true, false, 381, 298},
      {"taller", Viewer(1000, 300), true, true, false, 381, 298},
      {"wide only", Viewer(100, 500), false, true, true, 398, 281},
      {"wide and nearly high: both", Viewer(290, 399), true, true, true, 381, 281},
      {"tall and as wide as the bar leaves: both", Viewer(300, 390), true, true, true, 381, 281},
      {"tall, narrower than the bar leaves", Viewer(300, 381), true, true, false, 381, 298},
      {"no bars at all", Viewer(5000, 5000, ssNone), false, true, false, 398, 298},
      {"horizontal only", Viewer(5000, 5000, ssHorizontal), false, true, true, 398, 281},
      {"horizontal only, narrow", Viewer(5000, 300, ssHorizontal), false, true, false, 398, 298},
      {"vertical only, wide", Viewer(5000, 5000, ssVertical), true, true, false, 381, 298},
      {"always a vertical bar, short page", Viewer(100, 300, ssVertical, true), true, false, false, 381, 298},
      {"always a vertical bar, tall page", Viewer(1000, 300, ssBoth, true), true, true, false, 381, 298},
      {"always a vertical bar, wide page", Viewer(100, 390, ssBoth, true), true, false, true, 381, 281},
      {"no frame, exactly as high", Viewer(300, 300, ssBoth, false, false), true, true, false, 383, 300},
      {"no frame, shorter", Viewer(299, 400, ssBoth, false, false), false, true, false, 400, 300},
  };
  for (const Case& c : cases) {
    const TScrollLayout l = SetScrollBars(c.in);
    EXPECT_EQ(l.V.Visible, c.vVisible) << c.what;
    EXPECT_EQ(l.V.Enabled, c.vEnabled) << c.what;
    EXPECT_EQ(l.H.Visible, c.hVisible) << c.what;
    EXPECT_EQ(l.PanelWidth, c.panelWidth) << c.what;
    EXPECT_EQ(l.PanelHeight, c.panelHeight) << c.what;
    // The vertical range: the document against a page one more than the panel.
    EXPECT_EQ(l.V.Max, c.in.DocHeight) << c.what;
    // With the last position at Max - Page + 1, as on Windows scroll bars, the extra one makes the
    // range end exactly at the document's bottom: 1000 - 299 + 1 = 702 = 1000 - 298.
    EXPECT_EQ(l.V.Page, l.PanelHeight + 1) << c.what;
    EXPECT_EQ(l.V.Height, l.PanelHeight) << c.what;
    EXPECT_EQ(l.H.Width, l.PanelWidth) << c.what;
    EXPECT_EQ(l.FrameShown, c.in.Border) << c.what;
    EXPECT_EQ(l.PanelX, c.in.Border ? 1 : 0) << c.what;
  }
}

TEST(ViewerScrolling, BarPlacesAndRanges) {
  const TScrollLayout l = SetScrollBars(Viewer(1000, 9000));
  // The widest extent is capped.
  EXPECT_EQ(l.H.Max, MaxExtent);
  // Both bars show, so the panel is 381 x 281. The horizontal page is the panel width plus 2,
  // unlike the vertical page, which is the height plus 1.
  EXPECT_EQ(l.H.Page, 383);
  EXPECT_EQ(l.H.LargeChange, 363);
  EXPECT_EQ(l.H.SmallChange, 15);
  EXPECT_EQ(l.H.X, 1);
  EXPECT_EQ(l.H.Y, 300 - 1 - 17);
  EXPECT_EQ(l.H.Height, 17);
  EXPECT_EQ(l.V.X, 400 - 1 - 17);
  EXPECT_EQ(l.V.Y, 1);
  EXPECT_EQ(l.V.Width, 17);
  EXPECT_EQ(l.V.SmallChange, 16);
  // A page step is one line short of the panel, so a line of the old view stays visible.
  EXPECT_EQ(l.V.LargeChange, 281 - 16);
  // A narrow page: the horizontal range is the panel's width.
  const TScrollLayout n = SetScrollBars(Viewer(1000, 10));
  EXPECT_EQ(n.H.Max, 381);
  // A panel too narrow for the large change keeps it at 1.
  TScrollInput tiny = Viewer(1000, 10);
  // The panel is 30 - 2 - 17 = 11 wide; 18 less, as in the wide case, would be negative.
  tiny.ControlWidth = 30;
  EXPECT_EQ(SetScrollBars(tiny).H.LargeChange, 1);
}

// A document of 1000 pixels in a panel 300 high: positions 0 .. 700.
TEST(ViewerScrolling, BarMessagesAndKeys) {
  struct BarCase {
    TScrollCode code;
    int pos, track;
    // Empty means that the message moves nothing, which is different from a move to 0. The drag
    // itself is followed through scThumbTrack, the one code here whose result comes from track.
    std::optional<int> to;
  } bar[] = {
      {scLineDown, 0, 0, 16}, {scLineUp, 10, 0, 0},     {scPageDown, 100, 0, 384}, {scPageUp, 100, 0, 0},
      {scPageDown, 650, 0, 700}, {scThumbTrack, 0, 555, 555}, {scThumbTrack, 0, 90000, 700}, {scTop, 300, 0, 0},
      {scBottom, 0, 0, 700}, {scThumbPosition, 5, 300, std::nullopt}, {scEndScroll, 5, 300, std::nullopt},
  };
  for (const BarCase& c : bar) {
    EXPECT_EQ(BarScrollTarget(c.code, c.pos, c.track, 16, 284, 1000, 300), c.to) << c.code;
  }
  // A document shorter than the panel does not scroll.
  EXPECT_EQ(BarScrollTarget(scBottom, 0, 0, 16, 284, 200, 300), 0);
  // The upper limit, 200 - 300, is negative here, so the lower limit of 0 has to win.
  EXPECT_EQ(BarScrollTarget(scLineDown, 0, 0, 16, 284, 200, 300), 0);

  // RepaintAll is false just for a move of exactly one line over a background that scrolls along.
  // From 690, 16 more is cut to 700, a move of 10, so everything is painted again.
  struct KeyCase {
    TScrollKey key;
    int pos;
    bool fixed;
    int to;
    bool repaintAll;
  } keys[] = {
      {skDown, 0, false, 16, false},   // one line: the pixels move
      {skUp, 32, false, 16, false},
      {skDown, 0, true, 16, true},     // a fixed background is drawn again
      {skDown, 690, false, 700, true}, // less than a line at the bottom
      {skUp, 5, false, 0, true},
      {skPageDown, 0, false, 284, true},
      {skPageUp, 100, false, 0, true},
      {skEnd, 10, false, 700, true},
      {skHome, 300, false, 0, true},
      {skHome, 0, false, 0, true},     // no move
  };
  for (const KeyCase& c : keys) {
    const TKeyScroll k = KeyScrollTarget(c.key, c.pos, 16, 284, 1000, 300, c.fixed);
    EXPECT_EQ(k.Pos, c.to) << c.key << " " << c.pos;
    EXPECT_EQ(k.RepaintAll, c.repaintAll) << c.key << " " << c.pos;
  }
  EXPECT_EQ(ClampScrollX(-5, 1000, 300), 0);
  EXPECT_EQ(ClampScrollX(900, 1000, 300), 700);
  EXPECT_EQ(ClampScrollX(50, 200, 300), 0);
}

TEST(ViewerScrolling, WheelResizeAndAutoScroll) {
  // Three lines a notch: 48 pixels either way, whatever the delta.
  EXPECT_EQ(WheelScrollTarget(100, -120, 3, 1000, 300), 148);
  EXPECT_EQ(WheelScrollTarget(100, 120, 3, 1000, 300), 52);
  EXPECT_EQ(WheelScrollTarget(100, -240, 3, 1000, 300), 148);
  EXPECT_EQ(WheelScrollTarget(20, 120, 3, 1000, 300), 0);
  EXPECT_EQ(WheelScrollTarget(690, -120, 3, 1000, 300), 700);
  EXPECT_EQ(WheelScrollTarget(100, -120, 1, 1000, 300), 116);
  // No line setting: half the delta.
  EXPECT_EQ(WheelScrollTarget(100, 120, 0, 1000, 300), 40);
  // The half is cut toward zero: 121 gives 60, not 61.
  EXPECT_EQ(WheelScrollTarget(100, -121, 0, 1000, 300), 160);

  // Resizing keeps the place unless the document became shorter than the panel.
  EXPECT_EQ(ResizeScrollY(400, 1000, 300), 400);
  // The place is still held to the last full panel: 1000 - 800 = 200.
  EXPECT_EQ(ResizeScrollY(400, 1000, 800), 200);
  EXPECT_EQ(ResizeScrollY(400, 1000, 1000), 0);
  EXPECT_EQ(ResizeScrollY(400, 1000, 1001), 0);

  // The step becomes eight lines once the mouse is a full line outside: at -16 above, or at 300 +
  // 16 = 316 below. Between 1 and 300 the delta is still 16, so the caller must ask
  // SelectionAutoScrollRuns before using it.
  struct Sel {
    int y, delta;
    bool runs;
  } sel[] = {{-16, -128, true}, {-15, -16, true}, {0, -16, true}, {1, 16, false}, {300, 16, false},
             {301, 16, true},   {315, 16, true},  {316, 128, true}};
  for (const Sel& c : sel) {
    EXPECT_EQ(SelectionAutoScrollDelta(c.y, 300, 16), c.delta) << c.y;
    EXPECT_EQ(SelectionAutoScrollRuns(c.y, 300), c.runs) << c.y;
  }
  // Up to 20 pixels from the origin nothing moves; up to 60 the step is 8, and beyond that 32,
  // with the sign of dy. Here the delta is 0 exactly where the timer has no work.
  struct Pan {
    int dy, delta;
    bool runs;
  } pan[] = {{-61, -32, true}, {-60, -8, true}, {-21, -8, true}, {-20, 0, false}, {0, 0, false},
             {20, 0, false},   {21, 8, true},   {60, 8, true},    {61, 32, true}};
  for (const Pan& c : pan) {
    EXPECT_EQ(PanAutoScrollDelta(c.dy), c.delta) << c.dy;
    EXPECT_EQ(PanAutoScrollRuns(c.dy), c.runs) << c.dy;
  }
}
