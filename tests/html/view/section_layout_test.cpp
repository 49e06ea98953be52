/*
 * Lays out small sections and whole HTML documents with a fixed-width measurer and compares the
 * resulting lines, heights, widths and float positions with numbers worked out by hand. Hand-built
 * sections go straight into a document and through the section's own layout, with an indent
 * manager holding the floats; HTML texts go through the reader and model builder, then through
 * layout of the whole document. The resulting lines are flattened to a short string, so a table of
 * cases can state a whole layout at once. A measurer has to be set before layout, and floats that
 * are already in place have to be added after the indent manager is reset.
 */
#include "html/reader/html_reader.h"
#include "html/view/blocks.h"
#include "html/view/layout_dump.h"
#include "html/view/model_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns the sections in document order by going depth first: a block's own sections come out
// where the block stands among its siblings. The pointers are borrowed from the cells' Items, so
// they last no longer than the document's contents.
std::vector<TSection*> Sections(TCellBasic& c) {
  std::vector<TSection*> out;
  std::function<void(TCellBasic&)> walk = [&](TCellBasic& cell) {
    for (auto& item : cell.Items) {
      if (auto* s = dynamic_cast<TSection*>(item.get())) out.push_back(s);
      if (auto* b = dynamic_cast<TBlock*>(item.get())) walk(*b->MyCell);
    }
  };
  walk(c);
  return out;
}

// One line as "start+length indent height before/after", a spacer as
// "drop N".
std::string Shape(const TSection& s) {
  std::string out;
  for (const LineRec& l : s.Lines) {
    if (!out.empty()) out += " | ";
    // A line without characters is a gap that moves the text down; its height is the whole of its
    // meaning here, so the other fields are left out.
    if (l.Ln == 0) {
      out += "drop " + std::to_string(l.LineHt);
      continue;
    }
    out += std::to_string(l.Start) + "+" + std::to_string(l.Ln) + " x" + std::to_string(l.LineIndent) + " h" +
           std::to_string(l.LineHt) + " " + std::to_string(l.SpaceBefore) + "/" + std::to_string(l.SpaceAfter);
    // The suffix appears as soon as either value is nonzero, so an expected string without "j"
    // also asserts that the line was not stretched.
    if (l.Spaces || l.Extra) out += " j" + std::to_string(l.Spaces) + ":" + std::to_string(l.Extra);
  }
  return out;
}

// Sections built by hand in a document with a fixed measurer: every
// character and blank 10 pixels, text 15 high with descent 3.
struct LayoutFixture : ::testing::Test {
  // Declared before the document so that it is destroyed after it: the document is given a pointer
  // to it in the constructor.
  TFixedMeasurer measurer;
  TSectionList doc;
  TProperties props;
  IndentManager im;
  int maxWidth = 0;

  LayoutFixture() { doc.SetMeasurer(&measurer); }

  // Text with `@` standing for an object placed by `objects` in order.
  TSection* Make(const std::u16string& text, std::vector<TFloatingObj> objects = {}, bool pre = false) {
    auto s = std::make_unique<TSection>(&doc, nullptr, props, nullptr, false);
    TSection* raw = s.get();
    raw->Preformatted = pre;
    size_t next = 0;
    int index = 0;
    for (char16_t c : text) {
      if (c == u'@') {
        // The object is copied, so positions found by layout must be read from the section's
        // Images(), not from the caller's object. With fewer objects than `@` signs, at() throws
        // instead of reading past the end.
        auto o = std::make_unique<TFloatingObj>(objects.at(next++));
        // Taken before the placeholder character is added, so Pos is the index that character
        // gets: in "aa @bb" it is 3.
        o->Pos = raw->Len;
        raw->Rare().Images.Add(std::move(o));
        raw->AddChar(ImageChar, index++);
      } else {
        raw->AddChar(c, index++);
      }
    }
    // The document takes ownership here; the raw pointer stays usable until the document is
    // cleared.
    doc.AddItem(std::move(s));
    return raw;
  }

  // Lays the section out from y in a column of the given width and returns what Layout returns.
  // Because it resets the indents first, tests with floats already in place call Layout themselves
  // after adding them. maxWidth is left in the fixture for the test to read.
  int Lay(TSection* s, int width, int y = 0) {
    im.Reset(0, width);
    int curs = 0;
    return s->Layout(0, y, 0, 0, width, 600, im, maxWidth, curs);
  }
};

