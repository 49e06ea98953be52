/*
 * Picture, label and link controls that turn Qt's mouse events into the handlers a form assigns.
 * TImage holds the drawing and click rules, and the hover picture, the switch and the repeating
 * button build on it. In TImage and TMLabel a click is a left press and a left release inside the
 * control. TBmpTransparent needs just the release, and TLinkLabel acts on the press.
 */
#include "frame/controls/image_controls.h"

#include "frame/controls/myimagelist.h"
#include "frame/pictures.h"
#include "platform/picture.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>

// ---- TImage ---------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent) {
  resize(105, 105);
  // OnMouseMove hears the pointer passing over the picture, not only a drag.
  setMouseTracking(true);
}

// Prepares the pixmap once, so painting stays cheap. Transparent is read here and not in
// paintEvent: set it before the picture, or set the picture again.
void TImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  // Must come first, because an empty image has no corner pixel to read.
  if (picture_.isNull()) {
    shown_ = QPixmap();
  } else if (Transparent) {
    shown_ = MaskedPixmap(picture_, picture_.pixel(0, picture_.height() - 1));
  } else {
    shown_ = QPixmap::fromImage(picture_);
  }
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
  update();
}

bool TImage::LoadFromFile(const std::string& fileName) {
  const QImage img = LoadScreenPicture(fileName, this);
  SetPicture(img);
  return !img.isNull();
}

bool TImage::TryLoadFromFile(const std::string& fileName) {
  const QImage img = platform::LoadPicture(fileName);
  // A failed load also replaces the old picture with an empty one.
  SetPicture(img);
  return !img.isNull();
}

// Turning it off keeps the present size.
void TImage::SetAutoSize(bool on) {
  autoSize_ = on;
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
}

void TImage::paintEvent(QPaintEvent*) {
  if (shown_.isNull()) return;
  QPainter p(this);
  // Stretch wins when Center is set too.
  if (Stretch) {
    p.drawPixmap(rect(), shown_);
  } else if (Center) {
    // A picture larger than the control gets a negative offset and is cut on both sides: 120 wide
    // in a control of 100 starts at -10.
    p.drawPixmap((width() - shown_.width()) / 2, (height() - shown_.height()) / 2, shown_);
  } else {
    p.drawPixmap(0, 0, shown_);
  }
}

void TImage::Click() {
  if (OnClick) OnClick(this);
}

void TImage::mousePressEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (e->button() == Qt::LeftButton) leftDown_ = true;
  if (OnMouseDown) OnMouseDown(this, e->button(), e->modifiers(), pt.x(), pt.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  // Worked out before leftDown_ is cleared below. A press that began elsewhere or a release
  // outside gives no click.
  const bool click = e->button() == Qt::LeftButton && leftDown_ && rect().contains(pt);
  if (e->button() == Qt::LeftButton) leftDown_ = false;
  // OnClick runs before OnMouseUp.
  if (click) Click();
  if (OnMouseUp) OnMouseUp(this, e->button(), e->modifiers(), pt.x(), pt.y());
}

void TImage::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (OnMouseMove) OnMouseMove(this, e->modifiers(), pt.x(), pt.y());
}

void TImage::mouseDoubleClickEvent(QMouseEvent* e) {
  // Without double clicks a fast second press arrives as a press of its own.
  if (!doubleClicks_) {
    mousePressEvent(e);
    return;
  }
  QWidget::mouseDoubleClickEvent(e);
}

// ---- hover controls -------------------------------------------------------

TMLabel::TMLabel(QWidget* parent) : QLabel(parent) {}

void TMLabel::enterEvent(QEnterEvent* e) {
  QLabel::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter(this);
}
void TMLabel::leaveEvent(QEvent* e) {
  QLabel::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}
void TMLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) leftDown_ = true;
  QLabel::mousePressEvent(e);
}
void TMLabel::mouseReleaseEvent(QMouseEvent* e) {
  // The same click rule as in TImage, repeated because this class derives from QLabel.
  const bool click = e->button() == Qt::LeftButton && leftDown_ && rect().contains(e->position().toPoint());
  if (e->button() == Qt::LeftButton) leftDown_ = false;
  QLabel::mouseReleaseEvent(e);
  if (click && OnClick) OnClick(this);
}

