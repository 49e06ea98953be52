// The width and height rules of tables, over plain vectors: column minimum
// and maximum widths from the cells, the three ways of sharing the
// available width among the columns, and the sharing of the available
// height among the rows. Percents are in tenths of a percent (1000 = 100 %).
#pragma once
#include <cstddef>
#include <vector>

namespace tablerules {

// One cell as the width rules see it.
struct TSpanCell {
  int Col = 0;         // first column
  int Span = 1;        // columns spanned
  int Min = 0;         // content minimum + horizontal space + cellspacing
  int Max = 0;         // content maximum + horizontal space + cellspacing
  int Percent = 0;     // tenths of a percent, 0 for none
  int PixelWidth = 0;  // a width in pixels, 0 for none (span-level method)
};

struct TColumns {
  std::vector<int> Min, Max, Percent;
  explicit TColumns(int count = 0)
      : Min(static_cast<std::size_t>(count), 0),
        Max(static_cast<std::size_t>(count), 0),
        Percent(static_cast<std::size_t>(count), 0) {}
  int Count() const { return static_cast<int>(Min.size()); }
};

// The general method: span level by span level, cells spanning several
// columns spread what their columns lack, by max widths or by percents.
TColumns GeneralMinMax(const std::vector<TSpanCell>& cells, int columns);
// The method of tables with cells in pixel widths: no percents; a cell's
// pixel width sets its max.
TColumns SpanLevelMinMax(const std::vector<TSpanCell>& cells, int columns, int cellspacing);

// The width at which every percent column gets its maximum and the other
// columns their share of what is left (0 when the percents do not sum to
// between 0.1 % and 100 %); a table of automatic width wants this much.
int PercentTableWidth(const TColumns& c);

// Widths of a table with pixel-width cells and no width of its own.
std::vector<int> FitPixelWidths(const std::vector<int>& min, const std::vector<int>& max, int available);
// Widths of a table with a width of its own.
std::vector<int> FitFixedWidth(const TColumns& c, int available);
// Widths of a table of automatic width (the available width is the one its
// block chose).
std::vector<int> FitAutoWidth(TColumns c, int available);

// Sharing the available height `h` among the rows: `minimum` and
// `desired` per row (desired at least minimum), `marked` for rows with a
// height given.
std::vector<int> ShareRowHeights(const std::vector<int>& minimum, const std::vector<int>& desired,
                                 const std::vector<char>& marked, int h);

// Spreads `excess` over `count` rows from `first` on in equal shares, the
// last row taking the remainder.
void SpreadEqually(std::vector<int>& rows, int first, int count, int excess);

}  // namespace tablerules
