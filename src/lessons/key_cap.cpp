/*
 * Paints a key as two rounded rectangles, the face laid over a larger one in the border colour,
 * while the pointer events flip a flag and ask for the repaint that reads it.
 */
#include "lessons/key_cap.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kText(0x1F, 0x3A, 0x5F);
const QColor kFace(Qt::white);
const QColor kFaceUnderPointer(0xE4, 0xF0, 0xFF);
constexpr int kBorder = 2;

}  // namespace

TKeyCap::TKeyCap(const Look& look, QWidget* parent) : QLabel(parent), look_(look) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(look.fontPixels);
  f.setBold(true);
  setFont(f);
  setAlignment(Qt::AlignCenter);
}

void TKeyCap::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(look_.border);
  p.drawRoundedRect(QRectF(rect()), look_.radius, look_.radius);
  const QRectF face = QRectF(rect()).adjusted(kBorder, kBorder, -kBorder, -look_.bottom);
  // The face's corners are tighter by the border's width, so both curves run parallel: radius 6
  // gives 4, and a radius under 2 gives square corners rather than a negative value.
  const qreal inner = std::max<qreal>(0, look_.radius - kBorder);
  p.setBrush(hover_ ? kFaceUnderPointer : kFace);
  p.drawRoundedRect(face, inner, inner);
  p.setPen(kText);
  p.setFont(font());
  p.drawText(face, static_cast<int>(alignment()), text());
}

void TKeyCap::enterEvent(QEnterEvent* e) {
  hover_ = true;
  update();
  QLabel::enterEvent(e);
}

void TKeyCap::leaveEvent(QEvent* e) {
  hover_ = false;
  update();
  QLabel::leaveEvent(e);
}
