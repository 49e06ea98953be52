/*
 * Works out column widths and row heights for tables from plain numbers, without touching the
 * table objects. Cells are first folded into a minimum, maximum and percent per column by
 * GeneralMinMax or SpanLevelMinMax; one of the Fit functions then turns those and an available
 * width into final widths. Row heights take a separate path: SpreadEqually raises the rows under a
 * spanning cell, and ShareRowHeights divides the table's height. No state is kept between calls,
 * so a caller must pass the result of one step on to the next.
 */
#include "html/view/table_rules.h"

#include "html/base/mul_div.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace tablerules {

namespace {

using i64 = std::int64_t;

// A negative count means up to the end. The range is clipped to the vector, and the 64-bit total
// is clamped on return so that large widths cannot wrap around.
int Sum(const std::vector<int>& v, int from = 0, int count = -1) {
  const int n = static_cast<int>(v.size());
  const int to = count < 0 ? n : std::min(n, from + count);
  i64 s = 0;
  for (int i = std::max(0, from); i < to; ++i) s += v[static_cast<size_t>(i)];
  return static_cast<int>(std::clamp<i64>(s, INT32_MIN, INT32_MAX));
}

// Starts at 1, so the level loops below also run for an empty cell list and for spans below 1.
int MaxSpan(const std::vector<TSpanCell>& cells) {
  int s = 1;
  for (const TSpanCell& c : cells) s = std::max(s, c.Span);
  return s;
}

// Raises the columns' values so that they hold `want` together, each in
// proportion to its present value; columns that sum to 0 get equal shares
// (`evenly`) or leave it all to the first. A rounding shortfall goes to the
// first column.
void SpreadByShare(std::vector<int>& v, int first, int span, int want, bool evenly) {
  const int sum = Sum(v, first, span);
  // Columns that already hold enough stay as they are; this function raises a group but does not
  // lower it.
  if (want <= sum) return;
  int given = 0;
  for (int k = first; k < first + span; ++k) {
    int& x = v[static_cast<size_t>(k)];
    if (sum != 0) x = MulDivTrunc(want, x, sum);
    else x = evenly ? want / span : (k == first ? want : 0);
    given += x;
  }
  // Three columns of 1 that must hold 10 become 3, 3 and 3 by truncation; the missing pixel makes
  // the first one 4.
  v[static_cast<size_t>(first)] += want - given;
}

}  // namespace

// Takes the cells in order of rising span, so a spanning cell sees what the narrower cells already
// demand of its columns and adds just the part that is missing. The order of the levels therefore
// affects the result.
TColumns GeneralMinMax(const std::vector<TSpanCell>& cells, int columns) {
  TColumns c(std::max(0, columns));
  const int top = MaxSpan(cells);
  for (int s = 1; s <= top; ++s) {
    for (const TSpanCell& cell : cells) {
      // A cell reaching outside the columns is left out altogether; this check is what keeps the
      // indexing below in bounds.
      if (cell.Span != s || cell.Col < 0 || cell.Col + s > c.Count()) continue;
      const int first = cell.Col;
      if (s == 1) {
        const size_t k = static_cast<size_t>(first);
        c.Min[k] = std::max(c.Min[k], cell.Min);
        c.Max[k] = std::max(c.Max[k], cell.Max);
        c.Percent[k] = std::max(c.Percent[k], cell.Percent);
        continue;
      }
      // These sums describe the columns before this cell changes them. The branches below rely on
      // that, as do exMin and exMax.
      const int sumMin = Sum(c.Min, first, s), sumMax = Sum(c.Max, first, s);
      const int sumPct = Sum(c.Percent, first, s);
      int n = 0;
      for (int k = first; k < first + s; ++k)
        if (c.Percent[static_cast<size_t>(k)] == 0) ++n;
      const int exMin = cell.Min - sumMin, exMax = cell.Max - sumMax;
      // With no percents involved, the missing width follows the present widths, or is split
      // evenly where the columns are still at 0.
      if (cell.Percent == 0 && sumPct == 0) {
        if (exMin > 0) SpreadByShare(c.Min, first, s, cell.Min, true);
        if (exMax > 0) SpreadByShare(c.Max, first, s, cell.Max, true);
        continue;
      }
      const int p = cell.Percent;
      // The part of the cell's percent not yet covered is split among the columns without one: 500
      // over columns that hold 200, with two still at 0, gives each of those 150.
      const int share = n > 0 ? std::max(0, (p - sumPct) / n) : 0;
      // Where each column already has a percent, they are scaled up to the cell's: 100 and 300
      // under a cell of 800 become 200 and 600.
      if (n == 0 && p > sumPct && sumPct > 0) {
        for (int k = first; k < first + s; ++k)
          c.Percent[static_cast<size_t>(k)] = MulDivTrunc(c.Percent[static_cast<size_t>(k)], p, sumPct);
      } else if (share > 0) {
        for (int k = first; k < first + s; ++k)
          if (c.Percent[static_cast<size_t>(k)] == 0) c.Percent[static_cast<size_t>(k)] = share;
      }
      // Divisor for the shares by percent below, so it must be above 0.
      const int total = std::max(sumPct, p);
      if (total <= 0) continue;
      if (exMin > 0) {
        // Shares by maximum width need a sumMax above 0 and are used when some column came without
        // a percent. This loop has to run before c.Max is raised, since its weights must still add
        // up to sumMax.
        const bool byPercent = n == 0 || sumMax == 0;
        for (int k = first; k < first + s; ++k) {
          const size_t i = static_cast<size_t>(k);
          c.Min[i] += byPercent ? MulDivTrunc(exMin, c.Percent[i], total) : MulDivTrunc(exMin, c.Max[i], sumMax);
        }
      }
      if (exMax >= 1)
        for (int k = first; k < first + s; ++k) {
          const size_t i = static_cast<size_t>(k);
          c.Max[i] += MulDivTrunc(exMax, c.Percent[i], total);
        }
    }
  }
  // A column never wants less than it needs.
  for (int k = 0; k < c.Count(); ++k)
    c.Max[static_cast<size_t>(k)] = std::max(c.Max[static_cast<size_t>(k)], c.Min[static_cast<size_t>(k)]);
  return c;
}

