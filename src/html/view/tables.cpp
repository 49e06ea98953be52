/*
 * Builds tables from their attributes and style properties, lays them out and answers position and
 * search queries by passing them on to the cells. Rows are added first; BuildGrid then turns them,
 * once, into a grid where a cell's index is its column and null marks a position covered by a
 * span. Layout finds the column widths, then the row heights, and finally places each cell at its
 * definite position. Widths, heights and cell contents are cached against the document's
 * LayoutCount, so work is repeated when a new layout starts or the geometry changes.
 */
#include "html/view/tables.h"

#include "html/reader/html_reader.h"
#include "html/reader/symbols.h"
#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/section.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr TColor kButtonHighlight = TColor(0x80000014u);
constexpr TColor kButtonShadow = TColor(0x80000010u);
// At most this many grid positions: spans beyond it are not filled in.
constexpr size_t kMaxGridPositions = size_t(1) << 22;

bool HasPercent(const std::string& s) { return s.find('%') != std::string::npos; }

// Takes 64 bits so that a large value is clamped rather than wrapped; negative extents become 0.
int ClampExtent(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, MaxTableExtent)); }

// This number is part of the key of the caches below: a result stored under another count is
// stale. Without a document it stays at 0.
int CurrentLayout(const TSectionList* doc) { return doc ? doc->LayoutCount : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Cells

TCellVAlign CellVAlignOf(TVAlign read) {
  switch (read) {
    case TVAlign::Top: return TCellVAlign::Top;
    case TVAlign::Baseline: return TCellVAlign::Baseline;
    case TVAlign::Bottom: return TCellVAlign::Bottom;
    // Both leave the switch for the common default, so a cell without an alignment is centred
    // vertically.
    case TVAlign::Middle:
    case TVAlign::None: break;
  }
  return TCellVAlign::Middle;
}

// Reads the attributes first and the style properties after them, so that a style overrides the
// attribute of the same meaning. Row and table defaults are not known here; SetUpCell adds them
// later.
TCellObj::TCellObj(TSectionList* doc, const TProperties& props, const TAttributeList& attributes, TCellVAlign valign)
    : Cell(std::make_unique<TCell>(doc)), VAlign(valign) {
  Cell->OwnersTag = "td";
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    switch (a.Which) {
      case sy::Width:
        // Percents are held in tenths, so 45 % is stored as 450. AsPercent tells the two meanings
        // of Wd apart and has to change along with it.
        if (HasPercent(a.Text)) {
          if (a.Value >= 1) {
            Wd = std::min(a.Value, 100) * 10;
            AsPercent = true;
          }
        } else if (a.Value > 0) {
          Wd = ClampExtent(a.Value);
          AsPercent = false;
        }
        break;
      case sy::Height:
        if (HasPercent(a.Text)) GivenHtPercent = std::clamp(a.Value, 0, 100);
        else GivenHt = ClampExtent(a.Value);
        break;
      case sy::RowSpan:
        // Values of 1 or less leave the member's default in place.
        if (a.Value > 1) RowSpan = std::min(a.Value, kMaxRowSpan);
        break;
      case sy::ColSpan:
        // The grid gets span - 1 placeholders.
        if (a.Value > 1) ColSpan = std::min(a.Value, kMaxColSpan);
        break;
      case sy::BgColor: {
        TColor c;
        if (ParseColor(a.Text, false, c)) OwnBgColor = c;
        break;
      }
      case sy::Background: BackgroundName = TrimCtl(a.Text); break;
      default: break;
    }
  }
  AlignmentType va;
  if (props.GetVertAlign(va)) {
    if (va == ATop) VAlign = TCellVAlign::Top;
    else if (va == AMiddle) VAlign = TCellVAlign::Middle;
    else if (va == ABottom) VAlign = TCellVAlign::Bottom;
  }
  TBoxArray box;
  props.GetBoxProperties(box);
  TMarginArray m{};
  int autoCount = 0;
  // The borders further down are read from `m`, while width and height come from `size`.
  ConvertMarginArray(box, 100, 100, props.EmSize, props.ExSize, m, autoCount);
  TMarginArray size{};
  ConvertMarginsAndSize(box, 100, 100, props.EmSize, props.ExSize, size);
  const PropValue& w = box[piWidth];
  if (IsText(w) && HasPercent(TextOf(w))) {
    // 12.5 % becomes 125. A percent of 0 or of 100 and more is ignored here, which leaves the
    // width from the attribute standing.
    const int tenths = static_cast<int>(std::atof(TextOf(w).c_str()) * 10);
    if (tenths > 0 && tenths < 1000) {
      Wd = tenths;
      AsPercent = true;
    }
  } else if (size[piWidth] != AutoValue && size[piWidth] > 0) {
    Wd = ClampExtent(size[piWidth]);
    AsPercent = false;
  }
  if (size[piHeight] != AutoValue && size[piHeight] > 0) GivenHt = ClampExtent(size[piHeight]);
  const TColor bg = props.GetBackgroundColor();
  if (bg != ColorNone) OwnBgColor = bg;
  std::string image;
  if (props.GetBackgroundImage(image) && !image.empty()) BackgroundName = image;
  props.GetBackgroundPos(props.EmSize, props.ExSize, BGPosX, BGPosY);
  BorderStyle = props.GetBorderStyle();
  std::array<std::int32_t, 4> pads{};
  ConvertPaddingArray(box, 100, props.EmSize, props.ExSize, pads);
  // A padding of -1 means none was given; SetUpCell replaces it with the table's cell padding.
  for (size_t k = 0; k < 4; ++k) Padding[k] = pads[k] < 0 ? -1 : std::min<int>(pads[k], 200);
  for (int k = 0; k < 4; ++k) BorderStyles[static_cast<size_t>(k)] = m[BorderTopStyle + k];
  // Without an overall style the highest of the four sides counts, so one styled side is enough to
  // make the widths and colours below be read.
  if (BorderStyle == 0)
    for (int s : BorderStyles) BorderStyle = std::max(BorderStyle, s);
  if (BorderStyle != 0)
    for (int k = 0; k < 4; ++k) {
      Border[static_cast<size_t>(k)] = std::clamp<int>(m[BorderTopWidth + k], 0, 100);
      BorderColor[static_cast<size_t>(k)] = m[BorderTopColor + k];
    }
  props.GetPageBreaks(Breaks.Before, Breaks.After, Breaks.AvoidInside);
  // Starting value; SetUpCell may fill it from the row or the table. OwnBgColor keeps the cell's
  // own colour apart from that.
  BgColor = OwnBgColor;
}

