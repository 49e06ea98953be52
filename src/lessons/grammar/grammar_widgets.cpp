/*
 * Gives the grammar screens a common font, the decoding of course bytes, a drawn speaker icon and
 * the result line. Cell texts go through GrammarCellText, which picks the code page by the mark
 * and leaves the conversion to GrammarText.
 */
#include "lessons/grammar/grammar_widgets.h"

#include "frame/globals.h"
#include "lessons/grammar/answer_table.h"
#include "platform/codepage.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

QFont GrammarFont(bool bold, bool italic) {
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(10);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QString GrammarText(const std::string& bytes, bool polish) {
  return platform::ToUnicode(bytes, polish ? 1250 : CourseCodePage());
}

QString GrammarCellText(const std::string& bytes) {
  // Searching back from position 0 matches the mark at the very start and nowhere else; 4 is its
  // length.
  if (bytes.rfind("<PL>", 0) == 0) return GrammarText(bytes.substr(4), true);
  return GrammarText(bytes, false);
}

QImage SpeakerPicture(int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3C, 0x7D, 0xC4));
  p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
  // The points below are laid out for a 22 pixel picture; at size 44, s is 2 and they double.
  const qreal s = size / 22.0;
  p.setBrush(Qt::white);
  QPolygonF cone;
  cone << QPointF(5 * s, 9 * s) << QPointF(8 * s, 9 * s) << QPointF(12 * s, 5 * s) << QPointF(12 * s, 17 * s)
       << QPointF(8 * s, 13 * s) << QPointF(5 * s, 13 * s);
  p.drawPolygon(cone);
  p.setPen(QPen(Qt::white, 1.4 * s));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree: from -60 over 120 degrees gives a curve that
  // bulges to the right.
  p.drawArc(QRectF(10 * s, 7 * s, 6 * s, 8 * s), -60 * 16, 120 * 16);
  return img;
}

QColor ResultColour(bool red) { return red ? QColor(255, 0, 0) : QColor(0, 0, 0); }

void ShowResultLine(QLabel* label, bool allRight) {
  const TResultLine line = ResultLine(allRight);
  label->setText(QString::fromStdString(line.Text));
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, ResultColour(line.Red));
  label->setPalette(pal);
  label->adjustSize();
  label->show();
}
