// Small pieces the word and sentence screens share: a bitmap button from
// the shared strips, the course font, a paint box whose painting and mouse
// go to the form, and the OK / cancel pair of a small dialog.
#pragma once
#include <QFont>
#include <QWidget>
#include <functional>

class QPainter;
class TTransparentButton;

// A button showing strip `strip` of the shared button strips, with a hand
// cursor and an optional hint (UTF-8).
TTransparentButton* StripButton(QWidget* parent, const char* name, int strip, const char* hint = nullptr);

// The course font (Arial when none is set) in points.
QFont CourseFont(int points, bool bold);

// A paint box: its painting and its left-button mouse go to the form.
class TScreenBox : public QWidget {
 public:
  explicit TScreenBox(QWidget* parent);
  std::function<void(QPainter&)> OnPaint;
  std::function<void(QPoint)> OnMove, OnDown, OnUp;
  std::function<void()> OnLeave;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent*) override;
};

// Places a dialog's OK and cancel buttons side by side at the bottom
// centre of a client area `width` x `height` (the strips may have been
// loaded after the buttons were made: they take their sizes now).
void PlaceDialogButtons(TTransparentButton* ok, TTransparentButton* cancel, int width, int height);