// Copies the results of the layout along with the settings, but not the cached key in laid_.
// SetUpCell is not run again on a copied grid, so the spaces and the resolved colour must be
// carried over here.
TCellObj::TCellObj(const TCellObj& s, TSectionList* doc)
    : ColSpan(s.ColSpan),
      RowSpan(s.RowSpan),
      Wd(s.Wd),
      AsPercent(s.AsPercent),
      GivenHt(s.GivenHt),
      GivenHtPercent(s.GivenHtPercent),
      VAlign(s.VAlign),
      Padding(s.Padding),
      Border(s.Border),
      BorderColor(s.BorderColor),
      BorderStyles(s.BorderStyles),
      BorderStyle(s.BorderStyle),
      HzSpace(s.HzSpace),
      VrSpace(s.VrSpace),
      BgColor(s.BgColor),
      OwnBgColor(s.OwnBgColor),
      BGPosX(s.BGPosX),
      BGPosY(s.BGPosY),
      Breaks(s.Breaks),
      CellWidth(s.CellWidth),
      CellHeight(s.CellHeight),
      SpannedHt(s.SpannedHt),
      YIndent(s.YIndent) {
  if (s.Cell) {
    Cell = std::make_unique<TCell>(doc);
    Cell->CopyItemsFrom(*s.Cell);
  }
  // A document that does not print table backgrounds gets a cell without colour or picture, even
  // where the source cell has them.
  const bool backgrounds = doc && doc->PrintTableBackground;
  if (backgrounds) {
    BackgroundName = s.BackgroundName;
    if (s.BGImage) {
      BGImage = std::make_unique<TImageObj>(*s.BGImage);
      NeedsTile = true;
    }
  } else {
    BgColor = ColorNone;
  }
}

TCellObj::~TCellObj() = default;

// Lays out the content, or repeats the stored answer when layout count, position, size and text
// position are the same as last time. RowHeights and Layout both come through here, so a cell that
// does not move between them is laid out once.
int TCellObj::LayoutContent(int y, int width, int height, int& curs) {
  if (!Cell) return 0;
  const int count = CurrentLayout(Cell->Document);
  if (laid_.count == count && laid_.y == y && laid_.width == width && laid_.height == height && laid_.curs == curs) {
    // The text position must advance on a cached answer too, otherwise the cells after this one
    // would start at the wrong position.
    curs += laid_.len;
    return laid_.result;
  }
  laid_.count = count;
  laid_.y = y;
  laid_.width = width;
  laid_.height = height;
  // The key needs the position before DoLogic advances it; the difference afterwards is the length
  // of the content.
  laid_.curs = curs;
  int maxWidth = 0;
  laid_.result = Cell->DoLogic(y, width, height, maxWidth, curs);
  laid_.len = curs - laid_.curs;
  return laid_.result;
}

// ---------------------------------------------------------------------------
// Rows

TCellList::TCellList(const TAttributeList& attributes, const TProperties& props) {
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    switch (a.Which) {
      case sy::BgColor: {
        TColor c;
        if (ParseColor(a.Text, false, c)) BgColor = c;
        break;
      }
      case sy::Background: BackgroundName = TrimCtl(a.Text); break;
      case sy::Height:
        if (HasPercent(a.Text)) GivenRowPercent = std::clamp(a.Value, 0, 100);
        else GivenRowHeight = ClampExtent(a.Value);
        break;
      default: break;
    }
  }
  // Style properties are read after the attributes and replace them where they are set.
  const TColor bg = props.GetBackgroundColor();
  if (bg != ColorNone) BgColor = bg;
  std::string image;
  if (props.GetBackgroundImage(image) && !image.empty()) BackgroundName = image;
  props.GetBackgroundPos(props.EmSize, props.ExSize, BGPosX, BGPosY);
  props.GetPageBreaks(Breaks.Before, Breaks.After, Breaks.AvoidInside);
}

