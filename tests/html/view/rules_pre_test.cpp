#include "html/view/rules.h"

#include "html/reader/builder.h"
#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/model_builder.h"
#include "html/view/text_measure.h"
#include "html/view/viewer.h"
#include "support/testsupport.h"
#include "view_test_util.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A page laid out with characters 10 pixels wide and lines 15 high.
struct Laid {
  TModelBuilder model;
  TFixedMeasurer m{10, 10, {15, 3, 0, 10}};
  int height = 0;
  explicit Laid(const std::string& html, int width = 600) {
    ReadHtmlDocument(html, model);
    model.Document().SetMeasurer(&m);
    int w = 0, curs = 0;
    height = model.Document().LayoutDocument(0, width, 400, w, curs);
  }
  TSectionList& Doc() { return model.Document(); }
  std::vector<THorzLine*> Rules() {
    std::vector<THorzLine*> out;
    std::function<void(TCellBasic&)> walk = [&](TCellBasic& cell) {
      for (auto& item : cell.Items) {
        if (auto* r = dynamic_cast<THorzLine*>(item.get())) out.push_back(r);
        if (auto* b = dynamic_cast<TBlock*>(item.get())) walk(*b->MyCell);
      }
    };
    walk(Doc());
    return out;
  }
  QImage Paint(int w = 600, int h = 200) {
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    Doc().PaintDocument(p, QRect(0, 0, w, h), 6000, 0, 0, 0, 0);
    return canvas;
  }
};

TEST(Rules, AttributesGiveSizeWidthColourAndAlignment) {
  Laid page(
      "<body style=\"margin:0\"><hr size=25><hr size=5 width=50%><hr width=100 align=right>"
      "<hr color=red noshade align=left width=30></body>");
  const std::vector<THorzLine*> rules = page.Rules();
  ASSERT_EQ(rules.size(), 4u);
  EXPECT_EQ(rules[0]->VSize, 2);  // SIZE above 20 is ignored
  EXPECT_EQ(rules[0]->Width, 600);
  EXPECT_EQ(rules[1]->VSize, 5);
  EXPECT_EQ(rules[1]->SectionHeight, 5);
  EXPECT_EQ(rules[1]->Width, 300);   // half the width
  EXPECT_EQ(rules[1]->Indent, 150);  // centred
  EXPECT_EQ(rules[2]->Width, 100);
  EXPECT_EQ(rules[2]->Indent, 500);  // right
  EXPECT_EQ(rules[3]->Align, TRuleAlign::Left);
  EXPECT_TRUE(rules[3]->NoShade);
  EXPECT_EQ(rules[3]->Color & 0xFFFFFF, 0x0000FFu);  // red as a colour value
  EXPECT_EQ(rules[3]->Indent, 0);
}

// A rule is a sunken frame: dark above and at the left, light below; with
// NOSHADE both black; with a colour a bar of it.
TEST(Rules, PaintShadesAndColours) {
  Laid page(
      "<body style=\"margin:0\"><hr size=4 width=100 align=left><hr size=4 width=100 align=left noshade>"
      "<hr size=4 width=100 align=left color=#00ff00></body>");
  const std::vector<THorzLine*> rules = page.Rules();
  ASSERT_EQ(rules.size(), 3u);
  const QImage img = page.Paint();
  const int y0 = rules[0]->YPos, y1 = rules[1]->YPos, y2 = rules[2]->YPos;
  EXPECT_EQ(img.pixelColor(50, y0), QColor(0x80, 0x80, 0x80));      // top edge
  EXPECT_EQ(img.pixelColor(50, y0 + 3), QColor(0xC0, 0xC0, 0xC0));  // bottom edge
  EXPECT_EQ(img.pixelColor(0, y0 + 2), QColor(0x80, 0x80, 0x80));   // left edge
  EXPECT_EQ(img.pixelColor(99, y0 + 2), QColor(0xC0, 0xC0, 0xC0));  // right edge
  EXPECT_EQ(img.pixelColor(100, y0 + 2), QColor(Qt::white));        // past its width
  EXPECT_EQ(img.pixelColor(50, y1), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(50, y1 + 3), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(99, y1 + 2), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(50, y2 + 1), QColor(0, 255, 0));
}

