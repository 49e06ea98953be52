// Tables: rows of cells, each cell holding a cell of document items. The
// table turns its rows into a rectangular grid, finds minimum and maximum
// widths per column, shares the width and the height, places each cell's
// content and paints the cells with their backgrounds, borders and clips.
// It always stands in a table block (blocks.h), which gives it its margins,
// alignment and outer width.
#pragma once
#include "html/reader/doc_builder.h"
#include "html/style/style_properties.h"
#include "html/view/items.h"
#include "html/view/table_rules.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TImageObj;
class TCell;
class QPainter;

// The largest width or height in pixels a table, its cells and its
// attributes take; larger values are read as this.
constexpr int MaxTableExtent = 32767;
// BORDER, CELLPADDING and CELLSPACING past these are read as these.
constexpr int MaxTableBorder = 100;
constexpr int MaxCellPadding = 50;
constexpr int MaxCellSpacing = 40;

// The width of a column setting of COL or COLGROUP (the reader gives
// the cells their alignments).
struct TColumnWidth {
  int Width = 0;  // pixels, or tenths of a percent when AsPercent
  bool AsPercent = false;
};

// Where a cell's content stands in the height of its rows; Baseline is
// laid out as Bottom.
enum class TCellVAlign : std::uint8_t { Top, Middle, Bottom, Baseline };
// The cell's alignment for the one the reader read; none centres the
// content, as browsers show it.
TCellVAlign CellVAlignOf(TVAlign read);

// What page breaks a row or cell asks for while printing.
struct TPageBreaks {
  bool Before = false, After = false, AvoidInside = false;
};

class TCellObj {
 public:
  // A cell with its content; valign from its VALIGN, its row's or its
  // column's, which the style may replace.
  TCellObj(TSectionList* doc, const TProperties& props, const TAttributeList& attributes, TCellVAlign valign);
  TCellObj(const TCellObj& source, TSectionList* doc);  // the print copy
  ~TCellObj();

  int ColSpan = 1, RowSpan = 1;
  std::unique_ptr<TCell> Cell;  // nullptr for a placeholder
  int Wd = 0;                   // given width: pixels, or tenths of a percent when AsPercent
  bool AsPercent = false;
  int GivenHt = 0;         // given height in pixels
  int GivenHtPercent = 0;  // given height in percent, 0..100
  TCellVAlign VAlign = TCellVAlign::Middle;
  std::array<int, 4> Padding{-1, -1, -1, -1};  // top, right, bottom, left; -1 until set up
  std::array<int, 4> Border{0, 0, 0, 0};       // top, right, bottom, left
  std::array<TColor, 4> BorderColor{ColorNone, ColorNone, ColorNone, ColorNone};
  std::array<int, 4> BorderStyles{0, 0, 0, 0};
  int BorderStyle = 0;  // the CSS border style; 0 none
  int HzSpace = 0, VrSpace = 0;
  TColor BgColor = ColorNone;     // own, else the row's or the table's (set-up)
  TColor OwnBgColor = ColorNone;  // from the style only
  std::string BackgroundName;
  PositionRec BGPosX{}, BGPosY{};
  std::unique_ptr<TImageObj> BGImage;
  bool NeedsTile = false;
  TPageBreaks Breaks;
  // Layout results.
  int CellWidth = 0;   // sum of the spanned columns' widths
  int CellHeight = 0;  // content height
  int SpannedHt = 0;   // heights of the spanned rows
  int YIndent = 0;     // vertical offset of the content

  // Content is laid out at `y` with `width` unless it lies there already
  // in this document layout; the content height.
  int LayoutContent(int y, int width, int height, int& curs);
  void Paint(QPainter& p, const QRect& clip, TColor light, TColor dark, bool defaultColours, bool tableBorder, int cs,
             int y, int x);

 private:
  // Where the content was last laid out.
  struct Laid {
    int count = -1, y = 0, width = -1, height = 0, curs = -1, result = 0, len = 0;
  } laid_;
};

