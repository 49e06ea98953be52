// Hit tests, searches and position conversions passed down the document:
// a cell asks its items, a block its content, and the document keeps the
// hover state of links and images.
#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/items.h"
#include "html/view/section.h"

// ---------------------------------------------------------------------------
// Cells

int TCellBasic::GetURL(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control, std::string& title) {
  // url and control start cleared, but title keeps the caller's text unless an item sets it. The
  // first item to return non-zero flags ends the search.
  url.reset();
  control = nullptr;
  for (auto& item : Items) {
    if (!item->DrawRangeHolds(y)) continue;
    if (const int flags = item->GetUrlAt(x, y, url, control, title)) return flags;
  }
  return 0;
}

TFloatingObj* TCellBasic::ObjectAt(int x, int y, int& xInside, int& yInside) {
  for (auto& item : Items) {
    if (!item->DrawRangeHolds(y)) continue;
    if (TFloatingObj* obj = item->ObjectAt(x, y, xInside, yInside)) return obj;
  }
  return nullptr;
}

int TCellBasic::CharIndexAtXY(int x, int y, bool& onText, int& lineHeight, int& lineTop, int& charX) {
  for (auto& item : Items) {
    if (!item->DrawRangeHolds(y)) continue;
    const int pos = item->CharIndexAtXY(x, y, onText, lineHeight, lineTop, charX);
    if (pos >= 0) return pos;
  }
  return -1;
}

int TCellBasic::SearchForward(const QString& text, int from, bool matchCase) {
  for (auto& item : Items) {
    const int pos = item->SearchForward(text, from, matchCase);
    if (pos >= 0) return pos;
  }
  return -1;
}

// Runs from the last item to the first, so that the first answer is the match closest before the
// given position.
int TCellBasic::SearchBackward(const QString& text, int before, bool matchCase) {
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
    const int pos = (*it)->SearchBackward(text, before, matchCase);
    if (pos >= 0) return pos;
  }
  return -1;
}

int TCellBasic::SourcePosOf(int docPos) {
  for (auto& item : Items) {
    const int pos = item->SourcePosOf(docPos);
    if (pos >= 0) return pos;
  }
  return -1;
}

bool TCellBasic::CharPosToXY(int pos, int& x, int& y) {
  for (auto& item : Items)
    if (item->CharPosToXY(pos, x, y)) return true;
  return false;
}

bool TCellBasic::CharAt(int pos, char16_t& ch, TSectionBase*& item) {
  // Positions outside the cell are turned away without asking its items. The upper end is let
  // through: with StartCurs 100 and Len 20, 100 to 120 go on, 99 and 121 do not.
  if (pos < StartCurs || pos > StartCurs + Len) return false;
  for (auto& i : Items)
    if (i->CharAt(pos, ch, item)) return true;
  return false;
}

void TCellBasic::CollectSelectedText(TSelectionCollector& out) {
  // The selection runs from SelB up to but not including SelE. With 10 and 20, an item covering 0
  // to 9 ends at 10 and is passed over, and one starting at 20 ends the loop. That break relies on
  // StartCurs not falling from item to item, as layout hands it out.
  if (!Document || Document->SelE <= Document->SelB) return;
  for (auto& item : Items) {
    if (item->StartCurs >= Document->SelE) break;
    if (item->StartCurs + item->Len > Document->SelB) item->CollectSelectedText(out);
  }
}

// ---------------------------------------------------------------------------
// Blocks

// The content answers first; the block's own title shows over the
// rectangle it last painted (canvas coordinates) where the content has none.
int TBlock::GetUrlAt(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control, std::string& title) {
  if (DisplayNone) return 0;
  int flags = MyCell->GetURL(x, y, url, control, title);
  const int yOff = Document ? Document->YOff : 0;
  // y is a document coordinate, so the scroll offset comes off it first: with YOff 300, a y of 350
  // is tested as 50. HitTitle is added to the content's flags and replaces none of them.
  if (!(flags & HitTitle) && !Title().empty() && MyRect.contains(x, y - yOff)) {
    title = Title();
    flags |= HitTitle;
  }
  return flags;
}

// The top-most item at a point: the draw list from its end.
TFloatingObj* TBlock::ObjectAt(int x, int y, int& xInside, int& yInside) {
  if (DisplayNone) return nullptr;
  if (!drawOrderKnown_) BuildDrawList();
  // The index is unsigned, so it is tested before it is lowered: three items give 2, 1, 0, and an
  // empty list gives none.
  for (size_t i = DrawCount(); i-- > 0;) {
    TSectionBase* item = Drawn(i);
    if (!item->DrawRangeHolds(y)) continue;
    if (TFloatingObj* obj = item->ObjectAt(x, y, xInside, yInside)) return obj;
  }
  return nullptr;
}