TCellList::TCellList(const TCellList& s, TSectionList* doc)
    : GivenRowHeight(s.GivenRowHeight),
      GivenRowPercent(s.GivenRowPercent),
      BgColor(s.BgColor),
      BackgroundName(s.BackgroundName),
      BGPosX(s.BGPosX),
      BGPosY(s.BGPosY),
      Breaks(s.Breaks),
      RowHeight(s.RowHeight),
      RowSpanHeight(s.RowSpanHeight) {
  // Null entries are copied as well, because a cell's index in the row is its column.
  for (const auto& c : s.Cells) Cells.push_back(c ? std::make_unique<TCellObj>(*c, doc) : nullptr);
}

// Null adds an empty position. For a real cell, its page break wishes are merged into the row's,
// and the row's height becomes a lower bound for the cell's. The row's percent height counts if
// the row has no pixel height.
void TCellList::AddCell(std::unique_ptr<TCellObj> cell) {
  if (cell) {
    Breaks.Before |= cell->Breaks.Before;
    Breaks.After |= cell->Breaks.After;
    Breaks.AvoidInside |= cell->Breaks.AvoidInside;
    if (GivenRowHeight > 0) cell->GivenHt = std::max(cell->GivenHt, GivenRowHeight);
    else if (GivenRowPercent > 0) cell->GivenHtPercent = std::max(cell->GivenHtPercent, GivenRowPercent);
  }
  Cells.push_back(std::move(cell));
}

// ---------------------------------------------------------------------------
// The table

ThtmlTable::ThtmlTable(TSectionList* doc, const TAttributeList& attributes)
    : TSectionBase(doc), BorderColorLight(kButtonHighlight), BorderColorDark(kButtonShadow) {
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    TColor c;
    switch (a.Which) {
      case sy::Border:
        // A border attribute without a value stands for a width of 1, while a negative number is
        // ignored.
        if (TrimCtl(a.Text).empty()) BorderWidth = 1;
        else if (a.Value >= 0) BorderWidth = std::min(a.Value, MaxTableBorder);
        break;
      case sy::CellPadding:
        if (a.Value >= 0) CellPadding = std::min(a.Value, MaxCellPadding);
        break;
      case sy::CellSpacing:
        if (a.Value >= 0) CellSpacing = std::min(a.Value, MaxCellSpacing);
        break;
      // Attributes apply in the order given, so a light or dark colour that comes before this one
      // is overwritten and one that follows it wins.
      case sy::BorderColor:
        if (ParseColor(a.Text, false, c)) {
          BorderColorLight = BorderColorDark = c;
          DefaultColours = false;
        }
        break;
      case sy::BorderColorLight:
        if (ParseColor(a.Text, false, c)) {
          BorderColorLight = c;
          DefaultColours = false;
        }
        break;
      case sy::BorderColorDark:
        if (ParseColor(a.Text, false, c)) {
          BorderColorDark = c;
          DefaultColours = false;
        }
        break;
      default: break;
    }
  }
}

ThtmlTable::~ThtmlTable() = default;

// Carries over the finished grid and GridBuilt together, so BuildGrid does not expand the spans a
// second time. The counts that guard the width and height caches are not copied.
ThtmlTable::ThtmlTable(const ThtmlTable& s, TSectionList* doc)
    : TSectionBase(doc),
      BorderWidth(s.BorderWidth),
      GivenWidth(s.GivenWidth),
      GivenHeight(s.GivenHeight),
      HasPixelWidths(s.HasPixelWidths),
      GridBuilt(s.GridBuilt),
      CellPadding(s.CellPadding),
      CellSpacing(s.CellSpacing),
      BorderColorLight(s.BorderColorLight),
      BorderColorDark(s.BorderColorDark),
      DefaultColours(s.DefaultColours),
      Depth(s.Depth),
      NumCols(s.NumCols),
      TableWidth(s.TableWidth),
      Widths(s.Widths),
      MaxWidths(s.MaxWidths),
      MinWidths(s.MinWidths),
      Percents(s.Percents),
      Heights(s.Heights),
      ColumnWidths(s.ColumnWidths),
      TableLeft(s.TableLeft) {
  SectionHeight = s.SectionHeight;
  ZOrder = s.ZOrder;
  if (doc && doc->PrintTableBackground) {
    HasBgColor = s.HasBgColor;
    BgColor = s.BgColor;
  }
  for (const auto& r : s.Rows) Rows.push_back(std::make_unique<TCellList>(*r, doc));
}

std::unique_ptr<TSectionBase> ThtmlTable::CreateCopy(TSectionList* doc) const {
  return std::unique_ptr<TSectionBase>(new ThtmlTable(*this, doc));
}