// Uses the same rising span order as GeneralMinMax, but leaves the percents at 0 and lets a pixel
// width take the place of the content's maximum.
TColumns SpanLevelMinMax(const std::vector<TSpanCell>& cells, int columns, int cellspacing) {
  TColumns c(std::max(0, columns));
  const int top = MaxSpan(cells);
  for (int s = 1; s <= top; ++s) {
    for (const TSpanCell& cell : cells) {
      if (cell.Span != s || cell.Col < 0 || cell.Col + s > c.Count()) continue;
      int mn = cell.Min, mx = cell.Max;
      if (cell.PixelWidth > 0) {
        if (s == 1) {
          // For a single column the pixel width replaces the content maximum, even a larger one,
          // but cannot go below the minimum. A spanning cell has its minimum raised to the pixel
          // width as well.
          mx = std::max(mn, cell.PixelWidth + cellspacing);
        } else {
          mn = std::max(mn, cell.PixelWidth);
          mx = std::max(mn, cell.PixelWidth);
        }
      }
      if (s == 1) {
        const size_t k = static_cast<size_t>(cell.Col);
        c.Min[k] = std::max(c.Min[k], mn);
        c.Max[k] = std::max(c.Max[k], mx);
        continue;
      }
      // With evenly set to false, columns still at 0 leave the whole width to the first column of
      // the span.
      SpreadByShare(c.Min, cell.Col, s, mn, false);
      SpreadByShare(c.Max, cell.Col, s, mx, false);
    }
  }
  // The Fit functions count on max >= min, which a spanning cell can upset by raising the minimums
  // alone.
  for (int k = 0; k < c.Count(); ++k)
    c.Max[static_cast<size_t>(k)] = std::max(c.Max[static_cast<size_t>(k)], c.Min[static_cast<size_t>(k)]);
  return c;
}

