// The viewer's scroll bars and scrolling arithmetic as plain decisions: which
// bars a laid-out document needs and where they go, and where the view moves
// for a bar message, a key, the wheel, a resize or an automatic scroll step.
#pragma once
#include <optional>

enum TScrollStyle : unsigned char { ssNone, ssHorizontal, ssVertical, ssBoth };
enum THTMLBorderStyle : unsigned char { htFocused, htNone, htSingle };

namespace viewscroll {

// The widest extent a document reports and a paint clips to.
constexpr int MaxExtent = 6000;
// Small changes of the vertical and the horizontal bar.
constexpr int VSmallChange = 16;
constexpr int HSmallChange = 15;
// Pixels one wheel line moves.
constexpr int WheelLinePixels = 16;

struct TScrollInput {
  int DocHeight = 0;  // of the laid-out document
  int DocWidth = 0;   // its widest extent
  int ControlWidth = 0, ControlHeight = 0;
  int BarWidth = 0;     // the vertical bar's width (the horizontal bar's height)
  bool Border = true;   // BorderStyle is not htNone: a frame 1 pixel wide
  TScrollStyle ScrollBars = ssBoth;
  bool ShowVScroll = false;  // htShowVScroll
};

struct TBarPlace {
  bool Visible = false;
  bool Enabled = true;
  int X = 0, Y = 0, Width = 0, Height = 0;
  int SmallChange = 0, LargeChange = 0;
  int Min = 0, Max = 0, Page = 0;
};

struct TScrollLayout {
  bool FrameShown = true;
  int PanelX = 0, PanelY = 0, PanelWidth = 0, PanelHeight = 0;
  int WidthLeft = 0;  // the control's width less the vertical bar's room
  bool VNeeded = false, HNeeded = false;
  TBarPlace V, H;
};

TScrollLayout SetScrollBars(const TScrollInput& in);

// The highest scroll position: the document less the panel, 0 for a shorter
// document.
int MaxScrollY(int docHeight, int panelHeight);
int ClampScrollY(int y, int docHeight, int panelHeight);
int ClampScrollX(int x, int hMax, int panelWidth);

// Vertical bar messages. No position for the ones that do not move.
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scThumbTrack, scTop, scBottom, scThumbPosition, scEndScroll };
std::optional<int> BarScrollTarget(TScrollCode code, int pos, int trackPos, int smallChange, int largeChange,
                                   int docHeight, int panelHeight);

// Keys that scroll the view vertically.
enum TScrollKey { skPageUp, skPageDown, skEnd, skHome, skUp, skDown };
struct TKeyScroll {
  int Pos = 0;
  // Repaint the whole panel (a fixed background, or more than one line);
  // otherwise the window's pixels move and only the strip uncovered is drawn.
  bool RepaintAll = false;
};
TKeyScroll KeyScrollTarget(TScrollKey key, int pos, int smallChange, int largeChange, int docHeight, int panelHeight,
                           bool fixedBackground);

// One wheel event: `linesPerNotch` is the system's setting (below 1: the
// delta halved is the move); a positive delta scrolls up.
int WheelScrollTarget(int pos, int wheelDelta, int linesPerNotch, int docHeight, int panelHeight);

// After a resize: the view stays where it was when the document is at least
// as high as the panel, else it goes to the top.
int ResizeScrollY(int pos, int docHeight, int panelHeight);

// One automatic scroll step while a selection is dragged beyond the panel:
// `y` is the mouse in panel coordinates.
int SelectionAutoScrollDelta(int y, int controlHeight, int smallChange);
// One step in pan mode, `dy` the mouse's distance from the pan origin.
int PanAutoScrollDelta(int dy);
// Whether the automatic scroll loop goes on.
bool SelectionAutoScrollRuns(int y, int controlHeight);
bool PanAutoScrollRuns(int dy);

}  // namespace viewscroll
