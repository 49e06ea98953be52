// Painting a section's lines offscreen with the fixed measurer (every
// character 10 pixels wide; cell 15 high with 3 below the baseline) and
// probing the pixels.
#include "html/images/image_loading.h"
#include "html/reader/symbols.h"
#include "html/view/document.h"
#include "html/view/section.h"
#include "support/testsupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr TColor Black = 0x000000;  // 00BBGGRR
constexpr TColor White = 0xFFFFFF;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;

struct SectionPaint : ::testing::Test {
  TSectionList doc;
  TFixedMeasurer measurer;
  TProperties props;
  TSection* s = nullptr;
  QImage canvas{200, 100, QImage::Format_RGB32};

  void SetUp() override {
    doc.SetMeasurer(&measurer);
    auto sec = std::make_unique<TSection>(&doc, nullptr, props, nullptr, false, nullptr);
    s = sec.get();
    s->Document = &doc;
    doc.Items.push_back(std::move(sec));
    s->Fonts[0]->TheFont = Font(Black, ColorNone);
  }
  static std::unique_ptr<TMyFont> Font(TColor colour, TColor bg) {
    auto f = std::make_unique<TMyFont>();
    f->setFamily("Liberation Sans");
    f->setPixelSize(13);
    f->Color = colour;
    f->bgColor = bg;
    return f;
  }
  void Text(const QString& t) {
    s->BuffS = t;
    s->Len = static_cast<int>(t.size());
  }
  // A run from pos on (the first run when pos is 0).
  TFontObj* Run(int pos, TColor colour, TColor bg) {
    if (pos == 0) {
      s->Fonts[0]->TheFont = Font(colour, bg);
      return s->Fonts[0];
    }
    return s->Fonts.Add(std::make_unique<TFontObj>(s, Font(colour, bg), pos));
  }
  // A line of text 15 high (descent 3) below the previous ones.
  LineRec& Line(int start, int ln, int spaceBefore = 0) {
    LineRec r;
    r.Start = start;
    r.Ln = ln;
    r.LineHt = 15;
    r.Descent = 3;
    r.SpaceBefore = spaceBefore;
    s->Lines.push_back(std::move(r));
    FitHeights();
    return s->Lines.back();
  }
  void FitHeights() {
    int h = 0;
    for (const LineRec& l : s->Lines) h += l.SpaceBefore + l.LineHt + l.SpaceAfter;
    s->SectionHeight = s->DrawHeight = h;
    s->DrawTop = s->ContentTop;
    s->ContentBot = s->DrawBot = s->ContentTop + h;
  }
  void Paint(QRect clip = QRect(0, 0, 200, 100), int x = 0) {
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    s->Paint(p, clip, doc.OwnIndent, x, 0, 0);
  }
  QRgb At(int x, int y) const { return canvas.pixel(x, y) & 0xFFFFFF; }
  int Count(QRect r, QRgb colour) const {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += At(x, y) == colour;
    return n;
  }
};

}  // namespace

TEST_F(SectionPaint, SelectionAndBackgroundColours) {
  // Probed in the top and bottom rows of each character's cell, which the
  // glyphs of "a" leave free: the background that was filled there.
  struct Case {
    TColor text, bg;
    bool selected;
    QRgb cell;  // 0xFFFFFFFF: left as it was (white)
    QRgb glyph;
  } cases[] = {
      {Black, ColorNone, false, 0xFFFFFF, 0x000000},  // transparent
      {Blue, Yellow, false, 0xFFFF00, 0x0000FF},      // opaque on its background
      {Black, ColorNone, true, 0x000000, 0xFFFFFF},   // inverse of the text colour
      {Blue, Yellow, true, 0x0000FF, 0xFFFF00},       // colours swapped
  };
  for (const Case& c : cases) {
    s->Lines.clear();
    Text("aaaa");
    Run(0, c.text, c.bg);
    Line(0, 4);
    doc.SelB = 0;
    doc.SelE = c.selected ? 4 : 0;
    Paint();
    SCOPED_TRACE(testing::Message() << std::hex << c.text << " on " << c.bg << (c.selected ? " selected" : ""));
    EXPECT_EQ(At(5, 0), c.cell);
    EXPECT_EQ(At(35, 14), c.cell);
    EXPECT_EQ(At(45, 5), 0xFFFFFFu);  // past the text
    EXPECT_GT(Count(QRect(0, 0, 40, 15), c.glyph), 8);
  }
}

