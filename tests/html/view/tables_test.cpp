// Tables: the grid, the width and height rules, the layout of pages with
// tables, the cell paint, hit tests and searches inside cells, and the
// limits that keep hostile sizes from overflowing.
#include "html/images/image_loading.h"
#include "html/images/painters.h"
#include "html/reader/html_reader.h"
#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/model_builder.h"
#include "html/view/tables.h"
#include "html/view/text_measure.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using tablerules::TColumns;
using tablerules::TSpanCell;

int Sum(const std::vector<int>& v) {
  int s = 0;
  for (int x : v) s += x;
  return s;
}

// Percents are in tenths of a percent throughout these tests, so 250 stands for 25 %. Without a
// percent list the vector made by the constructor is kept, because moving the empty default over
// it would leave Percent with no entry for any column.
TColumns Cols(std::vector<int> min, std::vector<int> max, std::vector<int> percent = {}) {
  TColumns c(static_cast<int>(min.size()));
  c.Min = std::move(min);
  c.Max = std::move(max);
  if (!percent.empty()) c.Percent = std::move(percent);
  return c;
}

// ---------------------------------------------------------------------------
// The rules over vectors

TEST(TableRules, GeneralMinMaxSpreadsWhatSpanningCellsLack) {
  struct Case {
    const char* name;
    // Each cell is first column, column span, minimum, maximum, percent in tenths, and width in
    // pixels.
    std::vector<TSpanCell> cells;
    int columns;
    std::vector<int> min, max, percent;
  };
  // In the second case the columns' minimums of 10 and 30 add up to 40, so the spanning minimum of
  // 80 goes 80 * 10 / 40 = 20 and 80 * 30 / 40 = 60, and its maximum of 120 goes 30 and 90 the
  // same way. Columns of width 0 have no share to go by, so 7 is halved to 3 each and the odd
  // pixel makes it 4 and 3. In the last case 100 and 300 keep their ratio of 1 to 3 while growing
  // to 800 together.
  const Case cases[] = {
      {"single cells take the largest",
       {{0, 1, 30, 50, 0, 0}, {0, 1, 40, 45, 0, 0}, {1, 1, 10, 20, 0, 0}},
       2,
       {40, 10},
       {50, 20},
       {0, 0}},
      {"a span spreads by the columns' share",
       {{0, 1, 10, 10, 0, 0}, {1, 1, 30, 30, 0, 0}, {0, 2, 80, 120, 0, 0}},
       2,
       {20, 60},
       {30, 90},
       {0, 0}},
      {"a span over empty columns: the rest to the first", {{0, 2, 7, 9, 0, 0}}, 2, {4, 3}, {5, 4}, {0, 0}},
      {"a percent span shares its percent among columns without",
       {{0, 1, 10, 10, 0, 0}, {1, 1, 10, 10, 0, 0}, {0, 2, 40, 40, 600, 0}},
       2,
       {20, 20},
       {20, 20},
       {300, 300}},
      {"columns all in percent are scaled up to the cell's",
       {{0, 1, 10, 10, 100, 0}, {1, 1, 10, 10, 300, 0}, {0, 2, 20, 20, 800, 0}},
       2,
       {10, 10},
       {10, 10},
       {200, 600}},
  };
  for (const Case& c : cases) {
    const TColumns got = tablerules::GeneralMinMax(c.cells, c.columns);
    EXPECT_EQ(got.Min, c.min) << c.name;
    EXPECT_EQ(got.Max, c.max) << c.name;
    EXPECT_EQ(got.Percent, c.percent) << c.name;
  }
}

TEST(TableRules, SpanLevelMinMaxUsesPixelWidthsAndNoPercents) {
  // Cellspacing 2: a 100-pixel cell wants 102; a spanning cell of 300 pixels
  // raises both columns' minimum by their share.
  const std::vector<TSpanCell> cells = {{0, 1, 20, 40, 0, 100}, {1, 1, 20, 60, 0, 0}, {0, 2, 50, 50, 0, 300}};
  // The columns' minimums are equal, so the 300 pixels split into 150 and 150. The maximums are
  // 102 and 60 before the span: shares of 300 are about 189 and 111, and as 111 lies below the
  // second column's minimum that maximum ends up at 150.
  const TColumns got = tablerules::SpanLevelMinMax(cells, 2, 2);
  EXPECT_EQ(got.Min, (std::vector<int>{150, 150}));
  EXPECT_EQ(got.Max, (std::vector<int>{189, 150}));
  EXPECT_EQ(got.Percent, (std::vector<int>{0, 0}));
  // With no spanning cell the result is just the pixel width plus the cellspacing, 100 + 2, in
  // place of the content's maximum of 40.
  const TColumns alone = tablerules::SpanLevelMinMax({{0, 1, 20, 40, 0, 100}}, 1, 2);
  EXPECT_EQ(alone.Max, (std::vector<int>{102}));
}

TEST(TableRules, PixelWidthsFitBetweenMinAndMax) {
  struct Case {
    const char* name;
    std::vector<int> min, max;
    int available;
    std::vector<int> widths;
  };
  // In the third case the minimums take 20 of the 100 pixels and leave 80. The columns have room
  // for 100 and 20 more, so they get about 67 and 13 on top of their 10. The widths add up to the
  // space there, with no pixel lost in rounding. In the last case the maximums add up to
  // 4000000000, more than a signed 32-bit int holds, so the sums and products have to be made in a
  // wider type.
  const Case cases[] = {
      {"minimum wider than the space overflows", {100, 100}, {200, 200}, 150, {100, 100}},
      {"maximum fits", {10, 20}, {40, 50}, 500, {40, 50}},
      {"in between, by each column's room", {10, 10}, {110, 30}, 100, {77, 23}},
      {"rounding goes to the first column", {0, 0, 0}, {10, 10, 10}, 20, {7, 7, 6}},
      {"maximums past 32 bits together", {0, 0}, {2000000000, 2000000000}, 100, {50, 50}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tablerules::FitPixelWidths(c.min, c.max, c.available), c.widths) << c.name;
  }
}

