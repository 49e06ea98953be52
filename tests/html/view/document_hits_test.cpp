#include "hand_layout.h"
#include "html/view/hit_cache.h"

#include <gtest/gtest.h>

using hand_layout::LineStep;
using hand_layout::THandDoc;

namespace {

int UrlFlags(TSectionList& doc, int x, int y, std::string* url = nullptr) {
  std::unique_ptr<TUrlTarget> target;
  TFormControlObj* control = nullptr;
  std::string title;
  const int flags = doc.TrackMouseOver(x, y, target, control, title);
  if (url) *url = target ? target->Url : "";
  return flags;
}

int PosAt(TSectionList& doc, int x, int y) {
  bool onText = false;
  int h = 0, top = 0, cx = 0;
  return doc.CharIndexAtXY(x, y, onText, h, top, cx);
}

struct HoverFixture : ::testing::Test {
  // One line: two links and a linked ACTIVE image, placed past the text.
  THandDoc d{
      "<p><a href=\"one.htm\">li<b>nk</b></a> <a href=\"two.htm\">two</a> "
      "<a href=\"g.htm\"><img src=\"g.gif\" active></a></p>",
      100};
  TSection* s = d.Sections().at(0);
  TImageObj* img = nullptr;
  int invalidated = 0;
  void SetUp() override {
    d.doc.LinkHoverEnabled = true;
    d.doc.OnInvalidate = [this] { ++invalidated; };
    ASSERT_EQ(s->Images().Count(), 1);
    img = dynamic_cast<TImageObj*>(s->Images()[0]);
    ASSERT_TRUE(img->Active);
    img->FrameCount = 3;
    img->ObjWidth = img->ImageWidth = 20;
    img->ObjHeight = img->ImageHeight = 14;
    img->DrawX = 300;
    img->DrawYY = 2;
  }
  // The hover look of each link run, in text order.
  std::vector<bool> Hovering() {
    std::vector<bool> out;
    for (TFontObj* f : d.doc.LinkList) out.push_back(f->Hover);
    return out;
  }
};

TEST_F(HoverFixture, LinksSwitchTheirLooksAsTheMouseMoves) {
  ASSERT_EQ(d.doc.LinkList.size(), 4u);  // "li", "nk", "two", the image's link
  std::string url;
  EXPECT_EQ(UrlFlags(d.doc, 105, 5, &url), HitLink);
  EXPECT_EQ(url, "one.htm");
  EXPECT_EQ(Hovering(), (std::vector<bool>{true, true, false, false}));  // both runs of the link
  EXPECT_EQ(invalidated, 1);
  UrlFlags(d.doc, 125, 5);  // "n": another run of the same link
  EXPECT_EQ(invalidated, 1);
  EXPECT_EQ(Hovering(), (std::vector<bool>{true, true, false, false}));
  UrlFlags(d.doc, 155, 5);  // "two"
  EXPECT_EQ(Hovering(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(invalidated, 2);
  EXPECT_EQ(UrlFlags(d.doc, 145, 5), 0);  // the blank between them
  EXPECT_EQ(Hovering(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(d.doc.HoverLink, nullptr);
  EXPECT_EQ(invalidated, 3);
  // Without link hover the looks stay.
  d.doc.LinkHoverEnabled = false;
  UrlFlags(d.doc, 105, 5);
  EXPECT_EQ(Hovering(), (std::vector<bool>{false, false, false, false}));
  d.doc.LinkHoverEnabled = true;
  UrlFlags(d.doc, 155, 5);
  d.doc.CancelHover();
  EXPECT_EQ(Hovering(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(d.doc.HoverLink, nullptr);
}

TEST_F(HoverFixture, ActiveImageShowsItsHoverAndPressedFrames) {
  std::string url;
  EXPECT_EQ(UrlFlags(d.doc, 305, 5, &url), HitLink);
  EXPECT_EQ(url, "g.htm");
  EXPECT_EQ(d.doc.HoverImage, img);
  EXPECT_EQ(img->HoverState, 1);
  EXPECT_EQ(img->CurrentFrame, 2);
  d.doc.LeftButtonChange(true);
  EXPECT_EQ(img->HoverState, 2);
  EXPECT_EQ(img->CurrentFrame, 3);
  d.doc.LeftButtonChange(false);
  EXPECT_EQ(img->HoverState, 1);
  UrlFlags(d.doc, 330, 5);  // off the image
  EXPECT_EQ(img->HoverState, 0);
  EXPECT_EQ(img->CurrentFrame, 1);
  EXPECT_EQ(d.doc.HoverImage, nullptr);
  // Entering with the button held shows the pressed frame at once.
  d.doc.LeftButtonChange(true);
  UrlFlags(d.doc, 305, 5);
  EXPECT_EQ(img->HoverState, 2);
  const int before = invalidated;
  d.doc.CancelHover();
  EXPECT_EQ(img->HoverState, 0);
  EXPECT_EQ(d.doc.HoverImage, nullptr);
  EXPECT_EQ(invalidated, before + 1);
  // A GIF of more frames animates while hovered and counts as animated.
  img->FrameCount = 6;
  d.doc.LeftButtonChange(false);
  UrlFlags(d.doc, 305, 5);
  EXPECT_TRUE(img->Animating);
  EXPECT_EQ(d.doc.AnimatedImages, 1);
  d.doc.CancelHover();
  EXPECT_FALSE(img->Animating);
  EXPECT_EQ(d.doc.AnimatedImages, 0);
}

TEST(DocumentHits, OnlyItemsWhoseDrawRangeHoldsTheYAreAsked) {
  THandDoc d("<p>first</p><p>second</p>", 100);
  TSection* second = d.Sections().at(1);
  ASSERT_EQ(second->ContentTop, LineStep);
  EXPECT_EQ(PosAt(d.doc, 100, LineStep + 5), second->StartCurs);
  // The section's lines still lie there, but its draw range does not.
  second->DrawTop = second->DrawBot = LineStep;
  EXPECT_EQ(PosAt(d.doc, 100, LineStep + 5), -1);
  bool onText = false;
  int h = 0, top = 0, cx = 0;
  EXPECT_EQ(second->CharIndexAtXY(100, LineStep + 5, onText, h, top, cx), second->StartCurs);
}

TEST(DocumentHits, BlockTitleShowsOverItsPaintedRectangle) {
  THandDoc d("<div title=\"box\"><p>text <a href=\"x.htm\" title=\"inner\">link</a></p></div>", 100);
  auto* body = dynamic_cast<TBlock*>(d.doc.Items.at(0).get());
  ASSERT_NE(body, nullptr);
  auto* div = dynamic_cast<TBlock*>(body->MyCell->Items.at(0).get());
  ASSERT_NE(div, nullptr);
  ASSERT_EQ(div->Title(), "box");
  d.doc.SetYOffset(10);
  div->MyRect = QRect(90, -10, 400, 12);  // canvas coordinates: document Y 0 to 11, scrolled by 10
  struct Case {
    int x, y, flags;
    const char* title;
  } cases[] = {
      {450, 5, HitTitle, "box"},              // beside the text, inside the rectangle
      {155, 5, HitLink | HitTitle, "inner"},  // the link's own title wins
      {450, 15, 0, ""},                       // on the line, below the rectangle
      {80, 5, 0, ""},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TUrlTarget> url;
    TFormControlObj* control = nullptr;
    std::string title;
    EXPECT_EQ(d.doc.GetURL(c.x, c.y, url, control, title), c.flags) << c.x << "," << c.y;
    EXPECT_EQ(title, c.title) << c.x << "," << c.y;
  }
}

TEST(DocumentHits, RememberedCountNeverAnswersForAnotherLayoutOrDocument) {
  THandDoc a("<p>aaaaaa</p>", 100);
  TSection* s = a.Sections().at(0);
  // 10 px a character: X 100 + 25 is in "a" number 3, left half.
  EXPECT_EQ(PosAt(a.doc, 125, 5), s->StartCurs + 2);
  // The same section, the same line and width, measured 20 px a character
  // after a new layout: 125 lies in the second character's left half.
  TFixedMeasurer wide(20, 20);
  a.doc.SetMeasurer(&wide);
  int width = 0, curs = 0;
  a.doc.LayoutDocument(0, 800, 600, width, curs);
  int y = 0;
  hand_layout::LayCell(a.doc, y, 100, 100);
  EXPECT_EQ(PosAt(a.doc, 125, 5), s->StartCurs + 1);

  // The section moved into another document measured 10 px again, with no
  // layout of its own.
  a.doc.SetMeasurer(&a.measurer);
  EXPECT_EQ(PosAt(a.doc, 125, 5), s->StartCurs + 2);
  THandDoc b("<p>x</p>", 100);
  b.doc.SetMeasurer(&wide);
  auto* body = dynamic_cast<TBlock*>(a.doc.Items.at(0).get());
  ASSERT_NE(body, nullptr);
  TCellBasic* cell = body->MyCell.get();
  while (!dynamic_cast<TSection*>(cell->Items.at(0).get()))
    cell = dynamic_cast<TBlock*>(cell->Items.at(0).get())->MyCell.get();
  std::unique_ptr<TSectionBase> moved = std::move(cell->Items.at(0));
  cell->Items.erase(cell->Items.begin());
  moved->Document = &b.doc;
  bool onText = false;
  int h = 0, top = 0, cx = 0;
  EXPECT_EQ(moved->CharIndexAtXY(125, 5, onText, h, top, cx), s->StartCurs + 1);
}

TEST(DocumentHits, SearchesAndPositionsAcrossSections) {
  THandDoc d("<p>Hello world</p><div style=\"display:none\">hidden</div><p>WORLD peace</p>", 100);
  std::vector<TSection*> s = d.Sections();
  ASSERT_EQ(s.size(), 3u);
  const int w1 = s[0]->StartCurs + 6, w2 = s[2]->StartCurs;
  struct Case {
    const char* text;
    bool matchCase, backward;
    int from, found;
  } cases[] = {
      {"world", false, false, 0, w1},
      {"world", false, false, w1 + 1, w2},
      {"world", true, false, w1 + 1, -1},
      {"WORLD", true, false, 0, w2},
      {"world", false, true, d.doc.Len, w2},
      {"world", false, true, w2 + 3, w1},  // inside the second: only the first ends before
      {"world", true, true, d.doc.Len, w1},
      {"hidden", false, false, 0, -1},  // display none answers nothing
      {"", false, false, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(d.doc.FindString(QString::fromUtf8(c.text), c.matchCase, c.backward, c.from), c.found)
        << c.text << " from " << c.from;

  // Positions: the last position and beyond lie 15 pixels below the last one.
  int x = 0, y = 0, lx = 0, ly = 0;
  ASSERT_TRUE(d.doc.CharPosToXY(d.doc.Len - 1, lx, ly));
  EXPECT_EQ(ly, s[2]->ContentTop);
  ASSERT_TRUE(d.doc.CharPosToXY(d.doc.Len, x, y));
  EXPECT_EQ(x, lx);
  EXPECT_EQ(y, ly + 15);
  ASSERT_TRUE(d.doc.CharPosToXY(w2 + 2, x, y));
  EXPECT_EQ(PosAt(d.doc, x, y + 1), w2 + 2);
  char16_t ch = 0;
  TSectionBase* item = nullptr;
  ASSERT_TRUE(d.doc.CharAt(w2, ch, item));
  EXPECT_EQ(ch, u'W');
  EXPECT_EQ(item, s[2]);

  // Source and document positions through the whole document.
  for (int pos = 0; pos < d.doc.Len; ++pos) {
    const int src = d.doc.SourcePosOf(pos);
    if (src < 0) continue;  // a position of no section
    EXPECT_EQ(d.doc.DocPosOf(src), pos);
    EXPECT_EQ(d.doc.DocPosOf(src, true), pos);
  }
  EXPECT_EQ(d.doc.SourcePosOf(w2),
            0 + static_cast<int>(std::string("<p>Hello world</p><div style=\"display:none\">hidden</div><p>").size()));
}

TEST(DocumentHits, SelectedTextAcrossSectionsWithLineBreaks) {
  THandDoc d("<p>one two</p><p>three <img src=\"x.gif\"> four</p><p>five</p>", 4);
  std::vector<TSection*> s = d.Sections();
  ASSERT_EQ(s.size(), 3u);
  struct Case {
    int from, to;
    const char* text;
  } cases[] = {
      {s[0]->StartCurs + 4, s[1]->StartCurs + 3, "two\nthr"},
      {s[0]->StartCurs + 4, s[0]->StartCurs + s[0]->Len, "two"},  // up to the end: no line break
      {s[1]->StartCurs, s[2]->StartCurs + 2, "three  four\nfi"},  // the image's placeholder is no text
      {s[0]->StartCurs + 2, s[2]->StartCurs + s[2]->Len + 1, "e two\nthree  four\nfive\n"},
      {s[1]->StartCurs + 2, s[1]->StartCurs + 2, ""},  // empty
      {s[1]->StartCurs + 3, s[1]->StartCurs + 1, ""},
  };
  for (const Case& c : cases) {
    d.doc.SelB = c.from;
    d.doc.SelE = c.to;
    EXPECT_EQ(d.doc.GetSelectedText(), QString::fromUtf8(c.text)) << c.from << ".." << c.to;
  }
}

}  // namespace

namespace {

// A page laid out for real (10 px a character, 200 px wide), each line's
// paint X written as a paint at X 50 would.
struct RealLayout {
  TFixedMeasurer measurer{10, 10};
  TModelBuilder model;
  TSectionList& doc = model.Document();
  std::vector<TSection*> sections;

  explicit RealLayout(const std::string& html, bool screenFonts = false) {
    ReadHtmlDocument(html, model);
    if (!screenFonts) doc.SetMeasurer(&measurer);
    int width = 0, curs = 0;
    doc.LayoutDocument(0, 200, 600, width, curs);
    sections = THandDoc::SectionsOf(doc);
    for (TSection* s : sections)
      for (LineRec& l : s->Lines) l.DrawX = 50 + l.LineIndent;
  }
};

TEST(DocumentHitsLaidOut, PositionsRoundTripOnWrappedAndJustifiedLines) {
  RealLayout r(
      "<p>The quick brown fox jumps over the lazy dog.</p>"
      "<p align=justify>Pack my box with five dozen liquor jugs now.</p>");
  ASSERT_EQ(r.sections.size(), 2u);
  for (TSection* s : r.sections) ASSERT_GT(s->Lines.size(), 1u);
  bool justified = false;
  for (const LineRec& l : r.sections[1]->Lines) justified |= l.Spaces > 0 && l.Extra > 0;
  EXPECT_TRUE(justified);
  for (TSection* s : r.sections) {
    for (int pos = s->StartCurs; pos < s->StartCurs + s->Len; ++pos) {
      int x = 0, y = 0;
      ASSERT_TRUE(r.doc.CharPosToXY(pos, x, y)) << pos;
      EXPECT_EQ(PosAt(r.doc, x, y + 1), pos) << "x " << x << " y " << y;
      // Just left of the boundary's right neighbour's middle: still here.
      EXPECT_EQ(PosAt(r.doc, x + 4, y + 1), pos) << pos;
    }
  }
  // Searching and selecting follow the wrapped text: no line break inside
  // a paragraph, one between them.
  const int jumps = r.doc.FindString("JUMPS", false, false, 0);
  ASSERT_GE(jumps, 0);
  EXPECT_EQ(r.doc.FindString("dog.", true, true, r.doc.Len), r.doc.FindString("dog.", true, false, 0));
  r.doc.SelB = jumps;
  r.doc.SelE = r.sections[1]->StartCurs + 4;
  EXPECT_EQ(r.doc.GetSelectedText(), "jumps over the lazy dog.\nPack");
}

TEST(DocumentHitsLaidOut, ScreenFontsRoundTripToo) {
  // Proportional advances, several fonts on one line.
  RealLayout r("<p>Wide <b>WWW</b> and narrow <i>iii lll</i> <font size=5>big</font> text.</p>", true);
  ASSERT_EQ(r.sections.size(), 1u);
  TSection* s = r.sections[0];
  ASSERT_GT(s->Lines.size(), 1u);
  for (int pos = s->StartCurs; pos < s->StartCurs + s->Len; ++pos) {
    int x = 0, y = 0;
    ASSERT_TRUE(r.doc.CharPosToXY(pos, x, y)) << pos;
    EXPECT_EQ(PosAt(r.doc, x, y + 1), pos) << "x " << x << " y " << y;
  }
}

TEST(DocumentHitsLaidOut, FloatingImageIsFoundWhereLayoutPlacedIt) {
  RealLayout r(
      "<p><a href=\"big.htm\"><img src=\"none.gif\" align=left width=40 height=30 alt=\"float\" "
      "border=0></a>Text flows round the picture here.</p>");
  ASSERT_EQ(r.sections.size(), 1u);
  TSection* s = r.sections[0];
  ASSERT_EQ(s->Images().Count(), 1);
  TFloatingObj* img = s->Images()[0];
  ASSERT_TRUE(img->Floats());
  const int x = r.doc.OwnIndent.LfEdge + img->DrawX + 3, y = img->DrawYY + 4;
  int xi = 0, yi = 0;
  EXPECT_EQ(r.doc.ObjectAt(x, y, xi, yi), img);
  EXPECT_EQ(xi, 3);
  EXPECT_EQ(yi, 4);
  std::unique_ptr<TUrlTarget> url;
  TFormControlObj* control = nullptr;
  std::string title;
  EXPECT_EQ(r.doc.GetURL(x, y, url, control, title), HitLink | HitTitle);
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(url->Url, "big.htm");
  EXPECT_EQ(title, "float");
}

}  // namespace
