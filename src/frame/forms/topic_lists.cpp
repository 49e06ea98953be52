/*
 * Passes a plain widget's paint and mouse events to callbacks, so that the owning form decides
 * what the list looks like and what a click means; an unset callback is skipped. It also supplies
 * the fallback topic captions and the two done marks.
 */
#include "frame/forms/topic_lists.h"

#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Without tracking, Qt reports moves only while a button is held, and pointing at a row would go
  // unnoticed.
  setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (OnPaint) OnPaint(p);
}

void TPaintBox::mousePressEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (OnMouseDown) OnMouseDown(this, e->button(), e->modifiers(), pt.x(), pt.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (OnMouseMove) OnMouseMove(this, e->modifiers(), pt.x(), pt.y());
}

void TPaintBox::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

namespace {

QImage DrawMark(bool done) {
  QImage img(27, 17, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Seen on the chooser's dark list and on the results screen's light one.
  p.setPen(QPen(done ? QColor(0x2E, 0x6B, 0x16) : QColor(0x8A, 0x8F, 0x98), 1.5));
  p.setBrush(done ? QColor(0x4C, 0x9A, 0x2A) : QColor(0xFF, 0xFF, 0xFF, 210));
  p.drawRoundedRect(QRectF(6.5, 1.5, 14, 14), 3, 3);
  if (done) {
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(9.5, 8.5), QPointF(12.5, 12), QPointF(18, 4.5)}));
  }
  return img;
}

}  // namespace

QString TopicCaption(int topic) {
  static const char8_t* const captions[] = {
      u8"Podróże", u8"Praca", u8"Sport", u8"Zakupy", u8"Szkoła",
      u8"Czas", u8"Człowiek", u8"Jedzenie", u8"Geografia", u8"Media",
      u8"Miasto", u8"Kultura", u8"Pieniądze", u8"Dom", u8"Czas wolny"};
  // The table counts from zero: topic 1 reads captions[0], topic 15 captions[14], and other
  // numbers give a null string.
  return topic >= 1 && topic <= 15 ? QString::fromUtf8(captions[topic - 1]) : QString();
}

const QImage& DoneMark(bool done) {
  // Drawn once, at the first call, and kept for the run, so the returned reference stays valid.
  static const QImage yes = DrawMark(true), no = DrawMark(false);
  return done ? yes : no;
}

