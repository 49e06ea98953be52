/*
 * Paints borders, raised frames, form control boxes and word-wrapped text with a QPainter. Much of
 * the drawing comes down to FillGdiRect, which ignores empty rectangles, and GdiLine, which turns
 * horizontal and vertical lines into such fills. DrawRaisedRect picks the colours and passes them
 * to DrawRaisedRectColored, which draws one-pixel frames itself and hands other widths to
 * DrawCssBorders. Colour arrays, width arrays and packed styles share one side order, so a side
 * number serves as array index and as byte position. Nothing is kept between calls.
 */
#include "html/images/painters.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

namespace {

// Values with the top bit set stand for system colours, not for RGB, so they must pass through
// ToQColor or ColorToRgb before a painter can use them.
constexpr TColor clWindow = TColor(0x80000005u);
constexpr TColor clBtnFace = TColor(0x8000000Fu);
constexpr TColor clBtnShadow = TColor(0x80000010u);
constexpr TColor clBtnHighlight = TColor(0x80000014u);
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clBlack = 0;
constexpr TColor clWhite = 0xFFFFFF;

// DrawCssBorders compares these numbers with the bytes of its packed styles, so their order is
// part of the interface. bssNone and numbers past bssDouble draw nothing there.
enum : std::uint8_t { bssNone, bssSolid, bssInset, bssOutset, bssGroove, bssRidge, bssDashed, bssDotted, bssDouble };
// The order must stay that of htColorArray and htIntegerArray, because the sides index those
// arrays directly.
enum Side { sLeft, sTop, sRight, sBottom };

// Integer division rounds down: a channel of 255 becomes 191, and 0 stays 0, so a black border
// gets no shading. The result is opaque whatever alpha came in.
QColor Darker(const QColor& c) { return QColor(c.red() * 3 / 4, c.green() * 3 / 4, c.blue() * 3 / 4); }

// The quadrilateral of a side between two rectangles, in edge coordinates.
QPolygonF SidePolygon(const TGdiRect& o, const TGdiRect& i, int side) {
  // Neighbouring sides share the slanted edge from an outer corner to the matching inner corner,
  // so two colours meet there in a mitre instead of overlapping.
  switch (side) {
    case sLeft:
      return QPolygonF(
          {QPointF(o.Left, o.Top), QPointF(i.Left, i.Top), QPointF(i.Left, i.Bottom), QPointF(o.Left, o.Bottom)});
    case sTop:
      return QPolygonF(
          {QPointF(o.Left, o.Top), QPointF(o.Right, o.Top), QPointF(i.Right, i.Top), QPointF(i.Left, i.Top)});
    case sRight:
      return QPolygonF(
          {QPointF(o.Right, o.Top), QPointF(o.Right, o.Bottom), QPointF(i.Right, i.Bottom), QPointF(i.Right, i.Top)});
    default:
      return QPolygonF({QPointF(o.Left, o.Bottom), QPointF(i.Left, i.Bottom), QPointF(i.Right, i.Bottom),
                        QPointF(o.Right, o.Bottom)});
  }
}

// The result is negative when the inner edge lies outside the outer one; FillSide and the dashed
// branch of DrawCssBorders treat that like zero.
int Thickness(const TGdiRect& o, const TGdiRect& i, int side) {
  switch (side) {
    case sLeft: return i.Left - o.Left;
    case sTop: return i.Top - o.Top;
    case sRight: return o.Right - i.Right;
    default: return o.Bottom - i.Bottom;
  }
}

// Fills a side; one pixel thick it is drawn as a line along the outer edge.
void FillSide(QPainter& canvas, const TGdiRect& o, const TGdiRect& i, int side, const QColor& colour) {
  const int t = Thickness(o, i, side);
  if (t <= 0) return;
  // A one-pixel side has no mitre and runs the full outer length, so a corner pixel belongs to the
  // side drawn last. Right and bottom lines sit at the edge minus 1 because those edges lie
  // outside the rectangle.
  if (t == 1) {
    switch (side) {
      case sLeft: GdiLine(canvas, o.Left, o.Top, o.Left, o.Bottom, colour); break;
      case sTop: GdiLine(canvas, o.Left, o.Top, o.Right, o.Top, colour); break;
      case sRight: GdiLine(canvas, o.Right - 1, o.Top, o.Right - 1, o.Bottom, colour); break;
      default: GdiLine(canvas, o.Left, o.Bottom - 1, o.Right, o.Bottom - 1, colour); break;
    }
    return;
  }
  QPainterPath path;
  path.addPolygon(SidePolygon(o, i, side));
  path.closeSubpath();
  canvas.fillPath(path, colour);
}

// Negative amounts push the edges outwards; the double border uses that to grow the inner
// rectangle.
TGdiRect Shrunk(const TGdiRect& r, const htIntegerArray& by) {
  return {r.Left + by[sLeft], r.Top + by[sTop], r.Right - by[sRight], r.Bottom - by[sBottom]};
}

}  // namespace