TEST_F(SectionPaint, SelectionSplitsTheLineIntoChunks) {
  Text("aaaaaa");
  Line(0, 6);
  doc.SelB = 2;
  doc.SelE = 4;
  Paint();
  EXPECT_EQ(At(15, 0), 0xFFFFFFu);
  EXPECT_EQ(At(20, 0), 0x000000u);
  EXPECT_EQ(At(39, 0), 0x000000u);
  EXPECT_EQ(At(40, 0), 0xFFFFFFu);
}

TEST_F(SectionPaint, PrintColourRules) {
  struct Case {
    bool mono, monoPrinter, tableBackground;
    TColor text;
    QRgb printed;
  } cases[] = {
      {true, true, true, 0x808080, 0x000000},    // grey prints black
      {true, true, true, 0x0000FF, 0x000000},    // so does red
      {true, false, true, 0x0000FF, 0xFF0000},   // colour printer: as it is
      {false, true, true, 0x0000FF, 0xFF0000},   // option off
      {true, true, false, 0xF0F0F0, 0x000000},   // black wins over light grey
      {false, true, false, 0xF0F0F0, 0xA0A0A0},  // very light: grey
      {false, false, false, 0xF0F0F0, 0xA0A0A0}, {false, false, true, 0xF0F0F0, 0xF0F0F0},
  };
  for (const Case& c : cases) {
    Text("aaaa");
    Run(0, c.text, ColorNone);
    s->Lines.clear();
    Line(0, 4);
    doc.Printing = true;
    doc.PageTop = 0;
    doc.PageBottom = 1000;
    doc.PrintMonoBlack = c.mono;
    doc.MonochromePrinter = c.monoPrinter;
    doc.PrintTableBackground = c.tableBackground;
    Paint();
    SCOPED_TRACE(testing::Message() << std::hex << c.text << " mono " << c.mono << c.monoPrinter << c.tableBackground);
    EXPECT_GT(Count(QRect(0, 0, 40, 15), c.printed), 8);
    EXPECT_FALSE(doc.PageEmpty);
  }
  // White stays white on a monochrome printer: drawn on a yellow background.
  Run(0, White, Yellow);
  doc.PrintMonoBlack = doc.MonochromePrinter = doc.PrintTableBackground = true;
  Paint();
  EXPECT_GT(Count(QRect(0, 0, 40, 15), 0xFFFFFF), 8);
  EXPECT_EQ(Count(QRect(0, 0, 40, 15), 0x000000), 0);
}

TEST_F(SectionPaint, SubAndSuperscriptsMoveTheirCells) {
  // Three runs on a yellow background, the line's text top at 10 and its
  // baseline at 22: normal cell 10..24, superscript 5 higher (a third of 15),
  // subscript 2 lower (half the descent 3, plus 1).
  Text("aaaaaa");
  Run(0, Black, Yellow);
  Run(2, Black, Yellow)->SScript = ASuper;
  Run(4, Black, Yellow)->SScript = ASub;
  Line(0, 6, 10);
  Paint();
  const QRgb yellow = 0xFFFF00;
  EXPECT_EQ(At(5, 9), 0xFFFFFFu);
  EXPECT_EQ(At(5, 10), yellow);
  EXPECT_EQ(At(5, 24), yellow);
  EXPECT_EQ(At(5, 25), 0xFFFFFFu);
  EXPECT_EQ(At(25, 4), 0xFFFFFFu);
  EXPECT_EQ(At(25, 5), yellow);
  EXPECT_EQ(At(25, 19), yellow);
  EXPECT_EQ(At(25, 20), 0xFFFFFFu);
  EXPECT_EQ(At(45, 11), 0xFFFFFFu);
  EXPECT_EQ(At(45, 12), yellow);
  EXPECT_EQ(At(45, 26), yellow);
  EXPECT_EQ(At(45, 27), 0xFFFFFFu);
}

