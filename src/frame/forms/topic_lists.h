// What the topic chooser and the results screen share: the box their lists
// are painted in, the topic captions and the done marks.
#pragma once
#include "frame/controls/events.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

// A box that its form paints and that reports the mouse: every move over it
// and the pointer leaving it.
class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* parent = nullptr);
  std::function<void(QPainter&)> OnPaint;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
};

// The caption of a topic label 1..15 when the course names no topics.
QString TopicCaption(int topic);

// The done and not-done marks drawn in front of listed exercises.
const QImage& DoneMark(bool done);