// Both vectors must have the same length. If even the minimums do not fit, they are returned and
// the table becomes wider than the available width; if the maximums fit, the table may stay
// narrower.
std::vector<int> FitPixelWidths(const std::vector<int>& min, const std::vector<int>& max, int available) {
  i64 totalMin = 0, totalMax = 0, spread = 0;
  for (size_t i = 0; i < min.size(); ++i) {
    totalMin += min[i];
    totalMax += max[i];
    spread += std::max(0, max[i] - min[i]);
  }
  if (totalMin > available) return min;
  if (totalMax <= available) return max;
  // Each column gets its minimum and its share of the room by what it
  // wants beyond it, rounded down. The shares add up to at most the room
  // (spread >= totalMax - totalMin > room >= 0), so what rounding leaves
  // is a shortfall of less than a pixel per column, never a surplus.
  const i64 room = available - totalMin;
  std::vector<int> w(min.size());
  i64 given = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    // Minimums 10 and 20, maximums 50 and 40, available 50: the room is 20 and the spread 60, so
    // the shares are 13 and 6. That gives 23 and 26, and the pixel left over makes the first 24.
    w[i] = min[i] + static_cast<int>(i64(std::max(0, max[i] - min[i])) * room / spread);
    given += w[i];
  }
  // The shortfall: a pixel per column from the first on.
  for (size_t i = 0; given < available && i < w.size(); ++i, ++given) ++w[i];
  return w;
}

// Gives percent columns their percent and the others their minimum, then removes the excess or
// hands out the space that remains. A column marked in `fixed` sits at its minimum and takes no
// further part in the sharing by percent.
std::vector<int> FitFixedWidth(const TColumns& c, int available) {
  const int n = c.Count();
  std::vector<int> w(static_cast<size_t>(n), 0);
  std::vector<char> fixed(static_cast<size_t>(n), 0);
  int slack = 0, noPercent = 0;
  for (int k = 0; k < n; ++k) {
    const size_t i = static_cast<size_t>(k);
    if (c.Percent[i] > 0) {
      w[i] = MulDivTrunc(available, c.Percent[i], 1000);
      if (w[i] < c.Min[i]) {
        w[i] = c.Min[i];
        fixed[i] = 1;
      }
    } else {
      w[i] = c.Min[i];
      slack += std::max(0, c.Max[i] - c.Min[i]);
      ++noPercent;
    }
  }
  auto unfixedPercents = [&] {
    int s = 0;
    for (int k = 0; k < n; ++k)
      if (c.Percent[static_cast<size_t>(k)] > 0 && !fixed[static_cast<size_t>(k)])
        s += c.Percent[static_cast<size_t>(k)];
    return s;
  };
  int excess = Sum(w) - available;
  if (excess > 0) {
    // Pinning one column at its minimum leaves more of the excess to the others, which may push
    // another below its own minimum. Hence the test is repeated, for at most four rounds, until a
    // round pins nothing.
    for (int round = 0; round < 4; ++round) {
      const int up = unfixedPercents();
      if (up <= 0) break;
      bool fixedOne = false;
      for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (c.Percent[i] <= 0 || fixed[i]) continue;
        if (w[i] - MulDivTrunc(excess, c.Percent[i], up) < c.Min[i]) {
          excess -= w[i] - c.Min[i];
          w[i] = c.Min[i];
          fixed[i] = 1;
          fixedOne = true;
        }
      }
      if (!fixedOne) break;
    }
    const int up = unfixedPercents();
    if (up > 0 && excess > 0)
      for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (c.Percent[i] > 0 && !fixed[i]) w[i] -= MulDivTrunc(excess, c.Percent[i], up);
      }
  } else if (excess < 0) {
    const int space = -excess;
    // With percent columns alone, the extra space goes to the unpinned ones by percent. Otherwise
    // the percent columns keep their width and the others take it.
    if (noPercent == 0) {
      const int up = unfixedPercents();
      if (up > 0)
        for (int k = 0; k < n; ++k) {
          const size_t i = static_cast<size_t>(k);
          if (c.Percent[i] > 0 && !fixed[i]) w[i] += MulDivTrunc(space, c.Percent[i], up);
        }
    } else if (slack > 0 && slack >= space / 4) {
      for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (c.Percent[i] == 0) w[i] += MulDivTrunc(space, std::max(0, c.Max[i] - c.Min[i]), slack);
      }
    } else {
      for (int k = 0; k < n; ++k)
        if (c.Percent[static_cast<size_t>(k)] == 0) w[static_cast<size_t>(k)] += space / noPercent;
    }
  }
  // What rounding left over.
  if (n > 0) {
    const int diff = Sum(w) - available;
    if (diff > 0) {
      for (int k = 0; k < n; ++k)
        if (!fixed[static_cast<size_t>(k)]) {
          w[static_cast<size_t>(k)] = std::max(0, w[static_cast<size_t>(k)] - diff);
          break;
        }
    } else if (diff < 0) {
      w[0] -= diff;
    }
  }
  return w;
}