// Percent widths are in tenths, up to 1000. BuildGrid uses and clears this list on its one run, so
// settings must be added before any width or layout query.
void ThtmlTable::AddColumnWidth(int width, bool percent) {
  ColumnWidths.push_back({percent ? std::clamp(width, 0, 1000) : ClampExtent(width), percent});
}

void ThtmlTable::AddRow(std::unique_ptr<TCellList> row) {
  // Rows must be in place before BuildGrid, which does not run again for rows added later.
  if (row) Rows.push_back(std::move(row));
}

// Completes a cell with the defaults of its row and table. BuildGrid calls it before any
// measuring, as the widths and heights depend on HzSpace and VrSpace.
void ThtmlTable::SetUpCell(TCellObj& cell, const TCellList& row) {
  for (int& p : cell.Padding)
    if (p < 0) p = CellPadding;
  // A table border gives each side of a cell without a border style of its own at least 1 pixel.
  if (BorderWidth > 0 && cell.BorderStyle == 0)
    for (int& b : cell.Border) b = std::max(b, 1);
  // Sides 1 and 3 count towards the width, sides 0 and 2 towards the height.
  cell.HzSpace = cell.Padding[1] + cell.Padding[3] + cell.Border[1] + cell.Border[3];
  cell.VrSpace = cell.Padding[0] + cell.Padding[2] + cell.Border[0] + cell.Border[2];
  // The picture's position is taken over together with the picture, so a cell with its own picture
  // keeps its own position.
  if (cell.BackgroundName.empty() && !row.BackgroundName.empty()) {
    cell.BackgroundName = row.BackgroundName;
    cell.BGPosX = row.BGPosX;
    cell.BGPosY = row.BGPosY;
  }
  // The cell's own colour goes first, then the row's, then the table's.
  if (cell.OwnBgColor != ColorNone) cell.BgColor = cell.OwnBgColor;
  else if (row.BgColor != ColorNone) cell.BgColor = row.BgColor;
  else if (HasBgColor) cell.BgColor = BgColor;
}

// Runs once: the placeholders it inserts would be taken for cells of their own on a second pass.
// Measuring and layout both call it first.
void ThtmlTable::BuildGrid() {
  if (GridBuilt) return;
  GridBuilt = true;
  const int rowCount = static_cast<int>(Rows.size());
  size_t positions = 0;
  for (const auto& row : Rows) positions += row->Cells.size();
  // Step 1: column spans become placeholders after their cell, each with
  // the cell's row span; row spans are cut at the last row.
  std::vector<std::vector<int>> spans(Rows.size());  // the row span of each position
  for (int r = 0; r < rowCount; ++r) {
    TCellList& row = *Rows[static_cast<size_t>(r)];
    std::vector<std::unique_ptr<TCellObj>> out;
    std::vector<int>& rs = spans[static_cast<size_t>(r)];
    out.reserve(row.Cells.size());
    for (auto& c : row.Cells) {
      if (!c) {
        out.push_back(nullptr);
        rs.push_back(1);
        continue;
      }
      SetUpCell(*c, row);
      // Cutting the span at the last row keeps later steps from counting rows that do not exist.
      c->RowSpan = std::clamp(c->RowSpan, 1, rowCount - r);
      int extra = c->ColSpan - 1;
      // Past the limit the cell remains but loses both spans, so a table full of huge spans cannot
      // use up the memory.
      if (positions + static_cast<size_t>(std::max(0, extra)) > kMaxGridPositions) {
        extra = 0;
        c->ColSpan = 1;
        c->RowSpan = 1;
      }
      positions += static_cast<size_t>(std::max(0, extra));
      const int span = c->RowSpan;
      out.push_back(std::move(c));
      rs.push_back(span);
      // Placeholders repeat the row span of their cell, so step 2 covers the whole width below it.
      // A cell of 2 columns and 3 rows thus blocks two columns in each of the next two rows.
      for (int k = 0; k < extra; ++k) {
        out.push_back(nullptr);
        rs.push_back(span);
      }
    }
    row.Cells = std::move(out);
  }
  // Step 2: row spans take their column in the rows below; a shorter row is
  // padded with placeholders up to it.
  std::vector<int> pending;  // per column, rows still covered from above
  for (int r = 0; r < rowCount; ++r) {
    TCellList& row = *Rows[static_cast<size_t>(r)];
    std::vector<std::unique_ptr<TCellObj>> out;
    std::vector<int>& rs = spans[static_cast<size_t>(r)];
    std::vector<int> newPending(pending.size(), 0);
    size_t col = 0;
    // Moves past columns still covered by a cell above before the next own cell is placed,
    // counting each column's remaining rows down by one.
    auto coverFromAbove = [&] {
      while (col < pending.size() && pending[col] > 0) {
        newPending[col] = pending[col] - 1;
        out.push_back(nullptr);
        ++col;
        ++positions;
      }
    };
    for (size_t k = 0; k < row.Cells.size(); ++k) {
      // Once the limit is reached, cells are no longer moved aside for spans from above.
      if (positions < kMaxGridPositions) coverFromAbove();
      const int span = std::min(rs[k], rowCount - r);
      if (col >= newPending.size()) newPending.resize(col + 1, 0);
      if (span > 1) newPending[col] = span - 1;
      out.push_back(std::move(row.Cells[k]));
      ++col;
    }
    // Columns covered past the row's own cells.
    size_t last = 0;
    // Finds the end of the last covered column to the right, so that gaps before it are filled and
    // covered columns keep their index.
    for (size_t c = col; c < pending.size(); ++c)
      if (pending[c] > 0) last = c + 1;
    while (col < last && positions < kMaxGridPositions) {
      if (pending[col] > 0) newPending[col] = pending[col] - 1;
      out.push_back(nullptr);
      ++col;
      ++positions;
    }
    row.Cells = std::move(out);
    pending = std::move(newPending);
  }
  NumCols = 0;
  // The widest row sets the number of columns. Shorter rows are not padded to it, so loops over a
  // row must use its own size.
  for (const auto& row : Rows) NumCols = std::max(NumCols, static_cast<int>(row->Cells.size()));
  // Step 3: column settings give their width to the cells of their column.
  for (auto& row : Rows) {
    const int n = std::min<int>(static_cast<int>(row->Cells.size()), NumCols);
    for (int c = 0; c < n; ++c) {
      TCellObj* cell = row->Cells[static_cast<size_t>(c)].get();
      if (!cell) continue;
      cell->ColSpan = std::clamp(cell->ColSpan, 1, NumCols - c);
      // A column setting replaces the cell's own width. For a spanning cell, the setting of its
      // first column counts.
      if (c < static_cast<int>(ColumnWidths.size()) && ColumnWidths[static_cast<size_t>(c)].Width > 0) {
        cell->Wd = ColumnWidths[static_cast<size_t>(c)].Width;
        cell->AsPercent = ColumnWidths[static_cast<size_t>(c)].AsPercent;
      }
      // Any pixel width makes a table without a width of its own use the span-level method.
      if (cell->Wd > 0 && !cell->AsPercent) HasPixelWidths = true;
    }
  }
  ColumnWidths.clear();
  ColumnWidths.shrink_to_fit();
  const size_t n = static_cast<size_t>(NumCols);
  Widths.assign(n, 0);
  MaxWidths.assign(n, 0);
  MinWidths.assign(n, 0);
  Percents.assign(n, 0);
}

