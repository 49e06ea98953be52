// Frame and border painters for blocks, tables, pictures and form
// controls, and the alternative text of a picture.
//
// Rectangles here are given by their edges, the right and bottom edges
// outside (a rectangle from x 0 to x 10 covers the pixels 0 to 9); TGdiRect
// and the helpers below turn them into Qt's rectangles and lines, so that
// no painter is off by one.
#pragma once
#include <QColor>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

#include "html/style/fonts_values.h"

class QPainter;

struct TGdiRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // The pixels covered, as Qt counts them.
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
};

// Fills the pixels of the rectangle.
void FillGdiRect(QPainter& canvas, const TGdiRect& r, const QColor& colour);
// A 1-pixel line from (x1, y1) towards (x2, y2), the end point left out.
void GdiLine(QPainter& canvas, int x1, int y1, int x2, int y2, const QColor& colour);

// The colour a value draws in (system colours through the fixed table).
QColor ToQColor(TColor colour);

// Four sides, in the order left, top, right, bottom.
using htColorArray = std::array<TColor, 4>;
using htIntegerArray = std::array<int, 4>;
// The four sides' border styles as one value (a in the lowest byte).
std::uint32_t PackFourBytes(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
void PackFourIntegers(int a, int b, int c, int d, htIntegerArray& out);

// Each side is the quadrilateral between the outer and the inner rectangle,
// drawn in its style (0 none .. 8 double). With a background colour other
// than ColorNone, the ring is filled with it first when a side is dashed,
// dotted or double.
void DrawCssBorders(QPainter& canvas, const TGdiRect& outer, const TGdiRect& inner, const htColorArray& colours,
                    std::uint32_t styles, TColor background);

// Plain lines for width 1 (top and left in the light colour when raised),
// else solid borders of the width.
void DrawRaisedRectColored(QPainter& canvas, int x1, int y1, int x2, int y2, bool raised, TColor light, TColor dark,
                           int width);

// What the raised frame of a document takes from the document.
struct TRaisedRectDocument {
  bool Printing = false;
  TColor Background = ColorNone;  // the document's background colour
  bool PrintMonochrome = false;   // the monochrome print option
  bool MonochromePrinter = false;
};
// A raised or sunken frame in the document's colours: light grey on white
// documents and on paper, else the button highlight; black on a monochrome
// printer with the monochrome option.
void DrawRaisedRect(const TRaisedRectDocument& doc, QPainter& canvas, int x1, int y1, int x2, int y2, bool raised,
                    int width);

// A form control's box: filled with the button face (white unless gray)
// and framed two pixels wide; on a monochrome device (when `printMonochrome`
// asks to test) white inside a black line.
void DrawFormControlRect(QPainter& canvas, int x1, int y1, int x2, int y2, bool gray, bool printMonochrome,
                         bool raised);

// The text written word by word into the rectangle, a new line for a word
// that no longer fits, until a line would pass the bottom.
void WrapTextOut(QPainter& canvas, const TGdiRect& rect, const QString& text);
