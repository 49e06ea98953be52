// Pages with positioned blocks and bordered boxes, read, laid out and painted
// offscreen: where the boxes land and how their borders look.
#include "html/images/image_loading.h"
#include "html/images/painters.h"
#include "html/reader/html_reader.h"
#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/model_builder.h"
#include "support/testsupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>

namespace {

struct Page {
  TModelBuilder model{238};
  QImage canvas{400, 400, QImage::Format_RGB32};

  explicit Page(const std::string& html, int scroll = 0) {
    THtmlEvents ev;
    ReadHtmlDocument(html, model, ev);
    TSectionList& doc = model.Document();
    int width = 0, curs = 0;
    doc.LayoutDocument(0, canvas.width(), canvas.height(), width, curs);
    canvas.fill(Qt::white);
    doc.SetYOffset(scroll);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    doc.PaintDocument(p, canvas.rect(), canvas.width(), 0, 0, 0, 0);
  }
  QRgb At(int x, int y) const { return canvas.pixel(x, y) & 0xFFFFFF; }
  // The first block in document order whose tag key starts with `key`.
  TBlock* Find(const std::string& key) { return Find(model.Document(), key); }
  static TBlock* Find(TCellBasic& cell, const std::string& key) {
    for (auto& item : cell.Items)
      if (auto* b = dynamic_cast<TBlock*>(item.get())) {
        if (b->TagKey.rfind(key, 0) == 0) return b;
        if (TBlock* inner = Find(*b->MyCell, key)) return inner;
      }
    return nullptr;
  }
};

}  // namespace

TEST(PositionedBlocks, AbsoluteBoxLandsAtItsOffsets) {
  Page page(
      "<html><body style=\"margin: 0\"><p>Some text before.</p>"
      "<div class=\"box\" style=\"position: absolute; top: 230px; left: 50px; width: 100px; height: 40px; "
      "background-color: #00FF00\"><a href=\"a.htm\">Link</a></div><p>After.</p></body></html>");
  TBlock* box = page.Find("div.box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->YPos, 230);
  EXPECT_EQ(box->MyRect, QRect(50, 230, 100, 40));
  EXPECT_EQ(page.At(149, 230), 0x00FF00u);
  EXPECT_EQ(page.At(149, 269), 0x00FF00u);
  EXPECT_EQ(page.At(49, 250), 0xFFFFFFu);
  EXPECT_EQ(page.At(100, 229), 0xFFFFFFu);
  EXPECT_EQ(page.At(100, 270), 0xFFFFFFu);
  std::unique_ptr<TUrlTarget> url;
  TFormControlObj* control = nullptr;
  std::string title;
  EXPECT_NE(page.model.Document().GetURL(60, 238, url, control, title), 0);
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(url->Url, "a.htm");
  // Scrolled, it moves with the page.
  Page scrolled(
      "<html><body style=\"margin: 0\"><div style=\"position: absolute; top: 230px; left: 50px; width: 100px; "
      "height: 40px; background-color: #00FF00\"></div></body></html>",
      200);
  EXPECT_EQ(scrolled.At(50, 30), 0x00FF00u);
  EXPECT_EQ(scrolled.At(50, 29), 0xFFFFFFu);
}

TEST(PositionedBlocks, RelativeBoxCarriesItsContentAndAbsoluteChildren) {
  Page page(
      "<html><body style=\"margin: 8px\"><p>Before.</p>"
      "<div class=\"rel\" style=\"position: relative; top: 20px; left: 30px; height: 100px; "
      "border: 2px solid #0000FF; padding: 5px; background-color: #FFFF00\">Relative text"
      "<div class=\"abs\" style=\"position: absolute; top: 40px; left: 50px; width: 100px; height: 30px; "
      "background-color: #00FF00\"></div></div><p>After.</p></body></html>");
  TBlock* rel = page.Find("div.rel");
  TBlock* abs = page.Find("div.abs");
  ASSERT_TRUE(rel && abs);
  // The box is drawn 20 lower and 30 further right than its place in the flow.
  const int flowTop = rel->ContentTop - 7;
  EXPECT_EQ(rel->MyRect.top(), flowTop + 20);
  EXPECT_EQ(rel->MyRect.left(), 8 + 30);
  // Its text moved with it: the first line lies inside the drawn padding box.
  auto* text = dynamic_cast<TSection*>(rel->MyCell->Items.front().get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->YPos, rel->ContentTop + 20);
  // The absolute child is placed from the relative box's content corner.
  EXPECT_EQ(abs->MyRect, QRect(8 + 30 + 7 + 50, rel->ContentTop + 20 + 40, 100, 30));
  EXPECT_EQ(page.At(8 + 30 + 7 + 50, rel->ContentTop + 60), 0x00FF00u);
}

TEST(BlockBorders, GrooveAndRidgeSwapTheirHalves) {
  // Two boxes with 6-pixel borders; each side is split at its middle into a
  // darker and a plain half.
  Page page(
      "<html><body style=\"margin: 0\">"
      "<div class=\"g\" style=\"border: 6px groove #8080C0; padding: 4px; margin: 0 0 10px 0\">G</div>"
      "<div class=\"r\" style=\"border: 6px ridge #8080C0; padding: 4px; margin: 0\">R</div></body></html>");
  const QRgb plain = 0x8080C0, dark = 0x606090;
  for (const char* key : {"div.g", "div.r"}) {
    TBlock* b = page.Find(key);
    ASSERT_NE(b, nullptr);
    const QRect r = b->MyRect;
    const bool groove = key[4] == 'g';
    const QRgb outerTL = groove ? dark : plain, innerTL = groove ? plain : dark;
    const int mx = r.center().x(), my = r.center().y();
    EXPECT_EQ(page.At(mx, r.top() + 1), outerTL) << key;     // top, outer half
    EXPECT_EQ(page.At(mx, r.top() + 4), innerTL) << key;     // top, inner half
    EXPECT_EQ(page.At(r.left() + 1, my), outerTL) << key;    // left
    EXPECT_EQ(page.At(r.left() + 4, my), innerTL) << key;
    EXPECT_EQ(page.At(mx, r.bottom() - 1), innerTL) << key;  // bottom: the other way round
    EXPECT_EQ(page.At(mx, r.bottom() - 4), outerTL) << key;
    EXPECT_EQ(page.At(r.right() - 1, my), innerTL) << key;   // right
    EXPECT_EQ(page.At(r.right() - 4, my), outerTL) << key;
  }
}