namespace {

// Widths add up to `available`, which may lie beyond the maximums; columns then grow past them at
// the same rate.
std::vector<int> ShareBetweenMinAndMax(const TColumns& c, int available) {
  const int n = c.Count();
  std::vector<int> w(static_cast<size_t>(n), 0);
  if (n == 0) return w;
  const int totalMin = Sum(c.Min), totalMax = Sum(c.Max);
  // Without any distance between the totals the division below would be by zero, so the room is
  // split equally and the first column takes the remainder.
  if (totalMax == totalMin) {
    for (int k = 0; k < n; ++k) w[static_cast<size_t>(k)] = c.Min[static_cast<size_t>(k)] + (available - totalMin) / n;
    w[0] += available - Sum(w);
    return w;
  }
  int widest = 0;
  for (int k = 0; k < n; ++k) {
    const size_t i = static_cast<size_t>(k);
    w[i] = c.Min[i] + MulDivTrunc(c.Max[i] - c.Min[i], available - totalMin, totalMax - totalMin);
    if (c.Max[i] - c.Min[i] > c.Max[static_cast<size_t>(widest)] - c.Min[static_cast<size_t>(widest)]) widest = k;
  }
  // Minimums 10 and 10, maximums 20 and 40, available 41: truncation gives 15 and 25, and the
  // column with the larger distance takes the last pixel to become 26.
  w[static_cast<size_t>(widest)] += available - Sum(w);
  return w;
}

}  // namespace

int PercentTableWidth(const TColumns& c) {
  const int t = Sum(c.Percent);
  if (t < 1 || t > 1000) return 0;
  i64 wide = 0;
  i64 restMax = 0;
  for (int k = 0; k < c.Count(); ++k) {
    const size_t i = static_cast<size_t>(k);
    // A column with maximum 100 at 250 tenths asks for a table of 400. If the remaining columns
    // want 150 together, they ask for 150 * 1000 / 750 = 200, so the answer is 400.
    if (c.Percent[i] > 0) wide = std::max<i64>(wide, i64(c.Max[i]) * 1000 / c.Percent[i]);
    else restMax += c.Max[i];
  }
  if (t >= 1000) wide = std::max<i64>(wide, restMax > 0 ? 30000 : 0);
  else wide = std::max<i64>(wide, restMax * 1000 / (1000 - t));
  return static_cast<int>(std::min<i64>(wide, INT32_MAX / 4));
}

// Takes the columns by value because percents are rewritten into plain minimums and maximums
// before the final sharing.
std::vector<int> FitAutoWidth(TColumns c, int available) {
  const int n = c.Count();
  if (n == 0) return {};
  const int t = Sum(c.Percent);
  if (t >= 1 && t <= 1000) {
    const i64 wide = PercentTableWidth(c);
    int restMax = 0;
    for (int k = 0; k < n; ++k)
      if (c.Percent[static_cast<size_t>(k)] == 0) restMax += c.Max[static_cast<size_t>(k)];
    // The table can have the width it wants, so the widths are taken from `wide` and may add up to
    // less than `available`.
    if (wide <= available) {
      std::vector<int> w(static_cast<size_t>(n), 0);
      const i64 rest = wide * (1000 - t) / 1000;
      for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (c.Percent[i] > 0) w[i] = static_cast<int>(wide * c.Percent[i] / 1000);
        else w[i] = restMax > 0 ? static_cast<int>(rest * c.Max[i] / restMax) : 0;
      }
      return w;
    }
    const TColumns before = c;
    for (int round = 0; round < 16; ++round) {
      int kept = 0, keptWidth = 0, restMin = 0, keptPercent = 0;
      for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        // A percent too small for the column's minimum is dropped, and the column is then counted
        // with the others through restMin.
        if (c.Percent[i] > 0 && c.Min[i] > MulDivTrunc(available, c.Percent[i], 1000)) c.Percent[i] = 0;
        if (c.Percent[i] > 0) {
          ++kept;
          keptPercent += c.Percent[i];
          keptWidth += MulDivTrunc(available, c.Percent[i], 1000);
        } else {
          restMin += c.Min[i];
        }
      }
      // With no percent column surviving, the changes are undone and the original columns go to
      // the plain sharing.
      if (kept == 0) {
        c = before;
        break;
      }
      // Available 400, other minimums 100, percents 500 and 400: 200 + 160 + 100 is too much. The
      // share is 750, so the percents become 416 and 333, and 166 + 133 + 100 fits. Lower percents
      // may now miss a minimum, hence the new round.
      if (keptWidth + restMin > available && available > 0) {
        // The kept columns share what the others leave.
        const int share = MulDivTrunc(std::max(0, available - restMin), 1000, available);
        for (int k = 0; k < n; ++k) {
          const size_t i = static_cast<size_t>(k);
          if (c.Percent[i] > 0) c.Percent[i] = MulDivTrunc(c.Percent[i], share, keptPercent);
        }
        continue;
      }
      for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        // Equal minimum and maximum leave the column nothing to gain while other columns still
        // have a distance to share by.
        if (c.Percent[i] > 0) c.Min[i] = c.Max[i] = MulDivTrunc(available, c.Percent[i], 1000);
      }
      break;
    }
  }
  return ShareBetweenMinAndMax(c, available);
}

