/*
 * Turns a laid-out cell into indented text by walking its tree of items. DumpCell writes a line
 * for each item, then descends by the item's dynamic type: into a section's lines and images, a
 * block's content cell or a table's cells. Blocks and tables lead back to DumpCell one level
 * deeper. The layout is only read, so it must have run before.
 */
#include "html/view/layout_dump.h"

#include "html/view/blocks.h"
#include "html/view/section.h"
#include "html/view/tables.h"

#include <cstdio>

namespace {

// The arguments must match the format by hand. Text beyond 255 characters is cut off; the indent
// and line break are added outside the buffer.
void Append(std::string& out, int depth, const char* fmt, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += buf;
  out += '\n';
}

void DumpSection(std::string& out, int depth, const TSection& s) {
  // Line positions are summed from the content top: from 10, a spacer of 5 puts the next line at
  // 15, and its before=2, ht=16, after=3 put the following one at 36.
  int y = s.ContentTop;
  for (const LineRec& l : s.Lines) {
    if (l.Ln == 0) {
      Append(out, depth, "spacer s=%d y=%d h=%d", l.Start, y, l.LineHt);
      y += l.LineHt;
      continue;
    }
    Append(out, depth, "line s=%d n=%d x=%d y=%d ht=%d before=%d after=%d descent=%d draw=%d avail=%d sp=%d extra=%d",
           l.Start, l.Ln, l.LineIndent, y, l.LineHt, l.SpaceBefore, l.SpaceAfter, l.Descent, l.DrawHeight, l.DrawWidth,
           l.Spaces, l.Extra);
    y += l.SpaceBefore + l.LineHt + l.SpaceAfter;
  }
  for (int i = 0; i < s.Images().Count(); ++i) {
    const TFloatingObj& o = *s.Images()[i];
    if (o.Floats())
      Append(out, depth, "float pos=%d x=%d y=%d w=%d h=%d", o.Pos, o.DrawX, o.DrawYY, o.ObjWidth, o.ObjHeight);
    else
      Append(out, depth, "image pos=%d y=%d w=%d h=%d align=%d", o.Pos, o.DrawYY, o.ObjWidth, o.ObjHeight,
             static_cast<int>(o.ObjAlign));
  }
}

void DumpCell(std::string& out, int depth, const TCellBasic& cell);

// Column widths and row heights, then each cell with its place in the grid,
// its size and the offset of its content.
void DumpTable(std::string& out, int depth, const ThtmlTable& t) {
  std::string widths, heights;
  for (int w : t.Widths) widths += " " + std::to_string(w);
  for (int h : t.Heights) heights += " " + std::to_string(h);
  // With many columns or rows the end of this list is lost to Append's limit.
  Append(out, depth, "columns%s rows%s", widths.c_str(), heights.c_str());
  for (size_t r = 0; r < t.Rows.size(); ++r)
    for (size_t c = 0; c < t.Rows[r]->Cells.size(); ++c) {
      const TCellObj* cell = t.Rows[r]->Cells[c].get();
      // An empty grid place prints nothing but still counts in the column numbers.
      if (!cell || !cell->Cell) continue;
      Append(out, depth, "cell %d,%d w=%d h=%d content=%d indent=%d", static_cast<int>(r), static_cast<int>(c),
             cell->CellWidth, cell->SpannedHt, cell->CellHeight, cell->YIndent);
      DumpCell(out, depth + 1, *cell->Cell);
    }
}

void DumpCell(std::string& out, int depth, const TCellBasic& cell) {
  for (const auto& item : cell.Items) {
    // An item not yet laid out shows UnlaidY as its y.
    Append(out, depth, "%s y=%d h=%d draw=%d..%d content=%d..%d", item->Kind().c_str(), item->YPos, item->SectionHeight,
           item->DrawTop, item->DrawBot, item->ContentTop, item->ContentBot);
    if (const auto* s = dynamic_cast<const TSection*>(item.get())) DumpSection(out, depth + 1, *s);
    if (const auto* b = dynamic_cast<const TBlock*>(item.get()))
      if (b->MyCell) DumpCell(out, depth + 1, *b->MyCell);
    if (const auto* t = dynamic_cast<const ThtmlTable*>(item.get())) DumpTable(out, depth + 1, *t);
  }
}

}  // namespace

std::string LayoutDump(const TCellBasic& cell) {
  std::string out;
  DumpCell(out, 0, cell);
  return out;
}
