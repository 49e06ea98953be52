/*
 * Draws the small answer-box and exclamation pictures with QPainter on transparent images, so the
 * background shows around them.
 */
#include "lessons/choice/screen_pictures.h"

#include <QPainter>
#include <QPainterPath>

QImage ChoiceBoxPicture(ChoiceBox kind) {
  QImage img(18, 18, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x40, 0x50, 0x70), 1.5));
  p.setBrush(Qt::white);
  // Common to all kinds; the tick or the cross is painted over it, and Normal stays an empty box.
  p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 3, 3);
  if (kind == ChoiceBox::Checked) {
    p.setPen(QPen(QColor(0x10, 0x90, 0x30), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(4.5, 9.5);
    tick.lineTo(8, 13);
    tick.lineTo(14, 4.5);
    // The box's white brush is still set and would fill the area between the arms of the tick.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  } else if (kind == ChoiceBox::Bad) {
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(13, 13));
    p.drawLine(QPointF(13, 5), QPointF(5, 13));
  }
  return img;
}

QImage ExclamationPicture() {
  QImage img(14, 18, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE0, 0x30, 0x10));
  p.drawRoundedRect(QRectF(5, 1, 4, 11), 2, 2);
  p.drawEllipse(QRectF(5, 13.5, 4, 4));
  return img;
}
