// Offscreen pixel probes of the frame and border painters, the masked
// picture and the wrapped alternative text.
#include "html/images/painters.h"

#include "html/images/image_loading.h"
#include "support/testsupport.h"

#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A TColor keeps red in its lowest byte: C8 is 200, 64 is 100 and 28 is 40. QRgb has red and blue
// the other way round, so the same colour is spelt again below.
constexpr TColor kBrown = 0x2864C8;  // red 200, green 100, blue 40
// The dark shade is three quarters of each channel: 200, 100, 40 becomes 150, 75, 30.
const QRgb kColour = qRgb(200, 100, 40), kDark = qRgb(150, 75, 30), kWhite = qRgb(255, 255, 255);
// Pure blue, which as a TColor is 0xFF0000, the background passed to the painters below.
const QRgb kBackground = qRgb(0, 0, 255);

// A new QImage has undefined pixels; the white fill is what the "nothing drawn here" checks
// compare with.
QImage Canvas(int w = 60, int h = 60) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kWhite);
  return img;
}

// Forces the alpha byte to full, so that a pixel can be compared directly with a qRgb value.
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// Draws one style on all four sides between (10,10,50,50) and the same
// rectangle shrunk by `width`.
QImage Border(std::uint8_t style, int width, TColor background = ColorNone) {
  QImage img = Canvas();
  QPainter p(&img);
  // The border is the band between the two rectangles. With width 2 the inner one is 12 to 48,
  // which leaves columns 10, 11 and 48, 49 for the sides.
  DrawCssBorders(p, {10, 10, 50, 50}, {10 + width, 10 + width, 50 - width, 50 - width},
                 {kBrown, kBrown, kBrown, kBrown}, PackFourBytes(style, style, style, style), background);
  return img;
}

// The pixels across the middle of each side, from the outside in: left side
// x 10.., top y 10.., right x 49.., bottom y 49...
std::string Across(const QImage& img, int width) {
  // Turns each side into a short text that can be compared whole. A solid border of width 2 reads
  // "cc." on each side, and a colour that is none of the four known ones becomes '?', so it cannot
  // pass for a match.
  std::string s;
  auto letter = [](QRgb c) {
    return c == kColour ? 'c' : c == kDark ? 'd' : c == kWhite ? '.' : c == kBackground ? 'b' : '?';
  };
  for (int side = 0; side < 4; ++side) {
    if (side) s += '|';
    // One step more than the width, so that a border drawn too thick shows up in the last letter.
    for (int i = 0; i < width + 1; ++i) {
      // The right and bottom sides start at 49 because the rectangle's far edge, 50, is exclusive,
      // and they are read inwards. The 30 keeps the probe in the middle of a side, away from the
      // corner joins.
      const int x = side == 0 ? 10 + i : side == 2 ? 49 - i : 30;
      const int y = side == 1 ? 10 + i : side == 3 ? 49 - i : 30;
      s += letter(At(img, x, y));
    }
  }
  return s;
}