TEST_F(SectionPaint, JustifiedLineSpreadsExtraOverItsBlanks) {
  // "ab cd ef " with 7 extra pixels over 2 blanks: the first blank gets 4,
  // the second 3; the trailing blank neither.
  Text("ab cd ef ");
  Run(0, Black, ColorNone);
  Run(3, Black, Red);
  Run(5, Black, ColorNone);
  Run(6, Black, Blue);
  LineRec& l = Line(0, 9);
  l.Spaces = 2;
  l.Extra = 7;
  Paint(QRect(0, 0, 200, 100), 10);
  EXPECT_EQ(l.DrawX, 10);
  EXPECT_EQ(At(43, 0), 0xFFFFFFu);
  EXPECT_EQ(At(44, 0), 0xFF0000u);  // "cd" from 10 + 34
  EXPECT_EQ(At(63, 0), 0xFF0000u);
  EXPECT_EQ(At(64, 0), 0xFFFFFFu);
  EXPECT_EQ(At(76, 0), 0xFFFFFFu);
  EXPECT_EQ(At(77, 0), 0x0000FFu);  // "ef" from 10 + 67
  EXPECT_EQ(At(96, 0), 0x0000FFu);
  EXPECT_EQ(At(97, 0), 0xFFFFFFu);
  EXPECT_EQ(JustifyShare(l, 0), 4);
  EXPECT_EQ(JustifyShare(l, 1), 3);
  EXPECT_EQ(JustifyShare(l, 2), 0);
}

TEST_F(SectionPaint, TrailingBlankIsNotDrawn) {
  Text("aa ");
  Run(0, Black, Yellow);
  Line(0, 3);
  doc.SelB = 0;
  doc.SelE = 3;
  Paint();
  EXPECT_EQ(At(15, 0), 0x000000u);  // selected: the text colour behind "aa"
  EXPECT_EQ(At(25, 0), 0xFFFFFFu);  // the blank: nothing
}