void FillGdiRect(QPainter& canvas, const TGdiRect& r, const QColor& colour) {
  if (r.Right > r.Left && r.Bottom > r.Top) canvas.fillRect(r.ToQRect(), colour);
}

void GdiLine(QPainter& canvas, int x1, int y1, int x2, int y2, const QColor& colour) {
  if (y1 == y2) {
    // The end point is left out in both directions: from 4 to 10 the fill covers 4 to 9, from 10
    // to 4 it covers 5 to 10. Equal ends draw nothing.
    if (x1 != x2) FillGdiRect(canvas, {std::min(x1, x2 + 1), y1, std::max(x1 + 1, x2), y1 + 1}, colour);
  } else if (x1 == x2) {
    FillGdiRect(canvas, {x1, std::min(y1, y2 + 1), x1 + 1, std::max(y1 + 1, y2)}, colour);
  } else {
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(QPen(colour, 0));
    const int dx = x2 > x1 ? 1 : -1, dy = y2 > y1 ? 1 : -1;
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    // Qt draws the end point of a line too, so the end is pulled back by one pixel along the
    // longer axis to leave it out.
    canvas.drawLine(x1, y1, steep ? x2 : x2 - dx, steep ? y2 - dy : y2);
    canvas.restore();
  }
}

QColor ToQColor(TColor colour) { return QColor::fromRgb(ColorToRgb(colour) | 0xFF000000u); }

// The first argument is the left side: 1, 2, 3, 4 gives 0x04030201, and DrawCssBorders gets side s
// back by shifting right by 8 * s.
std::uint32_t PackFourBytes(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return std::uint32_t(a) | (std::uint32_t(b) << 8) | (std::uint32_t(c) << 16) | (std::uint32_t(d) << 24);
}

void PackFourIntegers(int a, int b, int c, int d, htIntegerArray& out) { out = {a, b, c, d}; }

