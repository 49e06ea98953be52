// Small pieces the word and sentence screens share: the course font, a
// paint box whose painting and mouse go to the form, and the OK / cancel
// pair of a small dialog.
#pragma once
#include "lessons/engine/engine_session.h"

#include <QFont>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QPainter;
class TTransparentButton;
struct TCourseItem;

// A text with the engine's line breaks (LF CR, or CR alone) for a label.
QString LineBreaks(QString s);
// The comment label's text: each line in its own script, one under the other.
QString CommentLabelText(const TCommentLines& lines);

// The course font (Arial when none is set) in points.
QFont CourseFont(int points, bool bold);

// Verdana in points.
QFont VerdanaFont(int points, bool bold = false, bool italic = false);
// A named label at `r` in font `f`.
QLabel* NamedLabel(QWidget* parent, const char* name, const QRect& r, const QFont& f);

// The course item of row `row` (1-based) of the mapped word set, nullptr
// for none; and the text a list shows for it (sentences without "<" ">").
const TCourseItem* SetItemAt(int row);
std::string ListedText(const TCourseItem& item);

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