class TCellList {
 public:
  TCellList(const TAttributeList& attributes, const TProperties& props);
  TCellList(const TCellList& source, TSectionList* doc);
  // nullptr stands for a grid position that a cell above or to the left
  // spans.
  std::vector<std::unique_ptr<TCellObj>> Cells;
  int GivenRowHeight = 0;   // pixels
  int GivenRowPercent = 0;  // 0..100
  TColor BgColor = ColorNone;
  std::string BackgroundName;
  PositionRec BGPosX{}, BGPosY{};
  TPageBreaks Breaks;
  int RowHeight = 0;
  int RowSpanHeight = 0;  // the row's extent with row-spanned cells
  // Appends a cell (nullptr allowed), taking its page breaks and applying
  // the row's height to it.
  void AddCell(std::unique_ptr<TCellObj> cell);
};

class ThtmlTable : public TSectionBase {
 public:
  ThtmlTable(TSectionList* doc, const TAttributeList& attributes);
  ~ThtmlTable() override;

  std::vector<std::unique_ptr<TCellList>> Rows;
  int BorderWidth = 0;  // 0..MaxTableBorder
  int GivenWidth = 0;   // set by the table block; 0 automatic
  int GivenHeight = 0;  // set by the table block; 0 automatic
  bool HasPixelWidths = false;
  bool GridBuilt = false;
  int CellPadding = 1;  // 0..MaxCellPadding
  int CellSpacing = 2;  // 0..MaxCellSpacing
  TColor BorderColorLight, BorderColorDark;
  bool DefaultColours = true;
  bool HasBgColor = false;
  TColor BgColor = ColorNone;
  int Depth = 1;  // 1 for a table in no other table
  int NumCols = 0;
  int TableWidth = 0;
  std::vector<int> Widths, MaxWidths, MinWidths, Percents;
  std::vector<int> Heights;
  std::vector<TColumnWidth> ColumnWidths;  // until the grid is built
  int TableLeft = 0;                       // x of the last layout
  int PaintedLeft = 0;                     // where the last paint put the left edge
  int RowHeightRuns = 0;                   // row-height computations so far (for tests and benches)

  std::string Kind() const override { return "table"; }
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;
  void AddColumnWidth(int width, bool percent);
  void AddRow(std::unique_ptr<TCellList> row);
  // The grid: spans turned into placeholders, column settings applied.
  void BuildGrid();
  void MinMaxWidth(int& min, int& max) override;
  int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
             int& curs) override;
  int Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) override;

  int DocPosOf(int sourcePos, bool fromEnd = false) override;
  int GetUrlAt(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control, std::string& title) override;
  TFloatingObj* ObjectAt(int x, int y, int& xInside, int& yInside) override;
  int CharIndexAtXY(int x, int y, bool& onText, int& lineHeight, int& lineTop, int& charX) override;
  int SearchForward(const QString& text, int from, bool matchCase) override;
  int SearchBackward(const QString& text, int before, bool matchCase) override;
  int SourcePosOf(int docPos) override;
  bool CharPosToXY(int pos, int& x, int& y) override;
  bool CharAt(int pos, char16_t& ch, TSectionBase*& item) override;
  void CollectSelectedText(TSelectionCollector& out) override;

  // The page-break decision of a row while printing: moves the document's
  // page bottom up. rowTop and rowBottom in document coordinates.
  void RowPageBreak(const TCellList& row, int rowTop, int rowBottom, bool first);

 private:
  ThtmlTable(const ThtmlTable& source, TSectionList* doc);
  void SetUpCell(TCellObj& cell, const TCellList& row);
  std::vector<tablerules::TSpanCell> SpanCells(int width, bool forSpanLevel);
  // Column minimums, maximums and percents: the general method, or the
  // span-level one; pixel widths are taken as percents of `width`.
  tablerules::TColumns ComputeMinMax(int width, bool spanLevel);
  // The column widths for this available width; whether they changed.
  bool FindWidths(int available);
  void RowHeights(int y, int availableHeight, int curs);
  // The real cell under a point (x as painted, y in document coordinates).
  TCellObj* CellAt(int x, int y);
  template <class F>
  void ForEachCell(F f, bool backwards = false);
  int minMaxCount_ = -1, minMaxGiven_ = -1, min_ = 0, max_ = 0;
  int widthsCount_ = -1, widthsAvailable_ = -1, widthsGiven_ = -1;
  int heightsCount_ = -1;
  bool floats_ = false;
};
