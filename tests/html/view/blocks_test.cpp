/*
 * Builds small documents from blocks with hand-set styles and checks the positions, widths,
 * heights and paint order that come out. In most tests Add puts a block into a cell and a
 * FixedItem of known size inside it, then Layout places the whole document, so expected numbers
 * can be worked out by hand. Styles and children have to be in place before Layout, and positions
 * are read after it; some margin and background rules already show once a block is added. Other
 * tests skip the document layout and put single blocks or the marker and tile functions through
 * tables of cases.
 */
#include "html/view/blocks.h"
#include "html/view/document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An item of fixed height and width, standing in for a laid-out text.
class FixedItem : public TSectionBase {
 public:
  FixedItem(TSectionList* doc, int h, int w) : TSectionBase(doc), h_(h), w_(w) {}
  int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
             int& curs) override {
    // The height is set before the base call, while maxWidth is written after it, so whatever the
    // base stored there is replaced by the fixed width.
    SectionHeight = h_;
    TSectionBase::Layout(x, y, xRef, yRef, width, height, im, maxWidth, curs);
    maxWidth = w_;
    curs += 1;
    return h_;
  }
  // Equal minimum and maximum mean that the content can neither shrink nor stretch. The "minimum
  // wins" width case rests on this.
  void MinMaxWidth(int& min, int& max) override { min = max = w_; }

 private:
  int h_, w_;
};

// Px and Text spell out the stored type, so a number goes in as std::int32_t and a keyword such as
// "auto" as std::string.
PropValue Px(int v) { return std::int32_t(v); }
PropValue Text(const char* s) { return std::string(s); }

// Borders are switched off on the four sides so that they add nothing to the expected sizes. The
// loop relies on the style indexes from BorderTopStyle to BorderLeftStyle being consecutive.
TBlockStyle Style(const char* tag = "p") {
  TBlockStyle s;
  s.Tag = tag;
  for (int i = BorderTopStyle; i <= BorderLeftStyle; ++i) s.Box[i] = Text("none");
  return s;
}

TBlockStyle Margins(int top, int bottom, const char* tag = "p") {
  TBlockStyle s = Style(tag);
  s.Box[MarginTop] = Px(top);
  s.Box[MarginBottom] = Px(bottom);
  return s;
}

struct BlockFixture : ::testing::Test {
  TSectionList doc;
  // The cell owns the new block, and the returned pointer is good until doc.Clear(). A negative
  // contentHeight leaves the inner cell empty, so that a block added to it later is its first
  // item. Values in extra go to the constructor of B after the style.
  template <class B = TBlock, class... A>
  B* Add(TCellBasic& cell, const TBlockStyle& s, int contentHeight = 20, int contentWidth = 50, A... extra) {
    auto b = std::make_unique<B>(&doc, &cell, s, extra...);
    if (contentHeight >= 0) b->MyCell->AddItem(std::make_unique<FixedItem>(&doc, contentHeight, contentWidth));
    B* raw = b.get();
    cell.AddItem(std::move(b));
    return raw;
  }
  // Returns the height of the document; the widths expected in the tests are worked out from the
  // 600 used by default.
  int Layout(int width = 600) {
    int mw = 0, curs = 0;
    return doc.LayoutDocument(0, width, 800, mw, curs);
  }
};

TEST_F(BlockFixture, AdjacentMarginsCollapse) {
  // Two positive margins give the larger one, a mixed pair gives the sum (-5 + 20 = 15), and two
  // negative ones give the more negative (-5 and -10 give -10).
  struct Case {
    int bottom, top, gap;
  } cases[] = {{10, 20, 20}, {20, 10, 20}, {-5, 20, 15}, {20, -5, 15}, {-5, -10, -10}, {0, 0, 0}};
  for (const auto& c : cases) {
    doc.Clear();
    // A given top margin on the first block would be reduced by nothing here.
    TBlock* a = Add(doc, Margins(0, c.bottom));
    TBlock* b = Add(doc, Margins(c.top, 0));
    Layout();
    // The gap runs from the bottom of the first content, 20 being the default content height, to
    // the top of the second.
    EXPECT_EQ(b->ContentTop - (a->ContentTop + 20), c.gap) << c.bottom << " " << c.top;
  }
}