// Visits cells with content row by row, or in exact reverse, and stops as soon as `f` returns
// true. Placeholders are passed over.
template <class F>
void ThtmlTable::ForEachCell(F f, bool backwards) {
  if (!backwards) {
    for (auto& row : Rows)
      for (auto& c : row->Cells)
        if (c && c->Cell && f(*c)) return;
    return;
  }
  for (auto r = Rows.rbegin(); r != Rows.rend(); ++r)
    for (auto c = (*r)->Cells.rbegin(); c != (*r)->Cells.rend(); ++c)
      if (*c && (*c)->Cell && f(**c)) return;
}

std::vector<tablerules::TSpanCell> ThtmlTable::SpanCells(int width, bool forSpanLevel) {
  std::vector<tablerules::TSpanCell> out;
  for (auto& row : Rows)
    for (size_t c = 0; c < row->Cells.size(); ++c) {
      TCellObj* cell = row->Cells[c].get();
      if (!cell || !cell->Cell) continue;
      tablerules::TSpanCell s;
      s.Col = static_cast<int>(c);
      s.Span = std::clamp(cell->ColSpan, 1, NumCols - s.Col);
      int mn = 0, mx = 0;
      cell->Cell->MinMaxWidth(mn, mx);
      // Each cell carries one cellspacing. The one still missing at the table's edge is added by
      // the callers that total the columns.
      s.Min = mn + cell->HzSpace + CellSpacing;
      s.Max = std::max(mx + cell->HzSpace + CellSpacing, s.Min);
      if (forSpanLevel) {
        if (!cell->AsPercent) s.PixelWidth = cell->Wd;
      } else if (cell->AsPercent) {
        s.Percent = cell->Wd;
      } else if (cell->Wd > 0 && width > 0) {
        // A pixel width is turned into tenths of a percent of the table: 150 in a width of 600
        // gives 250, with 1000 as the limit. Without a known width it has no effect here.
        s.Percent = static_cast<int>(std::min<std::int64_t>(1000, std::int64_t(cell->Wd) * 1000 / width));
      }
      out.push_back(s);
    }
  return out;
}

tablerules::TColumns ThtmlTable::ComputeMinMax(int width, bool spanLevel) {
  BuildGrid();
  if (spanLevel) return tablerules::SpanLevelMinMax(SpanCells(width, true), NumCols, CellSpacing);
  return tablerules::GeneralMinMax(SpanCells(width, false), NumCols);
}

