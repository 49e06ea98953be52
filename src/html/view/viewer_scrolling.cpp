/*
 * Works out scroll geometry and positions as plain numbers, without touching a window or keeping
 * state between calls. SetScrollBars decides the bars and derives the panel size; the panel height
 * and step sizes it yields are the kind of values the scroll functions take. Those functions turn
 * a current position and an event into a new position and pass it through ClampScrollY. The two
 * automatic scroll functions return a signed step instead, which is not clamped and has to be
 * paired with the matching Runs test.
 */
#include "html/view/viewer_scrolling.h"

#include <algorithm>
#include <cstdlib>

namespace viewscroll {

TScrollLayout SetScrollBars(const TScrollInput& in) {
  TScrollLayout out;
  const int b = in.Border ? 2 : 0;
  const int sw = in.BarWidth;
  const int h = in.DocHeight;
  const int w = std::min(in.DocWidth, MaxExtent);
  const int cw = in.ControlWidth, ch = in.ControlHeight;
  const bool vertStyle = in.ScrollBars == ssVertical || in.ScrollBars == ssBoth;

  out.FrameShown = in.Border;
  out.PanelX = out.PanelY = in.Border ? 1 : 0;

  const bool none = in.ScrollBars == ssNone || (!in.ShowVScroll && h < ch - b && w <= cw - b);
  bool v = false, hz = false;
  if (!none) {
    if (vertStyle) {
      // The bars depend on each other, because a horizontal bar takes sw pixels of height. With a
      // 200 x 100 control, a border and 16 pixel bars, a document 190 wide and 85 high fits the
      // bare area (198 x 98), yet fails both reduced limits (182 and 82), so both bars appear.
      v = h >= ch - b || (in.ScrollBars == ssBoth && h >= ch - b - sw && w > cw - b - sw);
      if (in.ScrollBars == ssBoth) hz = w > cw - b || ((v || in.ShowVScroll) && w > cw - sw - b);
    } else {
      hz = w > cw - b;
    }
  }
  out.VNeeded = v;
  out.HNeeded = hz;

  // With ShowVScroll the bar's room is reserved even while the document is short, so the width
  // does not change when the bar becomes needed.
  out.WidthLeft = (v || (in.ShowVScroll && vertStyle)) ? cw - sw : cw;
  out.PanelWidth = out.WidthLeft - b;
  out.PanelHeight = ch - b - (hz ? sw : 0);

  TBarPlace& H = out.H;
  H.Visible = hz;
  H.SmallChange = HSmallChange;
  H.LargeChange = std::max(1, out.WidthLeft - 20);
  H.X = b / 2;
  H.Y = ch - b / 2 - sw;
  H.Width = out.PanelWidth;
  H.Height = sw;
  H.Min = 0;
  H.Max = std::max(w, out.PanelWidth);
  H.Page = out.WidthLeft;

  TBarPlace& V = out.V;
  V.X = cw - b / 2 - sw;
  V.Y = b / 2;
  V.Width = sw;
  V.Height = out.PanelHeight;
  V.SmallChange = VSmallChange;
  // A page step leaves one small step of overlap: a panel 400 high moves by 384.
  V.LargeChange = out.PanelHeight - VSmallChange;
  if (in.ShowVScroll) {
    V.Visible = vertStyle;
    V.Enabled = v;
  } else {
    V.Visible = v;
    V.Enabled = true;
  }
  // In the Windows convention the thumb stops at Max - Page + 1. For a document of 1000 and a
  // panel of 400 that is 600, the same limit as MaxScrollY.
  V.Page = out.PanelHeight + 1;
  V.Min = 0;
  V.Max = h;
  return out;
}

int MaxScrollY(int docHeight, int panelHeight) { return std::max(0, docHeight - panelHeight); }

int ClampScrollY(int y, int docHeight, int panelHeight) {
  // std::clamp needs its lower bound not above the upper one; the floor of 0 in MaxScrollY
  // guarantees that for a short document.
  return std::clamp(y, 0, MaxScrollY(docHeight, panelHeight));
}

int ClampScrollX(int x, int hMax, int panelWidth) { return std::clamp(x, 0, std::max(0, hMax - panelWidth)); }

std::optional<int> BarScrollTarget(TScrollCode code, int pos, int trackPos, int smallChange, int largeChange,
                                   int docHeight, int panelHeight) {
  int y = pos;
  switch (code) {
    case scLineUp: y = pos - smallChange; break;
    case scLineDown: y = pos + smallChange; break;
    case scPageUp: y = pos - largeChange; break;
    case scPageDown: y = pos + largeChange; break;
    case scThumbTrack: y = trackPos; break;
    case scTop: y = 0; break;
    case scBottom: y = docHeight - panelHeight; break;
    case scThumbPosition:
    case scEndScroll: return std::nullopt;
  }
  return ClampScrollY(y, docHeight, panelHeight);
}

TKeyScroll KeyScrollTarget(TScrollKey key, int pos, int smallChange, int largeChange, int docHeight, int panelHeight,
                           bool fixedBackground) {
  int y = pos;
  switch (key) {
    case skPageUp: y = pos - largeChange; break;
    case skPageDown: y = pos + largeChange; break;
    // This overshoots on purpose of the clamp below, which brings it back to the last position.
    case skEnd: y = docHeight; break;
    case skHome: y = 0; break;
    case skUp: y = pos - smallChange; break;
    case skDown: y = pos + smallChange; break;
  }
  TKeyScroll r;
  r.Pos = ClampScrollY(std::max(0, y), docHeight, panelHeight);
  // A step cut short by the clamp also repaints everything: Up from 10 with a step of 16 moves
  // only 10.
  r.RepaintAll = fixedBackground || std::abs(r.Pos - pos) != smallChange;
  return r;
}

int WheelScrollTarget(int pos, int wheelDelta, int linesPerNotch, int docHeight, int panelHeight) {
  int y;
  if (linesPerNotch < 1) y = pos - wheelDelta / 2;
  else if (wheelDelta > 0) y = pos - linesPerNotch * WheelLinePixels;
  else y = pos + linesPerNotch * WheelLinePixels;
  return ClampScrollY(y, docHeight, panelHeight);
}

int ResizeScrollY(int pos, int docHeight, int panelHeight) {
  return panelHeight <= docHeight ? ClampScrollY(pos, docHeight, panelHeight) : 0;
}

// A mouse inside the control yields a downward step here too, so SelectionAutoScrollRuns must be
// asked first.
int SelectionAutoScrollDelta(int y, int controlHeight, int smallChange) {
  if (y < -15) return -8 * smallChange;
  if (y < 1) return -smallChange;
  if (y <= controlHeight + 15) return smallChange;
  return 8 * smallChange;
}

int PanAutoScrollDelta(int dy) {
  if (dy < -60) return -32;
  if (dy < -20) return -8;
  if (dy > 60) return 32;
  if (dy > 20) return 8;
  return 0;
}

bool SelectionAutoScrollRuns(int y, int controlHeight) { return y < 1 || y > controlHeight; }
// The limit of 21 matches the dead zone of PanAutoScrollDelta, which returns 0 from -20 to 20.
bool PanAutoScrollRuns(int dy) { return std::abs(dy) >= 21; }

}  // namespace viewscroll