TFloatingObj Obj(AlignmentType align, int w, int h) {
  TFloatingObj o;
  o.ObjAlign = align;
  o.ObjWidth = w;
  o.ObjHeight = h;
  return o;
}

TEST_F(LayoutFixture, LinesOfTheEdgeCases) {
  struct Case {
    const char* name;
    // Holds at most one `@`, since the loop below supplies a single 40 x 40 object.
    std::u16string text;
    int width;
    // Runs after the section is built and the indents are reset, but before layout; null when the
    // case needs nothing special.
    std::function<void(LayoutFixture&, TSection&)> setup;
    // Some of the sums: "aa bb " in 70 has 50 of visible text, so its one inner blank takes 20
    // (j1:20). "abcd" is 40 wide, so centring in 100 indents by 30 and right alignment by 60, a
    // trailing blank not counting. Line height 20 on text 15 splits the 5 spare pixels 2 above and
    // 3 below. The top-aligned image of 40 beside text of 15 leaves 25 below.
    std::string lines;
  } cases[] = {
      {"words wrap at blanks, trailing blank kept on the line", u"aaaa bbbb cccc", 100, nullptr,
       "0+10 x0 h15 0/0 | 10+4 x0 h15 0/0"},
      {"one long word overflows", u"aaaaaaaaaaaaaaa", 100, nullptr, "0+15 x0 h15 0/0"},
      {"a word beside a float drops below it", u"aaaaa", 100,
       [](LayoutFixture& f, TSection&) {
         // Static, so the float still exists when Layout runs after this lambda has returned. It
         // leaves 40 of the 100 pixels, too little for a word of 50, so the text drops by the
         // float's height of 50.
         static TFloatingObj fl = Obj(ALeft, 60, 50);
         f.im.AddFloatIndent(0, fl);
       },
       "drop 50 | 0+5 x0 h15 0/0"},
      {"a float too wide beside an earlier float waits for a wider place", u"@ab", 100,
       [](LayoutFixture& f, TSection&) {
         static TFloatingObj fl = Obj(ALeft, 70, 50);  // leaves 30 beside it for a float of 40
         f.im.AddFloatIndent(0, fl);
       },
       "drop 50 | 0+3 x40 h15 0/0"},
      {"a float that fits beside an earlier float stays on the line", u"@ab", 100,
       [](LayoutFixture& f, TSection&) {
         // Both floats fit side by side: 20 + 40 = 60 is the indent, and "ab" needs 20 of the 40
         // pixels left. The placeholder counts in the line's length of 3 but takes no width in the
         // text.
         static TFloatingObj fl = Obj(ALeft, 20, 50);
         f.im.AddFloatIndent(0, fl);
       },
       "0+3 x60 h15 0/0"},
      {"clear both below a left float", u"ab", 100,
       [](LayoutFixture& f, TSection& s) {
         static TFloatingObj fl = Obj(ALeft, 30, 99);  // the left side clears at 100
         f.im.AddFloatIndent(0, fl);
         s.ClearAttr = 3;
       },
       "drop 99 | 0+2 x0 h15 0/0"},
      {"justify: the last line and a one-word line stay unstretched", u"aa bb cc dd eeeeee ff", 70,
       [](LayoutFixture&, TSection& s) { s.Justify = 4; },
       "0+6 x0 h15 0/0 j1:20 | 6+6 x0 h15 0/0 j1:20 | 12+7 x0 h15 0/0 | 19+2 x0 h15 0/0"},
      {"justify: a line ended by a forced break is not stretched",
       u"aa bb\x08"
       u"cc dd",
       200, [](LayoutFixture&, TSection& s) { s.Justify = 4; }, "0+6 x0 h15 0/0 | 6+5 x0 h15 0/0"},
      {"centre and right", u"abcd", 100, [](LayoutFixture&, TSection& s) { s.Justify = 2; }, "0+4 x30 h15 0/0"},
      {"right", u"abcd ", 100, [](LayoutFixture&, TSection& s) { s.Justify = 3; }, "0+4 x60 h15 0/0"},
      {"line height 20 on text 15", u"ab", 100, [](LayoutFixture&, TSection& s) { s.LineHeight = 20; },
       "0+2 x0 h15 2/3"},
      {"a forced break first is a line of its own",
       u"\x08"
       u"abc def",
       1000, nullptr, "0+1 x0 h15 0/0 | 1+7 x0 h15 0/0"},
      {"no-break text overflows whole", u"aaa bbb ccc", 50,
       [](LayoutFixture&, TSection& s) { s.SetBreakFlags(0, s.Len, 'n'); }, "0+11 x0 h15 0/0"},
      {"a float before the text narrows every line beside it", u"@aaa bbb", 80, [](LayoutFixture&, TSection&) {},
       "0+5 x40 h15 0/0 | 5+3 x40 h15 0/0"},
      {"an inline image top-aligned adds room below", u"a@", 100, nullptr, "0+2 x0 h15 0/25"},
      {"first-line indent", u"aaa bbb", 80, [](LayoutFixture&, TSection& s) { s.FirstLineIndent = 20; },
       "0+4 x20 h15 0/0 | 4+3 x0 h15 0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are emptied so that neither sections nor floats of the previous case reach this one.
    doc.Clear();
    im.Clear();
    std::vector<TFloatingObj> objects;
    if (c.text.find(u'@') != std::u16string::npos) {
      // A leading `@` becomes a left float, one after text an inline top-aligned image.
      TFloatingObj o = Obj(c.text[0] == u'@' ? ALeft : ATop, 40, 40);
      objects.push_back(o);
    }
    TSection* s = Make(c.text, objects);
    // Has to come before the setup, which may add floats to these indents.
    im.Reset(0, c.width);
    if (c.setup) c.setup(*this, *s);
    int curs = 0;
    s->Layout(0, 0, 0, 0, c.width, 600, im, maxWidth, curs);
    EXPECT_EQ(Shape(*s), c.lines);
    // Layout advances the cursor count by the characters it handled, so starting from 0 it ends at
    // the section's length, whatever the line breaks.
    EXPECT_EQ(curs, s->Len);
  }
}

TEST_F(LayoutFixture, OverflowingWordReportsItsWidth) {
  TSection* s = Make(u"aaaaaaaaaaaaaaa bb");
  Lay(s, 100);
  // The blank after the long word stays on the first line, making 16 characters, but the reported
  // width is that of the 15 visible ones, 150.
  EXPECT_EQ(Shape(*s), "0+16 x0 h15 0/0 | 16+2 x0 h15 0/0");
  EXPECT_EQ(maxWidth, 150);
  EXPECT_EQ(s->SectionHeight, 30);
  EXPECT_EQ(s->ContentBot, 30);
}

TEST_F(LayoutFixture, MiddleImageOnTallerText) {
  // Text 16 high instead of 15, so that the 24 pixels by which the image of 40 exceeds it divide
  // evenly into 12 above and 12 below.
  TFixedMeasurer tall(10, 10, {16, 4, 0, 10});
  doc.SetMeasurer(&tall);
  TSection* s = Make(u"ab@cd", {Obj(AMiddle, 20, 40)});
  s->LineHeight = -1;
  Lay(s, 200, 7);
  EXPECT_EQ(Shape(*s), "0+5 x0 h16 12/12");
  EXPECT_EQ(s->SectionHeight, 40);
  // The image fills the line's full 40 pixels, so its top is the y at which the section starts.
  EXPECT_EQ(s->Images()[0]->DrawYY, 7);
}

TEST_F(LayoutFixture, FloatAfterTextGoesBelowTheLine) {
  TSection* s = Make(u"aa @bb", {Obj(ARight, 30, 50)});
  Lay(s, 200, 10);
  ASSERT_EQ(s->Lines.size(), 1u);
  // The line's drawing height includes the float hanging below it, while the section's own height
  // stays at the 15 of the text. Starting at y 10, the float's top is 25 and the drawn bottom 75.
  EXPECT_EQ(s->Lines[0].DrawHeight, 15 + 50);
  EXPECT_EQ(s->SectionHeight, 15);
  EXPECT_EQ(s->DrawHeight, 65);
  EXPECT_EQ(s->DrawBot, 75);
  EXPECT_EQ(s->Images()[0]->DrawYY, 25);
  EXPECT_EQ(s->Images()[0]->DrawX, 200 - 30 - 3 * 0);
  // The float spans 25 to 75: at 30 it takes 30 pixels off the right side, at 80 the full width is
  // back.
  EXPECT_EQ(im.RightSide(30), 170);
  EXPECT_EQ(im.RightSide(80), 200);
}

// The walk passes a float after text, then the break falls before it: the
// float is placed once, below the line that holds it.
TEST_F(LayoutFixture, FloatLeftToTheNextLineIsPlacedOnce) {
  TSection* s = Make(u"aaa bb@bbbbbbbb", {Obj(ALeft, 20, 30)});
  s->SetBreakFlags(4, s->Len, 'n');  // "bb@bbbbbbbb" holds together
  Lay(s, 100);
  // The held-together run has ten letters, exactly the 100 available, so it fits a line alone but
  // not after "aaa ". Its line ends at 30, which is where the float starts; 30 more for the float
  // give the drawing height of 60.
  EXPECT_EQ(Shape(*s), "0+4 x0 h15 0/0 | 4+11 x0 h15 0/0");
  EXPECT_EQ(im.L.Count(), 1);
  EXPECT_EQ(s->Images()[0]->DrawYY, 30);
  EXPECT_EQ(s->DrawHeight, 60);
}

TEST_F(LayoutFixture, FloatTooWideEverywhereIsPlacedAnyway) {
  TSection* s = Make(u"@ab", {Obj(ALeft, 300, 20)});
  Lay(s, 100);
  ASSERT_GE(s->Lines.size(), 2u);
  // The first line holds just the float's placeholder; the text follows on a later line, and the
  // float's 300 becomes the reported width although the column has 100.
  EXPECT_EQ(s->Lines[0].Ln, 1);
  EXPECT_EQ(maxWidth, 300);
}

// A no-break word after a float that begins the line: the float is placed
// once and the word overflows beside it instead of being tried lower down
// over and over.
TEST_F(LayoutFixture, NoBreakWordAfterAFloatOverflowsBesideIt) {
  TSection* s = Make(u"@aaaaaaaaaa", {Obj(ALeft, 50, 20)});
  s->SetBreakFlags(0, s->Len, 'n');
  Lay(s, 100);
  EXPECT_EQ(Shape(*s), "0+11 x50 h15 0/0");
  EXPECT_EQ(maxWidth, 100);  // the line's own width, the float beside it aside
  EXPECT_EQ(im.L.Count(), 1);
}

// An empty preformatted section (a blank line of PRE) stays and is one
// line high, below its clear drop.
TEST_F(LayoutFixture, EmptyPreformattedSectionIsOneLineBelowItsClearDrop) {
  TSection* s = Make(u"", {}, true);
  s->ClearAttr = 1;
  im.Reset(0, 100);
  TFloatingObj fl = Obj(ALeft, 30, 40);
  im.AddFloatIndent(5, fl);
  // A nonzero start shows that an empty section leaves the count as it was.
  int curs = 3;
  // The float reaches from 5 to 45, so the section starting at 5 drops 40 and then adds one line
  // of 15, even though no line record is made for it.
  EXPECT_EQ(s->Layout(0, 5, 0, 0, 100, 600, im, maxWidth, curs), 40 + 15);
  EXPECT_EQ(maxWidth, 0);
  EXPECT_EQ(curs, 3);
  EXPECT_TRUE(s->Lines.empty());
}

TEST_F(LayoutFixture, MinAndMaxWidths) {
  struct Case {
    const char* name;
    std::u16string text;
    std::function<void(TSection&)> setup;
    // A forced break ends a stretch, so "aaa bbbbb" gives 90 and "cc" does not add to it; the
    // longest word gives the minimum of 50. A pixel indent of 25 makes the maximum 115 and leaves
    // the minimum alone.
    int min, max;
  } cases[] = {
      {"widest word and widest stretch",
       u"aaa bbbbb\x08"
       u"cc",
       nullptr, 50, 90},
      {"a float adds to the maximum and is a word of its own", u"aaa@bbbbb",
       [](TSection& s) {
         // The side spaces count with the float: 60 + 3 + 3 = 66 is wider than any word, and added
         // to the 80 of the letters it gives 146.
         s.Images()[0]->HSpaceL = s.Images()[0]->HSpaceR = 3;
         s.SetBreakFlags(3, 4, 'n');
       },
       66, 146},
      {"first-line indent in pixels widens the first stretch",
       u"aaa bbbbb\x08"
       u"cc",
       [](TSection& s) { s.FirstLineIndent = 25; }, 50, 115},
      {"first-line indent in percent scales it", u"aaa bbbbb",
       [](TSection& s) {
         // The text has to fit in the 75 percent the indent leaves, so 90 becomes 90 / 0.75 = 120.
         s.FLPercent = 25;
         s.FirstLineIndent = 999;  // a pixel value left by a layout does not count
       },
       50, 120},
      {"no-break text is one word", u"aa bb", [](TSection& s) { s.SetBreakFlags(0, 5, 'n'); }, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    // The object is used only where the text contains an `@`; the other cases ignore it.
    TSection* s = Make(c.text, {Obj(ALeft, 60, 20)});
    if (c.setup) c.setup(*s);
    int min = -1, max = -1;
    s->MinMaxWidth(min, max);
    EXPECT_EQ(min, c.min);
    EXPECT_EQ(max, c.max);
  }
}

TEST_F(LayoutFixture, MinMaxIsCachedWithoutImages) {
  TSection* s = Make(u"aaa bb");
  int min = 0, max = 0;
  s->MinMaxWidth(min, max);
  EXPECT_EQ(min, 30);
  TFixedMeasurer wide(20, 20);
  doc.SetMeasurer(&wide);
  // Measured afresh at 20 pixels a character this would give 60 and 120. The old 30 and 60 show
  // that changing the measurer does not discard the stored widths.
  s->MinMaxWidth(min, max);
  EXPECT_EQ(min, 30);  // the stored pair
  EXPECT_EQ(max, 60);
}

// Documents read from HTML: blocks take their heights from their sections.
struct DocFixture : ::testing::Test {
  TFixedMeasurer measurer;
  TModelBuilder model;
  int width = 0, curs = 0;
  TSectionList& Doc() { return model.Document(); }
  // Sets the measurer, reads the HTML into the model and lays it out at width w, returning the
  // document's height. The width and cursor results are zeroed first, so a test that lays out
  // again has to zero them itself.
  int Read(const std::string& html, int w = 200) {
    Doc().SetMeasurer(&measurer);
    ReadHtmlDocument(html, model);
    width = curs = 0;
    return Doc().LayoutDocument(0, w, 400, width, curs);
  }
};

TEST_F(DocFixture, BlocksGrowWithTheirLines) {
  const int h = Read(
      "<body style=\"margin:0\"><p style=\"margin:0\">aaaa bbbb cccc dddd</p>"
      "<div style=\"margin:0;padding:5px\">xx</div>",
      100);
  auto s = Sections(Doc());
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]->Lines.size(), 2u);
  // Two lines of 15 in the paragraph, then the div's padding of 5: positions count from the top of
  // the document, not of the block.
  EXPECT_EQ(s[1]->ContentTop, 30 + 5);
  auto* body = dynamic_cast<TBlock*>(Doc().Items[0].get());
  ASSERT_NE(body, nullptr);
  auto* div = dynamic_cast<TBlock*>(body->MyCell->Items[1].get());
  ASSERT_NE(div, nullptr);
  EXPECT_EQ(div->ClientContentBot, 30 + 5 + 15) << LayoutDump(Doc());
  EXPECT_EQ(h, div->BlockBot);
  EXPECT_EQ(curs, s[0]->Len + s[1]->Len);
  EXPECT_EQ(s[1]->StartCurs, s[0]->Len);
  int min = 0, max = 0;
  Doc().Items[0]->MinMaxWidth(min, max);
  // The minimum is one four-letter word. The maximum is the paragraph's 19 characters on one line,
  // which exceeds the div's 20 of text plus 10 of padding.
  EXPECT_EQ(min, 40);
  EXPECT_EQ(max, 190);
}

