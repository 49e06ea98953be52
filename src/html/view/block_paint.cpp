/*
 * Paints blocks that have already been laid out: the background colour and picture, then the
 * borders, then the content in draw order, and for list items the marker last. Positions come from
 * what Layout stored, such as ContentLeft, BlockBot and the pixel values in MargArray, so a block
 * must be laid out before it is painted. Those positions are in document coordinates, and the
 * document's YOff is taken off to get rows of the view. The reference corner handed on to the
 * content stays in document coordinates.
 */
#include "html/images/image_loading.h"
#include "html/images/painters.h"
#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/section.h"
#include "html/view/tables.h"

#include <QPainter>

#include <algorithm>

namespace {

// A picture one pixel wide (high) that repeats on that axis, widened to at
// most 100 pixels so that the copies are not drawn a pixel at a time and a
// wide box never asks for a bitmap of its own size.
constexpr int kMaxWiden = 100;
// Only a side of exactly one pixel is widened, and only when that axis repeats; a repeated span
// from 0 to 300 asks for 301 pixels and gets 100. The spans stay valid for the result because the
// first tile's edge does not move.
QImage Widened(const QImage& pic, const TileSpan& sx, const TileSpan& sy, bool repeatX, bool repeatY) {
  QImage out = pic;
  const int w = pic.width() == 1 && repeatX ? std::clamp(sx.end - sx.start + 1, 1, kMaxWiden) : pic.width();
  const int h = pic.height() == 1 && repeatY ? std::clamp(sy.end - sy.start + 1, 1, kMaxWiden) : pic.height();
  if (w != pic.width() || h != pic.height()) out = pic.scaled(w, h);  // repeats the one column or row
  return out;
}

}  // namespace

void PaintBackgroundPicture(QPainter& p, const QRect& box, int visibleTop, int visibleHeight, const QImage& picture,
                            const PositionRec& px, const PositionRec& py) {
  if (picture.isNull() || visibleHeight <= 0) return;
  // The tile offsets count from the box's own corner, so the box's left and top are added only
  // when a copy is drawn.
  const TileSpan sx = TileOffsets(px, box.width(), picture.width());
  const TileSpan sy = TileOffsets(py, box.height(), picture.height());
  if (!sx.any || !sy.any) return;
  const QImage pic = Widened(picture, sx, sy, px.RepeatD, py.RepeatD);
  const int iw = pic.width(), ih = pic.height();
  // Rows of the box that are visible, in box coordinates.
  const int rowFrom = visibleTop - box.top(), rowTo = rowFrom + visibleHeight;
  p.save();
  // The clip cuts the copies that stick out of the box or the visible rows. It is intersected with
  // the clip already set, and the save and restore around it keep it from reaching later painting.
  p.setClipRect(QRect(box.left(), visibleTop, box.width(), visibleHeight), Qt::IntersectClip);
  // Copies wholly above the visible rows are skipped, not drawn.
  int y = sy.start;
  // Moves down by whole pictures so that the pattern keeps its phase. With y = -30, a height of
  // 100 and rowFrom = 250, y grows by 200 to 170, and the copy from 170 to 270 is the first one
  // that shows.
  if (py.RepeatD && y + ih <= rowFrom) y += (rowFrom - y) / ih * ih;
  // Both loops test at the end because a picture that does not repeat has an end equal to its
  // start and must still be drawn once.
  do {
    if (y + ih > rowFrom && y < rowTo) {
      int x = sx.start;
      do {
        p.drawImage(box.left() + x, box.top() + y, pic);
        x += iw;
      } while (x < sx.end);
    }
    y += ih;
  } while (y < sy.end && y < rowTo);
  p.restore();
}