// Reports the narrowest and the preferred width, kept for as long as the layout count and
// GivenWidth stay the same.
void ThtmlTable::MinMaxWidth(int& min, int& max) {
  BuildGrid();
  const int count = CurrentLayout(Document);
  if (minMaxCount_ != count || minMaxGiven_ != GivenWidth) {
    const tablerules::TColumns c = ComputeMinMax(GivenWidth, GivenWidth == 0 && HasPixelWidths);
    std::int64_t mn = CellSpacing, mx = CellSpacing;
    for (int w : c.Min) mn += w;
    for (int w : c.Max) mx += w;
    // Percent columns want the width at which each gets its maximum.
    if (!(GivenWidth == 0 && HasPixelWidths))
      mx = std::max<std::int64_t>(mx, std::min(tablerules::PercentTableWidth(c), MaxTableExtent) + CellSpacing);
    // A given width is a lower bound for both results. The cap at a quarter of the int range
    // leaves callers room to add to them.
    min_ = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(mn, GivenWidth), INT32_MAX / 4));
    max_ = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(mx, GivenWidth), INT32_MAX / 4));
    minMaxCount_ = count;
    minMaxGiven_ = GivenWidth;
  }
  min = min_;
  max = max_;
}

// Returns whether the column widths differ from the previous ones, which Layout uses to decide
// about the row heights. The same inputs in the same layout return false at once.
bool ThtmlTable::FindWidths(int available) {
  const int count = CurrentLayout(Document);
  if (widthsCount_ == count && widthsAvailable_ == available && widthsGiven_ == GivenWidth) return false;
  widthsCount_ = count;
  widthsAvailable_ = available;
  widthsGiven_ = GivenWidth;
  const std::vector<int> before = Widths;
  // The column widths include one cellspacing each, so just the extra one at the edge is taken
  // off.
  const int avail = std::max(0, available - CellSpacing);
  // Pixel-width cells in a table of automatic width; else the general
  // method, percents of pixel widths taken of this width.
  const bool pixels = HasPixelWidths && GivenWidth == 0;
  tablerules::TColumns c = ComputeMinMax(avail, pixels);
  // These have to be stored before `c` is moved into FitAutoWidth.
  MinWidths = c.Min;
  MaxWidths = c.Max;
  Percents = c.Percent;
  if (pixels) {
    Widths = tablerules::FitPixelWidths(c.Min, c.Max, avail);
  } else {
    std::int64_t totalMin = 0;
    for (int w : c.Min) totalMin += w;
    // Without room beyond the minimums there is nothing to share. FitFixedWidth and FitAutoWidth
    // are thus called with more than the minimums need.
    if (avail <= totalMin) Widths = c.Min;
    else if (GivenWidth > 0) Widths = tablerules::FitFixedWidth(c, avail);
    else Widths = tablerules::FitAutoWidth(std::move(c), avail);
  }
  // Cell lookups index Widths by column, so it must have NumCols entries.
  Widths.resize(static_cast<size_t>(NumCols), 0);
  std::int64_t total = CellSpacing;
  for (int& w : Widths) {
    w = std::max(0, w);
    total += w;
  }
  TableWidth = static_cast<int>(std::min<std::int64_t>(total, INT32_MAX / 4));
  return Widths != before;
}

namespace {

int SumRange(const std::vector<int>& v, int from, int count) {
  std::int64_t s = 0;
  // The end is clipped to the vector, so a span reaching past the last column or row adds what
  // exists.
  for (int k = from; k < from + count && k < static_cast<int>(v.size()); ++k) s += v[static_cast<size_t>(k)];
  return static_cast<int>(std::min<std::int64_t>(s, INT32_MAX / 4));
}

}  // namespace

// Finds each row's minimum and desired height from the cells, level by level of row span, and
// shares out the available height. The text position comes by value, so the trial layouts here do
// not advance the caller's.
void ThtmlTable::RowHeights(int y, int availableHeight, int curs) {
  ++RowHeightRuns;
  const int n = static_cast<int>(Rows.size());
  std::vector<int> minimum(static_cast<size_t>(n), 0), desired(static_cast<size_t>(n), 0);
  std::vector<char> marked(static_cast<size_t>(n), 0);
  int topSpan = 1;
  for (auto& row : Rows)
    for (auto& c : row->Cells)
      if (c && c->Cell) topSpan = std::max(topSpan, c->RowSpan);
  const int cs = CellSpacing;
  for (int s = 1; s <= topSpan; ++s) {
    int rowTop = y;
    // Lower spans go first, so a spanning cell adds to its rows just what they do not yet provide.
    for (int r = 0; r + s <= n; ++r) {
      TCellList& row = *Rows[static_cast<size_t>(r)];
      for (size_t c = 0; c < row.Cells.size(); ++c) {
        TCellObj* cell = row.Cells[c].get();
        if (!cell || !cell->Cell || cell->RowSpan != s) continue;
        cell->CellWidth = SumRange(Widths, static_cast<int>(c), cell->ColSpan);
        const int given =
            cell->GivenHt > 0 ? cell->GivenHt
            : cell->GivenHtPercent > 0
                ? static_cast<int>(std::int64_t(cell->GivenHtPercent) * std::max(0, availableHeight) / 100)
                : 0;
        // The top is provisional, as it builds on the minimums found so far; Layout places the
        // cell again at its final position.
        const int top = rowTop + cs + cell->Padding[0] + cell->Border[0];
        const int h = cell->LayoutContent(top, std::max(0, cell->CellWidth - cell->HzSpace - cs),
                                          std::max(0, given - cell->VrSpace), curs);
        cell->CellHeight = h;
        int cellMin = h + cell->VrSpace;
        // A pixel height raises the minimum and is thus kept, while a percent height raises only
        // the desired height and may be cut back in the sharing.
        if (cell->GivenHt > 0) cellMin = std::max(cellMin, cell->GivenHt);
        int cellDes = cellMin;
        if (cell->GivenHtPercent > 0) cellDes = std::max(cellMin, given);
        if (cell->GivenHt > 0 || cell->GivenHtPercent > 0)
          for (int k = r; k < r + s; ++k) marked[static_cast<size_t>(k)] = 1;
        cellMin += cs;
        cellDes += cs;
        if (s == 1) {
          minimum[static_cast<size_t>(r)] = std::max(minimum[static_cast<size_t>(r)], cellMin);
          desired[static_cast<size_t>(r)] = std::max(desired[static_cast<size_t>(r)], cellDes);
        } else {
          // The difference is 0 or negative when the rows already hold the cell, and SpreadEqually
          // then does nothing.
          tablerules::SpreadEqually(minimum, r, s, cellMin - SumRange(minimum, r, s));
          tablerules::SpreadEqually(desired, r, s, cellDes - SumRange(desired, r, s));
        }
      }
      rowTop += minimum[static_cast<size_t>(r)];
    }
  }
  // ShareRowHeights expects desired to be at least the minimum, and the two were spread separately
  // above.
  for (int r = 0; r < n; ++r)
    desired[static_cast<size_t>(r)] = std::max(desired[static_cast<size_t>(r)], minimum[static_cast<size_t>(r)]);
  // The cellspacing below the last row is not part of any row, so it is taken off first. With an
  // available height of 0 the rows get their minimums.
  Heights = tablerules::ShareRowHeights(minimum, desired, marked, availableHeight - cs);
}