TEST_F(DocFixture, ListItemReceivesItsFirstBaseline) {
  Read("<ul><li>first item<li><p>second</ul>");
  std::vector<TBlockLI*> items;
  std::function<void(TCellBasic&)> walk = [&](TCellBasic& c) {
    for (auto& item : c.Items)
      if (auto* b = dynamic_cast<TBlock*>(item.get())) {
        if (auto* li = dynamic_cast<TBlockLI*>(b)) items.push_back(li);
        // Goes into list items too, so nested ones would also be found, after the item that
        // contains them.
        walk(*b->MyCell);
      }
  };
  walk(Doc());
  ASSERT_EQ(items.size(), 2u);
  for (TBlockLI* li : items) {
    auto s = Sections(*li->MyCell);
    ASSERT_FALSE(s.empty());
    // The baseline lies 12 below the top of the first section (15 high less 3 of descent). The
    // second item's text sits in a paragraph of its own, so the value has to come up through a
    // nested block.
    EXPECT_EQ(li->FirstLineHt, s[0]->ContentTop + 15 - 3);
  }
}

TEST_F(DocFixture, ProgressEveryFiftySections) {
  std::string html;
  for (int i = 0; i < 120; ++i) html += "<p>p" + std::to_string(i);
  std::vector<int> reported;
  // Set before Read, because Read already performs the first layout.
  Doc().OnProgress = [&](int p) { reported.push_back(p); };
  Doc().ProgressBase = 75;
  Read(html);
  // Reports come after sections 50 and 100 of 120 and are scaled into what the base leaves up to
  // 100: 75 + 25 * 50 / 120 is 85 and 75 + 25 * 100 / 120 is 95, fractions dropped. With base 0
  // the same steps give 41 and 83.
  EXPECT_EQ(reported, (std::vector<int>{85, 95}));
  reported.clear();
  Doc().ProgressBase = 0;
  width = curs = 0;
  Doc().LayoutDocument(0, 300, 400, width, curs);
  EXPECT_EQ(reported, (std::vector<int>{41, 83}));
  reported.clear();
  Doc().PrintCopy = true;
  width = curs = 0;
  Doc().LayoutDocument(0, 300, 400, width, curs);
  EXPECT_TRUE(reported.empty());
}