// Inset darkens left and top, outset the other two. Groove and ridge split the width into two
// halves with opposite shading: a groove of 4 is two dark and two light pixels on the left. A
// double border of 3, 4 and 5 has lines of 1, 1 and 2 with gaps of 1, 2 and 1, and the gap shows
// the background if there is one.
TEST(DrawCssBorders, EveryStyle) {
  const struct {
    const char* what;
    std::uint8_t style;
    int width;
    TColor background;
    const char* want;  // left|top|right|bottom, outside in, one pixel past
  } cases[] = {
      {"none", 0, 2, ColorNone, "...|...|...|..."},
      {"solid", 1, 2, ColorNone, "cc.|cc.|cc.|cc."},
      {"inset", 2, 2, ColorNone, "dd.|dd.|cc.|cc."},
      {"outset", 3, 2, ColorNone, "cc.|cc.|dd.|dd."},
      {"groove", 4, 4, ColorNone, "ddcc.|ddcc.|ccdd.|ccdd."},
      {"ridge", 5, 4, ColorNone, "ccdd.|ccdd.|ddcc.|ddcc."},
      {"double 3", 8, 3, ColorNone, "c.c.|c.c.|c.c.|c.c."},
      {"double 4", 8, 4, ColorNone, "c..c.|c..c.|c..c.|c..c."},
      {"double 5", 8, 5, ColorNone, "cc.cc.|cc.cc.|cc.cc.|cc.cc."},
      {"double on a background", 8, 3, 0xFF0000, "cbc.|cbc.|cbc.|cbc."},
      {"solid, 1 pixel", 1, 1, ColorNone, "c.|c.|c.|c."},
  };
  for (const auto& c : cases) EXPECT_EQ(Across(Border(c.style, c.width, c.background), c.width), c.want) << c.what;
  // A sheet of every style six pixels wide, to look at.
  QImage sheet(9 * 60, 60, QImage::Format_RGB32);
  QPainter p(&sheet);
  for (int style = 0; style < 9; ++style) p.drawImage(style * 60, 0, Border(std::uint8_t(style), 6, 0xE0E0E0));
  // Unlike the painters in blocks elsewhere, this one would live to the end of the test, so it is
  // ended by hand before the sheet is saved.
  p.end();
  sheet.save(QString::fromStdString(testing_support::OutputDir() + "border_styles.png"));
}

TEST(DrawCssBorders, OnePixelSideIsAWholeLine) {
  const QImage img = Border(1, 1);
  // Runs from 10 to 49, the full length of each side, so a missing corner pixel or a line that
  // stops one short is caught.
  for (int i = 10; i < 50; ++i) {
    EXPECT_EQ(At(img, i, 10), kColour) << i;  // top, corners included
    EXPECT_EQ(At(img, i, 49), kColour) << i;
    EXPECT_EQ(At(img, 10, i), kColour) << i;
    EXPECT_EQ(At(img, 49, i), kColour) << i;
  }
  // Just outside the exclusive far edges and the near corner, where a line one pixel too long
  // would show.
  EXPECT_EQ(At(img, 50, 30), kWhite);
  EXPECT_EQ(At(img, 30, 50), kWhite);
  EXPECT_EQ(At(img, 9, 9), kWhite);
}

TEST(DrawCssBorders, DashedAndDottedBreakTheLine) {
  for (std::uint8_t style : {std::uint8_t(6), std::uint8_t(7)}) {
    const QImage img = Border(style, 2);
    int on = 0, off = 0;
    // Row 11 is the second row of the top border, and x from 14 to 45 stays clear of the side
    // borders. The dash pattern itself is left open: more than three pixels of each sort are
    // enough to prove a broken line.
    for (int x = 14; x < 46; ++x) (At(img, x, 11) == kColour ? on : off)++;
    EXPECT_GT(on, 3) << int(style);
    EXPECT_GT(off, 3) << int(style);
    EXPECT_EQ(At(img, 30, 13), kWhite) << int(style);  // nothing inside the border
  }
  // On a background colour the gaps show it.
  const QImage img = Border(6, 2, 0xFF0000);
  int background = 0;
  for (int x = 14; x < 46; ++x) background += At(img, x, 11) == kBackground;
  EXPECT_GT(background, 3);
}

