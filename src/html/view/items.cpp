/*
 * Places floats, lays out and paints the items of a cell, and carries questions about widths and
 * positions to them. Layout runs down the items: each starts at the height summed so far and takes
 * its character positions from one running counter. Floats become indent records with a known end,
 * which narrow the lines beside them. A TCell keeps its own indent records, while a TBlockCell
 * works in those of its caller. Painting and clipping use the positions layout stored, so layout
 * has to come first.
 */
#include "html/view/items.h"

#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/section.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Float placement

void IndentManager::AddClosed(bool left, int x, int startY, int endY) {
  const void* saved = CurrentID;
  CurrentID = nullptr;  // a float belongs to no block: everybody flows round it
  const int i = left ? AddLeft(x, startY) : AddRight(x, startY);
  (left ? L : R)[i]->EndY = endY;
  // Without this, records the block adds later would be filed under no owner too.
  CurrentID = saved;
}

void IndentManager::AddFloatIndent(int y, TFloatingObj& obj) {
  // The free edge is read before the float is added, or the float would be placed beside itself.
  // With spaces of 5 and a width of 100, outer is 110: at a left edge of 20 the object is drawn at
  // 25 and text starts at 130; at a right edge of 600 it is drawn at 495 and text ends at 490.
  const int outer = obj.HSpaceL + obj.ObjWidth + obj.HSpaceR;
  const int endY = y + obj.VSpaceT + obj.ObjHeight + obj.VSpaceB;
  if (obj.ObjAlign == ALeft) {
    const int edge = LeftIndent(y) - LfEdge;
    obj.DrawX = edge + obj.HSpaceL;
    AddClosed(true, edge + outer, y, endY);
  } else if (obj.ObjAlign == ARight) {
    const int x = RightSide(y) - LfEdge - outer;
    AddClosed(false, x, y, endY);
    obj.DrawX = x + obj.HSpaceL;
  }
}

void IndentManager::AddBlockFloatIndent(int y, int x, int side, int height) {
  // x is a position for side 5 but a width for side 6. With LfEdge 10, an x of 210 on side 5 puts
  // the edge at 200; on side 6, with RightSide 610, an x of 150 puts it at 450. Other sides add
  // nothing.
  if (side == 5) AddClosed(true, x - LfEdge, y, y + height);
  else if (side == 6) AddClosed(false, RightSide(y) - LfEdge - x, y, y + height);
}

// ---------------------------------------------------------------------------
// Items

int TSectionBase::Layout(int, int y, int, int, int, int, IndentManager& im, int& maxWidth, int& curs) {
  StartCurs = curs;
  DrawHeight = SectionHeight;
  maxWidth = im.Width;
  YPos = DrawTop = ContentTop = y;
  ContentBot = y + SectionHeight;
  DrawBot = y + DrawHeight;
  return SectionHeight;
}

std::unique_ptr<TSectionBase> TSectionBase::CreateCopy(TSectionList* doc) const {
  auto c = std::make_unique<TSectionBase>(doc);
  c->SectionHeight = SectionHeight;
  c->ZOrder = ZOrder;
  return c;
}

int TSectionBase::Paint(QPainter&, const QRect&, IndentManager&, int, int, int) { return ContentTop + SectionHeight; }

std::unique_ptr<TSectionBase> TPage::CreateCopy(TSectionList* doc) const {
  auto c = std::make_unique<TPage>(doc);
  c->SectionHeight = SectionHeight;
  c->ZOrder = ZOrder;
  return c;
}