TEST_F(DocFixture, InlineRecordsLeaveBordersPending) {
  Read("<p>ab <span style=\"border: 1px solid red\">cd</span> ef<p>gh");
  // One bordered span marks the lines of the whole document, including the second paragraph, which
  // has no border; the plain document below has no such marks.
  for (TSection* s : Sections(Doc()))
    for (const LineRec& l : s->Lines) EXPECT_TRUE(l.FirstDraw);
  TModelBuilder plain;
  plain.Document().SetMeasurer(&measurer);
  ReadHtmlDocument("<p>ab", plain);
  width = curs = 0;
  plain.Document().LayoutDocument(0, 200, 400, width, curs);
  for (TSection* s : Sections(plain.Document()))
    for (const LineRec& l : s->Lines) EXPECT_FALSE(l.FirstDraw);
}

TEST_F(DocFixture, DumpShowsItemsLinesAndImages) {
  Read("<body style=\"margin:0\"><p style=\"margin:0\">ab <img width=20 height=30 align=left> cd</p>");
  const std::string dump = LayoutDump(Doc());
  EXPECT_NE(dump.find("body y=0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("    line s=0 n="), std::string::npos) << dump;
  // The image follows "ab ", so its position is 3 and it starts at y 15, under the line that holds
  // it.
  EXPECT_NE(dump.find("float pos=3 x=3 y=15 w=20 h=30"), std::string::npos) << dump;
}

}  // namespace

namespace {

// Sizes given by a page: the attributes hold unless the style sets its own,
// and no picture is taller or wider than can be drawn, so that the lines
// of a page of such pictures add up without overflowing.
TEST(ImageSizes, AttributesStyleAndLimit) {
  struct Case {
    const char* html;
    int w, h;
  } cases[] = {
      {"<img width=20 height=30>", 20, 30},
      {"<img style=\"width:33px\" width=5 height=7>", 33, 7},
      {"<img width=2000000000 height=2147483647>", MaxImageExtent, MaxImageExtent},
  };
  TFixedMeasurer m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    TModelBuilder model;
    model.Document().SetMeasurer(&m);
    // Three copies on separate lines, so that their heights add up in the document's height.
    ReadHtmlDocument(std::string("<p>a ") + c.html + "<br>" + c.html + "<br>" + c.html, model);
    int w = 0, curs = 0;
    const int h = model.Document().LayoutDocument(0, 500, 400, w, curs);
    int images = 0;
    for (TSection* s : Sections(model.Document()))
      for (int i = 0; i < s->Images().Count(); ++i, ++images) {
        EXPECT_EQ(s->Images()[i]->ObjWidth, c.w);
        EXPECT_EQ(s->Images()[i]->ObjHeight, c.h);
      }
    // Without this count the checks in the loop would pass unnoticed if no image had been found.
    EXPECT_EQ(images, 3);
    // A sum that wrapped around at the largest size would come out below three picture heights.
    EXPECT_GE(h, 3 * c.h);
  }
}

}  // namespace