TEST(TableRules, FixedWidthSharesByPercentAndSlack) {
  struct Case {
    const char* name;
    TColumns c;
    int available;
    std::vector<int> widths;
  };
  // In the first case 500 is half of 400, which leaves 200 for the other two: their minimums take
  // 20, and the 180 left go to the column with slack between minimum and maximum, as the last one
  // has none. In the second case the percents cover only half of the width and the rest is shared
  // in the same ratio. In the third, 10 % of 400 is 40, less than the minimum of 150, so the
  // column stays at 150 and the other gets the 250 left.
  const Case cases[] = {
      {"percents of the width, the rest by slack", Cols({10, 10, 10}, {10, 110, 10}, {500, 0, 0}), 400, {200, 190, 10}},
      {"only percents: the space goes by percent", Cols({10, 10}, {10, 10}, {250, 250}), 400, {200, 200}},
      {"a percent too small for its minimum is fixed there", Cols({150, 10}, {150, 10}, {100, 900}), 400, {150, 250}},
      {"no slack: equal shares", Cols({10, 10}, {10, 10}), 100, {50, 50}},
      {"percents over 100 %: shrunk, minimums kept", Cols({50, 50}, {50, 50}, {800, 800}), 300, {150, 150}},
      {"no columns", Cols({}, {}), 100, {}},
  };
  for (const Case& c : cases) {
    const std::vector<int> w = tablerules::FitFixedWidth(c.c, c.available);
    EXPECT_EQ(w, c.widths) << c.name;
    // A table of fixed width must be filled to the last pixel. With no columns there is nothing to
    // fill, so the sum of 0 is not compared with the space.
    if (!w.empty()) EXPECT_EQ(Sum(w), c.available) << c.name;
  }
}

TEST(TableRules, AutomaticWidthTakesPercentsWhenTheyFit) {
  struct Case {
    const char* name;
    TColumns c;
    int available;
    std::vector<int> widths;
  };
  // With equal minimums and maximums, 41 pixels less the minimums of 30 leave 11: 3 for each
  // column and the 2 over for the first, so 15, 13 and 13. With 25 % of 120 the percent column
  // gets 30, and the other 90 go by the maximums of 60 and 30. Percents of 70 and 70 cannot both
  // hold, so that case is worked out between minimum and maximum as if none were given. A column
  // wanting 10 % of 400 but at least 300 is likewise treated as one without a percent.
  const Case cases[] = {
      {"no percents: between min and max", Cols({10, 20}, {110, 20}), 60, {40, 20}},
      {"equal min and max: equal shares, the rest to the first", Cols({10, 10, 10}, {10, 10, 10}), 41, {15, 13, 13}},
      {"a percent column keeps its share", Cols({10, 10}, {10, 400}, {250, 0}), 400, {100, 300}},
      {"percents that fit: the rest of the width goes to the column without",
       Cols({10, 50}, {20, 90}, {250, 0}),
       120,
       {30, 90}},
      {"percents that fit: columns without share the rest by their max",
       Cols({10, 20, 20}, {20, 60, 30}, {250, 0, 0}),
       120,
       {30, 60, 30}},
      // The rest is more than the max of the columns without: they get the
      // rest all the same, and the percent column keeps its 50 %.
      {"percents that fit: a column without gets the rest, not its max",
       Cols({10, 10}, {100, 20}, {500, 0}),
       400,
       {100, 100}},
      {"percents that fit: columns without share a rest above their max",
       Cols({10, 10, 10}, {100, 20, 60}, {500, 0, 0}),
       400,
       {100, 25, 75}},
      {"percents over 100 % skip the percent step", Cols({10, 10}, {110, 10}, {700, 700}), 60, {50, 10}},
      {"a percent column too narrow for its minimum loses its percent",
       Cols({300, 10}, {300, 100}, {100, 0}),
       400,
       {300, 100}},
      {"no columns", Cols({}, {}), 100, {}},
  };
  for (const Case& c : cases) {
    // The widths are not compared with the space as in the fixed rule, because an automatic table
    // may stay narrower. One 50 % case gives 100 and 100 out of 400: the percent column is half of
    // the table that results, not half of the space.
    const std::vector<int> w = tablerules::FitAutoWidth(c.c, c.available);
    EXPECT_EQ(w, c.widths) << c.name;
    // Where the minimums fit, no column gets less than its minimum.
    if (Sum(c.c.Min) <= c.available)
      for (size_t k = 0; k < w.size(); ++k) EXPECT_GE(w[k], c.c.Min[k]) << c.name << ", column " << k;
  }
}