std::vector<int> ShareRowHeights(const std::vector<int>& minimum, const std::vector<int>& desired,
                                 const std::vector<char>& marked, int h) {
  const int n = static_cast<int>(minimum.size());
  if (n == 0) return {};
  const int totalMin = Sum(minimum), totalDes = Sum(desired);
  // Also taken when no height is given, as `h` is then 0 or below; the rows keep their minimum.
  if (totalMin >= h) return minimum;
  std::vector<int> out(minimum.size(), 0);
  // The last row absorbs the rounding of those before it. Its own minimum still holds, so the
  // total may come out above `h`.
  const auto lastTakesRest = [&] {
    const int rest = h - Sum(out, 0, n - 1);
    out[static_cast<size_t>(n - 1)] = std::max(minimum[static_cast<size_t>(n - 1)], rest);
  };
  // Rounds to nearest for values that are not negative: 5 / 2 becomes (10 + 2) / 4 = 3.
  const auto rounded = [](i64 a, i64 b) { return b == 0 ? 0 : static_cast<int>((2 * a + b) / (2 * b)); };
  if (totalDes >= h && totalDes > totalMin) {
    for (int k = 0; k < n - 1; ++k) {
      const size_t i = static_cast<size_t>(k);
      // Minimums 20 and 20, desired 80 and 40, h 80: the first row gets 20 + 60 * 40 / 80 = 50,
      // and the last takes the remaining 30.
      out[i] = minimum[i] + rounded(i64(desired[i] - minimum[i]) * (h - totalMin), totalDes - totalMin);
    }
    lastTakesRest();
    return out;
  }
  const bool allMarked = std::all_of(marked.begin(), marked.end(), [](char m) { return m != 0; });
  if (allMarked) {
    for (int k = 0; k < n - 1; ++k) {
      const size_t i = static_cast<size_t>(k);
      // Rows that all want nothing share the height equally.
      out[i] = totalDes > 0 ? rounded(i64(desired[i]) * h, totalDes) : h / n;
      out[i] = std::max(out[i], minimum[i]);
    }
    lastTakesRest();
    return out;
  }
  // Rows with a given height keep what they desire; the surplus is for the unmarked rows, with the
  // remainder going to the last of them.
  out = desired;
  int unmarked = 0, lastUnmarked = -1;
  for (int k = 0; k < n; ++k)
    if (!marked[static_cast<size_t>(k)]) {
      ++unmarked;
      lastUnmarked = k;
    }
  const int space = h - totalDes;
  if (unmarked > 0 && space > 0) {
    for (int k = 0; k < n; ++k)
      if (!marked[static_cast<size_t>(k)]) out[static_cast<size_t>(k)] += space / unmarked;
    out[static_cast<size_t>(lastUnmarked)] += space % unmarked;
  }
  return out;
}

void SpreadEqually(std::vector<int>& rows, int first, int count, int excess) {
  // A span whose rows are already high enough yields a shortage of 0 or less, so callers can pass
  // the difference unchecked. The rows from `first` on must exist.
  if (count <= 0 || excess <= 0) return;
  const int share = excess / count;
  for (int k = first; k < first + count; ++k) rows[static_cast<size_t>(k)] += share;
  rows[static_cast<size_t>(first + count - 1)] += excess - share * count;
}

}  // namespace tablerules