void DrawCssBorders(QPainter& canvas, const TGdiRect& outer, const TGdiRect& inner, const htColorArray& colours,
                    std::uint32_t styles, TColor background) {
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(Qt::NoPen);
  std::uint8_t style[4];
  bool needsRing = false;
  for (int s = 0; s < 4; ++s) {
    style[s] = std::uint8_t(styles >> (8 * s));
    needsRing |= style[s] == bssDashed || style[s] == bssDotted || style[s] == bssDouble;
  }
  if (background != ColorNone && needsRing) {
    QPainterPath ring;
    // With the odd-even rule the inner rectangle, lying within the outer one, counts as a hole, so
    // the content area keeps its pixels.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(outer.ToQRect());
    ring.addRect(inner.ToQRect());
    canvas.fillPath(ring, ToQColor(background));
  }
  // The rectangle halfway between the outer and the inner one, and the
  // bands of a double border.
  htIntegerArray half, band;
  for (int s = 0; s < 4; ++s) {
    const int t = Thickness(outer, inner, s);
    half[size_t(s)] = t / 2;
    // Rounds a third to the nearest pixel: thickness 5 gives bands of 2 with a gap of 1, thickness
    // 4 gives bands of 1 with a gap of 2.
    band[size_t(s)] = t / 3 + (t % 3 == 2 ? 1 : 0);
  }
  const TGdiRect middle = Shrunk(outer, half);
  for (int s = 0; s < 4; ++s) {
    const QColor colour = ToQColor(colours[size_t(s)]);
    const bool topLeft = s == sLeft || s == sTop;
    switch (style[s]) {
      case bssSolid: FillSide(canvas, outer, inner, s, colour); break;
      case bssInset:
      case bssOutset: {
        // Inset darkens left and top, outset darkens right and bottom; one comparison covers both.
        const bool dark = (style[s] == bssInset) == topLeft;
        FillSide(canvas, outer, inner, s, dark ? Darker(colour) : colour);
        break;
      }
      case bssGroove:
      case bssRidge: {
        // A groove is an inset outer half around an outset inner half, a ridge the reverse. With
        // an odd thickness the inner half gets the extra pixel: 3 splits into 1 and 2.
        const bool outerDark = (style[s] == bssGroove) == topLeft;
        FillSide(canvas, outer, middle, s, outerDark ? Darker(colour) : colour);
        FillSide(canvas, middle, inner, s, outerDark ? colour : Darker(colour));
        break;
      }
      case bssDouble: {
        htIntegerArray grow;
        for (int k = 0; k < 4; ++k) grow[size_t(k)] = -band[size_t(k)];
        FillSide(canvas, outer, Shrunk(outer, band), s, colour);
        FillSide(canvas, Shrunk(inner, grow), inner, s, colour);
        break;
      }
      case bssDashed:
      case bssDotted: {
        const int t = Thickness(outer, inner, s);
        if (t <= 0) break;
        // The pen is as thick as the side and runs along its middle, so it covers the side's full
        // depth. Qt measures dash patterns in pen widths, so the dashes grow with the border.
        QPen pen(colour, t, style[s] == bssDashed ? Qt::DashLine : Qt::DotLine,
                 style[s] == bssDashed ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
        canvas.setPen(pen);
        const double mx1 = (outer.Left + inner.Left) / 2.0, my1 = (outer.Top + inner.Top) / 2.0;
        const double mx2 = (outer.Right + inner.Right) / 2.0, my2 = (outer.Bottom + inner.Bottom) / 2.0;
        switch (s) {
          case sLeft: canvas.drawLine(QPointF(mx1, my1), QPointF(mx1, my2)); break;
          case sTop: canvas.drawLine(QPointF(mx1, my1), QPointF(mx2, my1)); break;
          case sRight: canvas.drawLine(QPointF(mx2, my1), QPointF(mx2, my2)); break;
          default: canvas.drawLine(QPointF(mx1, my2), QPointF(mx2, my2)); break;
        }
        canvas.setPen(Qt::NoPen);
        break;
      }
      default: break;
    }
  }
  canvas.restore();
}

void DrawRaisedRectColored(QPainter& canvas, int x1, int y1, int x2, int y2, bool raised, TColor light, TColor dark,
                           int width) {
  const TColor first = raised ? light : dark, second = raised ? dark : light;
  if (width == 1) {
    // Limits the height of one-pixel frames: a top above -200 is drawn at -200, and a bottom below
    // 5000 gets its line at 4999.
    y1 = std::max(y1, -200);
    y2 = std::min(y2, 5000);
    const QColor a = ToQColor(first), b = ToQColor(second);
    // The second colour is drawn last and so takes the top right and bottom left corner pixels,
    // which both colours cover.
    GdiLine(canvas, x1, y1, x2, y1, a);
    GdiLine(canvas, x1, y1, x1, y2, a);
    GdiLine(canvas, x1, y2 - 1, x2, y2 - 1, b);
    GdiLine(canvas, x2 - 1, y1, x2 - 1, y2, b);
    return;
  }
  const TGdiRect outer{x1, y1, x2, y2};
  const TGdiRect inner{x1 + width, y1 + width, x2 - width, y2 - width};
  DrawCssBorders(canvas, outer, inner, {first, first, second, second},
                 PackFourBytes(bssSolid, bssSolid, bssSolid, bssSolid), ColorNone);
}

void DrawRaisedRect(const TRaisedRectDocument& doc, QPainter& canvas, int x1, int y1, int x2, int y2, bool raised,
                    int width) {
  TColor light, dark;
  if (doc.MonochromePrinter && doc.PrintMonochrome) {
    light = dark = clBlack;
  } else {
    const TColor background = doc.Background == ColorNone ? clWindow : doc.Background;
    // The conditional applies to the whole "or": printing alone selects silver, whatever the
    // background is.
    light = doc.Printing || ColorToRgb(background) == 0xFFFFFFu ? clSilver : clBtnHighlight;
    dark = clBtnShadow;
  }
  DrawRaisedRectColored(canvas, x1, y1, x2, y2, raised, light, dark, width);
}

void DrawFormControlRect(QPainter& canvas, int x1, int y1, int x2, int y2, bool gray, bool printMonochrome,
                         bool raised) {
  const TGdiRect box{x1, y1, x2, y2};
  if (box.Width() <= 0 || box.Height() <= 0) return;
  if (printMonochrome && canvas.device() && canvas.device()->depth() == 1) {
    FillGdiRect(canvas, box, Qt::white);
    const QColor black(Qt::black);
    GdiLine(canvas, x1, y1, x2, y1, black);
    GdiLine(canvas, x1, y1, x1, y2, black);
    GdiLine(canvas, x1, y2 - 1, x2, y2 - 1, black);
    GdiLine(canvas, x2 - 1, y1, x2 - 1, y2, black);
    return;
  }
  FillGdiRect(canvas, box, gray ? ToQColor(clBtnFace) : ToQColor(clWhite));
  const QColor light = ToQColor(clSilver), shadow = ToQColor(clBtnShadow);
  const QColor topLeft = raised ? light : shadow, bottomRight = raised ? shadow : light;
  // The clamps keep the two-pixel strips inside a box narrower or lower than two pixels. Bottom
  // and right come last and own the corners they share with the other two strips.
  FillGdiRect(canvas, {x1, y1, x2, std::min(y2, y1 + 2)}, topLeft);
  FillGdiRect(canvas, {x1, y1, std::min(x2, x1 + 2), y2}, topLeft);
  FillGdiRect(canvas, {x1, std::max(y1, y2 - 2), x2, y2}, bottomRight);
  FillGdiRect(canvas, {std::max(x1, x2 - 2), y1, x2, y2}, bottomRight);
}

void WrapTextOut(QPainter& canvas, const TGdiRect& rect, const QString& text) {
  // Measured for the canvas's own device, so that widths and line heights match its resolution.
  const QFontMetrics fm(canvas.font(), canvas.device());
  const int lineHeight = std::max(1, fm.height());  // the height of "A"
  const int space = fm.horizontalAdvance(QLatin1Char(' '));
  canvas.save();
  canvas.setBrush(Qt::NoBrush);
  int x = rect.Left, y = rect.Top;
  bool lineEmpty = true;
  if (y + lineHeight > rect.Bottom) {
    canvas.restore();
    return;
  }
  // Only the space character separates words, and a run of spaces counts as one.
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const int w = fm.horizontalAdvance(word);
    // The first word of a line is drawn even when it is wider than the rectangle; wrapping it
    // would only leave an empty line above it.
    if (!lineEmpty && x + w > rect.Right) {
      y += lineHeight;
      if (y + lineHeight > rect.Bottom) break;
      x = rect.Left;
      lineEmpty = true;
    }
    // drawText expects the baseline, while y is the top of the line, hence the ascent.
    canvas.drawText(x, y + fm.ascent(), word);
    x += w + space;
    lineEmpty = false;
  }
  canvas.restore();
}
