/*
 * Paints the strip of numbered tabs and arrows, and turns mouse input into step choices. The
 * positions, hit tests and selection rules belong to tabs_; the panel supplies the picture sizes
 * and draws the items that Layout returns. Changing a picture, a tab or a layout value runs the
 * layout again at once, because presses and the hand cursor are tested against the geometry it
 * records. A press goes to tabs_ first, then the strip is laid out again, and only then is
 * Wybrano_Zakladke called. LoadNaviPictures fills the pictures from a folder and makes the panel
 * tall enough for them.
 */
#include "frame/controls/navi_panel.h"

#include "frame/controls/myimagelist.h"
#include "frame/pictures.h"
#include "platform/picture.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {
QColor CounterPlateColour() { return QColor(16, 40, 64, 210); }
}  // namespace

TnaviPanelLum4::TnaviPanelLum4(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends move events only while a button is held, and the hand cursor would
  // not follow a hovering mouse.
  setMouseTracking(true);
  resize(600, 30);
}

void TnaviPanelLum4::SetPic(Pic& p, const QImage& b) {
  p.image = b;
  // A null image has no bottom-left pixel to read, so it gets a null pixmap, which paintEvent
  // passes over.
  p.masked = b.isNull() ? QPixmap() : MaskedPixmap(b, b.pixel(0, b.height() - 1));
  Relayout();
  update();
}

void TnaviPanelLum4::SetRys_Zakladka_normal(const QImage& b) { SetPic(normal_, b); }
void TnaviPanelLum4::SetRys_Zakladka_click(const QImage& b) { SetPic(click_, b); }
void TnaviPanelLum4::SetRys_Zakladka_disabled(const QImage& b) { SetPic(disabled_, b); }
void TnaviPanelLum4::SetRys_Zakladka_poprzed(const QImage& b) { SetPic(poprzed_, b); }
void TnaviPanelLum4::SetRys_Zakladka_nast(const QImage& b) { SetPic(nast_, b); }
void TnaviPanelLum4::SetRys_Zakladka_poprzed_cwicz(const QImage& b) { SetPic(poprzedCwicz_, b); }
void TnaviPanelLum4::SetRys_Zakladka_nast_cwicz(const QImage& b) { SetPic(nastCwicz_, b); }

void TnaviPanelLum4::SetKolorTla(TColor c) {
  kolorTla_ = c;
  update();
}
void TnaviPanelLum4::SetNazwaCwiczenia(const std::string& s) {
  nazwa_ = s;
  update();
}
void TnaviPanelLum4::SetZaklad_x(int v) {
  tabs_.Zaklad_x = v;
  Relayout();
  update();
}
void TnaviPanelLum4::SetZaklad_y(int v) {
  tabs_.Zaklad_y = v;
  Relayout();
  update();
}
void TnaviPanelLum4::SetIle_zakl_wysw(int v) {
  tabs_.Ile_zakl_wysw = v;
  Relayout();
  update();
}
void TnaviPanelLum4::SetSelectedTab(int t) {
  tabs_.SelectedTab = t;
  Relayout();
  update();
}
void TnaviPanelLum4::SetTabOffset(int o) {
  tabs_.TabOffset = o;
  Relayout();
  update();
}

void TnaviPanelLum4::DodajZakladke(unsigned char state) {
  tabs_.DodajZakladke(state);
  Relayout();
  update();
}

void TnaviPanelLum4::KasujZakladki() {
  tabs_.KasujZakladki();
  Relayout();
}

void TnaviPanelLum4::SelectTab(int i) {
  tabs_.SelectTab(i);
  Relayout();
  update();
}

// The click and disabled pictures are left out: the layout spaces and hit-tests every tab by the
// size of the normal picture.
TNaviPictureSizes TnaviPanelLum4::Sizes() const {
  return {normal_.image.size(), poprzed_.image.size(), nast_.image.size(), poprzedCwicz_.image.size(),
          nastCwicz_.image.size()};
}

// The returned items are dropped; what counts here is that Layout stores the tab positions and
// arrow rectangles inside tabs_.
void TnaviPanelLum4::Relayout() { tabs_.Layout(Sizes()); }

