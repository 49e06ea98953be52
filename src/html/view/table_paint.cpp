// Painting tables: rows in order, each cell with its background colour and
// picture, its content clipped to the cell's box, and its borders; and the
// page breaks between rows while printing.
#include "html/images/painters.h"
#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/section.h"
#include "html/view/tables.h"

#include <QPainter>

#include <algorithm>

// Walks a table's rows downward in document coordinates, subtracting the document's YOff so that
// cells receive canvas positions. While printing, RowPageBreak runs before each row is drawn and
// may change the page end through the document, which the table and its rows share. A cell draws
// from back to front: colour, picture, content, then frame, so the frame lies over what came
// before.
void TCellObj::Paint(QPainter& p, const QRect& clip, TColor light, TColor dark, bool defaultColours, bool tableBorder,
                     int cs, int y, int x) {
  if (!Cell) return;
  TSectionList* doc = Cell->Document;
  // The cell box, right and bottom edges outside it.
  const int left = x + cs, top = y + cs, right = x + CellWidth, bottom = y + SpannedHt;
  if (clip.bottom() + 1 <= top) return;
  // Border runs top, right, bottom, left, so index 3 is the left side.
  const QRect pad(left + Border[3], top + Border[0], right - Border[1] - left - Border[3],
                  bottom - Border[2] - top - Border[0]);
  const int padBottom = pad.top() + pad.height();
  // Only the part near the clip is filled. With a pad from 0 to 500 and a clip covering 100 to
  // 299, visTop is 98 and visHeight 202. A pad wholly above the clip gives a negative height,
  // which the tests below reject.
  const int visTop = std::max(pad.top(), clip.top() - 2);
  const int visHeight = std::min(padBottom - visTop, clip.bottom() + 1 - visTop);
  if (BgColor != ColorNone && visHeight > 0 && pad.width() > 0) {
    TGdiRect r{pad.left(), visTop, pad.left() + pad.width(), visTop + visHeight};
    if (BorderStyle == 0) {
      // Up to the sunken frame, which is drawn over it.
      if (tableBorder) {
        --r.Left;
        if (visTop == pad.top()) --r.Top;
      }
    } else {
      if (Border[1] > 0) ++r.Right;
      if (Border[2] > 0) ++r.Bottom;
    }
    FillGdiRect(p, r, ToQColor(BgColor));
  }
  if (BGImage && !BGImage->ErrorImage && (!doc || doc->ShowImages) && visHeight > 0)
    PaintBackgroundPicture(p, pad, visTop, visHeight, BGImage->Picture, BGPosX, BGPosY);
  NeedsTile = false;
  if (!Cell->Items.empty()) {
    const QRect box(left, top, std::max(0, right - left), std::max(0, bottom - top));
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    Cell->Draw(p, clip.intersected(box), CellWidth - HzSpace - cs, left + Border[3] + Padding[3], y, 1000, 1000);
    p.restore();
  }
  Cell->tcLastPaintY = y;
  if (BorderStyle != 0) {
    const bool plain =
        std::all_of(Border.begin(), Border.end(), [](int b) { return b == 1; }) &&
        std::all_of(BorderStyles.begin(), BorderStyles.end(), [](int s) { return s == 1; }) &&
        std::all_of(BorderColor.begin(), BorderColor.end(), [this](TColor c) { return c == BorderColor[0]; });
    if (plain) {
      DrawRaisedRectColored(p, left, top, right, bottom, false, BorderColor[0], BorderColor[0], 1);
    } else {
      // DrawCssBorders takes left, top, right, bottom, so index 3 moves to the front here and in
      // the styles.
      const htColorArray colours = {BorderColor[3], BorderColor[0], BorderColor[1], BorderColor[2]};
      const std::uint32_t styles =
          PackFourBytes(static_cast<std::uint8_t>(BorderStyles[3]), static_cast<std::uint8_t>(BorderStyles[0]),
                        static_cast<std::uint8_t>(BorderStyles[1]), static_cast<std::uint8_t>(BorderStyles[2]));
      DrawCssBorders(p, TGdiRect{left, top, right, bottom},
                     TGdiRect{pad.left(), pad.top(), pad.left() + pad.width(), pad.top() + pad.height()}, colours,
                     styles, OwnBgColor);
    }
  } else if (tableBorder && !Cell->Items.empty()) {
    // A sunken frame; a cell without content gets none.
    if (defaultColours) {
      DrawRaisedRect(RaisedRectDocumentOf(doc), p, left, top, right, bottom, false, 1);
    } else {
      DrawRaisedRectColored(p, left, top, right, bottom, false, light, dark, 1);
    }
  }
}

void ThtmlTable::RowPageBreak(const TCellList& row, int rowTop, int rowBottom, bool first) {
  TSectionList* d = Document;
  if (!d || !d->Printing) return;
  const int pageHeight = d->PageBottom - d->PageTop;
  const bool fits = rowBottom - rowTop <= pageHeight;
  const int breakAt = rowTop + (first ? 0 : CellSpacing / 2);
  // A row already at the page top is not moved, because a fresh page would give it no more room.
  bool move = row.Breaks.Before && rowTop > d->PageTop;
  move = move || (row.Breaks.AvoidInside && rowTop > d->PageTop && rowBottom > d->PageBottom && fits);
  // A row starting in the last third of the page moves whole instead of splitting. On a 900-pixel
  // page starting at 0, a row from 650 to 950 moves, while one from 500 to 950 does not by this
  // test.
  move = move || (rowTop > d->PageTop + pageHeight * 2 / 3 && rowBottom > d->PageBottom && fits);
  if (move) {
    d->MovePageBottom(breakAt);
    d->PageBreak = true;
  }
  if (row.Breaks.After && rowBottom < d->PageBottom) d->MovePageBottom(rowBottom + CellSpacing / 2);
}

int ThtmlTable::Paint(QPainter& p, const QRect& clip, IndentManager&, int x, int, int) {
  const int bottom = YPos + SectionHeight;
  if (!Document || Rows.empty() || NumCols == 0) return bottom;
  const int yOff = Document->YOff;
  if (YPos - yOff > clip.bottom() || bottom - yOff < clip.top()) return bottom;
  if (Document->Printing && YPos >= Document->PageBottom) return bottom;
  const int left = x + TableLeft;
  PaintedLeft = left;
  const bool border = BorderWidth > 0;
  int rowTop = YPos;
  for (size_t r = 0; r < Rows.size(); ++r) {
    TCellList& row = *Rows[r];
    if (Document->Printing) RowPageBreak(row, rowTop, rowTop + row.RowHeight, r == 0);
    if (rowTop - yOff > clip.bottom()) break;
    // Uses the span height because a cell can reach below its own row. With rowTop 0, RowHeight
    // 20, RowSpanHeight 60 and a clip from 40, the row must still be painted.
    if (rowTop + row.RowSpanHeight - yOff >= clip.top()) {
      int cx = left;
      for (size_t c = 0; c < row.Cells.size() && c < Widths.size(); ++c) {
        if (TCellObj* cell = row.Cells[c].get())
          cell->Paint(p, clip, BorderColorLight, BorderColorDark, DefaultColours, border, CellSpacing, rowTop - yOff,
                      cx);
        // Advances for an empty slot too, so later cells stay in their columns.
        cx += Widths[c];
      }
    }
    // Advances by the row's own height, so following rows start beside a spanning cell, not below
    // it.
    rowTop += row.RowHeight;
  }
  return bottom;
}