// Widths come first, since the content's height depends on them, then the row heights, and last
// the placing of each cell. The second layout of a cell uses the caller's `curs`, which therefore
// runs through the cells in row order.
int ThtmlTable::Layout(int x, int y, int, int, int width, int, IndentManager&, int& maxWidth, int& curs) {
  BuildGrid();
  StartCurs = curs;
  YPos = DrawTop = ContentTop = y;
  TableLeft = x;
  const int cs = CellSpacing;
  // Returns before any division or lookup by column, as there are none.
  if (Rows.empty() || NumCols == 0) {
    // An empty box: the cellspacing (or the width given) wide, the
    // cellspacing high.
    TableWidth = std::max(cs, GivenWidth);
    SectionHeight = DrawHeight = cs;
    ContentBot = DrawBot = y + cs;
    maxWidth = TableWidth;
    Len = 0;
    return SectionHeight;
  }
  // The table's own width takes precedence over the width offered by the surrounding block.
  const int available = GivenWidth >= 1 ? GivenWidth : std::max(0, width);
  const bool widthsChanged = FindWidths(available);
  const int count = CurrentLayout(Document);
  // Tables nested deeper than 4 keep the heights of their first computation
  // in a layout: computing them at every level again grows as 2^depth.
  if (heightsCount_ != count || widthsChanged || (Depth > 1 && Depth < 5) || Heights.size() != Rows.size()) {
    // Without a height of its own the table passes 0, which leaves the rows at their minimums.
    RowHeights(y, GivenHeight > 0 ? GivenHeight : 0, curs);
    heightsCount_ = count;
  }
  int rowTop = y;
  for (size_t r = 0; r < Rows.size(); ++r) {
    TCellList& row = *Rows[r];
    row.RowHeight = Heights[r];
    row.RowSpanHeight = row.RowHeight;
    for (size_t c = 0; c < row.Cells.size(); ++c) {
      TCellObj* cell = row.Cells[c].get();
      if (!cell || !cell->Cell) continue;
      cell->CellWidth = SumRange(Widths, static_cast<int>(c), cell->ColSpan);
      // A cell is aligned within the height of all the rows it spans, not just its first.
      cell->SpannedHt = SumRange(Heights, static_cast<int>(r), cell->RowSpan);
      row.RowSpanHeight = std::max(row.RowSpanHeight, cell->SpannedHt);
      // For a spanned height of 100, content of 40, a VrSpace of 8 and a cellspacing of 2, 50
      // remain, so a centred cell moves down by 25. CellHeight still comes from an earlier layout
      // of the cell here.
      const int free = cell->SpannedHt - cell->CellHeight - cell->VrSpace - cs;
      switch (cell->VAlign) {
        case TCellVAlign::Top: cell->YIndent = 0; break;
        case TCellVAlign::Middle: cell->YIndent = free / 2; break;
        case TCellVAlign::Bottom:
        case TCellVAlign::Baseline: cell->YIndent = free; break;
      }
      // Content higher than its cell starts at the top instead of being moved above it.
      cell->YIndent = std::max(0, cell->YIndent);
      const int given = cell->GivenHt > 0 ? cell->GivenHt
                        : cell->GivenHtPercent > 0 && GivenHeight > 0
                            ? static_cast<int>(std::int64_t(cell->GivenHtPercent) * GivenHeight / 100)
                            : 0;
      const int top = rowTop + cs + cell->Padding[0] + cell->Border[0] + cell->YIndent;
      // If the final top and text position match the trial layout, LayoutContent answers from its
      // cache.
      cell->CellHeight = cell->LayoutContent(top, std::max(0, cell->CellWidth - cell->HzSpace - cs),
                                             std::max(0, given - cell->VrSpace), curs);
      // If no picture came back, the request is repeated at the next layout; once there is one, it
      // is kept.
      if (!cell->BGImage) {
        cell->BGImage = FetchBackgroundPicture(Document, cell->BackgroundName);
        if (cell->BGImage) cell->NeedsTile = true;
      }
    }
    rowTop += row.RowHeight;
  }
  // Each row's height includes the cellspacing above its cells; the one below the last row is
  // added here.
  SectionHeight = DrawHeight = rowTop - y + cs;
  ContentBot = DrawBot = y + SectionHeight;
  maxWidth = TableWidth;
  Len = curs - StartCurs;
  return SectionHeight;
}

