#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/section.h"
#include "support/testsupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace {

class Spacer : public TSectionBase {
 public:
  Spacer(TSectionList* doc, int h) : TSectionBase(doc), h_(h) {}
  int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
             int& curs) override {
    SectionHeight = h_;
    return TSectionBase::Layout(x, y, xRef, yRef, width, height, im, maxWidth, curs);
  }

 private:
  int h_;
};

constexpr TColor Green = 0x00FF00;  // 00BBGGRR
constexpr TColor Red = 0x0000FF;

struct PaintFixture : ::testing::Test {
  TSectionList doc;
  QImage canvas{200, 200, QImage::Format_RGB32};
  TBlock* block = nullptr;

  // A block 200 wide with a 2-pixel red solid border and green background;
  // its content is `contentHeight` high and 10 pixels of padding surround it.
  void Make(int contentHeight, bool border = true) {
    TBlockStyle s;
    s.Tag = "div";
    for (int i = BorderTopStyle; i <= BorderLeftStyle; ++i) s.Box[i] = std::string(border ? "solid" : "none");
    for (int i = BorderTopWidth; i <= BorderLeftWidth; ++i) s.Box[i] = std::int32_t(2);
    for (int i = BorderTopColor; i <= BorderLeftColor; ++i) s.Box[i] = std::int32_t(Red);
    for (int i = PaddingTop; i <= PaddingLeft; ++i) s.Box[i] = std::int32_t(10);
    s.Box[BackgroundColor] = std::int32_t(Green);
    s.BorderStyle = border ? 1 : 0;
    auto b = std::make_unique<TBlock>(&doc, &doc, s);
    b->MyCell->AddItem(std::make_unique<Spacer>(&doc, contentHeight));
    block = b.get();
    doc.AddItem(std::move(b));
    int w = 0, curs = 0;
    doc.LayoutDocument(0, 200, 200, w, curs);
  }
  void Paint(int yOff = 0, QRect clip = QRect(0, 0, 200, 200)) {
    canvas.fill(Qt::white);
    doc.YOff = yOff;
    QPainter p(&canvas);
    doc.Draw(p, clip, 6000, 0, 0, 0, 0);
  }
  QRgb At(int x, int y) const { return canvas.pixel(x, y) & 0xFFFFFF; }
};

TEST_F(PaintFixture, ColourAndBordersOverTheBackground) {
  Make(60);
  Paint();
  EXPECT_EQ(block->MyRect, QRect(0, 0, 200, 84));
  EXPECT_EQ(At(100, 40), 0x00FF00u);  // background in the padding box
  EXPECT_EQ(At(0, 40), 0xFF0000u);    // left border
  EXPECT_EQ(At(100, 83), 0xFF0000u);  // bottom border
  EXPECT_EQ(At(100, 90), 0xFFFFFFu);  // below the block
}

TEST_F(PaintFixture, CentredPictureDrawnOnce) {
  Make(60, false);
  QImage pic(20, 20, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  block->Extras().BGImage = TImageObj::CreateByName(&doc, "x.png");
  block->BGImage()->Picture = pic;
  block->Extras().BGPosX.PosType = bCenter;
  block->Extras().BGPosY.PosType = bCenter;
  block->Extras().BGPosX.RepeatD = block->Extras().BGPosY.RepeatD = false;
  Paint();
  // Padding box 200 x 80: the picture at (90, 30) .. (110, 50).
  EXPECT_EQ(At(100, 40), 0x0000FFu);
  EXPECT_EQ(At(90, 30), 0x0000FFu);
  EXPECT_EQ(At(89, 30), 0x00FF00u);
  EXPECT_EQ(At(110, 40), 0x00FF00u);
  EXPECT_EQ(At(100, 50), 0x00FF00u);
}

TEST_F(PaintFixture, ScrolledBlockDrawsTheMatchingTileRows) {
  Make(380, false);  // padding box 400 high
  QImage pic(50, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 50; ++x) pic.setPixel(x, y, y < 50 ? 0xFF0000FF : 0xFFFFFF00);
  block->Extras().BGImage = TImageObj::CreateByName(&doc, "x.png");
  block->BGImage()->Picture = pic;
  Paint(250);  // document rows 250..449 visible
  // Document row 260 is picture row 60 (yellow), row 310 picture row 10 (blue).
  EXPECT_EQ(At(10, 10), 0xFFFF00u);
  EXPECT_EQ(At(10, 60), 0x0000FFu);
  EXPECT_EQ(At(60, 60), 0x0000FFu);
  EXPECT_EQ(At(10, 160), 0xFFFFFFu);  // below the block (it ends at 400)
}

TEST_F(PaintFixture, OnePixelStripRepeats) {
  Make(60, false);
  QImage strip(1, 4, QImage::Format_RGB32);
  strip.fill(Qt::blue);
  strip.setPixel(0, 3, 0xFFFF0000);
  block->Extras().BGImage = TImageObj::CreateByName(&doc, "strip.gif");
  block->BGImage()->Picture = strip;
  Paint();
  EXPECT_EQ(At(0, 0), 0x0000FFu);
  EXPECT_EQ(At(199, 3), 0xFF0000u);
  EXPECT_EQ(At(150, 79), 0xFF0000u);
}

TEST(MarkerPaint, DiscAndSquareGeometry) {
  TSectionList doc;
  TBlockStyle s;
  s.Tag = "li";
  for (int style : {msDisc, msSquare}) {
    TBlockLI li(&doc, nullptr, s, 2, 1, 1, '1', false, style);
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      li.DrawMarker(p, 40, 30);
    }
    // Filled from x 25 to 29 and y 24 to 28: right edge 10 pixels left of 40.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
    EXPECT_EQ(minX, 25) << style;
    EXPECT_EQ(maxX, 29) << style;
    EXPECT_EQ(minY, 24) << style;
    EXPECT_EQ(maxY, 28) << style;
  }
}

}  // namespace