// Preformatted text keeps its blank lines one line high; the line end
// right after the tag and the one before the end tag make no line.
TEST(Preformatted, BlankLinesKeepTheirHeight) {
  Laid one("<pre>a</pre>");
  Laid blank("<pre>\na\n\n\nb\n</pre>");
  const std::vector<TSection*> sections = SectionsIn(blank.Doc());
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[1]->Len, 0);
  EXPECT_EQ(sections[1]->SectionHeight, 15);
  EXPECT_EQ(sections[2]->SectionHeight, 15);
  EXPECT_EQ(blank.height - one.height, 3 * 15);
}

// A preformatted line does not break: its minimum width is its width, up
// to 2000 pixels; the page is as wide as the line.
TEST(Preformatted, MinimumWidthStopsAt2000) {
  struct Case {
    int chars, min, max;
  };
  for (const Case& c : {Case{30, 300, 300}, Case{300, 2000, 3000}}) {
    TModelBuilder model;
    TFixedMeasurer m{10, 10, {15, 3, 0, 10}};
    ReadHtmlDocument("<body style=\"margin:0\"><pre>" + std::string(static_cast<size_t>(c.chars), 'x') + "</pre>",
                     model);
    model.Document().SetMeasurer(&m);
    int pageWidth = 0, curs = 0;
    model.Document().LayoutDocument(0, 200, 400, pageWidth, curs);
    const std::vector<TSection*> sections = SectionsIn(model.Document());
    ASSERT_EQ(sections.size(), 1u);
    int mn = 0, mx = 0;
    sections[0]->MinMaxWidth(mn, mx);
    EXPECT_EQ(mn, c.min);
    EXPECT_EQ(mx, c.max);
    ASSERT_EQ(sections[0]->Lines.size(), 1u);
    EXPECT_EQ(pageWidth, c.max) << c.chars;
  }
}

// In the viewer a preformatted line 3,000 pixels wide makes the page as
// wide, and the horizontal bar reaches its last character.
TEST(Preformatted, WideLineScrollsToItsEnd) {
  THTMLViewer viewer;
  viewer.resize(400, 300);
  viewer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  // 3,000 pixels of 10-pixel characters, the last ten of them W.
  ASSERT_EQ(viewer.LoadHtmlString("<body style=\"margin:0\"><pre style=\"font:16px monospace\">" +
                                  std::string(290, '.') + std::string(10, 'W') + "</pre>"),
            "");
  const std::vector<TSection*> sections = SectionsIn(viewer.Document());
  ASSERT_EQ(sections.size(), 1u);
  int lineWidth = 0, unused = 0;
  sections[0]->MinMaxWidth(unused, lineWidth);
  ASSERT_GT(lineWidth, 2500) << "the font's characters are narrower than thought";
  EXPECT_EQ(viewer.DocWidth(), lineWidth);
  QScrollBar* bar = viewer.horizontalScrollBar();
  ASSERT_TRUE(bar->isVisibleTo(&viewer));
  EXPECT_EQ(bar->maximum() + viewer.PaintPanel()->width(), lineWidth);

  // At the end of the bar the W's stand at the panel's right edge.
  bar->setValue(bar->maximum());
  const QImage shown = viewer.PaintPanel()->grab().toImage();
  shown.save(QString::fromStdString(testing_support::OutputDir() + "pre_wide_line_end.png"));
  const int right = shown.width() - 1;
  int ink = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = right - 40; x <= right; ++x) ink += qGray(shown.pixel(x, y)) < 128;
  EXPECT_GT(ink, 40) << "no W at the end of the line";
}

}  // namespace