// ---------------------------------------------------------------------------
// Hit tests, positions and searches

TCellObj* ThtmlTable::CellAt(int x, int y) {
  // The lower edge is exclusive, so a point on it belongs to what follows the table.
  if (y < YPos || y >= YPos + SectionHeight) return nullptr;
  // Cell lefts follow the column widths; a spanning cell is found from the
  // row and column it starts in.
  int rowTop = YPos;
  for (auto& row : Rows) {
    int left = PaintedLeft;
    for (size_t c = 0; c < row->Cells.size() && c < Widths.size(); ++c) {
      TCellObj* cell = row->Cells[c].get();
      // CellWidth and SpannedHt cover the whole span, so the cell is also found over its
      // placeholders, which themselves do not match.
      if (cell && cell->Cell && x >= left && x < left + cell->CellWidth && y >= rowTop && y < rowTop + cell->SpannedHt)
        return cell;
      left += Widths[c];
    }
    rowTop += row->RowHeight;
  }
  return nullptr;
}

int ThtmlTable::GetUrlAt(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control,
                         std::string& title) {
  TCellObj* c = CellAt(x, y);
  // The cell gets the table's coordinates unchanged; 0 means the point hit no cell.
  return c ? c->Cell->GetURL(x, y, url, control, title) : 0;
}

TFloatingObj* ThtmlTable::ObjectAt(int x, int y, int& xInside, int& yInside) {
  TCellObj* c = CellAt(x, y);
  return c ? c->Cell->ObjectAt(x, y, xInside, yInside) : nullptr;
}

int ThtmlTable::CharIndexAtXY(int x, int y, bool& onText, int& lineHeight, int& lineTop, int& charX) {
  TCellObj* c = CellAt(x, y);
  return c ? c->Cell->CharIndexAtXY(x, y, onText, lineHeight, lineTop, charX) : -1;
}

int ThtmlTable::DocPosOf(int sourcePos, bool fromEnd) {
  int result = -1;
  // The direction also reverses the order of the cells, so the first hit is the last match in the
  // table.
  ForEachCell(
      [&](TCellObj& c) {
        result = c.Cell->DocPosOf(sourcePos, fromEnd);
        return result >= 0;
      },
      fromEnd);
  return result;
}

int ThtmlTable::SearchForward(const QString& text, int from, bool matchCase) {
  int result = -1;
  // The first cell in row order that reports a position ends the search; -1 remains if none does.
  ForEachCell([&](TCellObj& c) {
    result = c.Cell->SearchForward(text, from, matchCase);
    return result >= 0;
  });
  return result;
}

int ThtmlTable::SearchBackward(const QString& text, int before, bool matchCase) {
  int result = -1;
  // Goes from the last cell to the first, so the match nearest the end is found first.
  ForEachCell(
      [&](TCellObj& c) {
        result = c.Cell->SearchBackward(text, before, matchCase);
        return result >= 0;
      },
      true);
  return result;
}

int ThtmlTable::SourcePosOf(int docPos) {
  int result = -1;
  ForEachCell([&](TCellObj& c) {
    result = c.Cell->SourcePosOf(docPos);
    return result >= 0;
  });
  return result;
}

bool ThtmlTable::CharPosToXY(int pos, int& x, int& y) {
  bool found = false;
  // The assignment is intended: its value is kept as the result and also ends the walk at the
  // first cell that knows the position.
  ForEachCell([&](TCellObj& c) { return found = c.Cell->CharPosToXY(pos, x, y); });
  return found;
}

bool ThtmlTable::CharAt(int pos, char16_t& ch, TSectionBase*& item) {
  bool found = false;
  ForEachCell([&](TCellObj& c) { return found = c.Cell->CharAt(pos, ch, item); });
  return found;
}

void ThtmlTable::CollectSelectedText(TSelectionCollector& out) {
  ForEachCell([&](TCellObj& c) {
    c.Cell->CollectSelectedText(out);
    // Returning false keeps the walk going, since a selection may extend over several cells.
    return false;
  });
}
