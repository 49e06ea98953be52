// The widths the viewer lays a document out at, and where the view goes when
// a focused control or link must be seen.
#pragma once
#include "html/view/viewer_scrolling.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace viewlayout {

// What a layout of the document reports.
struct TLayoutSize {
  int Height = 0;  // the document's height
  int Width = 0;   // its widest extent
};

struct TPanelLayoutInput {
  int ControlWidth = 0;
  int ClientHeight = 0;
  int BarWidth = 0;
  bool Border = true;
  TScrollStyle ScrollBars = ssBoth;
  bool ShowVScroll = false;
  size_t SourceLength = 0;  // characters of the document's source
};

// Sources this long or longer are laid out once, leaving room for the
// vertical bar.
constexpr size_t LongSource = 10000;

// Lays the document out (through `layout`, which takes a width) for the
// panel: at the full width; when that needs a vertical bar, again beside
// the bar, and once more at the full width when it then no longer needs it.
// A long source, or a bar shown always, is laid out once beside the bar.
// `widthUsed` gets the width of the last layout.
TLayoutSize LayoutForPanel(const TPanelLayoutInput& in, const std::function<TLayoutSize(int width)>& layout,
                           int& widthUsed);

// The scroll position that brings a focused item whose top is `itemY` into
// a view at `pos`, `clientHeight` high; none when it need not move. A form
// control goes to mid-view when its top lies outside the view less 20
// pixels; a link above the view goes to its top, below the view less 30
// pixels to mid-view, and not at all when the focus came by a click.
std::optional<int> FocusScrollTarget(bool formControl, int itemY, int pos, int clientHeight, bool focusByClick);

}  // namespace viewlayout
