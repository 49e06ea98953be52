#include "lessons/engine/screen_parts.h"

#include "frame/controls/transparent_button.h"
#include "frame/forms/form5.h"
#include "frame/globals.h"
#include "platform/codepage.h"

#include <QMouseEvent>
#include <QPainter>

TTransparentButton* StripButton(QWidget* parent, const char* name, int strip, const char* hint) {
  auto* b = new TTransparentButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->SetImageList(&SharedButtonStrips());
  b->SetBitmapNormal(strip);
  b->setCursor(Qt::PointingHandCursor);
  if (hint) b->setToolTip(QString::fromUtf8(hint));
  return b;
}

QFont CourseFont(int points, bool bold) {
  QFont f(platform::Ui(CourseFontName.empty() ? std::string("Arial") : CourseFontName));
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

TScreenBox::TScreenBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TScreenBox::paintEvent(QPaintEvent*) {
  if (!OnPaint) return;
  QPainter p(this);
  OnPaint(p);
}

void TScreenBox::mouseMoveEvent(QMouseEvent* e) {
  if (OnMove) OnMove(e->position().toPoint());
}

void TScreenBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && OnDown) OnDown(e->position().toPoint());
}

void TScreenBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && OnUp) OnUp(e->position().toPoint());
}

void TScreenBox::leaveEvent(QEvent*) {
  if (OnLeave) OnLeave();
}

void PlaceDialogButtons(TTransparentButton* ok, TTransparentButton* cancel, int width, int height) {
  ok->SetBitmapNormal(ok->BitmapNormal());
  cancel->SetBitmapNormal(cancel->BitmapNormal());
  ok->move(width / 2 - 8 - ok->width(), height - 16 - ok->height());
  cancel->move(width / 2 + 8, height - 16 - cancel->height());
}