void TMImage::enterEvent(QEnterEvent* e) {
  TImage::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter(this);
}
void TMImage::leaveEvent(QEvent* e) {
  TImage::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

// ---- TFOM_Cb --------------------------------------------------------------

TFOM_Cb::TFOM_Cb(QWidget* parent) : TMImage(parent) {
  doubleClicks_ = false;
  // The control takes the size of whichever picture is shown.
  SetAutoSize(true);
}

// The SetRysunek functions just store their pictures; a new one appears when this is called, even
// with an unchanged state.
void TFOM_Cb::SetAktywny(bool on) {
  SetPicture(on ? rysunekChecked_ : rysunek_);
  aktywny_ = on;
}

// ---- TFCSImage1 -----------------------------------------------------------

namespace {

class QtRepeatTimer : public TRepeatTimer {
 public:
  QtRepeatTimer() {
    // The timer is a member, so the connection ends with this object and the captured pointer
    // cannot outlive it.
    QObject::connect(&t_, &QTimer::timeout, [this] {
      if (OnTimer) OnTimer();
    });
  }
  void SetInterval(int ms) override { t_.setInterval(ms); }
  void Start() override { t_.start(); }
  void Stop() override { t_.stop(); }

 private:
  QTimer t_;
};

// An empty maker, the initial state, stands for the default QTimer.
TRepeatTimerMaker& Maker() {
  static TRepeatTimerMaker m;
  return m;
}

}  // namespace

TRepeatTimerMaker SetRepeatTimerMaker(TRepeatTimerMaker maker) {
  TRepeatTimerMaker old = std::move(Maker());
  Maker() = std::move(maker);
  return old;
}

TFCSImage1::TFCSImage1(QWidget* parent) : TMImage(parent) { doubleClicks_ = false; }
TFCSImage1::~TFCSImage1() = default;

void TFCSImage1::mousePressEvent(QMouseEvent* e) {
  TMImage::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  if (!timer_) {
    // Made at the first left press and then kept, so a maker set later does not change this
    // button's timer.
    timer_ = Maker() ? Maker()() : std::make_unique<QtRepeatTimer>();
    timer_->OnTimer = [this] { Tick(); };
  }
  // Set again at each press, since Tick has left the shorter pause behind. With 250 and 75,
  // holding for 410 ms clicks at 250, 325 and 400, and the release adds a fourth click.
  timer_->SetInterval(static_cast<int>(InitRepeatpause));
  timer_->Start();
}

void TFCSImage1::Tick() {
  timer_->SetInterval(static_cast<int>(Repeatpause));
  Click();
}

void TFCSImage1::mouseReleaseEvent(QMouseEvent* e) {
  // The base class gives the final click, if the pointer is still inside; the timer stops wherever
  // the release happens.
  TMImage::mouseReleaseEvent(e);
  // No timer exists until the first left press.
  if (timer_) timer_->Stop();
}

// ---- TBmpTransparent ------------------------------------------------------

TBmpTransparent::TBmpTransparent(QWidget* parent) : QWidget(parent) {
  resize(105, 105);
  setMouseTracking(true);
}

void TBmpTransparent::SetPicture(const QImage& p) {
  picture_ = p;
  update();
}
void TBmpTransparent::SetAuto(bool a) {
  auto_ = a;
  update();
}
void TBmpTransparent::SetTransparentColor(TColor c) {
  transparentColor_ = c;
  update();
}

void TBmpTransparent::paintEvent(QPaintEvent*) {
  // An empty picture has no pixel to take the colour from.
  if (picture_.width() < 1) return;
  const int x = (width() - picture_.width()) / 2;
  const int y = (height() - picture_.height()) / 2;
  const QRgb key = auto_ ? picture_.pixel(0, 0) : ToQColor(transparentColor_).rgb();
  QPainter p(this);
  // The mask is made at each paint, so a change of Auto or colour needs just a repaint, unlike in
  // TImage.
  p.drawPixmap(x, y, MaskedPixmap(picture_, key));
}

void TBmpTransparent::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick(this);
}

void TBmpTransparent::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (OnMouseMove) OnMouseMove(this, e->modifiers(), pt.x(), pt.y());
}

// ---- TLinkLabel -----------------------------------------------------------

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, ToQColor(clBlue));
  setPalette(pal);
  setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::SetHyperLink(const QString& link) {
  hyperLink_ = link;
  // A caption that is already set stays; the link is shown when there is none.
  if (text().isEmpty()) setText(link);
}

// The schemes from ltmailto on take no slashes.
QString TLinkLabel::Prefix(tLinkType t) {
  switch (t) {
    case ltfile: return QStringLiteral("file://");
    case ltftp: return QStringLiteral("ftp://");
    case ltgopher: return QStringLiteral("gopher://");
    case lthttp: return QStringLiteral("http://");
    case lthttps: return QStringLiteral("https://");
    case ltmailto: return QStringLiteral("mailto:");
    case ltnews: return QStringLiteral("news:");
    case lttelnet: return QStringLiteral("telnet:");
    case ltwais: return QStringLiteral("wais:");
  }
  // Reached for a value outside the enum; the link is then used without a prefix.
  return {};
}

QString TLinkLabel::Target() const { return Prefix(LinkType) + hyperLink_; }

void TLinkLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) QDesktopServices::openUrl(QUrl(Target()));
}
