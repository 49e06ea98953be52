/*
 * Shows one frame of an image-list strip and changes it as the mouse enters, leaves, presses and
 * releases. The handlers set stan_ through SetStan, which asks for a repaint, and paintEvent turns
 * the state into a frame with FrameFor. Size, and with tbs_DefPos also position, come from the
 * strip.
 */
#include "frame/controls/transparent_button.h"

#include "frame/controls/myimagelist.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

TTransparentButton::TTransparentButton(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  resize(33, 33);
}

int TTransparentButton::FrameFor(int stan, TStyl style) {
  if (stan == 2 && !(style & tbs_Highlighted)) return 1;
  return stan;
}

void TTransparentButton::SetStan(int stan) {
  stan_ = stan;
  update();
}

void TTransparentButton::SetBitmapNormal(int index) {
  bitmapNormal_ = index;
  // Without a list the index is only stored; SetImageList does the fitting later, so the two may
  // be called in either order.
  if (imageList_) {
    FitToStrip();
    update();
  }
}

// The list is pointed to, not owned, so it must stay alive while it is set here.
void TTransparentButton::SetImageList(TMyImageList* list) {
  imageList_ = list;
  if (imageList_) FitToStrip();
  update();
}

void TTransparentButton::SetHandCursor() { setCursor(Qt::PointingHandCursor); }

void TTransparentButton::Click() {
  if (OnClick) OnClick(this);
}

void TTransparentButton::FitToStrip() {
  if (!imageList_) return;
  if (Style & tbs_DefPos) move(imageList_->Left(bitmapNormal_), imageList_->Top(bitmapNormal_));
  resize(imageList_->FrameWidth(bitmapNormal_), imageList_->FrameHeight(bitmapNormal_));
}

void TTransparentButton::paintEvent(QPaintEvent* e) {
  // Position and size follow the strip (Qt cannot move a widget from inside
  // its own paint safely, so the size is kept in step whenever the strip,
  // list or style changes, and checked here).
  if (imageList_) {
    const QSize want(imageList_->FrameWidth(bitmapNormal_), imageList_->FrameHeight(bitmapNormal_));
    const QPoint at(imageList_->Left(bitmapNormal_), imageList_->Top(bitmapNormal_));
    // Catches changes that pass no setter of the button, such as a write to Style or a new Left in
    // the list.
    if (size() != want || ((Style & tbs_DefPos) && pos() != at)) {
      FitToStrip();
      return;
    }
  }
  if (HideNormal && stan_ == 0) return;
  if (!imageList_) return;
  QPainter p(this);
  imageList_->DrawFrame(p, e->rect(), bitmapNormal_, FrameFor(stan_, Style));
}

void TTransparentButton::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  if (!isEnabled()) return;
  if (Style & tbs_Highlighted) SetStan(1);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TTransparentButton::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (Style & tbs_Highlighted) SetStan(0);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TTransparentButton::mousePressEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (OnMouseDown) OnMouseDown(this, e->button(), e->modifiers(), pt.x(), pt.y());
  if (e->button() == Qt::LeftButton) {
    leftDown_ = true;
    if (Style & tbs_Pressed) SetStan(2);
  }
}

void TTransparentButton::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  // A click needs both the left press and its release on the button; dragging off before letting
  // go cancels it.
  const bool click = e->button() == Qt::LeftButton && leftDown_ && rect().contains(pt);
  if (e->button() == Qt::LeftButton) leftDown_ = false;
  if (click) Click();
  if (OnMouseUp) OnMouseUp(this, e->button(), e->modifiers(), pt.x(), pt.y());
  // Comes after the handlers, which therefore still see the pressed state; the button must outlive
  // them.
  if (e->button() == Qt::LeftButton && (Style & tbs_Pressed)) SetStan(0);
}

void TTransparentButton::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (OnMouseMove) OnMouseMove(this, e->modifiers(), pt.x(), pt.y());
}