void TnaviPanelLum4::paintEvent(QPaintEvent*) {
  const TNaviLayout lay = tabs_.Layout(Sizes());
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont f = font();
  f.setPointSize(8);
  f.setBold(false);
  if (tabs_.Count() >= 1) {
    QFont b = f;
    b.setBold(true);
    p.setFont(b);
    const QFontMetrics fm(b);
    const QString counter = QString::fromStdString(tabs_.CounterText());
    // The white counter sits on a dark plate of its own: the screens'
    // backgrounds run from dark to nearly white.
    const QRect plate(lay.counterAt.x() - 3, lay.counterAt.y() - 2, fm.horizontalAdvance(counter) + 6, fm.height() + 4);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(CounterPlateColour());
    p.drawRoundedRect(plate, 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::white);
    // drawText takes the baseline, so the ascent is added to make counterAt the top of the text, 2
    // pixels below the plate's upper edge.
    p.drawText(lay.counterAt.x(), lay.counterAt.y() + fm.ascent(), counter);
  }
  QFont small = f;
  small.setPointSize(6);
  const QFontMetrics sfm(small);
  for (const auto& it : lay.items) {
    const Pic* pic = nullptr;
    QColor text = Qt::white;
    switch (it.picture) {
      case TNaviLayout::Normal: pic = &normal_; break;
      case TNaviLayout::Click: pic = &click_; text = QColor(255, 207, 0); break;
      case TNaviLayout::Disabled: pic = &disabled_; text = QColor(180, 180, 180); break;
      case TNaviLayout::Poprzed: pic = &poprzed_; break;
      case TNaviLayout::Nast: pic = &nast_; break;
      case TNaviLayout::PoprzedCwicz: pic = &poprzedCwicz_; break;
      case TNaviLayout::NastCwicz: pic = &nastCwicz_; break;
    }
    // A picture that failed to load is skipped, but the tab's caption below is still drawn.
    if (!pic->masked.isNull()) p.drawPixmap(it.x, it.y, pic->masked);
    // Arrows carry tab 0, which must not reach Tab(), as it reads element t - 1.
    if (it.tab > 0) {
      const QString cap = QString::fromStdString(tabs_.Tab(it.tab).Caption);
      p.setFont(small);
      p.setPen(text);
      // Centres the caption on the normal picture's width whatever the tab's state: with a width
      // of 40 and a caption 10 wide, the text starts at it.x + 14.
      const int tx = it.x - 1 + (normal_.image.width() - sfm.horizontalAdvance(cap)) / 2;
      // The height comes from Zaklad_y and not from it.y, so captions stay in line although
      // disabled tabs are drawn 2 pixels higher.
      p.drawText(tx, tabs_.Zaklad_y + 7 + sfm.ascent(), cap);
    }
  }
}

void TnaviPanelLum4::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint pt = e->position().toPoint();
  const bool fire = tabs_.Press(pt.x(), pt.y());
  Relayout();
  update();
  // Called last, so that the handler finds the new selection already laid out. Scroll arrows
  // change the view without reaching it.
  if (fire && Wybrano_Zakladke) Wybrano_Zakladke(this);
}

// Qt delivers the second press of a quick pair as a double click; passing it on lets rapid clicks
// on an arrow each count.
void TnaviPanelLum4::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void TnaviPanelLum4::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  const bool over = tabs_.OverSomething(pt.x(), pt.y());
  // hand_ remembers the cursor in force, so it is set only when the pointer crosses onto or off a
  // target.
  if (over != hand_) {
    hand_ = over;
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
}

bool LoadNaviPictures(TnaviPanelLum4& panel, const std::string& folder) {
  // The pictures that fail are named together, in one box.
  std::vector<std::string> failed;
  auto load = [&](const char* name) {
    std::string error;
    QImage img = platform::LoadPicture(folder + name, &error);
    // The null image is still returned, so the setter clears any picture the panel had in that
    // place.
    if (img.isNull()) failed.push_back(error);
    return img;
  };
  panel.SetRys_Zakladka_normal(load("zakladka_normal.bmp"));
  panel.SetRys_Zakladka_click(load("zakladka_click.bmp"));
  panel.SetRys_Zakladka_disabled(load("zakladka_disabled.bmp"));
  panel.SetRys_Zakladka_poprzed(load("zakladka_poprzed.bmp"));
  panel.SetRys_Zakladka_nast(load("zakladka_nast.bmp"));
  panel.SetRys_Zakladka_poprzed_cwicz(load("zakladka_poprzed_cwicz.bmp"));
  panel.SetRys_Zakladka_nast_cwicz(load("zakladka_nast_cwicz.bmp"));
  // The strip is made tall enough for its pictures (tabs and arrows are
  // drawn from Zaklad_y + 2 and + 4) so that nothing is cut at the bottom.
  int tallest = 0;
  for (const QSize& size : {panel.Sizes().Normal, panel.Sizes().Poprzed, panel.Sizes().Nast,
                            panel.Sizes().PoprzedCwicz, panel.Sizes().NastCwicz})
    tallest = std::max(tallest, size.height());
  // The height only grows. With Zaklad_y 10 and a tallest picture of 30, at least 10 + 4 + 30 + 2
  // = 46 is needed: 4 is the larger drawing offset and 2 is spare room below.
  panel.resize(panel.width(), std::max(panel.height(), panel.Zaklad_y() + 4 + tallest + 2));
  if (failed.empty()) return true;
  std::string text;
  for (const std::string& e : failed) text += (text.empty() ? "" : "\n") + e;
  ShowPictureError(text);
  return false;
}
