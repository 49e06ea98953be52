/*
 * Keeps the state of the tab strip and decides what is drawn, what a press hits and what it
 * changes. Tabs count from 1, and the visible ones are TabOffset + 1 to TabOffset + Ile_zakl_wysw.
 * Layout both returns the drawing list and records the geometry that TabAt, OverSomething and
 * Press read, so it has to run after a change before the next hit test.
 */
#include "frame/controls/navi_tabs.h"

namespace {

// Adding 1 undoes the - 1 in Edges: an arrow from 10 to 30 is stored with right() 29, and px 30
// still hits. The null check matters because a default QRect has left 0 and right -1, which would
// otherwise match the point (0, 0).
bool InsideInclusive(const QRect& r, int px, int py) {
  if (r.isNull()) return false;
  return r.left() <= px && px <= r.right() + 1 && r.top() <= py && py <= r.bottom() + 1;
}

// A rectangle given by its edges (right and bottom as drawn coordinates,
// compared inclusively).
QRect Edges(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

}  // namespace

void TNaviTabs::DodajZakladke(unsigned char state) {
  TZakladka z;
  z.Caption = std::to_string(Count() + 1);
  z.State = state;
  tabs_.push_back(z);
  Changed = true;
}

void TNaviTabs::KasujZakladki() {
  tabs_.clear();
  Changed = true;
}

// Moves the window only as far as needed. With 4 visible tabs and offset 0, choosing 6 gives
// offset 2 (tabs 3 to 6); choosing 2 next gives offset 1 (tabs 2 to 5).
void TNaviTabs::SelectTab(int i) {
  SelectedTab = i;
  if (i > TabOffset + Ile_zakl_wysw) TabOffset = i - Ile_zakl_wysw;
  if (i <= TabOffset) TabOffset = i - 1;
  Changed = true;
}

std::string TNaviTabs::CounterText() const { return std::to_string(SelectedTab) + " / " + std::to_string(Count()); }

// Walks x from left to right, adding each arrow's width even when the arrow is absent. With
// Zaklad_x 10 and both left arrows 20 wide, they stand at 30 and 55, and the first visible tab at
// 85.
TNaviLayout TNaviTabs::Layout(const TNaviPictureSizes& s) {
  TNaviLayout out;
  normal_ = s.Normal;
  const int X = Zaklad_x, Y = Zaklad_y;
  out.counterAt = QPoint(X, Y + 7);
  // Cleared first, so an arrow that is not drawn this time cannot be hit through its old
  // rectangle.
  PoprzedRect = NastRect = PoprzedCwiczRect = NastCwiczRect = QRect();
  int x = X + 20;
  if (TabOffset >= 1) {
    out.items.push_back({TNaviLayout::Poprzed, x, Y + 4});
    PoprzedRect = Edges(x, Y + 4, x + s.Poprzed.width(), Y + 2 + s.Poprzed.height());
  }
  x += s.Poprzed.width() + 5;
  if (SelectedTab >= 2) {
    out.items.push_back({TNaviLayout::PoprzedCwicz, x, Y + 4});
    PoprzedCwiczRect = Edges(x, Y + 4, x + s.PoprzedCwicz.width(), Y + 4 + s.PoprzedCwicz.height());
  }
  // The room of the previous-step arrow is kept on the first step too, so
  // the tabs stay where they are whichever step is chosen.
  x += s.PoprzedCwicz.width() + 10;
  for (int t = 1; t <= Count(); ++t) {
    TZakladka& z = tabs_[t - 1];
    // Reset before the Shown test, so that a tab scrolled out of view no longer counts as drawn
    // and TabAt skips it.
    z.X = z.Y = -100;
    if (!Shown(t)) continue;
    // Tested before the selection: a disabled tab looks disabled even when it is the selected one.
    if (z.State == 0) {
      out.items.push_back({TNaviLayout::Disabled, x, Y + 2, t});
    } else if (t == SelectedTab) {
      out.items.push_back({TNaviLayout::Click, x, Y + 4, t});
    } else {
      out.items.push_back({TNaviLayout::Normal, x, Y + 4, t});
    }
    z.X = x;
    z.Y = Y;
    x += s.Normal.width() + 3;
  }
  x += 10;
  if (Count() > SelectedTab) {
    out.items.push_back({TNaviLayout::NastCwicz, x, Y + 4});
    NastCwiczRect = Edges(x, Y + 4, x + s.NastCwicz.width(), Y + 4 + s.NastCwicz.height());
  }
  x += s.NastCwicz.width() + 10;
  // With 6 tabs and 4 visible, the arrow shows at offsets 0 and 1 and goes at 2, where tab 6 is in
  // view.
  if (Count() > TabOffset + Ile_zakl_wysw) {
    out.items.push_back({TNaviLayout::Nast, x, Y + 4});
    NastRect = Edges(x, Y + 4, x + s.Nast.width(), Y + 2 + s.Nast.height());
  }
  Changed = false;
  return out;
}

int TNaviTabs::TabAt(int px, int py, bool skipSelected) const {
  for (int t = 1; t <= Count(); ++t) {
    const TZakladka& z = tabs_[t - 1];
    if (!z.Drawn()) continue;
    if (skipSelected && t == SelectedTab) continue;
    if (z.X <= px && px <= z.X + normal_.width() && z.Y <= py && py <= z.Y + normal_.height()) return t;
  }
  return 0;
}

bool TNaviTabs::OverSomething(int px, int py) const {
  return TabAt(px, py, false) != 0 || InsideInclusive(PoprzedRect, px, py) || InsideInclusive(NastRect, px, py) ||
         InsideInclusive(PoprzedCwiczRect, px, py) || InsideInclusive(NastCwiczRect, px, py);
}

bool TNaviTabs::Press(int px, int py) {
  // The selected tab is skipped, so pressing it again reports nothing, while OverSomething still
  // counts it for the hand cursor.
  if (const int t = TabAt(px, py, true)) {
    if (tabs_[t - 1].State != 0) {
      SelectedTab = t;
      Changed = true;
    }
    return true;  // a disabled tab reports the (unchanged) selection as well
  }
  bool fire = false;
  if (InsideInclusive(PoprzedRect, px, py)) {
    if (TabOffset > 0) --TabOffset;
    Changed = true;
  }
  if (InsideInclusive(NastRect, px, py)) {
    if (Count() - Ile_zakl_wysw > TabOffset) ++TabOffset;
    Changed = true;
  }
  if (InsideInclusive(PoprzedCwiczRect, px, py)) {
    if (SelectedTab > 1) {
      --SelectedTab;
      if (SelectedTab <= TabOffset) TabOffset = SelectedTab - 1;
      // Brings back a selection that was scrolled out on the right: from step 9 at offset 0 with 4
      // visible, step 8 gives offset 4 (tabs 5 to 8).
      if (TabOffset + Ile_zakl_wysw <= SelectedTab) TabOffset = SelectedTab - Ile_zakl_wysw;
      fire = true;
    }
    Changed = true;
  }
  if (InsideInclusive(NastCwiczRect, px, py)) {
    if (Count() > SelectedTab) {
      ++SelectedTab;
      if (TabOffset + Ile_zakl_wysw <= SelectedTab) TabOffset = SelectedTab - Ile_zakl_wysw;
      if (SelectedTab <= TabOffset) TabOffset = SelectedTab - 1;
      fire = true;
    }
    Changed = true;
  }
  return fire;
}