// A raised frame is light at the top left and a sunken one swaps the two colours. The light colour
// depends on the ground: white would vanish on a white document or on paper, so silver is used
// there, and white on a grey screen document.
TEST(DrawRaisedRect, ColoursFollowTheDocument) {
  const QRgb silver = qRgb(0xC0, 0xC0, 0xC0), shadow = qRgb(0x80, 0x80, 0x80), highlight = kWhite;
  const struct {
    const char* what;
    TColor background;
    bool printing;
    bool raised;
    int width;
    QRgb topLeft, bottomRight;
  } cases[] = {
      {"white document, raised", 0xFFFFFF, false, true, 2, silver, shadow},
      {"white document, sunken", 0xFFFFFF, false, false, 2, shadow, silver},
      {"no background (the window's white)", ColorNone, false, true, 2, silver, shadow},
      {"grey document, raised", 0xC0C0C0, false, true, 2, highlight, shadow},
      {"grey document, sunken", 0xC0C0C0, false, false, 2, shadow, highlight},
      {"grey document on paper", 0xC0C0C0, true, true, 2, silver, shadow},
      {"grey document, lines", 0xC0C0C0, false, true, 1, highlight, shadow},
      {"grey document, sunken lines", 0xC0C0C0, false, false, 1, shadow, highlight},
  };
  for (const auto& c : cases) {
    QImage img = Canvas();
    // This green is none of the frame colours, so a pixel that still has it was not painted; the
    // checks use it to show that the frame does not fill its inside.
    img.fill(qRgb(0x40, 0x90, 0x40));
    {
      QPainter p(&img);
      TRaisedRectDocument doc;
      doc.Background = c.background;
      doc.Printing = c.printing;
      DrawRaisedRect(doc, p, 10, 10, 50, 40, c.raised, c.width);
    }
    // Walks inwards over the whole width. The rectangle ends before x = 50 and y = 40, so the last
    // painted column is 49 and the last row 39.
    for (int i = 0; i < c.width; ++i) {
      EXPECT_EQ(At(img, 30, 10 + i), c.topLeft) << c.what;
      EXPECT_EQ(At(img, 10 + i, 25), c.topLeft) << c.what;
      EXPECT_EQ(At(img, 30, 39 - i), c.bottomRight) << c.what;
      EXPECT_EQ(At(img, 49 - i, 25), c.bottomRight) << c.what;
    }
    EXPECT_EQ(At(img, 30, 10 + c.width), qRgb(0x40, 0x90, 0x40)) << c.what;
    EXPECT_EQ(At(img, 30, 40), qRgb(0x40, 0x90, 0x40)) << c.what;
    EXPECT_EQ(At(img, 50, 25), qRgb(0x40, 0x90, 0x40)) << c.what;
  }
  // A monochrome printer with the monochrome option draws black.
  QImage img = Canvas();
  {
    QPainter p(&img);
    TRaisedRectDocument doc;
    // All three flags are set together for this case; the earlier printed case leaves the two
    // monochrome ones off and gets silver and grey.
    doc.Printing = doc.MonochromePrinter = doc.PrintMonochrome = true;
    DrawRaisedRect(doc, p, 10, 10, 50, 40, true, 2);
  }
  EXPECT_EQ(At(img, 30, 10), qRgb(0, 0, 0));
  EXPECT_EQ(At(img, 30, 39), qRgb(0, 0, 0));
}

TEST(DrawFormControlRect, FaceAndFrame) {
  const QRgb face = qRgb(0xC0, 0xC0, 0xC0), shadow = qRgb(0x80, 0x80, 0x80);
  for (bool raised : {true, false}) {
    QImage img = Canvas();
    {
      QPainter p(&img);
      DrawFormControlRect(p, 10, 10, 50, 30, false, true, raised);
    }
    EXPECT_EQ(At(img, 30, 20), kWhite);
    // The frame is two pixels thick: the probes take the outer line at y = 10 and y = 29 and the
    // inner one at x = 11 and x = 48. Raised and sunken swap the colours, while the white face
    // stays the same.
    EXPECT_EQ(At(img, 30, 10), raised ? face : shadow);
    EXPECT_EQ(At(img, 11, 20), raised ? face : shadow);
    EXPECT_EQ(At(img, 30, 29), raised ? shadow : face);
    EXPECT_EQ(At(img, 48, 20), raised ? shadow : face);
    EXPECT_EQ(At(img, 30, 30), kWhite);
  }
  QImage grey = Canvas();
  {
    QPainter p(&grey);
    DrawFormControlRect(p, 10, 10, 50, 30, true, false, true);
  }
  // With the two flags before `raised` exchanged, the face is the silver of the frame instead of
  // white.
  EXPECT_EQ(At(grey, 30, 20), face);
  // On a monochrome device: white inside a black line.
  QImage mono(60, 60, QImage::Format_Mono);
  mono.fill(0);
  {
    QPainter p(&mono);
    DrawFormControlRect(p, 10, 10, 50, 30, true, true, true);
  }
  EXPECT_EQ(qGray(mono.pixel(30, 20)), 255);
  EXPECT_EQ(qGray(mono.pixel(30, 10)), 0);
  // The pixel next to the black line is already white, so on a monochrome device the frame is a
  // single line and not the two-pixel one used in colour.
  EXPECT_EQ(qGray(mono.pixel(30, 11)), 255);
}

