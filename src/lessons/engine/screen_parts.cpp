/*
 * Gives the engine's screens their shared helpers: engine text turned into label text, fonts and
 * labels, lookup of a row's course item, a widget that forwards painting and mouse to callbacks,
 * and the placing of a button pair. The helpers keep no state of their own but read the global
 * course font, word set and item table, which must be loaded first.
 */
#include "lessons/engine/screen_parts.h"

#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/data/word_sets.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "platform/codepage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

QString LineBreaks(QString s) {
  // The pair goes first: "a\n\rb" becomes one break, whereas replacing the lone CR first would
  // make two.
  s.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

QString CommentLabelText(const TCommentLines& lines) {
  QStringList out;
  for (const TCommentLine& l : lines) {
    switch (l.script) {
      case TCommentScript::Polish: out << LineBreaks(platform::Ui(l.text)); break;
      case TCommentScript::Course: out << LineBreaks(platform::ToUnicode(l.text, CourseCodePage())); break;
      case TCommentScript::Typed: out << QString::fromUtf8(l.text); break;
    }
  }
  return out.join(QLatin1Char('\n'));
}

QFont CourseFont(int points, bool bold) {
  QFont f(platform::Ui(CourseFontName.empty() ? std::string("Arial") : CourseFontName));
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

QFont VerdanaFont(int points, bool bold, bool italic) {
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QRect& r, const QFont& f) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(r);
  l->setFont(f);
  return l;
}

// The row leads through ExerciseItemList to an index into CourseItemTable, and both steps are
// range-checked. The pointer refers into that table, so the caller must not delete it.
const TCourseItem* SetItemAt(int row) {
  if (row < 1 || row > SelectedItems.Count || row > SelectedItemCapacity) return nullptr;
  const int index = ExerciseItemList[static_cast<size_t>(row)];
  if (index < 1 || index > CourseItemTable.Count) return nullptr;
  return &CourseItemTable[index];
}

std::string ListedText(const TCourseItem& item) {
  return IsSentenceId(item.Id) ? RemoveAngleBrackets(item.Text.view()) : item.Text.str();
}

// Tracking makes OnMove fire while no button is held, too.
TScreenBox::TScreenBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TScreenBox::paintEvent(QPaintEvent*) {
  if (!OnPaint) return;
  // The painter lives only for this call; OnPaint must not keep it.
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
  // Setting each button's own bitmap again refreshes its size, which the moves below depend on. In
  // a width of 300, OK ends at x 142 and cancel starts at 158.
  ok->SetBitmapNormal(ok->BitmapNormal());
  cancel->SetBitmapNormal(cancel->BitmapNormal());
  ok->move(width / 2 - 8 - ok->width(), height - 16 - ok->height());
  cancel->move(width / 2 + 8, height - 16 - cancel->height());
}