TEST_F(BlockFixture, FirstItemAndListRules) {
  TBlockStyle autoTop = Style("p");
  autoTop.Box[MarginTop] = Px(AutoParagraphMargin);
  TBlock* first = Add(doc, autoTop);
  EXPECT_EQ(first->TopMargin, 0);  // automatic margin on the first item goes
  // Inside a list item after text, a nested list loses its automatic margin.
  TBlockLI* li = Add<TBlockLI>(doc, Style("li"), 20, 50, 2, 1, 1, '1', false, -1);
  // The tag is set before the nested list is added, because the margin is checked right after
  // adding, with no layout in between.
  li->MyCell->OwnersTag = "li";
  TBlockStyle ul = Style("ul");
  ul.Box[MarginTop] = Px(AutoParagraphMargin);
  TBlock* nested = Add(*li->MyCell, ul);
  EXPECT_EQ(nested->TopMargin, 0);
  // In a body cell a given top margin is reduced by the body's.
  TBlock* body = Add(doc, Margins(8, 0, "body"), -1);
  TBlock* inBody = Add(*body->MyCell, Margins(20, 0));
  // 20 of its own less the 8 of the body leaves 12.
  EXPECT_EQ(inBody->TopMargin, 12);
}

TEST_F(BlockFixture, ContentWidthCases) {
  // With 600 to share, a single auto value takes what is left: 600 - 200 - 30 = 370 for the left
  // margin, 600 - 10 - 30 = 560 for the width. Two auto margins halve the rest, (600 - 200) / 2 =
  // 200. When the width is auto as well, auto margins become 0. A width of 100% would be 600 but
  // is held to the 400 between the margins, and a width of 10 is raised to the 50 of the content.
  struct Case {
    const char* name;
    PropValue ml, w, mr;
    int width, left, right;
  } cases[] = {
      {"case 0", Px(10), Px(200), Px(30), 200, 10, 30},
      {"case 1 width, auto left", Text("auto"), Px(200), Px(30), 200, 370, 30},
      {"case 1 width, auto right", Px(10), Px(200), Text("auto"), 200, 10, 390},
      {"case 1 auto width", Px(10), Text("auto"), Px(30), 560, 10, 30},
      {"case 2 centred", Text("auto"), Px(200), Text("auto"), 200, 200, 200},
      {"case 2 auto width", Text("auto"), Text("auto"), Px(30), 570, 0, 30},
      {"case 3", Text("auto"), Text("auto"), Text("auto"), 600, 0, 0},
      {"percent capped", Px(100), Text("100%"), Px(100), 400, 100, 100},
      {"minimum wins", Px(0), Px(10), Px(0), 50, 0, 0},
  };
  for (const auto& c : cases) {
    doc.Clear();
    TBlockStyle s = Style();
    s.Box[MarginLeft] = c.ml;
    s.Box[piWidth] = c.w;
    s.Box[MarginRight] = c.mr;
    TBlock* b = Add(doc, s);
    Layout(600);
    EXPECT_EQ(b->NewWidth, c.width) << c.name;
    EXPECT_EQ(b->MargArray[MarginLeft], c.left) << c.name;
    EXPECT_EQ(b->MargArray[MarginRight], c.right) << c.name;
    EXPECT_EQ(b->ContentLeft, c.left) << c.name;
  }
}

// A rule narrower than its space stands at the left, in the middle or at
// the right of it; the rest of the space is its left margin.
TEST_F(BlockFixture, RuleAlignment) {
  // The left offset is the free space, half of it or none: 600 - 101 = 499 halves to 249, rounded
  // down. A rule of 900 is cut to 600, which leaves nothing to share out.
  struct Case {
    TRuleAlign align;
    int width, left;
  } cases[] = {{TRuleAlign::Left, 100, 0},
               {TRuleAlign::Center, 100, 250},
               {TRuleAlign::Right, 100, 500},
               {TRuleAlign::Center, 101, 249},
               {TRuleAlign::Center, 900, 0}};
  for (const auto& c : cases) {
    doc.Clear();
    TBlockStyle s = Style("hr");
    s.Box[piWidth] = Px(c.width);
    THRBlock* hr = Add<THRBlock>(doc, s, 2);
    // Align can still be set after the block has been added, as long as it is before Layout.
    hr->Align = c.align;
    Layout(600);
    EXPECT_EQ(hr->NewWidth, std::min(c.width, 600)) << static_cast<int>(c.align) << " " << c.width;
    EXPECT_EQ(hr->ContentLeft, c.left) << static_cast<int>(c.align) << " " << c.width;
  }
}