TEST_F(SectionPaint, InlineBorderOverTwoLines) {
  // An element from position 5 to 14 over "aaaa bbbb " and "cccc dddd":
  // the first piece goes on (no right border), the second began before (no
  // left border). Solid red borders 2 wide on green.
  Text("aaaa bbbb cccc dddd");
  Line(0, 10, 5);
  Line(10, 9, 5);
  for (LineRec& l : s->Lines) l.FirstDraw = true;
  FitHeights();
  InlineRec r;
  r.StartB = 5;
  r.EndB = 14;
  r.MargArray[BackgroundColor] = Green;
  for (int i = BorderTopWidth; i <= BorderLeftWidth; ++i) r.MargArray[i] = 2;
  for (int i = BorderTopColor; i <= BorderLeftColor; ++i) r.MargArray[i] = Red;
  for (int i = BorderTopStyle; i <= BorderLeftStyle; ++i) r.MargArray[i] = 1;  // solid
  doc.InlineList.Items.push_back(r);
  doc.InlineList.NeedsConverting = false;
  for (int pass = 0; pass < 2; ++pass) {  // the second paint uses the rectangles found
    SCOPED_TRACE(pass);
    Paint(QRect(0, 0, 200, 100), 20);
    const LineRec& a = s->Lines[0];
    const LineRec& b = s->Lines[1];
    EXPECT_FALSE(a.FirstDraw);
    ASSERT_TRUE(s->BordersOf(a) && s->BordersOf(b));
    ASSERT_EQ(s->BordersOf(a)->size(), 1u);
    const BorderRec& p1 = s->BordersOf(a)->front();
    const BorderRec& p2 = s->BordersOf(b)->front();
    EXPECT_EQ(p1.BStart, 5);
    EXPECT_EQ(p1.BEnd, 10);
    EXPECT_TRUE(p1.OpenEnd);
    EXPECT_FALSE(p1.OpenStart);
    EXPECT_TRUE(p2.OpenStart);
    EXPECT_EQ(p2.BEnd, 14);
    // Line 1: cell 5..19, piece from 70 to the line's end 120.
    EXPECT_EQ(p1.Left, 70);
    EXPECT_EQ(p1.Right, 120);
    EXPECT_EQ(p1.Top, 5);
    EXPECT_EQ(p1.Bottom, 20);
    EXPECT_EQ(At(68, 10), 0xFF0000u);  // left border
    EXPECT_EQ(At(69, 10), 0xFF0000u);
    EXPECT_EQ(At(67, 10), 0xFFFFFFu);
    EXPECT_EQ(At(70, 3), 0xFF0000u);    // top border
    EXPECT_EQ(At(79, 7), 0x00FF00u);    // background
    EXPECT_EQ(At(121, 10), 0xFFFFFFu);  // open end: no right border
    // Line 2: cell 25..39, from 20 to 60.
    EXPECT_EQ(p2.Left, 20);
    EXPECT_EQ(p2.Right, 60);
    EXPECT_EQ(At(18, 30), 0xFFFFFFu);  // open start: no left border
    EXPECT_EQ(At(20, 27), 0x00FF00u);
    EXPECT_EQ(At(60, 30), 0xFF0000u);  // right border
    EXPECT_EQ(At(61, 30), 0xFF0000u);
    EXPECT_EQ(At(62, 30), 0xFFFFFFu);
    EXPECT_EQ(At(65, 27), 0xFFFFFFu);  // "dddd" outside
  }
}