TEST(TableRules, RowHeightsShareTheAvailableHeight) {
  struct Case {
    const char* name;
    std::vector<int> minimum, desired;
    // A marked row is held to its desired height while unmarked rows can take up what is left
    // over. This is a vector of char and not of bool, so that it has ordinary elements.
    std::vector<char> marked;
    int h;
    std::vector<int> heights;
  };
  // In the second case the rows want 80 but have 60: the minimums take 40, and the 20 left go to
  // the first row, the only one that wants more than its minimum. In the third, 81 * 30 / 40 is
  // 60.75, which becomes 61, and the last row gets the remaining 20 so that the sum is exact. In
  // the fourth the marked row keeps 30 and the other two share 41 as 20 and 21. Where the desired
  // heights add up to 0 there is no ratio to divide by, hence equal shares.
  const Case cases[] = {
      {"no room: minimums", {20, 30}, {20, 30}, {0, 0}, 40, {20, 30}},
      {"desired over the height: scaled between", {20, 20}, {60, 20}, {1, 0}, 60, {40, 20}},
      {"all marked: by desired, the last the rest", {10, 10}, {30, 10}, {1, 1}, 81, {61, 20}},
      {"unmarked rows share what is left", {10, 10, 10}, {30, 10, 10}, {1, 0, 0}, 71, {30, 20, 21}},
      {"rows that want 0 % share equally", {0, 0}, {0, 0}, {1, 1}, 50, {25, 25}},
      {"no rows", {}, {}, {}, 100, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tablerules::ShareRowHeights(c.minimum, c.desired, c.marked, c.h), c.heights) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Pages with tables

struct Page {
  TModelBuilder model{238};
  TFixedMeasurer measurer;
  // The document gets a pointer to this object's own measurer, so a Page has to stay where it was
  // made for as long as its document is laid out or painted. The constructor only reads the page.
  // A test calls Layout before it looks at sizes, and Paint before it looks at PaintedLeft.
  explicit Page(const std::string& html) {
    ReadHtmlDocument(html, model);
    Doc().SetMeasurer(&measurer);
  }
  TSectionList& Doc() { return model.Document(); }
  // The two results for widest content and cursor are not needed by the tests and are dropped.
  int Layout(int width = 600, int height = 400) {
    int mw = 0, curs = 0;
    return Doc().LayoutDocument(0, width, height, mw, curs);
  }
  // The tables in document order, nested ones after their outer one.
  std::vector<ThtmlTable*> Tables() {
    std::vector<ThtmlTable*> out;
    // A named std::function is used because the lambda calls itself. A table is pushed before its
    // cells are walked, which gives the outer-first order the nesting test relies on. Cell
    // pointers are null at positions covered by a span.
    std::function<void(TCellBasic&)> walk = [&](TCellBasic& cell) {
      for (auto& item : cell.Items) {
        if (auto* b = dynamic_cast<TBlock*>(item.get())) walk(*b->MyCell);
        if (auto* t = dynamic_cast<ThtmlTable*>(item.get())) {
          out.push_back(t);
          for (auto& row : t->Rows)
            for (auto& c : row->Cells)
              if (c && c->Cell) walk(*c->Cell);
        }
      }
    };
    walk(Doc());
    return out;
  }
  // The block of the first table.
  TTableBlock* FirstTableBlock() {
    // Goes depth first through plain blocks but not into table cells, so only a table outside
    // other tables is found. The test for a table block comes before the one for any block, so
    // that a table block is returned itself and not searched. The result is null when there is
    // none.
    std::function<TTableBlock*(TCellBasic&)> find = [&](TCellBasic& cell) -> TTableBlock* {
      for (auto& item : cell.Items) {
        if (auto* t = dynamic_cast<TTableBlock*>(item.get())) return t;
        if (auto* b = dynamic_cast<TBlock*>(item.get()))
          if (TTableBlock* t = find(*b->MyCell)) return t;
      }
      return nullptr;
    };
    return find(Doc());
  }
  ThtmlTable& Table(size_t i = 0) {
    const auto all = Tables();
    // EXPECT_GT records the failure but does not stop the test. The checked access with at() then
    // throws, so a missing table never gives a reference past the end.
    EXPECT_GT(all.size(), i);
    return *all.at(i);
  }
  QImage Paint(int width = 600, int height = 400) {
    QImage canvas(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the paint tests compare with white where nothing is
    // drawn.
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    // The default size is the one Layout uses, so that positions from the layout can be looked up
    // as pixels in the canvas.
    Doc().PaintDocument(p, canvas.rect(), width, 0, 0, 0, 0);
    return canvas;
  }
};

// Row lengths and which positions hold a real cell ('c') or a spanned one.
std::vector<std::string> Grid(ThtmlTable& t) {
  std::vector<std::string> rows;
  for (auto& row : t.Rows) {
    std::string s;
    for (auto& c : row->Cells) s += c ? 'c' : '.';
    rows.push_back(s);
  }
  return rows;
}

TEST(Tables, GridTurnsSpansIntoPlaceholders) {
  struct Case {
    const char* name;
    const char* html;
    std::vector<std::string> grid;
    int columns;
  };
  // The colspan of 3 puts two placeholders after the first cell and moves "b" to the fourth
  // column. In the padded row, the second position is filler for the cell that is not there and
  // the third belongs to the row span from above. In the row and column span, "c" is the only cell
  // written in its row but lands in the third column. One COL does not limit the columns: three
  // cells make three.
  const Case cases[] = {
      {"colspan 3 in a row of two cells", "<table><tr><td colspan=3>a<td>b</table>", {"c..c"}, 4},
      {"rowspan past the last row is cut", "<table><tr><td rowspan=9>a<td>b<tr><td>c</table>", {"cc", ".c"}, 2},
      {"a row span pads a short row below", "<table><tr><td>a<td>b<td rowspan=2>c<tr><td>d</table>", {"ccc", "c.."}, 3},
      {"row and column span together", "<table><tr><td rowspan=2 colspan=2>a<td>b<tr><td>c</table>", {"c.c", "..c"}, 3},
      {"more cells than COLs", "<table><col width=50><tr><td>a<td>b<td>c</table>", {"ccc"}, 3},
  };
  for (const Case& c : cases) {
    Page page(c.html);
    ThtmlTable& t = page.Table();
    // No layout is run here, so the grid has to be built by hand before it is read.
    t.BuildGrid();
    EXPECT_EQ(Grid(t), c.grid) << c.name;
    EXPECT_EQ(t.NumCols, c.columns) << c.name;
  }
  // The cell's own RowSpan is lowered as well, from 9 to the 2 rows there are, so code that loops
  // over the span stays inside Rows.
  Page cut("<table><tr><td rowspan=9>a<td>b<tr><td>c</table>");
  cut.Table().BuildGrid();
  EXPECT_EQ(cut.Table().Rows[0]->Cells[0]->RowSpan, 2);
}

TEST(Tables, AttributesAreClampedToTheirRanges) {
  struct Case {
    const char* attributes;
    int border, padding, spacing;
  };
  // A value that is too large is cut to the limit of 100, 50 or 40. A negative padding or spacing
  // gives the default of 1 or 2 and not 0, while a negative border means no border. BORDER without
  // a value counts as 1.
  const Case cases[] = {
      {"", 0, 1, 2},
      {"border", 1, 1, 2},
      {"border=300 cellpadding=80 cellspacing=60", 100, 50, 40},
      {"border=-4 cellpadding=-1 cellspacing=-7", 0, 1, 2},
      {"border=1073741824", 100, 1, 2},
  };
  for (const Case& c : cases) {
    Page page(std::string("<table ") + c.attributes + "><tr><td>x</table>");
    ThtmlTable& t = page.Table();
    EXPECT_EQ(t.BorderWidth, c.border) << c.attributes;
    EXPECT_EQ(t.CellPadding, c.padding) << c.attributes;
    EXPECT_EQ(t.CellSpacing, c.spacing) << c.attributes;
  }
  // The spans are limited when the page is read, before any grid is built, so the number cannot
  // make the grid huge.
  Page spans("<table><tr><td colspan=99999 rowspan=99999>x</table>");
  EXPECT_EQ(spans.Table().Rows[0]->Cells[0]->ColSpan, 1000);
}

TEST(Tables, CellTextIsLaidOutInsideTheColumns) {
  // Fixed measurer: 10 pixels a character, lines 15 high; cellpadding 1,
  // cellspacing 2.
  Page page("<table><tr><td>ab<td>cdef</tr><tr><td>g<td>h</table>");
  page.Layout();
  // A column holds its text, the padding on both sides and one cellspacing: 20 + 2 + 2 = 24 and 40
  // + 2 + 2 = 44. A row is 15 + 2 + 2 = 19 in the same way. The table adds one more cellspacing to
  // close the far side, so its width is 24 + 44 + 2 = 70 and its height 19 + 19 + 2 = 40.
  ThtmlTable& t = page.Table();
  EXPECT_EQ(t.Widths, (std::vector<int>{24, 44}));
  EXPECT_EQ(t.TableWidth, 70);
  EXPECT_EQ(t.Heights, (std::vector<int>{19, 19}));
  EXPECT_EQ(t.SectionHeight, 40);
  // Cell text is found by searches and by position.
  EXPECT_GE(page.Doc().FindString(QStringLiteral("cdef"), false, false, 0), 0);
  EXPECT_GE(page.Doc().FindString(QStringLiteral("h"), false, false, 0), 0);
}

TEST(Tables, WidthRulesFromPages) {
  struct Case {
    const char* name;
    const char* html;
    int tableWidth;  // 0: only checked against the space
  };
  // At 10 pixels a character the five letters make 50. The percent case gives 290 and not 300, as
  // half of the 580 pixels that the page's margins leave of 600. The long word cannot be broken,
  // so its table is 710 wide in spite of the space.
  const Case cases[] = {
      {"automatic: as wide as the content", "<table cellspacing=0 cellpadding=0><tr><td>abc<td>de</table>", 50},
      {"percent of the space", "<table width=50%><tr><td>a<td>b</table>", 290},
      {"pixels", "<table width=200><tr><td>a<td>b</table>", 200},
      {"minimum wider than the space overflows",
       "<table cellspacing=0 "
       "cellpadding=0><tr><td>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       "</table>",
       710},
  };
  for (const Case& c : cases) {
    Page page(c.html);
    page.Layout(600);
    EXPECT_EQ(page.Table().TableWidth, c.tableWidth) << c.name;
  }
}

TEST(Tables, PercentRowsTakeTheirShareOfTheTableHeight) {
  Page page("<table height=200 cellspacing=0 cellpadding=0><tr height=25%><td>a<tr><td>b</table>");
  page.Layout();
  // A quarter of 200 is 50. The row without a height takes the other 150, far more than its one
  // line needs.
  ThtmlTable& t = page.Table();
  ASSERT_EQ(t.Heights.size(), 2u);
  EXPECT_EQ(t.Heights[0], 50);
  EXPECT_EQ(t.Heights[1], 150);
  // A row with a percent height gives each cell the larger of the two.
  Page larger("<table><tr height=20%><td height=40%>a<td>b</table>");
  // These percents are settled while the page is read, so no layout is needed. The first cell's
  // own 40 wins over the row's 20, and the second cell has only the row's.
  ThtmlTable& l = larger.Table();
  EXPECT_EQ(l.Rows[0]->Cells[0]->GivenHtPercent, 40);
  EXPECT_EQ(l.Rows[0]->Cells[1]->GivenHtPercent, 20);
}

TEST(Tables, EmptyTablesAreAnEmptyBox) {
  const char* pages[] = {
      "<table cellspacing=5></table><p>after",
      "<table cellspacing=5><tr></tr><tr></table><p>after",
      "<table cellspacing=0 height=0%><tr></table><p>after",
      "<table cellspacing=5 width=120><caption>c</caption></table><p>after",
  };
  // With no cells, one cellspacing is all that is left of the height, and the width is that or the
  // given width if larger: 5 in the first case, 120 in the one with WIDTH. The text after the
  // table must still be found, and painting must get through a table without columns.
  for (const char* html : pages) {
    Page page(html);
    page.Layout();
    ThtmlTable& t = page.Table();
    EXPECT_EQ(t.SectionHeight, t.CellSpacing) << html;
    EXPECT_EQ(t.TableWidth, std::max(t.CellSpacing, t.GivenWidth)) << html;
    EXPECT_GE(page.Doc().FindString(QStringLiteral("after"), false, false, 0), 0) << html;
    page.Paint();
  }
}

TEST(Tables, RowSpansShareTheirHeightOverTheRows) {
  // A cell two rows high with three lines: 45 + 2 padding + 2 spacing = 49
  // over two rows of 19 each; the excess 11 goes 5 and 6.
  Page page("<table><tr><td rowspan=2>a<br>b<br>c<td>x<tr><td>y</table>");
  page.Layout();
  ThtmlTable& t = page.Table();
  EXPECT_EQ(t.Heights, (std::vector<int>{24, 25}));
  EXPECT_EQ(t.Rows[0]->Cells[0]->SpannedHt, 49);
}

TEST(Tables, VerticalAlignmentPlacesTheContent) {
  // The first cell is four lines high (60 pixels), the second one line:
  // 45 pixels to spare.
  struct Case {
    const char* name;
    const char* cols;
    const char* row;
    const char* cell;
    int indent;
  };
  // Taken together the cases give the order: a column's alignment is stronger than the cell's, the
  // cell's stronger than the row's, and with none of them the content is centred. Half of the 45
  // spare pixels is rounded down to 22. A baseline counts as top on a cell but as bottom on a
  // column.
  const Case cases[] = {
      {"no VALIGN: centred", "", "", "", 22},
      {"top", "", "", "valign=top", 0},
      {"middle", "", "", "valign=middle", 22},
      {"bottom", "", "", "valign=bottom", 45},
      {"a cell's baseline is its top", "", "", "valign=baseline", 0},
      {"the row's", "", "valign=bottom", "", 45},
      {"the cell's before the row's", "", "valign=bottom", "valign=top", 0},
      {"a column's bottom", "<col><col valign=bottom>", "", "", 45},
      {"a column's baseline stands at the bottom", "<col><col valign=baseline>", "", "", 45},
      {"a column's top before the cell's", "<col><col valign=top>", "", "valign=bottom", 0},
      {"the style's", "", "", "style='vertical-align: bottom'", 45},
  };
  for (const Case& c : cases) {
    Page page(std::string("<table cellspacing=0 cellpadding=0>") + c.cols + "<tr " + c.row +
              "><td>a<br>b<br>c<br>d<td " + c.cell + ">x</table>");
    // Spacing and padding are 0, so the row is exactly the 60 pixels of the first cell and YIndent
    // of the second is its share of the spare height alone.
    page.Layout();
    EXPECT_EQ(page.Table().Rows[0]->Cells[1]->YIndent, c.indent) << c.name;
  }
}

TEST(Tables, DeeplyNestedTablesKeepTheirFirstRowHeights) {
  // The outer row is 500 high and its second cell sits at the bottom: the
  // tables inside are laid out again lower down, and those less than 5 deep
  // compute their row heights again.
  std::string html = "<table><tr><td height=500>s<td valign=bottom>";
  // Five tables inside the outer one make six levels. The closing loop runs six times because it
  // ends the outer table too.
  for (int i = 0; i < 5; ++i) html += "<table><tr><td>";
  html += "x";
  for (int i = 0; i < 6; ++i) html += "</table>";
  Page page(html);
  page.Layout();
  const std::vector<ThtmlTable*> tables = page.Tables();
  ASSERT_EQ(tables.size(), 6u);
  // The outer table is not moved, so its heights are computed once. The tables at depths 2 to 4,
  // counting the outer one as 1, are computed again when the content moves down, while the two
  // deepest keep what the first pass gave them.
  EXPECT_EQ(tables[0]->RowHeightRuns, 1);
  for (size_t depth = 2; depth <= 4; ++depth) EXPECT_EQ(tables[depth - 1]->RowHeightRuns, 2) << depth;
  EXPECT_EQ(tables[4]->RowHeightRuns, 1);
  EXPECT_EQ(tables[5]->RowHeightRuns, 1);
  // Every level holds the one below it: padding and spacing add 6 pixels.
  for (size_t i = 1; i + 1 < tables.size(); ++i)
    EXPECT_EQ(tables[i]->SectionHeight, tables[i + 1]->SectionHeight + 6) << i;
  // The innermost table sits at the bottom of the outer row: above the
  // row's bottom the outer cell's padding, then per level a cell padding
  // and the cellspacing under the last row.
  const ThtmlTable& outer = *tables[0];
  // The 1 is the outer cell's padding, and each of the four tables in between adds a padding of 1
  // and a cellspacing of 2. The heights kept from the first pass must still fit this sum, or the
  // nested tables would drift from the bottom.
  EXPECT_EQ(tables[5]->YPos + tables[5]->SectionHeight + 1 + 4 * 3, outer.YPos + outer.Heights[0]);
}

TEST(Tables, HostileSizesStayWithinTheScreen) {
  // 99999999999 does not fit in 32 bits, and 1073741824 does but overflows a signed int once it is
  // doubled, as a border is for the two sides of a table.
  for (const char* html : {"<table width=99999999999><tr><td>x</table>", "<table border=1073741824><tr><td>x</table>",
                           "<table width=99999999999 border=1073741824 cellspacing=99999999999 "
                           "height=99999999999><tr height=99999999999><td width=99999999999 "
                           "height=99999999999 colspan=99999999999 rowspan=99999999999>x</table>"}) {
    Page page(html);
    page.Layout();
    ThtmlTable& t = page.Table();
    EXPECT_LE(t.TableWidth, MaxTableExtent) << html;
    EXPECT_LE(t.SectionHeight, 2 * MaxTableExtent) << html;
    // Painting works with the same sizes and has to come through them too.
    page.Paint();
  }
}

TEST(Tables, RowsMoveToTheNextPageWhilePrinting) {
  std::string rows;
  // Each row is exactly 10 characters as the numbers have one digit. The substr(0, 40) below
  // relies on this to put the extra row in after the first four.
  for (int i = 0; i < 10; ++i) rows += "<tr><td>r" + std::to_string(i);
  struct Case {
    const char* name;
    std::string html;
    int pageRows;  // the page ends this many rows and 10 pixels into the table
    int breakRow;  // the row that starts the next page
  };
  const Case cases[] = {
      {"a row low on the page that does not fit moves", "<table>" + rows + "</table>", 6, 6},
      {"break-before moves a row that is not first on the page",
       "<table>" + rows.substr(0, 40) + "<tr style='page-break-before: always'><td>b" + rows.substr(40) + "</table>", 9,
       4},
  };
  for (const Case& c : cases) {
    Page page(c.html);
    page.Layout();
    ThtmlTable& t = page.Table();
    TSectionList& doc = page.Doc();
    // Every row holds one line of text, so the first height serves for all of them.
    const int rowHeight = t.Heights[0];
    // The page ends 10 pixels into a row that is higher than that, so this row is cut and has to
    // move. In the second case the page has room for nine rows, but the forced break at row 4
    // comes first.
    const int pageBottom = t.YPos + c.pageRows * rowHeight + 10;
    // These must be set before painting, since it is the paint pass that looks for the break and
    // moves PageBottom up to it.
    doc.Printing = true;
    doc.PageTop = 0;
    page.Paint(600, pageBottom + 1);  // the page ends where the canvas does
    ASSERT_LE(doc.PageBottom, pageBottom) << c.name;
    // The break lies in the middle of the cellspacing between two rows, so that it does not touch
    // the frame of either one.
    EXPECT_EQ(doc.PageBottom, t.YPos + c.breakRow * rowHeight + t.CellSpacing / 2) << c.name;
    EXPECT_TRUE(doc.PageBreak) << c.name;
  }
}

TEST(Tables, PrintCopyHoldsTheCellsAndTheirBackgroundsByChoice) {
  Page page("<table bgcolor=#FF0000><tr><td>ab<td bgcolor=#00FF00>cd</table>");
  page.Layout();
  for (bool backgrounds : {true, false}) {
    // The choice is read from the source document when the copy is made, so it has to be set
    // first.
    page.Doc().PrintTableBackground = backgrounds;
    std::unique_ptr<TSectionList> copy = TSectionList::CreatePrintCopy(page.Doc());
    // The copy is measured with the page's measurer and laid out at the page's width, otherwise
    // its column widths could not be expected to match. It borrows the measurer, so the page has
    // to outlive it.
    copy->SetMeasurer(&page.measurer);
    int mw = 0, curs = 0;
    copy->LayoutDocument(0, 600, 400, mw, curs);
    EXPECT_GE(copy->FindString(QStringLiteral("cd"), false, false, 0), 0);
    ThtmlTable* t = nullptr;
    // This walk does not enter table cells and keeps the last table it meets, which is enough for
    // a page with one table.
    std::function<void(TCellBasic&)> find = [&](TCellBasic& cell) {
      for (auto& item : cell.Items) {
        if (auto* b = dynamic_cast<TBlock*>(item.get())) find(*b->MyCell);
        if (auto* table = dynamic_cast<ThtmlTable*>(item.get())) t = table;
      }
    };
    find(*copy);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Widths, page.Table().Widths);
    EXPECT_EQ(t->Rows[0]->Cells[1]->BgColor != ColorNone, backgrounds);
  }
}

// ---------------------------------------------------------------------------
// Paint probes

struct PaintProbe : ::testing::Test {
  // Runs once for the whole group of tests and not for each one, so the tests share what is set up
  // here.
  static void SetUpTestSuite() { InitImageUnit(); }
  static void TearDownTestSuite() { FinishImageUnit(); }
};

TEST_F(PaintProbe, CellBackgroundsFromCellRowAndTable) {
  Page page(
      "<table cellspacing=0 cellpadding=5 bgcolor=#0000FF>"
      "<tr bgcolor=#00FF00><td>a<td bgcolor=#FF0000>b<tr><td>c<td>d</table>");
  page.Layout();
  const QImage img = page.Paint();
  ThtmlTable& t = page.Table();
  // PaintedLeft is read after Paint, and YPos matches the canvas because the page is painted
  // unscrolled. The probes sit one pixel inside each cell, within the padding of 5, where no
  // letter can cover the background.
  const QPoint origin(t.PaintedLeft, t.YPos);
  const int w0 = t.Widths[0], h0 = t.Heights[0];
  EXPECT_EQ(img.pixelColor(origin + QPoint(1, 1)), QColor(0, 255, 0));       // the row's colour
  EXPECT_EQ(img.pixelColor(origin + QPoint(w0 + 1, 1)), QColor(255, 0, 0));  // the cell's own
  EXPECT_EQ(img.pixelColor(origin + QPoint(1, h0 + 1)), QColor(0, 0, 255));  // the table's
}

TEST_F(PaintProbe, BorderedTableHasARaisedFrameAsWideAsItsBorder) {
  const QColor silver(0xC0, 0xC0, 0xC0);
  const QColor shadow = ToQColor(TColor(0x80000010u)), highlight = ToQColor(TColor(0x80000014u));
  struct Case {
    const char* name;
    const char* body;
    const char* table;
    QColor light, dark;
  };
  const Case cases[] = {
      {"default colours on a white page", "bgcolor=#FFFFFF", "border=4", silver, shadow},
      {"default colours on a dark page", "bgcolor=#000080", "border=4", highlight, shadow},
      {"light and dark given", "", "border=4 bordercolorlight=#FF8080 bordercolordark=#800000", QColor(255, 128, 128),
       QColor(128, 0, 0)},
      {"one colour for both", "", "border=4 bordercolor=#00C000", QColor(0, 192, 0), QColor(0, 192, 0)},
  };
  for (const Case& c : cases) {
    Page page(std::string("<body ") + c.body + "><table cellspacing=3 bgcolor=#FFFF00 " + c.table +
              "><tr><td>abc<td>de</table>");
    page.Layout();
    const QImage img = page.Paint();
    const TTableBlock* block = page.FirstTableBlock();
    ASSERT_NE(block, nullptr) << c.name;
    // The border box; the frame starts a pixel left of and above it.
    const QRect box = block->MyRect;
    // right and bottom are one past the box's last pixel. QRect::right() and bottom() would give
    // the last pixel itself and shift the probes by one.
    const int left = box.left(), top = box.top(), right = box.left() + box.width(), bottom = box.top() + box.height();
    const int midX = left + box.width() / 2, midY = top + box.height() / 2;
    // The page colour differs between the cases, so it is sampled next to the table instead of
    // being written into each case.
    const QColor outside = img.pixelColor(left - 10, midY);
    EXPECT_EQ(img.pixelColor(left - 2, midY), outside) << c.name;
    // The light sides run from one pixel outside the box to two inside it. The dark sides are the
    // last four pixels of the box, from right - 4 to right - 1, with the table's colour before
    // them and the page after them.
    EXPECT_EQ(img.pixelColor(left - 1, midY), c.light) << c.name;
    EXPECT_EQ(img.pixelColor(left + 2, midY), c.light) << c.name;
    EXPECT_EQ(img.pixelColor(midX, top - 1), c.light) << c.name;
    EXPECT_EQ(img.pixelColor(midX, top + 2), c.light) << c.name;
    const QColor yellow(255, 255, 0);  // the padding box, in the table's colour
    EXPECT_EQ(img.pixelColor(left + 4, midY), yellow) << c.name;
    EXPECT_EQ(img.pixelColor(right - 1, midY), c.dark) << c.name;
    EXPECT_EQ(img.pixelColor(right - 4, midY), c.dark) << c.name;
    EXPECT_EQ(img.pixelColor(midX, bottom - 1), c.dark) << c.name;
    EXPECT_EQ(img.pixelColor(midX, bottom - 4), c.dark) << c.name;
    EXPECT_EQ(img.pixelColor(right - 5, midY), yellow) << c.name;
    EXPECT_EQ(img.pixelColor(right, midY), outside) << c.name;
  }
  // A CSS border replaces the table's: the block draws it as given.
  Page css("<table border=4 cellspacing=0 style='border: 2px solid #FF0000'><tr><td>x</table>");
  css.Layout();
  const QImage img = css.Paint();
  ASSERT_NE(css.FirstTableBlock(), nullptr);
  const QRect box = css.FirstTableBlock()->MyRect;
  // Here the border starts on the box's own first pixel and ends on its last, without the
  // one-pixel shift of the raised frame.
  EXPECT_EQ(img.pixelColor(box.left(), box.top() + box.height() / 2), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(box.left() + box.width() - 1, box.top() + box.height() / 2), QColor(255, 0, 0));
}

TEST_F(PaintProbe, EmptyCellGetsNoFrameItsNeighbourDoes) {
  Page page("<table border=1 cellspacing=4 cellpadding=4><tr><td>a</td><td></td></tr></table>");
  page.Layout();
  const QImage img = page.Paint();
  ThtmlTable& t = page.Table();
  // The probe means something only if the reader left the cell without any content, so this is
  // checked first.
  ASSERT_TRUE(t.Rows[0]->Cells[1]->Cell->Items.empty());
  const int cs = t.CellSpacing;
  // A column's width includes the cellspacing, which lies before the cell. The frames would
  // therefore begin one cellspacing after the column's start, and the second column starts at
  // Widths[0].
  const QPoint first(t.PaintedLeft + cs, t.YPos + cs);
  const QPoint second(t.PaintedLeft + t.Widths[0] + cs, t.YPos + cs);
  EXPECT_NE(img.pixelColor(first), QColor(Qt::white));   // the sunken frame's dark corner
  EXPECT_EQ(img.pixelColor(second), QColor(Qt::white));  // no frame on the empty cell
}

TEST_F(PaintProbe, PlainOnePixelFrameInOneColour) {
  Page page("<table cellspacing=0 cellpadding=3><tr><td style='border:1px solid #FF0000'>x</td></tr></table>");
  page.Layout();
  const QImage img = page.Paint();
  ThtmlTable& t = page.Table();
  const TCellObj& c = *t.Rows[0]->Cells[0];
  // With no cellspacing the cell's corner is the table's corner.
  const QPoint origin(t.PaintedLeft, t.YPos);
  const QColor red(255, 0, 0);
  EXPECT_EQ(img.pixelColor(origin), red);
  // The far corner is at width - 1 and height - 1, the last pixel of the box. Together with the
  // near corner this shows that the frame spans the whole cell.
  EXPECT_EQ(img.pixelColor(origin + QPoint(c.CellWidth - 1, c.SpannedHt - 1)), red);
  EXPECT_EQ(img.pixelColor(origin + QPoint(c.CellWidth / 2, 0)), red);
  // The padding of 3 keeps the letter away from this pixel, so only a thicker frame could colour
  // it.
  EXPECT_EQ(img.pixelColor(origin + QPoint(1, 1)), QColor(Qt::white));  // one pixel only
}

TEST_F(PaintProbe, ContentIsClippedToTheCellBox) {
  // A relative box moves the text 60 pixels down, past the table's bottom.
  Page page(
      "<table cellspacing=0 cellpadding=0><tr><td>"
      "<div style='position:relative; top:60px'>WWWW</div></td></tr></table>");
  page.Layout();
  const QImage img = page.Paint();
  ThtmlTable& t = page.Table();
  int dark = 0;
  // The table is one line high and the text is moved 60 pixels, so an unclipped text would land
  // within the 80 rows below the table. Dark pixels are counted instead of comparing exact colours
  // because the edges of letters are blended.
  for (int y = t.YPos + t.SectionHeight; y < t.YPos + t.SectionHeight + 80; ++y)
    for (int x = t.PaintedLeft; x < t.PaintedLeft + t.TableWidth; ++x)
      if (img.pixelColor(x, y).lightness() < 128) ++dark;
  EXPECT_EQ(dark, 0);
  // Without the clip the same text shows.
  Page free("<div style='position:relative; top:60px'>WWWW</div>");
  free.Layout();
  const QImage shown = free.Paint();
  int seen = 0;
  for (int y = 60; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (shown.pixelColor(x, y).lightness() < 128) ++seen;
  EXPECT_GT(seen, 0);
}

// ---------------------------------------------------------------------------
// Hit tests and selection reach into cells

TEST(Tables, HitTestsAndSelectionReachIntoCells) {
  Page page(
      "<body style='margin:0'><table cellspacing=0 cellpadding=0><tr><td>ab<td><a href='x.htm'>link</a>"
      "</table>");
  page.Layout();
  // The hit tests need the positions that painting leaves behind, such as PaintedLeft.
  page.Paint();
  ThtmlTable& t = page.Table();
  std::unique_ptr<TUrlTarget> url;
  TFormControlObj* control = nullptr;
  std::string title;
  const int y = t.YPos + 5;
  const int x = t.PaintedLeft + t.Widths[0] + 5;
  EXPECT_NE(page.Doc().GetURL(x, y, url, control, title) & HitLink, 0);
  // A cell begins at the first pixel of its column: the link there, the
  // first cell's text a pixel to the left.
  const struct {
    int dx;
    bool link;
  } edges[] = {{-1, false}, {0, true}, {1, true}};
  for (const auto& e : edges) {
    // Cleared so that a link found at one position is not carried over to the next.
    url.reset();
    const int ex = t.PaintedLeft + t.Widths[0] + e.dx;
    EXPECT_EQ((page.Doc().GetURL(ex, y, url, control, title) & HitLink) != 0, e.link) << "x " << e.dx;
  }
  bool onText = false;
  int lineHeight = 0, lineTop = 0, charX = 0;
  // Characters are 10 pixels wide, so 12 pixels in is the second one, index 1.
  EXPECT_EQ(page.Doc().CharIndexAtXY(t.PaintedLeft + 12, y, onText, lineHeight, lineTop, charX), 1);
  EXPECT_TRUE(onText);
  // A floating picture in a cell is found where the cell painted it.
  Page floats(
      "<table cellspacing=0 cellpadding=0><tr><td>text<td><img src='none.png' width=40 height=30 "
      "align=left>more</table>");
  floats.Layout();
  floats.Paint();
  ThtmlTable& ft = floats.Table();
  int xIn = 0, yIn = 0;
  // The probe is 5 pixels into the cell. Some of these are the space before the picture, so the
  // position inside the picture comes out smaller than 5. The second probe is 55 pixels in, past
  // the picture's 40 and its spaces, and meets no object.
  const int fx = ft.PaintedLeft + ft.Widths[0] + 5;
  EXPECT_NE(floats.Doc().ObjectAt(fx, ft.YPos + 5, xIn, yIn), nullptr);
  EXPECT_GE(xIn, 0);
  EXPECT_LT(xIn, 5);  // the picture's horizontal space lies before it
  EXPECT_EQ(floats.Doc().ObjectAt(fx + 50, ft.YPos + 5, xIn, yIn), nullptr);
  // "ab" and "link" are 6 characters together, so the range covers both only if positions run on
  // from one cell to the next.
  page.Doc().SelB = 0;
  page.Doc().SelE = 6;
  const QString selected = page.Doc().GetSelectedText();
  EXPECT_TRUE(selected.contains(QStringLiteral("ab"))) << selected.toStdString();
  EXPECT_TRUE(selected.contains(QStringLiteral("link"))) << selected.toStdString();
}

}  // namespace