TEST_F(BlockFixture, FloatTakesNoSpaceAndClearDrops) {
  TBlockStyle f = Style("div");
  f.Float = 5;
  f.Box[piWidth] = Px(100);
  TBlock* fl = Add(doc, f, 100);
  TBlock* next = Add(doc, Style());
  TBlockStyle cl = Style();
  cl.Clear = 1;
  TBlock* cleared = Add(doc, cl);
  Layout();
  // The float adds nothing to the flow but keeps its real height in DrawHeight.
  EXPECT_EQ(fl->SectionHeight, 0);
  EXPECT_EQ(fl->DrawHeight, 100);
  EXPECT_EQ(fl->ZOrder, 1);
  EXPECT_EQ(next->YPos, 0);  // the next block starts beside the float
  // YPos stays at the end of the previous block, 20; the drop of 80 is counted inside the cleared
  // block and brings its content to 100.
  EXPECT_EQ(cleared->YPos, 20);
  EXPECT_EQ(cleared->ClearDrop, 80);  // the float's record ends at 100
  EXPECT_EQ(cleared->ContentTop, 100);
}

TEST_F(BlockFixture, ClearLeftBelowAFloatEndingHundredLower) {
  IndentManager im;
  im.Reset(0, 600);
  TFloatingObj obj;
  obj.ObjAlign = ALeft;
  obj.ObjWidth = 50;
  obj.ObjHeight = 100;
  // The float covers 40 to 140, so a block at 40 that clears the left side must drop by 100. With
  // Clear at 2 a left float is ignored and the drop is 0.
  im.AddFloatIndent(40, obj);
  TBlockStyle s = Style();
  s.Clear = 1;
  TBlock b(&doc, nullptr, s);
  EXPECT_EQ(b.ClearDropFor(im, 40), 100);
  s.Clear = 2;
  TBlock r(&doc, nullptr, s);
  EXPECT_EQ(r.ClearDropFor(im, 40), 0);
}

TEST_F(BlockFixture, HeightDisplayNoneAndFloatStretch) {
  TBlockStyle tall = Style();
  tall.Box[piHeight] = Px(70);
  TBlock* t = Add(doc, tall, 20);
  TBlockStyle none = Style();
  none.DisplayNone = true;
  TBlock* n = Add(doc, none, 30);
  TBlock* outer = Add(doc, Style("div"), 20);
  TBlockStyle f = Style("div");
  f.Float = 6;
  f.Box[piWidth] = Px(80);
  TBlock* inner = Add(*outer->MyCell, f, 90);
  TBlock* after = Add(doc, Style());
  Layout();
  EXPECT_EQ(t->SectionHeight, 70);
  EXPECT_EQ(n->SectionHeight, 0);
  EXPECT_EQ(n->Len, 0);
  EXPECT_EQ(outer->YPos, 70);
  EXPECT_EQ(outer->SectionHeight, 20);
  // The float starts under the text (at 90) and reaches to 180.
  EXPECT_EQ(outer->DrawHeight, 110);
  EXPECT_EQ(inner->ContentLeft, 600 - 80);
  EXPECT_EQ(after->YPos, 90);
}

