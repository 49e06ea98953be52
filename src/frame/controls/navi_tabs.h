// The rules of the navigation tab strip of a lesson's steps, apart from its
// painting: which tabs are shown, where everything is drawn, what a press
// hits and what it does.
#pragma once
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

struct TZakladka {
  std::string Caption;  // the tab's number as text
  int X = -100, Y = -100;  // where it was last drawn; -100 when not drawn
  unsigned char State = 1;  // 0 disabled, anything else enabled
  bool Drawn() const { return X != -100 || Y != -100; }
};

// The sizes of the strip's pictures, which decide the layout.
struct TNaviPictureSizes {
  QSize Normal, Poprzed, Nast, PoprzedCwicz, NastCwicz;
};

// What the strip draws, in order, for one paint.
struct TNaviLayout {
  enum Picture { Normal, Click, Disabled, Poprzed, Nast, PoprzedCwicz, NastCwicz };
  struct Item {
    Picture picture;
    int x, y;
    int tab = 0;  // 1-based tab number for the tab pictures, else 0
  };
  std::vector<Item> items;
  QPoint counterAt;  // where the "selected / count" text goes (when there are tabs)
};

class TNaviTabs {
 public:
  int Zaklad_x = 10;
  int Zaklad_y = 10;
  int Ile_zakl_wysw = 4;
  int SelectedTab = -1;
  int TabOffset = 0;
  bool Changed = false;

  // Appends a tab numbered count + 1.
  void DodajZakladke(unsigned char state);
  // Removes every tab; selection and offset stay.
  void KasujZakladki();
  // Selects tab i and scrolls it into view.
  void SelectTab(int i);

  int Count() const { return static_cast<int>(tabs_.size()); }
  const TZakladka& Tab(int t) const { return tabs_[t - 1]; }  // 1-based
  bool Shown(int t) const { return TabOffset < t && t <= TabOffset + Ile_zakl_wysw; }
  // "3 / 12": the counter text.
  std::string CounterText() const;

  // Works out the positions of one paint, records where each tab and arrow
  // went, and clears Changed.
  TNaviLayout Layout(const TNaviPictureSizes& sizes);

  // The hit rectangles of the arrows from the last layout (inclusive bounds,
  // empty when the arrow was not drawn).
  QRect PoprzedRect, NastRect, PoprzedCwiczRect, NastCwiczRect;

  // The tab under the point (1-based), or 0.
  int TabAt(int px, int py, bool skipSelected) const;
  // Whether the point is on any tab or drawn arrow (for the hand cursor).
  bool OverSomething(int px, int py) const;

  // A left press at the point: changes selection and offset; returns true
  // when the strip must report a chosen step.
  bool Press(int px, int py);

 private:
  std::vector<TZakladka> tabs_;
  QSize normal_;
};