// Walks the draw list from its end like ObjectAt, so that both prefer the same item where items
// overlap.
int TBlock::CharIndexAtXY(int x, int y, bool& onText, int& lineHeight, int& lineTop, int& charX) {
  if (DisplayNone) return -1;
  if (!drawOrderKnown_) BuildDrawList();
  for (size_t i = DrawCount(); i-- > 0;) {
    TSectionBase* item = Drawn(i);
    if (!item->DrawRangeHolds(y)) continue;
    const int pos = item->CharIndexAtXY(x, y, onText, lineHeight, lineTop, charX);
    if (pos >= 0) return pos;
  }
  return -1;
}

// A hidden block answers as one without a match, so the cell that asked goes on to its next item.
int TBlock::SearchForward(const QString& text, int from, bool matchCase) {
  return DisplayNone ? -1 : MyCell->SearchForward(text, from, matchCase);
}

int TBlock::SearchBackward(const QString& text, int before, bool matchCase) {
  return DisplayNone ? -1 : MyCell->SearchBackward(text, before, matchCase);
}

int TBlock::SourcePosOf(int docPos) { return DisplayNone ? -1 : MyCell->SourcePosOf(docPos); }

bool TBlock::CharPosToXY(int pos, int& x, int& y) { return !DisplayNone && MyCell->CharPosToXY(pos, x, y); }

bool TBlock::CharAt(int pos, char16_t& ch, TSectionBase*& item) {
  return !DisplayNone && MyCell->CharAt(pos, ch, item);
}

void TBlock::CollectSelectedText(TSelectionCollector& out) {
  if (!DisplayNone) MyCell->CollectSelectedText(out);
}

// ---------------------------------------------------------------------------
// The document

TMapItem* TSectionList::FindMap(const std::string& name) const {
  for (const auto& map : MapList)
    if (map->MapName == name) return map.get();
  return nullptr;
}

bool TSectionList::CharPosToXY(int pos, int& x, int& y) {
  if (Len <= 0 || pos < 0) return false;
  // A position at or past the end has no character of its own and is put 15 below the last one:
  // with Len 50, position 50 gets the place of 49 with y raised by 15.
  if (pos < Len) return TCellBasic::CharPosToXY(pos, x, y);
  if (!TCellBasic::CharPosToXY(Len - 1, x, y)) return false;
  y += 15;
  return true;
}

namespace {
// Whether the hover moved to another link: runs of one link count as one.
bool OtherLink(const TFontObj* a, const TFontObj* b) {
  if (!a || !b) return a != b;
  return a != b && a->UrlTarget().ID != b->UrlTarget().ID;
}
}  // namespace

int TSectionList::TrackMouseOver(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control,
                                 std::string& title) {
  // The old link and image are set aside and the members cleared, so that after GetURL they hold
  // only what this pass recorded. Otherwise a mouse that left a link would still count as over it.
  TFontObj* oldLink = HoverLink;
  TImageObj* oldImage = HoverImage;
  HoverLink = nullptr;
  HoverImage = nullptr;
  const int flags = GetURL(x, y, url, control, title);
  bool changed = false;
  if (LinkHoverEnabled && OtherLink(oldLink, HoverLink)) {
    if (oldLink) oldLink->SetLinkHover(LinkList, false);
    if (HoverLink) HoverLink->SetLinkHover(LinkList, true);
    changed = true;
  }
  if (HoverImage != oldImage) {
    // SetHoverFrame returns a change to the running total in AnimatedImages, so its result must
    // not be dropped. Frame 0 is for an image the mouse has left, 1 for one under it, 2 for one
    // under it with the button down.
    if (oldImage) AnimatedImages += oldImage->SetHoverFrame(0);
    if (HoverImage) AnimatedImages += HoverImage->SetHoverFrame(LeftButtonDown ? 2 : 1);
    changed = true;
  }
  if (changed && OnInvalidate) OnInvalidate();
  return flags;
}

void TSectionList::LeftButtonChange(bool down) {
  // Kept even with no image under the mouse, because TrackMouseOver reads it when the mouse enters
  // one.
  LeftButtonDown = down;
  if (!HoverImage) return;
  AnimatedImages += HoverImage->SetHoverFrame(down ? 2 : 1);
  if (OnInvalidate) OnInvalidate();
}

void TSectionList::CancelHover() {
  // A repaint is asked for only if something was hovered. Both members end up null, so a second
  // call does nothing.
  if ((HoverLink || HoverImage) && OnInvalidate) OnInvalidate();
  if (HoverLink) HoverLink->SetLinkHover(LinkList, false);
  if (HoverImage) AnimatedImages += HoverImage->SetHoverFrame(0);
  HoverLink = nullptr;
  HoverImage = nullptr;
}

int TSectionList::FindString(const QString& text, bool matchCase, bool backward, int from) {
  if (text.isEmpty()) return -1;
  // The sections fold case themselves, one unit for one.
  return backward ? SearchBackward(text, from, matchCase) : SearchForward(text, from, matchCase);
}

QString TSectionList::GetSelectedText() {
  class Collector : public TSelectionCollector {
   public:
    QString Text;
    void AddText(const QString& text) override { Text += text; }
    void AddTextAndLineBreak(const QString& text) override { Text += text + QLatin1Char('\n'); }
  } collector;
  CollectSelectedText(collector);
  return collector.Text;
}