TEST(DrawImageWithMask, TransparentPixelsKeepTheBackground) {
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(qRgb(250, 200, 0));
  picture.setPixel(0, 0, qRgb(255, 0, 255));
  picture.setPixel(3, 3, qRgb(255, 0, 255));
  // The mask is made from the colour, so both corner pixels become transparent.
  const QImage mask = MakeImageMask(picture, true, qRgb(255, 0, 255));
  QImage target = Canvas(20, 20);
  target.fill(kBackground);
  {
    QPainter p(&target);
    DrawImageWithMask(p, picture, mask, 2, 2, 8, 8);  // twice the size
  }
  // At twice the size source pixel (0, 0) covers 2 to 3 in both directions and (3, 3) covers 8 to
  // 9. The mask must be scaled along with the picture, or part of such a block would show magenta.
  EXPECT_EQ(At(target, 2, 2), kBackground);
  EXPECT_EQ(At(target, 3, 3), kBackground);
  EXPECT_EQ(At(target, 9, 9), kBackground);
  // Target (4, 2) comes from source pixel (1, 0), the direct neighbour of the transparent one, so
  // the edge must be sharp with no mixed colour.
  EXPECT_EQ(At(target, 4, 2), qRgb(250, 200, 0));
  EXPECT_EQ(At(target, 7, 7), qRgb(250, 200, 0));
  EXPECT_EQ(At(target, 10, 10), kBackground);
  EXPECT_EQ(At(target, 1, 5), kBackground);
  target.save(QString::fromStdString(testing_support::OutputDir() + "masked_picture.png"));
}

TEST(WrapTextOut, StopsAtTheBottom) {
  QImage img = Canvas(200, 120);
  int lineHeight = 0;
  {
    QPainter p(&img);
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the wrapping independent of the screen's resolution.
    font.setPixelSize(12);
    p.setFont(font);
    lineHeight = QFontMetrics(font, &img).height();
    p.setPen(Qt::black);
    // The box has room for two and a half lines. With a line height of 14 it is 35 high, so a
    // third line would start inside the box and end below it.
    WrapTextOut(p, {10, 10, 90, 10 + lineHeight * 5 / 2}, QStringLiteral("a picture of a red bus in a London street at night"));
  }
  img.save(QString::fromStdString(testing_support::OutputDir() + "wrap_text_out.png"));
  // Counts pixels darker than mid grey, which leaves out the faint edges of smoothed letters. The
  // upper bounds are exclusive.
  auto inkInRows = [&](int y1, int y2, int x1, int x2) {
    int ink = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) ink += qGray(img.pixel(x, y)) < 128;
    return ink;
  };
  EXPECT_GT(inkInRows(10, 10 + lineHeight, 10, 90), 0);
  EXPECT_GT(inkInRows(10 + lineHeight, 10 + 2 * lineHeight, 10, 90), 0);
  // Looks across the full width down to the image's end, so the half line of room must stay empty:
  // a line that does not fit is dropped, not cut through.
  EXPECT_EQ(inkInRows(10 + 2 * lineHeight, 120, 0, 200), 0);  // no third line
  EXPECT_EQ(inkInRows(0, 120, 92, 200), 0);                    // wrapped inside the box
}

}  // namespace