int TPage::Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) {
  const int result = TSectionBase::Paint(p, clip, im, x, xRef, yRef);
  TSectionList* d = Document;
  if (d && d->Printing) {
    // The area being printed, in document coordinates.
    const int top = d->YOff + clip.top(), bottom = d->YOff + clip.bottom();
    // A break within 5 of the top is ignored, or the page that starts at it would end there again.
    // With top 1000 and bottom 1799, a break at 1400 moves the page end, one at 1005 does not.
    if (YPos > top + 5 && YPos < bottom) d->MovePageBottom(YPos);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Cells

bool TCellBasic::AddItem(std::unique_ptr<TSectionBase> item) {
  if (!item) return false;
  item->FinishItem();
  if (item->DropWhenEmpty()) {
    // The section is destroyed on return, so its links must be taken off the list first.
    if (auto* s = dynamic_cast<TSection*>(item.get())) s->UnregisterLinks();
    return false;
  }
  item->Document = Document;
  Items.push_back(std::move(item));
  return true;
}

void TCellBasic::CopyItemsFrom(const TCellBasic& source) {
  OwnersTag = source.OwnersTag;
  // The copies are finished already: they are appended as they are.
  for (const auto& item : source.Items) {
    std::unique_ptr<TSectionBase> c = item->CreateCopy(Document);
    if (!c) continue;
    c->Document = Document;
    // A copied block must name this cell as its owner, not the cell it was copied from.
    if (auto* b = dynamic_cast<TBlock*>(c.get())) b->OwnerCell = this;
    Items.push_back(std::move(c));
  }
}

bool TCellBasic::ZeroLastAutoBottomMargin() {
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
    auto* b = dynamic_cast<TBlock*>(it->get());
    // Items that are no blocks and absolute blocks are passed over; the last block in the flow
    // decides. A list item hands the question to its content.
    if (!b || b->IsAbsoluteBlock()) continue;
    if (auto* li = dynamic_cast<TBlockLI*>(b)) return li->MyCell->ZeroLastAutoBottomMargin();
    if (!b->BottomAuto) return false;
    b->BottomMargin = 0;
    b->BottomAuto = false;
    return true;
  }
  return false;
}

void TCellBasic::MinMaxWidth(int& min, int& max) {
  const int pass = Document ? Document->MinMaxPass : 0;
  // Within one numbered pass the widths are worked out once and then repeated from the kept
  // values. Pass 0 turns this off.
  if (pass != 0 && minMaxPass_ == pass) {
    min = keptMin_;
    max = keptMax_;
    return;
  }
  min = max = 0;
  for (auto& item : Items) {
    int a = 0, b = 0;
    item->MinMaxWidth(a, b);
    min = std::max(min, a);
    max = std::max(max, b);
  }
  minMaxPass_ = pass;
  keptMin_ = min;
  keptMax_ = max;
}

bool TSectionBase::OutOfClip(const QRect& clip, int yOff) const {
  // Items painted off the flow or not yet laid out cannot be judged by their position, so they
  // count as inside. For a clip from 100 to 199, an item ending at 100 is outside, one starting at
  // 199 is inside.
  if (PaintsOffFlow() || YPos == UnlaidY) return false;
  const int top = std::min(DrawTop, YPos) - yOff;
  const int bottom = std::max(DrawBot, YPos + SectionHeight) - yOff;
  return bottom <= clip.top() || top > clip.bottom();
}

bool TCellBasic::Skips(const TSectionBase& item, const QRect& clip) const {
  // A scroll paints a strip of a long page: items wholly outside it are
  // not visited. Printing visits every item (each may move the page end).
  return Document && !Document->Printing && item.OutOfClip(clip, Document->YOff);
}

int TCellBasic::DocPosOf(int sourcePos, bool fromEnd) {
  if (fromEnd) {
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
      const int p = (*it)->DocPosOf(sourcePos, true);
      if (p >= 0) return p;
    }
    return -1;
  }
  for (auto& item : Items) {
    const int p = item->DocPosOf(sourcePos);
    if (p >= 0) return p;
  }
  return -1;
}

std::vector<TSectionBase*> TCellBasic::ItemsAtY(int y) const {
  std::vector<TSectionBase*> out;
  for (auto& item : Items)
    if (item->DrawRangeHolds(y)) out.push_back(item.get());
  return out;
}

int TCell::DoLogic(int y, int width, int height, int& maxWidth, int& curs) {
  OwnIndent.Clear();
  OwnIndent.Reset(0, width);
  const void* saved = OwnIndent.CurrentID;
  OwnIndent.CurrentID = this;
  const int li = OwnIndent.AddLeft(0, y);
  const int ri = OwnIndent.AddRight(width, y);
  YValue = y;
  StartCurs = curs;
  maxWidth = 0;
  int h = 0;
  for (auto& item : Items) {
    int mw = 0;
    // Absolute blocks without a positioned block round them are placed
    // from the cell's own corner.
    h += item->Layout(0, y + h, 0, YValue, width, height, OwnIndent, mw, curs);
    maxWidth = std::max(maxWidth, mw);
  }
  Len = curs - StartCurs;
  OwnIndent.DeleteRight(ri);
  OwnIndent.DeleteLeft(li);
  OwnIndent.CurrentID = saved;
  // Floats may reach below the last item and the cell must hold them: with items 80 high, a top of
  // 10 and a float bottom of 130, the height is 120.
  return std::max(h, OwnIndent.FloatBottom() - YValue);
}

int TCell::Draw(QPainter& p, const QRect& clip, int, int x, int y, int xRef, int yRef) {
  // Layout placed the items from x 0; the real left edge is known only now and must be set before
  // they paint.
  OwnIndent.LfEdge = x;
  tcLastPaintY = y;
  int result = y;
  const size_t n = Items.size();
  for (size_t i = 0; i < n; ++i) {
    TSectionBase& item = *Items[i];
    // The last item's answer is the cell's: it is always asked.
    if (i + 1 < n && Skips(item, clip)) continue;
    result = item.Paint(p, clip, OwnIndent, x, xRef, yRef);
  }
  return result;
}

int TBlockCell::DoLogicX(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
                         int& curs) {
  YValue = y;
  StartCurs = curs;
  maxWidth = 0;
  tcContentBot = 0;
  // Starts high so that the first item's top replaces it; an empty cell keeps it.
  tcDrawTop = 990000;
  tcDrawBot = 0;
  int h = 0;
  for (auto& item : Items) {
    int mw = 0;
    h += item->Layout(x, y + h, xRef, yRef, width, height, im, mw, curs);
    maxWidth = std::max(maxWidth, mw);
    // Absolute blocks do not stretch the content, but they still widen the drawn range below.
    if (!item->IsAbsoluteBlock()) tcContentBot = std::max(tcContentBot, item->ContentBot);
    tcDrawTop = std::min(tcDrawTop, item->DrawTop);
    tcDrawBot = std::max(tcDrawBot, item->DrawBot);
  }
  Len = curs - StartCurs;
  CellHeight = h;
  return h;
}