TEST_F(BlockFixture, DrawListByZOrder) {
  TBlock* outer = Add(doc, Style("div"), -1);
  // Sorted from low to high, with equal values kept in the order they were added: the two -1 (2,
  // 5), the two 0 (0, 3), then 1 (4) and 2 (1).
  const int z[] = {0, 2, -1, 0, 1, -1};
  std::vector<TBlock*> kids;
  for (int v : z) {
    TBlockStyle s = Style("div");
    s.Position = 2;
    s.ZIndex = v;
    kids.push_back(Add(*outer->MyCell, s));
  }
  // Alike z-orders paint in the order they stand.
  TBlock* plain = Add(doc, Style("div"), -1);
  std::vector<TBlock*> plainKids;
  for (int i = 0; i < 3; ++i) plainKids.push_back(Add(*plain->MyCell, Style("div")));
  Layout();
  ASSERT_EQ(outer->DrawCount(), 6u);
  const int order[] = {2, 5, 0, 3, 4, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(outer->Drawn(static_cast<size_t>(i)), kids[static_cast<size_t>(order[i])]) << i;
  ASSERT_EQ(plain->DrawCount(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(plain->Drawn(i), plainKids[i]) << i;
}

TEST_F(BlockFixture, PageBreaksMoveThePageBottomUp) {
  // A break before moves the page bottom to the top of the block, except on an empty page, where
  // it would gain nothing. A block that avoids breaks is moved on whole only if it crosses the
  // bottom: 900 + 200 passes 1000, 700 + 200 does not. A break after uses the block's end, 350,
  // but never moves the bottom down: 980 + 50 leaves it at 1000.
  struct Case {
    const char* name;
    bool before, after, avoid, pageEmpty;
    int y, h, pageBottom;
    int expected;
  } cases[] = {
      {"break before", true, false, false, false, 300, 50, 1000, 300},
      {"break before on an empty page", true, false, false, true, 300, 50, 1000, 1000},
      {"avoid inside, crosses", false, false, true, false, 900, 200, 1000, 900},
      {"avoid inside, fits", false, false, true, false, 700, 200, 1000, 1000},
      {"break after", false, true, false, false, 300, 50, 1000, 350},
      {"break after past the page", false, true, false, false, 980, 50, 1000, 1000},
  };
  for (const auto& c : cases) {
    TBlockStyle s = Style();
    s.BreakBefore = c.before;
    s.BreakAfter = c.after;
    s.AvoidInside = c.avoid;
    TBlock b(&doc, nullptr, s);
    // Position and height are written by hand because no layout runs here. The page fields are set
    // again for each case, since DecidePageBreak changes PageBottom.
    b.YPos = c.y;
    b.SectionHeight = c.h;
    doc.Printing = true;
    doc.PageTop = 0;
    doc.PageBottom = c.pageBottom;
    doc.PageEmpty = c.pageEmpty;
    b.DecidePageBreak();
    EXPECT_EQ(doc.PageBottom, c.expected) << c.name;
  }
}

TEST_F(BlockFixture, RootHeightWithFloatsAndFindSectionAtY) {
  Add(doc, Style(), 30);
  TBlockStyle f = Style("div");
  f.Float = 5;
  f.Box[piWidth] = Px(100);
  Add(doc, f, 200);
  TBlock* last = Add(doc, Style(), 30);
  EXPECT_EQ(Layout(), 230);  // the float reaches below the text
  int y = 0, index = 0;
  // The float starts at 30 too, but has no height in the flow, so Y 45 belongs to the last block,
  // and y receives that block's top.
  EXPECT_EQ(doc.FindSectionAtY(45, y, index), last);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(doc.FindSectionAtY(-1, y, index), nullptr);
  EXPECT_EQ(doc.TimerInterval, 0);  // no animations: timer off
}

TEST_F(BlockFixture, TimerOffAndHitRanges) {
  Add(doc, Style(), 30);
  Add(doc, Style(), 30);
  Layout();
  EXPECT_TRUE(doc.TimerExists);
  EXPECT_EQ(doc.TimerInterval, 0);  // no animations (those are in document_test)
  // Only the item whose draw range holds the Y is asked.
  ASSERT_EQ(doc.ItemsAtY(35).size(), 1u);
  EXPECT_EQ(doc.ItemsAtY(35)[0], doc.Items[1].get());
  // A range does not include its end: the second block covers 30 to 59, so 60 finds nothing.
  EXPECT_TRUE(doc.ItemsAtY(60).empty());
}

TEST_F(BlockFixture, BodyTakesTheWholeWidthAndHandsOverItsBackground) {
  TBlockStyle s = Style("body");
  for (int i : {MarginLeft, MarginRight, MarginTop, MarginBottom}) s.Box[i] = Px(10);
  s.Box[piWidth] = Px(100);  // a body's width comes from the window, not the property
  s.Box[BackgroundColor] = Px(0x123456);
  auto body = std::make_unique<TBodyBlock>(&doc, &doc, s);
  TBlockStyle f = Style("div");
  f.Float = 5;
  f.Box[piWidth] = Px(50);
  TBodyBlock* b = body.get();
  doc.AddItem(std::move(body));
  Add(*b->MyCell, Style(), 30);
  Add(*b->MyCell, f, 200);
  // The colour reaches the document without waiting for a layout, and with PaletteBit set.
  EXPECT_EQ(doc.Background, 0x123456 | PaletteBit);
  EXPECT_EQ(Layout(600), 250);  // 10, 30 of text, the float of 200 below it, 10
  // 600 less the two side margins of 10; the width property of 100 has no effect.
  EXPECT_EQ(b->NewWidth, 580);
}

TEST(ListMarkers, Texts) {
  // A marker is cut to seven characters: "123456." just fits, while 1234567 loses its dot. Letters
  // stop at z and Roman numerals at XX, so 30 gives "z." and 25 gives "XX.". Zero and negative
  // numbers are written as decimals in these styles too, and a disc has no text.
  struct Case {
    int style, number;
    const char* text;
  } cases[] = {
      {msDecimal, 3, "3."},
      {msDecimal, 123456, "123456."},
      {msDecimal, 1234567, "1234567"},
      {msDecimal, 123456789, "1234567"},
      {msLowerAlpha, 1, "a."},
      {msLowerAlpha, 26, "z."},
      {msLowerAlpha, 30, "z."},
      {msUpperAlpha, 2, "B."},
      {msLowerRoman, 4, "iv."},
      {msUpperRoman, 19, "XIX."},
      {msUpperRoman, 20, "XX."},
      {msUpperRoman, 25, "XX."},
      {msLowerAlpha, 0, "0."},
      {msUpperRoman, -2, "-2."},
      {msDisc, 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ListMarkerText(c.style, c.number), c.text) << c.style << " " << c.number;
}

TEST(ListMarkers, StyleFromListKind) {
  TSectionList doc;
  TBlockStyle s = Style("li");
  // For kind 1 the type letter picks the style. For kind 2 the level does, from disc through
  // circle to square, unless the list is plain.
  struct Case {
    int kind, level;
    char type;
    bool plain;
    int style;
  } cases[] = {{1, 1, 'A', false, msUpperAlpha}, {1, 1, 'i', false, msLowerRoman}, {1, 1, '1', false, msDecimal},
               {2, 1, '1', false, msDisc},       {2, 2, '1', false, msCircle},     {2, 3, '1', false, msSquare},
               {2, 1, '1', true, msNone},        {3, 1, '1', false, msNone},       {4, 0, '1', false, msDisc}};
  for (const auto& c : cases) {
    TBlockLI li(&doc, nullptr, s, c.kind, c.level, 1, c.type, c.plain);
    EXPECT_EQ(li.MarkerStyle, c.style) << c.kind << " " << c.level;
  }
  TBlockLI lone(&doc, nullptr, s, 4, 0, 1, '1', false);
  // An item of kind 4 at level 0 gets a left margin of 16 from its constructor, before any layout.
  EXPECT_EQ(IntOf(lone.MargArrayO[MarginLeft]), 16);
}

TEST(Tiles, OffsetsPerPositionKind) {
  // Positions share out the free space, 100 - 30 = 70: the centre and 50 percent both give 35.
  // Fixed offsets are held between -30 and 100, where the picture lies just outside the area. With
  // repeat, the start steps back from 35 by whole pictures, through 5 to -25, so that the first
  // tile covers the edge, and the end is the extent.
  struct Case {
    PositionType kind;
    int value;
    bool repeat;
    int extent, picture;
    int start, end;
  } cases[] = {
      {bTop, 0, false, 100, 30, 0, 0},        {bCenter, 0, false, 100, 30, 35, 35},
      {bBottom, 0, false, 100, 30, 70, 70},   {bRight, 0, false, 100, 30, 70, 70},
      {PPercent, 50, false, 100, 30, 35, 35}, {pDim, 12, false, 100, 30, 12, 12},
      {pDim, 500, false, 100, 30, 100, 100},  {pDim, -500, false, 100, 30, -30, -30},
      {bCenter, 0, true, 100, 30, -25, 100},  {bCenter, 0, false, 101, 31, 35, 35},
  };
  for (const auto& c : cases) {
    PositionRec p;
    p.PosType = c.kind;
    p.Value = c.value;
    p.RepeatD = c.repeat;
    TileSpan t = TileOffsets(p, c.extent, c.picture);
    EXPECT_TRUE(t.any);
    EXPECT_EQ(t.start, c.start) << int(c.kind) << " " << c.value;
    EXPECT_EQ(t.end, c.end) << int(c.kind) << " " << c.value;
  }
  PositionRec p;
  // With no picture size or no area there is nothing to tile, and any tells the caller so.
  EXPECT_FALSE(TileOffsets(p, 100, 0).any);
  EXPECT_FALSE(TileOffsets(p, 0, 10).any);
}

}  // namespace