TEST_F(SectionPaint, InlineImagePaintedAtOnceFloatingOneAfterTheText) {
  QImage blue(20, 20, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  QImage red(10, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  // "aa", an inline picture on the baseline, "aa", a floating picture.
  Text(QString("aa") + QChar(ImageChar) + "aa" + QChar(ImageChar));
  Run(0, Black, Yellow);
  auto in = std::make_unique<TImageObj>();
  in->Pos = 2;
  in->Picture = red;
  in->ImageWidth = in->ImageHeight = in->ObjWidth = in->ObjHeight = 10;
  in->HSpaceL = in->HSpaceR = 1;
  TImageObj* inl = in.get();
  s->Rare().Images.Add(std::move(in));
  auto fl = std::make_unique<TImageObj>();
  fl->Pos = 5;
  fl->ObjAlign = ALeft;
  fl->Picture = blue;
  fl->ImageWidth = fl->ImageHeight = fl->ObjWidth = fl->ObjHeight = 20;
  fl->DrawX = 5;  // where layout placed it: over the first characters
  fl->DrawYY = 2;
  s->Rare().Images.Add(std::move(fl));
  Line(0, 6, 10);  // text top 10, baseline 22
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  doc.DrawList.clear();
  s->Paint(p, QRect(0, 0, 200, 100), doc.OwnIndent, 0, 0, 0);
  // The inline picture at x 21 (after "aa" and its 1-pixel space), its
  // bottom on the baseline; the text after it moves on by 12.
  EXPECT_EQ(At(21, 12), 0xFF0000u);
  EXPECT_EQ(At(30, 21), 0xFF0000u);
  EXPECT_EQ(At(30, 22), 0xFFFFFFu);
  EXPECT_EQ(inl->DrawX, 21);
  EXPECT_EQ(inl->DrawYY, 12);
  EXPECT_EQ(At(32, 10), 0xFFFF00u);
  EXPECT_EQ(At(51, 10), 0xFFFF00u);
  EXPECT_EQ(At(52, 10), 0xFFFFFFu);
  // The floating picture waits in the draw list; the text is under it.
  ASSERT_EQ(doc.DrawList.size(), 1u);
  EXPECT_EQ(At(10, 12), 0xFFFF00u);
  for (const TImageRec& r : doc.DrawList) r.Image->Paint(p, doc, r.X, r.TopY, r.BaseY, r.Font);
  EXPECT_EQ(At(10, 12), 0x0000FFu);
  EXPECT_EQ(At(5, 2), 0x0000FFu);
  EXPECT_EQ(At(24, 21), 0x0000FFu);
  EXPECT_EQ(At(25, 21), 0xFF0000u);
}

TEST_F(SectionPaint, WholeDocumentPaintsFloatsLast) {
  QImage blue(20, 20, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  Text(QString("aaaa") + QChar(ImageChar));
  Run(0, Black, Yellow);
  auto fl = std::make_unique<TImageObj>();
  fl->Pos = 4;
  fl->ObjAlign = ARight;
  fl->Picture = blue;
  fl->ImageWidth = fl->ImageHeight = fl->ObjWidth = fl->ObjHeight = 20;
  fl->DrawX = 10;
  fl->DrawYY = 0;
  s->Rare().Images.Add(std::move(fl));
  Line(0, 5);
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  doc.PaintDocument(p, QRect(0, 0, 200, 100), 200, 0, 0, 0, 0);
  EXPECT_EQ(At(15, 5), 0x0000FFu);
  EXPECT_EQ(At(5, 1), 0xFFFF00u);
  EXPECT_TRUE(doc.DrawList.empty());
}

TEST_F(SectionPaint, ClipSkipsLinesAndScrollingMovesThem) {
  Text("aaaabbbbcccc");
  Run(0, Black, Yellow);
  Run(4, Black, Blue);
  Run(8, Black, Red);
  Line(0, 4);
  Line(4, 4);
  Line(8, 4);
  Paint(QRect(0, 15, 200, 15));  // only the second line meets the clip
  EXPECT_EQ(At(5, 0), 0xFFFFFFu);
  EXPECT_EQ(At(5, 15), 0x0000FFu);
  EXPECT_EQ(At(5, 30), 0xFFFFFFu);
  EXPECT_EQ(s->Lines[1].DrawY, 15);
  doc.YOff = 15;  // scrolled by one line: the second line at the top
  Paint(QRect(0, 0, 200, 15));
  EXPECT_EQ(At(5, 0), 0x0000FFu);
  EXPECT_EQ(At(5, 15), 0xFFFFFFu);
  EXPECT_EQ(s->Lines[1].DrawY, 0);
  doc.YOff = 100;  // the whole section above the clip: nothing
  Paint(QRect(0, 0, 200, 100));
  EXPECT_EQ(Count(QRect(0, 0, 200, 100), 0xFFFFFF), 200 * 100);
}

TEST_F(SectionPaint, PrintingStopsAtThePageBottom) {
  Text("aaaabbbbcccc");
  Run(0, Black, Yellow);
  Line(0, 4);
  Line(4, 4);
  Line(8, 4);
  doc.Printing = true;
  doc.PageTop = 0;
  doc.PageBottom = 40;  // the third line (30..45) does not fit
  doc.PageEmpty = true;
  Paint(QRect(0, 0, 200, 100));
  EXPECT_EQ(At(5, 16), 0xFFFF00u);
  EXPECT_EQ(At(5, 31), 0xFFFFFFu);
  EXPECT_EQ(doc.PageBottom, 30);
  EXPECT_TRUE(doc.PageBreak);
  EXPECT_FALSE(doc.PageEmpty);
  // Split lines allowed: painted, the page bottom stays.
  doc.PageBottom = 40;
  doc.PageBreak = false;
  doc.PrintSplitLines = true;
  Paint(QRect(0, 0, 200, 100));
  EXPECT_EQ(At(5, 31), 0xFFFF00u);
  EXPECT_EQ(doc.PageBottom, 40);
  // A line taller than the page is printed cut rather than moved on.
  doc.PrintSplitLines = false;
  s->Lines.clear();
  LineRec& tall = Line(0, 12);
  tall.LineHt = 60;
  tall.Descent = 3;
  FitHeights();
  doc.PageBottom = 40;
  Paint(QRect(0, 0, 200, 100));
  EXPECT_EQ(doc.PageBottom, 40);
  EXPECT_EQ(At(5, 46), 0xFFFF00u);
}

TEST(ImagePaint, PictureAltBoxAndLinkBorder) {
  InitImageUnit();
  TSectionList doc;
  TFixedMeasurer measurer;
  doc.SetMeasurer(&measurer);
  TProperties props;
  TSection sec(&doc, nullptr, props, nullptr, false, nullptr);
  TFontObj link(&sec, std::make_unique<TMyFont>(), 0);
  link.TheFont->Color = Blue;
  TUrlTarget target;
  target.Assign("a.htm", "");
  link.SetUrlTarget(target);
  QImage pic(2, 2, QImage::Format_RGB32);
  pic.fill(Qt::red);
  QImage canvas(100, 100, QImage::Format_RGB32);
  // A 2 x 2 picture stretched into 40 x 30, bottom on the baseline 50.
  {
    TImageObj img;
    img.Picture = pic;
    img.ImageWidth = img.ObjWidth = 40;
    img.ImageHeight = img.ObjHeight = 30;
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    img.Paint(p, doc, 10, 5, 50, nullptr);
    EXPECT_EQ(canvas.pixel(10, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(canvas.pixel(49, 49) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(canvas.pixel(50, 49) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(10, 50) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(10, 19) & 0xFFFFFF, 0xFFFFFFu);
    // Inside a link: a 1-pixel border in the link's colour, picture within.
    img.ObjWidth = 42;
    img.ObjHeight = 32;
    canvas.fill(Qt::white);
    img.Paint(p, doc, 10, 5, 50, &link);
    EXPECT_EQ(canvas.pixel(10, 30) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(canvas.pixel(51, 30) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(canvas.pixel(11, 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.DrawX, 11);
    EXPECT_EQ(img.DrawYY, 19);
    // Images off: the alternative box, not the picture.
    doc.ShowImages = false;
    img.ObjWidth = 40;
    img.ObjHeight = 30;
    canvas.fill(Qt::white);
    img.Paint(p, doc, 10, 5, 50, nullptr);
    EXPECT_NE(canvas.pixel(10, 35) & 0xFFFFFF, 0xFFFFFFu);  // the sunken frame
    doc.ShowImages = true;
  }
  // A missing picture: the error picture 4 pixels in, and the frame.
  {
    TImageObj img;
    img.ErrorImage = true;
    img.ImageWidth = img.ObjWidth = 40;
    img.ImageHeight = img.ObjHeight = 30;
    img.Alt = "x";
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    img.Paint(p, doc, 10, 5, 50, nullptr);
    int dark = 0;
    for (int y = 24; y < 46; ++y)
      for (int x = 14; x < 36; ++x) dark += qGray(canvas.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
  }
  FinishImageUnit();
}

TEST_F(SectionPaint, DummyCaretOnlyWithoutSelection) {
  Text("aaaa");
  Line(0, 4, 10);  // text top 10, baseline 22
  doc.ShowDummyCaret = true;
  doc.CaretPos = 2;
  Paint();
  EXPECT_EQ(At(20, 10), 0x000000u);
  EXPECT_EQ(At(20, 23), 0x000000u);  // down to the baseline + 1
  EXPECT_EQ(At(20, 24), 0xFFFFFFu);
  EXPECT_EQ(At(20, 9), 0xFFFFFFu);
  doc.SelB = 0;
  doc.SelE = 1;
  Paint();
  EXPECT_EQ(At(20, 10), 0xFFFFFFu);
}

TEST(ImagePaint, StyleSizeReplacesAttributesOnlyWhenSet) {
  struct Case {
    PropValue width;
    int expected;
  } cases[] = {
      {std::int32_t(NotSetValue), 20},  // never set: the attribute stays
      {PropValue{}, 20},
      {std::int32_t(AutoValue), 0},
      {std::string("auto"), 0},
      {std::int32_t(35), 35},
  };
  for (const Case& c : cases) {
    TImageObj img;
    img.GivenWidth = img.GivenHeight = 20;
    TProperties props;
    props.Props[piWidth] = c.width;
    props.Props[piHeight] = std::int32_t(NotSetValue);
    img.ApplyStyleProperties(props);
    EXPECT_EQ(img.GivenWidth, c.expected);
    EXPECT_EQ(img.GivenHeight, 20);
  }
}

TEST(ImagePaint, ActivePictureShowsItsHoverAndPressedFrames) {
  // A 1 x 1 GIF of three frames: red, green, blue.
  std::string gif("GIF89a\x01\x00\x01\x00\x81\x00\x00", 13);
  gif += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00", 12);
  for (char first : {'\x44', '\x4C', '\x54'}) {  // clear, colour 0 / 1 / 2, end
    gif += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
    gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02", 12);
    gif += first;
    gif += std::string("\x01\x00", 2);
  }
  gif += ';';
  testing_support::TempDir dir;
  dir.Write("a.gif", gif);
  TSectionList doc;
  doc.ImageFolder = dir.path();
  TAttributeList attributes;
  attributes.Add(std::make_unique<TAttribute>(sy::Src, 0, "SRC", "a.gif"));
  attributes.Add(std::make_unique<TAttribute>(sy::Width, 10, "WIDTH", "10"));
  attributes.Add(std::make_unique<TAttribute>(sy::Height, 10, "HEIGHT", "10"));
  attributes.Add(std::make_unique<TAttribute>(sy::Active, 0, "ACTIVE", ""));
  TImageObj img(&doc, attributes, 0);
  img.Layout(doc, 100, false);
  ASSERT_EQ(img.FrameCount, 3);
  QImage canvas(20, 20, QImage::Format_RGB32);
  const auto shown = [&](int state) {
    img.SetHoverFrame(state);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    img.Paint(p, doc, 0, 0, 10, nullptr);
    return canvas.pixel(5, 5) & 0xFFFFFF;
  };
  EXPECT_EQ(shown(0), 0xFF0000u);
  EXPECT_EQ(shown(1), 0x00FF00u);  // hover
  EXPECT_EQ(shown(2), 0x0000FFu);  // pressed
  EXPECT_EQ(shown(0), 0xFF0000u);
}

TEST_F(SectionPaint, GlyphsStandWhereTheMeasurerPutsThem) {
  // Characters 20 pixels apart by the measurer, far wider than the font's
  // own advance: each "l" is drawn inside its own 20-pixel slot.
  TFixedMeasurer wide(20, 20);
  doc.SetMeasurer(&wide);
  Text("llll");
  Line(0, 4);
  Paint();
  for (int k = 0; k < 4; ++k) EXPECT_GT(Count(QRect(20 * k, 0, 20, 15), 0x000000), 3) << k;
  EXPECT_EQ(Count(QRect(80, 0, 40, 15), 0x000000), 0);
}

TEST_F(SectionPaint, FocusedLinkGetsAFocusRectangle) {
  Text("aaaa");
  TFontObj* run = Run(0, Blue, ColorNone);
  TUrlTarget target;
  target.Assign("a.htm", "");
  run->SetUrlTarget(target);
  Line(0, 4);
  Paint();
  EXPECT_EQ(Count(QRect(0, 0, 40, 1), 0x000000), 0);
  run->Focused = true;
  Paint();
  EXPECT_GT(Count(QRect(0, 0, 40, 1), 0x000000), 10);   // dotted top edge
  EXPECT_GT(Count(QRect(0, 14, 40, 1), 0x000000), 10);  // and bottom edge
}
