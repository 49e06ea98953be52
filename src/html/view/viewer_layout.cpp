/*
 * Picks the width a document is laid out at by running the caller's layout callback one to three
 * times, and works out scroll targets from plain numbers. No state is kept between calls.
 */
#include "html/view/viewer_layout.h"

namespace viewlayout {

TLayoutSize LayoutForPanel(const TPanelLayoutInput& in, const std::function<TLayoutSize(int width)>& layout,
                           int& widthUsed) {
  const int b = in.Border ? 2 : 0;
  const int w = in.ControlWidth - b;
  const int height = in.ClientHeight - b;
  auto at = [&](int width) {
    widthUsed = width;
    return layout(width);
  };
  if (in.ScrollBars == ssNone || in.ScrollBars == ssHorizontal) return at(w);
  if (in.ShowVScroll || in.SourceLength >= LongSource) return at(w - in.BarWidth);
  auto needsVertical = [&](const TLayoutSize& s) {
    if (s.Height > height) return true;
    // A document wider than the panel brings a horizontal bar, which takes BarWidth off the
    // height. With height 300, bar 16 and a document 290 high, 290 > 284, so the vertical bar is
    // needed too.
    return in.ScrollBars == ssBoth && s.Width > w && s.Height > height - in.BarWidth;
  };
  TLayoutSize s = at(w);
  if (needsVertical(s)) {
    s = at(w - in.BarWidth);
    if (!needsVertical(s)) s = at(w);
  }
  return s;
}

std::optional<int> FocusScrollTarget(bool formControl, int itemY, int pos, int clientHeight, bool focusByClick) {
  if (formControl) {
    if (itemY < pos || itemY > pos + clientHeight - 20) return itemY - clientHeight / 2;
    return std::nullopt;
  }
  if (focusByClick) return std::nullopt;
  if (itemY < pos) return itemY;
  if (itemY > pos + clientHeight - 30) return itemY - clientHeight / 2;
  return std::nullopt;
}

}  // namespace viewlayout