// `y` holds the block's top in the document, already moved by the top offset of a relative block;
// `x` holds only the shift to add to ContentLeft. The left edge of the border is found by going
// back from ContentLeft over the padding, border and margin that Layout added.
void TBlock::DrawBlock(QPainter& p, const QRect& clip, IndentManager& im, int x, int y, int xRef, int yRef) {
  const int yOff = Document ? Document->YOff : 0;
  const auto& M = MargArray;
  const int x0 = x + ContentLeft - M[PaddingLeft] - M[BorderLeftWidth] - M[MarginLeft];
  const int bLeft = x0 + M[MarginLeft];
  const int bRight = bLeft + M[BorderLeftWidth] + M[PaddingLeft] + NewWidth + M[PaddingRight] + M[BorderRightWidth];
  const int bTop = y + ClearDrop + M[MarginTop] - yOff;
  // BlockBot was stored for the unmoved block, so it shifts by the same amount as y. A float uses
  // the DrawBot of its layout instead.
  const int bottom = FloatLR ? DrawBot : BlockBot + (y - YPos);
  const int bBottom = bottom - M[MarginBottom] - yOff;
  MyRect = QRect(bLeft, bTop, bRight - bLeft, bBottom - bTop);
  const QRect pad(bLeft + M[BorderLeftWidth], bTop + M[BorderTopWidth],
                  bRight - bLeft - M[BorderLeftWidth] - M[BorderRightWidth],
                  bBottom - bTop - M[BorderTopWidth] - M[BorderBottomWidth]);
  // QRect::bottom() is the last row inside the rectangle, hence the 1 added to get the edge below
  // it.
  if (clip.bottom() + 1 > bTop && clip.top() < bBottom) {
    const int padBottom = pad.top() + pad.height();
    // Filling is limited to the visible rows, with two rows to spare above. For a padding box from
    // 0 to 500 and clip rows 100 to 199 this gives visTop 98 and visHeight 102; a height of zero
    // or less means that nothing shows.
    const int visTop = std::max(pad.top(), clip.top() - 2);
    const int visHeight = std::min(padBottom - visTop, clip.bottom() + 1 - visTop);
    const TColor bg = M[BackgroundColor];
    // On paper the colour is left out unless table backgrounds are to be printed. The picture
    // needs no such test here, since a block's copy constructor takes it over only under the same
    // setting.
    const bool printingOk = !(Document && Document->Printing) || Document->PrintTableBackground;
    if (bg != ColorNone && printingOk && visHeight > 0 && pad.width() > 0)
      FillGdiRect(p, TGdiRect{pad.left(), visTop, pad.left() + pad.width(), visTop + visHeight}, ToQColor(bg));
    if (TBlockExtras* e = extras_.get()) {
      if (e->BGImage && !e->BGImage->ErrorImage && (!Document || Document->ShowImages))
        PaintBackgroundPicture(p, pad, visTop, visHeight, e->BGImage->DrawnPicture(), e->BGPosX, e->BGPosY);
      e->NeedsTile = false;
    }
    PaintBorders(p, MyRect, pad);
  }
  // The indent manager's current block is this one while the content paints, and the outer block
  // is put back afterwards.
  const void* saved = im.CurrentID;
  im.CurrentID = this;
  int rx = xRef, ry = yRef;
  // Absolute blocks inside are placed from the content corner of a relative block or from inside
  // the borders of an absolute one. Any other block passes on the corner it was given.
  if (Positioning == 2) {
    rx = bLeft + M[BorderLeftWidth] + M[PaddingLeft];
    ry = y + M[MarginTop] + M[BorderTopWidth] + M[PaddingTop];
  } else if (Positioning == 1) {
    rx = bLeft + M[BorderLeftWidth];
    ry = y + M[MarginTop] + M[BorderTopWidth];
  }
  // The content receives this block's `x`, so the left offset of a relative block reaches
  // everything nested in it.
  for (size_t i = 0; i < DrawCount(); ++i) {
    TSectionBase* item = Drawn(i);
    if (!MyCell->Skips(*item, clip)) item->Paint(p, clip, im, x, rx, ry);
  }
  im.CurrentID = saved;
}