namespace {

// A list-style-image (the course's transparent badge) stands on the
// baseline with its left edge 16 pixels left of the text, through its
// mask, in place of the bullet; a picture that cannot be had is dropped at
// layout and the bullet returns.
TEST(MarkerPaint, PictureInPlaceOfTheBullet) {
  TSectionList doc;
  doc.ImageFolder = testing_support::ProgramDir() + "Podrecz/";
  TBlockStyle s;
  s.Tag = "li";
  for (int i = BorderTopStyle; i <= BorderLeftStyle; ++i) s.Box[i] = std::string("none");
  for (const char* name : {"img/gwiazda.gif", "img/missing.gif"}) {
    s.ListImage = name;
    TBlockLI li(&doc, &doc, s, 2, 1, 1, '1', false);
    int mw = 0, curs = 0;
    li.Layout(0, 0, 0, 0, 300, 300, doc.OwnIndent, mw, curs);
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      li.DrawMarker(p, 100, 90);
    }
    if (std::string(name) == "img/gwiazda.gif") {
      ASSERT_NE(li.MarkerImage, nullptr);
      EXPECT_EQ(li.MarkerImage->ImageHeight, 60);
      EXPECT_FALSE(li.MarkerImage->Mask.isNull());
      EXPECT_EQ(img.pixelColor(84, 30), QColor(Qt::white));   // a transparent corner
      EXPECT_NE(img.pixelColor(114, 60), QColor(Qt::white));  // the badge, 84..143 by 30..89
      EXPECT_EQ(img.pixelColor(114, 90), QColor(Qt::white));  // nothing below the baseline
      EXPECT_EQ(img.pixelColor(83, 60), QColor(Qt::white));
    } else {
      EXPECT_EQ(li.MarkerImage, nullptr);
      EXPECT_EQ(img.pixelColor(87, 86), QColor(Qt::black));  // the disc
    }
  }
  // The bullet takes the colour of the item's font.
  auto font = std::make_shared<TMyFont>();
  font->Color = 0x0000FF;  // red as a colour value
  s.ListImage.clear();
  s.MarkerFont = font;
  TBlockLI li(&doc, &doc, s, 2, 1, 1, '1', false);
  QImage img(160, 120, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    li.DrawMarker(p, 100, 90);
  }
  EXPECT_EQ(img.pixelColor(87, 86), QColor(Qt::red));
}

// A block's background picture is fetched by its layout; one that cannot be
// had is dropped and not asked for again. A print copy takes the picture
// only when backgrounds are printed.
TEST(BlockBackground, FetchedAtLayoutAndCopiedForPrintingOnlyWhenPrinted) {
  testing_support::TempDir dir;
  QImage tile(5, 5, QImage::Format_RGB32);
  tile.fill(Qt::blue);
  ASSERT_TRUE(tile.save(QString::fromStdString(dir.path() + "tile.png")));
  TSectionList doc;
  doc.ImageFolder = dir.path();
  TBlockStyle s;
  s.Tag = "div";
  for (int i = BorderTopStyle; i <= BorderLeftStyle; ++i) s.Box[i] = std::string("none");
  s.BackgroundImage = "tile.png";
  auto good = std::make_unique<TBlock>(&doc, &doc, s);
  s.BackgroundImage = "none.png";
  auto bad = std::make_unique<TBlock>(&doc, &doc, s);
  TBlock* g = good.get();
  TBlock* b = bad.get();
  doc.AddItem(std::move(good));
  doc.AddItem(std::move(bad));
  int w = 0, curs = 0;
  doc.LayoutDocument(0, 300, 300, w, curs);
  ASSERT_NE(g->BGImage(), nullptr);
  EXPECT_EQ(g->BGImage()->ImageWidth, 5);
  EXPECT_TRUE(g->Extras().NeedsTile);
  EXPECT_EQ(b->BGImage(), nullptr);
  EXPECT_TRUE(b->BackgroundName().empty());
  for (bool printed : {false, true}) {
    doc.PrintTableBackground = printed;
    auto copy = TSectionList::CreatePrintCopy(doc);
    auto* c = dynamic_cast<TBlock*>(copy->Items[0].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->BGImage() != nullptr, printed);
    copy->LayoutDocument(0, 300, 300, w, curs);
    EXPECT_EQ(c->BGImage() != nullptr, printed) << "no fetch of its own";
  }
}

}  // namespace