namespace {

// Right and bottom are the edges just past the last pixel: a box at 10 with width 5 ends at 15,
// where QRect::right() would give 14.
TGdiRect EdgesOf(const QRect& r) { return TGdiRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

void TBlock::PaintBorders(QPainter& p, const QRect& borderBox, const QRect& paddingBox) {
  if (BorderStyle == 0) return;
  const auto& M = MargArray;
  // The colours and the packed styles must list the sides in the same order: left, top, right,
  // bottom.
  const htColorArray colours = {M[BorderLeftColor], M[BorderTopColor], M[BorderRightColor], M[BorderBottomColor]};
  const std::uint32_t styles =
      PackFourBytes(static_cast<std::uint8_t>(M[BorderLeftStyle]), static_cast<std::uint8_t>(M[BorderTopStyle]),
                    static_cast<std::uint8_t>(M[BorderRightStyle]), static_cast<std::uint8_t>(M[BorderBottomStyle]));
  DrawCssBorders(p, EdgesOf(borderBox), EdgesOf(paddingBox), colours, styles, M[BackgroundColor]);
}

// A border that comes from the table's own border width is drawn raised, in default or given
// colours. Borders from the style take the ordinary path of TBlock.
void TTableBlock::PaintBorders(QPainter& p, const QRect& borderBox, const QRect& paddingBox) {
  if (!TableBorder || !Table) {
    TBlock::PaintBorders(p, borderBox, paddingBox);
    return;
  }
  // From one pixel left of and above the border box to its right and
  // bottom edges.
  const TGdiRect frame = EdgesOf(borderBox);
  const int width = Table->BorderWidth;
  if (Table->DefaultColours)
    DrawRaisedRect(RaisedRectDocumentOf(Document), p, frame.Left - 1, frame.Top - 1, frame.Right, frame.Bottom, true,
                   width);
  else
    DrawRaisedRectColored(p, frame.Left - 1, frame.Top - 1, frame.Right, frame.Bottom, true, Table->BorderColorLight,
                          Table->BorderColorDark, width);
}

// Without a document the result keeps the defaults of its type.
TRaisedRectDocument RaisedRectDocumentOf(const TSectionList* doc) {
  TRaisedRectDocument rd;
  if (doc) {
    rd.Printing = doc->Printing;
    rd.Background = doc->Background;
    rd.PrintMonochrome = doc->PrintMonoBlack;
    rd.MonochromePrinter = doc->MonochromePrinter;
  }
  return rd;
}

int TBlockLI::Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) {
  const int result = TBlock::Paint(p, clip, im, x, xRef, yRef);
  // FirstLineHt is filled in during Layout by way of the document's FirstLineReceiver. If it is
  // still zero, no line was reported and there is no baseline to put a marker on.
  if (DisplayNone || Visibility == 1 || FirstLineHt <= 0) return result;
  const int b = FirstLineHt - (Document ? Document->YOff : 0);
  // The 50 pixels to spare on both sides keep a marker whose baseline is just outside the clip but
  // whose shape reaches into it.
  if (b < clip.top() - 50 || b > clip.bottom() + 1 + 50) return result;
  DrawMarker(p, x + ContentLeft, b);
  return result;
}

void TBlockLI::DrawMarker(QPainter& p, int left, int b) {
  if (MarkerImage && !MarkerImage->Picture.isNull() && (!Document || Document->ShowImages)) {
    // The picture stands on the baseline, 16 pixels left of the text; its
    // transparent parts show what is under it.
    const QRect box(left - 16, b - MarkerImage->ImageHeight, MarkerImage->ImageWidth, MarkerImage->ImageHeight);
    p.drawImage(box, MarkerImage->DrawnPicture());
    return;
  }
  // This kind shows no bullet or number even if a style override gave it one; a list picture has
  // been handled above.
  if (ListKind == 3) return;
  p.save();
  // The element's font and colour.
  if (MarkerFont) p.setFont(*MarkerFont);
  const QColor colour = MarkerFont ? ToQColor(MarkerFont->Color) : QColor(Qt::black);
  switch (MarkerStyle) {
    case msCircle:
      p.setPen(colour);
      p.setBrush(Qt::NoBrush);
      // Qt's outline adds the pen's width to the rectangle, so a size of 6 covers 7 pixels.
      p.drawEllipse(QRect(left - 16, b - 7, 7 - 1, 7 - 1));
      break;
    case msDisc:
      // The filled circle 5 pixels across, as the rasteriser of the
      // original screens drew it: corners left out.
      FillGdiRect(p, TGdiRect{left - 14, b - 6, left - 11, b - 1}, colour);
      // The two rectangles, 3 by 5 and 5 by 3, share a centre and together make the disc.
      FillGdiRect(p, TGdiRect{left - 15, b - 5, left - 10, b - 2}, colour);
      break;
    case msSquare: FillGdiRect(p, TGdiRect{left - 15, b - 6, left - 10, b - 1}, colour); break;
    case msDecimal:
    case msLowerAlpha:
    case msUpperAlpha:
    case msLowerRoman:
    case msUpperRoman: {
      const QString text = QString::fromStdString(ListMarkerText(MarkerStyle, ListNumber));
      const QFontMetrics fm(p.font());
      // WritesText is asked in document coordinates, so the scroll offset taken off in Paint is
      // added back.
      const int y = b + (Document ? Document->YOff : 0);
      if (Document && !Document->WritesText(y - fm.ascent(), y + fm.descent())) break;
      p.setPen(colour);
      // Markers are aligned on their right end, 10 pixels before the text. With the text at 60 and
      // a marker 18 wide, drawing starts at 32 and ends at 50.
      p.drawText(left - 10 - fm.horizontalAdvance(text), b, text);
      break;
    }
    default: break;
  }
  p.restore();
}
