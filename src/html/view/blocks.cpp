/*
 * Builds blocks from style properties, lays them out and prepares the order in which their content
 * is painted. Construction shares the box values and settles the vertical margins with the
 * preceding sibling; Layout then turns the values into pixels, fixes the width, narrows the
 * indents, lets the cell place the content and derives heights from where that ended. The block
 * kinds here mainly replace the width step or wrap Layout, and the shared indent manager carries
 * floats from one block to the next. Box values can be held by many blocks at once, so changes go
 * through copy-on-write or a layout's working array. Painting relies on the results of the last
 * layout.
 */
#include "html/view/blocks.h"

#include "html/reader/symbols.h"
#include "html/view/document.h"
#include "html/view/line_breaks.h"
#include "html/view/section.h"
#include "html/view/tables.h"

#include <algorithm>
#include <cmath>
#include <array>

namespace {

// Only a value kept as text can still carry its percent sign; numbers are taken as pixels.
bool IsPercentText(const PropValue& v) { return IsText(v) && TextOf(v).find('%') != std::string::npos; }

// Auto and unset are marker values, not lengths, and must not enter a sum.
int Or0(int v) { return v == AutoValue || v == NotSetValue ? 0 : v; }

}  // namespace

TBlockStyle TBlockStyle::FromProperties(const TProperties& props) {
  TBlockStyle s;
  props.GetBoxProperties(s.Box);
  s.EmSize = props.EmSize;
  s.ExSize = props.ExSize;
  s.BorderStyle = props.GetBorderStyle();
  AlignmentType a;
  // Only left and right make a float; any other alignment leaves the default in place.
  if (props.GetFloat(a) && (a == ALeft || a == ARight)) s.Float = a;
  ClearAttrType c;
  if (props.GetClear(c)) s.Clear = c;
  s.Position = props.GetPosition();
  s.Visibility = props.GetVisibility();
  s.ZIndex = props.GetZIndex();
  s.DisplayNone = props.DisplayNone();
  props.GetPageBreaks(s.BreakBefore, s.BreakAfter, s.AvoidInside);
  s.Tag = props.PropTag;
  s.Class = props.PropClass;
  props.GetBackgroundImage(s.BackgroundImage);
  // Needs the em and ex sizes stored above, since positions can be given in those units.
  props.GetBackgroundPos(s.EmSize, s.ExSize, s.BGPosX, s.BGPosY);
  s.ListImage = props.GetListStyleImage();
  s.Title = props.PropTitle;
  return s;
}

// ---------------------------------------------------------------------------
// Box values

TSharedBox::TSharedBox() {
  // Shared by every box made empty, so never changed in place.
  static const auto none = std::make_shared<TBoxArray>();
  values_ = none;
}

// Copy on write: the array is duplicated when somebody else holds it too, and an equal value
// returns early so that sharing is not broken for nothing. An empty box is held by the static as
// well, so its count is at least two and its first real change copies.
void TSharedBox::Set(int propIndex, PropValue value) {
  if ((*values_)[propIndex] == value) return;
  if (values_.use_count() > 1) values_ = std::make_shared<TBoxArray>(*values_);
  (*values_)[propIndex] = std::move(value);
}

TSharedBox TBoxPool::Share(const TBoxArray& values) {
  // A value that equals nothing (NaN) cannot be ordered: such a box stays
  // its block's own.
  for (const PropValue& v : values.v)
    if (IsDouble(v) && std::isnan(DoubleOf(v))) return TSharedBox(std::make_shared<TBoxArray>(values));
  // An array is allocated only for values not seen before. The pool keeps its own reference, which
  // is what makes Set copy instead of changing an entry that serves as a key.
  auto it = boxes_.find(values);
  if (it == boxes_.end()) it = boxes_.insert(std::make_shared<TBoxArray>(values)).first;
  return TSharedBox(*it);
}

// While a layout runs its working array is what readers see. Otherwise they get the shared result
// of the last layout, or zeros before the first one.
const TMarginArray& TPixelBox::Values() const {
  static const TMarginArray none{};
  if (work_) return *work_;
  return values_ ? *values_ : none;
}

// The end of a layout: the working array is swapped for a shared, constant copy. `done` stays
// usable after work_ is cleared because it refers to the array itself, which must outlive this
// object.
TPixelBox::TWork::~TWork() {
  const TMarginArray& done = *box_.work_;
  box_.work_ = nullptr;
  // A layout like the last one keeps the copy it has.
  if (box_.values_ && box_.values_->v == done.v) return;
  box_.values_ = doc_ ? doc_->PixelBoxes.Share(done) : std::make_shared<const TMarginArray>(done);
}

// Finds or adds an equal array. Entries held by the pool alone are dropped only when the size
// reaches sweepAt_, which is then set to twice what is left but at least 64; with 100 survivors
// the next sweep comes at 200. That spreads the cost of sweeping over many additions.
std::shared_ptr<const TMarginArray> TPixelBoxPool::Share(const TMarginArray& values) {
  if (auto it = boxes_.find(values); it != boxes_.end()) return *it;
  if (boxes_.size() >= sweepAt_) {
    // Boxes of earlier layouts that no block holds now.
    for (auto it = boxes_.begin(); it != boxes_.end();) it = it->use_count() == 1 ? boxes_.erase(it) : std::next(it);
    sweepAt_ = std::max<size_t>(64, boxes_.size() * 2);
  }
  return *boxes_.insert(std::make_shared<const TMarginArray>(values)).first;
}

// ---------------------------------------------------------------------------
// Blocks

TBlockExtras::TBlockExtras() = default;
TBlockExtras::~TBlockExtras() = default;

TBlock::~TBlock() = default;

// Creates the rarely needed fields on first use. Code that only reads should test extras_ or use
// ExtrasIfAny, or every block would end up with them.
TBlockExtras& TBlock::Extras() {
  if (!extras_) extras_ = std::make_unique<TBlockExtras>();
  return *extras_;
}

const std::string& TBlock::BackgroundName() const {
  // A static empty string, so that the reference returned stays valid for a block without extras.
  static const std::string none;
  return extras_ ? extras_->BackgroundName : none;
}

const std::string& TBlock::Title() const {
  static const std::string none;
  return extras_ ? extras_->Title : none;
}

// An empty DrawList means that the items paint in their own order. Drawn must test the same
// condition, or an index below this count could miss its list.
size_t TBlock::DrawCount() const {
  return extras_ && !extras_->DrawList.empty() ? extras_->DrawList.size() : MyCell->Items.size();
}

TSectionBase* TBlock::Drawn(size_t i) const {
  return extras_ && !extras_->DrawList.empty() ? extras_->DrawList[i] : MyCell->Items[i].get();
}

TBlock::TBlock(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style)
    : TSectionBase(doc),
      MyCell(std::make_unique<TBlockCell>(doc)),
      OwnerCell(ownerCell),
      MargArrayO(doc ? doc->Boxes.Share(style.Box) : TSharedBox(std::make_shared<TBoxArray>(style.Box))),
      EmSize(style.EmSize),
      ExSize(style.ExSize),
      BorderStyle(style.BorderStyle),
      FloatLR(style.Float),
      ClearAttr(style.Clear),
      Positioning(style.Position),
      Visibility(style.Visibility),
      DisplayNone(style.DisplayNone),
      BreakBefore(style.BreakBefore),
      BreakAfter(style.BreakAfter),
      AvoidInside(style.AvoidInside),
      TagKey(style.Tag + "." + style.Class) {
  MyCell->OwnersTag = style.Tag;
  // A table's BACKGROUND may come later and take the style's placing.
  const auto placed = [](const PositionRec& r) {
    const PositionRec plain{};
    return r.PosType != plain.PosType || r.Value != plain.Value || r.RepeatD != plain.RepeatD || r.Fixed != plain.Fixed;
  };
  // Extras are made only when there is something to keep. The placing is kept even without a
  // picture name.
  if (!style.BackgroundImage.empty() || placed(style.BGPosX) || placed(style.BGPosY)) {
    TBlockExtras& e = Extras();
    e.BackgroundName = style.BackgroundImage;
    e.BGPosX = style.BGPosX;
    e.BGPosY = style.BGPosY;
  }
  if (!style.Title.empty()) Extras().Title = style.Title;
  // Needed before content is added: the first block inside reads its owner's top margin through
  // this link.
  MyCell->OwnerBlock = this;
  // The factor of 10 leaves room between levels. Floats and absolute blocks without a z-index get
  // 1, so they paint after ordinary items at 0 and before a z-index of 1, which becomes 10.
  if (Positioning == 1 || Positioning == 2) ZOrder = 10 * style.ZIndex;
  if (Positioning == 1 && ZOrder == 0) ZOrder = 1;
  if (FloatLR && ZOrder == 0) ZOrder = 1;
  if (!IsTableBlock()) CollapseMargins();
}

// Copies a block for another document. The margins are taken as already collapsed, because
// OwnerCell is null here and the siblings could not be consulted again. The draw list is not
// copied, since its pointers refer to the source's items; Layout builds a new one.
TBlock::TBlock(const TBlock& source, TSectionList* doc)
    : TSectionBase(doc),
      MyCell(std::make_unique<TBlockCell>(doc)),
      OwnerCell(nullptr),
      MargArrayO(source.MargArrayO),
      MargArray(source.MargArray),
      EmSize(source.EmSize),
      ExSize(source.ExSize),
      BorderStyle(source.BorderStyle),
      FloatLR(source.FloatLR),
      ClearAttr(source.ClearAttr),
      Positioning(source.Positioning),
      Visibility(source.Visibility),
      DisplayNone(source.DisplayNone),
      BreakBefore(source.BreakBefore),
      BreakAfter(source.BreakAfter),
      AvoidInside(source.AvoidInside),
      TopAuto(source.TopAuto),
      BottomAuto(source.BottomAuto),
      TopMargin(source.TopMargin),
      BottomMargin(source.BottomMargin),
      TagKey(source.TagKey),
      HideOverflow(source.HideOverflow),
      MinDistance(source.MinDistance) {
  SectionHeight = source.SectionHeight;
  ZOrder = source.ZOrder;
  MyCell->OwnerBlock = this;
  // Copies the content itself, so the two blocks share no items.
  MyCell->CopyItemsFrom(*source.MyCell);
  if (const TBlockExtras* e = source.ExtrasIfAny()) {
    TBlockExtras& mine = Extras();
    mine.BGPosX = e->BGPosX;
    mine.BGPosY = e->BGPosY;
    mine.Title = e->Title;
    // The picture and its name go along only if the target document prints table backgrounds;
    // title and placing always do.
    if (doc && doc->PrintTableBackground) {
      mine.BackgroundName = e->BackgroundName;
      if (e->BGImage) {
        mine.BGImage = std::make_unique<TImageObj>(*e->BGImage);
        mine.NeedsTile = true;
      }
    }
  }
}

std::unique_ptr<TSectionBase> TBlock::CreateCopy(TSectionList* doc) const {
  return std::unique_ptr<TSectionBase>(new TBlock(*this, doc));
}

// Returns the picture, or null when there is none to show. With images switched off the name is
// kept, so a later layout can still fetch it; after a failure the caller's name is emptied.
std::unique_ptr<TImageObj> FetchBackgroundPicture(TSectionList* doc, std::string& name) {
  if (name.empty() || !doc || !doc->ShowImages) return nullptr;
  auto image = TImageObj::CreateByName(doc, name);
  image->IsBackground = true;
  image->Layout(*doc, 100, false);
  if (image->ErrorImage) {
    // A picture that cannot be had is no background; not asked again.
    name.clear();
    return nullptr;
  }
  return image;
}

void TBlock::FetchBackground() {
  // Called from each layout, but does something only until a picture is held or its name has been
  // cleared.
  if (!extras_ || extras_->BGImage || extras_->BackgroundName.empty()) return;
  extras_->BGImage = FetchBackgroundPicture(Document, extras_->BackgroundName);
  if (extras_->BGImage) extras_->NeedsTile = true;
}

// Settles the top margin against whatever precedes the block in its owner's cell. It must run
// before the block is added there, because the last item is taken to be the previous sibling. It
// can also change that sibling, whose bottom margin is merged into this block's top.
void TBlock::CollapseMargins() {
  GetVertMargins(MargArrayO, EmSize, ExSize, TopMargin, BottomMargin, TopAuto, BottomAuto);
  // An absolute block is out of the flow and merges with nobody; only an automatic top margin is
  // made zero.
  if (Positioning == 1) {
    if (TopAuto) TopMargin = 0;
    return;
  }
  if (FloatLR) return;
  TSectionBase* last = nullptr;
  if (OwnerCell)
    for (auto it = OwnerCell->Items.rbegin(); it != OwnerCell->Items.rend(); ++it)
      if (!(*it)->IsAbsoluteBlock()) {
        // Absolute blocks are passed over, as they take no room between their neighbours.
        last = it->get();
        break;
      }
  if (last) {
    auto* prev = dynamic_cast<TBlock*>(last);
    if (prev && prev->FloatLR && prev->IsTableBlock() && TopAuto) {
      TopMargin = 0;
    } else if (prev) {
      const int b = prev->BottomMargin;
      // The sibling gives up its bottom margin so that the gap is counted once. Two positive
      // margins give the larger, 20 and 10 making 20; two negative ones the more negative, -5 and
      // -10 making -10; mixed signs are added, 20 and -5 making 15.
      prev->BottomMargin = 0;
      prev->BottomAuto = false;
      const int t = TopMargin;
      if (t >= 0 && b >= 0) TopMargin = std::max(t, b);
      else if (t < 0 && b < 0) TopMargin = std::min(t, b);
      else TopMargin = t + b;
    } else if (OwnerCell->OwnersTag == "li" && TopAuto &&
               (TagKey.rfind("ul.", 0) == 0 || TagKey.rfind("ol.", 0) == 0)) {
      // A list directly after the text of its item gets no gap of its own. The keys tested include
      // the dot, so only the exact tags ul and ol match.
      TopMargin = 0;
    }
  } else {
    if (TopAuto) {
      TopMargin = 0;
    } else if (OwnerCell && (OwnerCell->OwnersTag == "default" || OwnerCell->OwnersTag == "body") &&
               OwnerCell->OwnerBlock) {
      // For the first block in the body only what exceeds the body's margin is kept: 20 inside a
      // body with 8 leaves 12, and the two together make 20 again.
      TopMargin = std::max(0, TopMargin - OwnerCell->OwnerBlock->TopMargin);
    }
  }
}

// Chooses the content width and replaces automatic side margins by pixels. `autoCount` is how many
// of width, left margin and right margin are automatic, which selects the case below. The
// content's minimum width always wins, so the result can exceed `avail`.
int TBlock::ContentWidth(int avail, int autoCount) {
  int min = 0, max = 0;
  MyCell->MinMaxWidth(min, max);
  auto& M = MargArray.Edit();
  const int bp = M[PaddingLeft] + M[PaddingRight] + M[BorderLeftWidth] + M[BorderRightWidth];
  const bool mlAuto = M[MarginLeft] == AutoValue, mrAuto = M[MarginRight] == AutoValue;
  const bool wAuto = M[piWidth] == AutoValue;
  int w = M[piWidth];
  // A percentage is cut back so that margins, borders and padding still fit. At 100% of 400 with
  // margins of 10 on both sides and bp 20, the width becomes 360.
  if (!wAuto && IsPercentText(MargArrayO[piWidth]))
    w = std::min(w, avail - Or0(M[MarginLeft]) - Or0(M[MarginRight]) - bp);
  auto fill = [&] {
    int space = avail - bp - Or0(M[MarginLeft]) - Or0(M[MarginRight]);
    // An absolute block does not fill the line: it is no wider than its content wants to be.
    if (Positioning == 1) space = std::min(space - Or0(M[piLeft]), max);
    return std::max(min, space);
  };
  int width = 0;
  switch (autoCount) {
    case 0: width = std::max(min, w); break;
    case 1:
      if (!wAuto) {
        width = std::max(w, min);
        // With a fixed width the one automatic margin takes the room that is left, but never less
        // than zero. A float's automatic right margin is zero instead, so that it stays narrow.
        if (!mrAuto) M[MarginLeft] = std::max(0, avail - bp - M[MarginRight] - width);
        else if (FloatLR) M[MarginRight] = 0;
        else M[MarginRight] = std::max(0, avail - bp - Or0(M[MarginLeft]) - width);
      } else {
        width = fill();
      }
      break;
    case 2:
      if (!wAuto) {
        width = std::max(w, min);
        // Both margins are automatic, so the block is centred: 500 available, width 300 and bp 20
        // leave 90 on each side.
        M[MarginLeft] = M[MarginRight] = std::max(0, (avail - width - bp) / 2);
      } else {
        // One margin and the width are automatic: the margin becomes zero and the width takes the
        // room.
        if (mlAuto) M[MarginLeft] = 0;
        else M[MarginRight] = 0;
        width = fill();
      }
      break;
    default:
      M[MarginLeft] = M[MarginRight] = 0;
      width = fill();
      break;
  }
  // Any marker value still left becomes zero, because callers add up these margins unchecked.
  M[MarginLeft] = Or0(M[MarginLeft]);
  M[MarginRight] = Or0(M[MarginRight]);
  NewWidth = width;
  return width;
}

// How far the block must move down to get past floats on the sides it clears, given where the
// floats end on both sides.
int TBlock::ClearDropFor(const IndentManagerBasic& im, int y) const {
  if (!ClearAttr) return 0;
  int cl = 0, cr = 0;
  im.ClearBottoms(cl, cr);
  return linebreak::ClearDrop(ClearAttr, y, cl, cr);
}

// Places the block at y and returns the height it takes in the flow, which is zero for hidden,
// floating and absolute blocks. `curs` is advanced over the content's text positions, and
// `maxWidth` reports the width that the content came to.
int TBlock::Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
                   int& curs) {
  StartCurs = curs;
  YPos = y;
  if (DisplayNone) {
    SectionHeight = DrawHeight = 0;
    maxWidth = 0;
    Len = 0;
    ContentTop = DrawTop = DrawBot = ContentBot = y;
    return 0;
  }
  ClearDrop = ClearDropFor(im, y);
  int autoCount = 0;
  TMarginArray M;
  // Sends all changes of MargArray to M until the function ends. It is declared after M so that it
  // is destroyed first, while M can still be read and stored.
  const TPixelBox::TWork work(MargArray, M, Document);
  ConvertMarginArray(MargArrayO, width, height, EmSize, ExSize, M, autoCount);
  // The converted vertical margins are overwritten by the collapsed ones.
  M[MarginTop] = TopMargin;
  M[MarginBottom] = BottomMargin;
  const int leftOff = Or0(M[piLeft]), topOff = Or0(M[piTop]);
  if (Positioning == 1) {
    // Placed by its offsets from the reference corner, out of the flow.
    x = xRef + leftOff;
    y = yRef + topOff;
    YPos = y;
    ClearDrop = 0;
  }
  // Must come before the sums below: it turns automatic margins into pixels and sets NewWidth.
  ContentWidth(width, autoCount);
  const int bl = M[MarginLeft] + M[BorderLeftWidth] + M[PaddingLeft];
  const int br = M[MarginRight] + M[BorderRightWidth] + M[PaddingRight];
  const int t = y + ClearDrop;
  ContentTop = t + M[MarginTop] + M[BorderTopWidth] + M[PaddingTop];
  // A negative top margin pulls the box above its place in the flow, and the draw range has to
  // follow it.
  DrawTop = M[MarginTop] < 1 ? t + M[MarginTop] : t;
  // 5 floats left and starts beyond the floats already there; 6 floats right and is measured back
  // from the right side. With that side at 600, br 10 and a width of 200 the content starts at
  // 390.
  if (FloatLR == 5) {
    ContentLeft = std::max(x, im.LeftIndent(t)) + bl;
  } else if (FloatLR == 6) {
    ContentLeft = std::min(x + width, im.RightSide(t)) - br - NewWidth;
  } else {
    ContentLeft = x + bl;
  }
  if (MinDistance) {
    const int edge = im.LeftIndent(t);
    if (ContentLeft < edge + 35) {
      // Keeps the content at least 35 pixels from the left indent without moving its right edge.
      // Content at 10 with the indent at 0 moves by 25, and a width of 200 becomes 175.
      const int shift = edge + 35 - ContentLeft;
      ContentLeft += shift;
      NewWidth = std::max(0, NewWidth - shift);
    }
  }
  const void* savedID = im.CurrentID;
  im.CurrentID = this;
  // A relative block's content is laid out where it shows, moved by the top
  // offset; the left offset is added when painting.
  const int cellTop = Positioning == 2 ? ContentTop + topOff : ContentTop;
  // Lines of the content are held between these two indents. The returned indexes are kept because
  // exactly these two entries have to be removed again below.
  const int li = im.AddLeft(ContentLeft - im.LfEdge, cellTop);
  const int ri = im.AddRight(ContentLeft + NewWidth - im.LfEdge, cellTop);
  int cellMax = 0;
  // Absolute blocks inside are placed from this block's content corner when
  // it is relative, from the corner inside its borders when it is absolute.
  int refX = xRef, refY = yRef;
  if (Positioning == 2) {
    refX = ContentLeft;
    refY = cellTop;
  } else if (Positioning == 1) {
    refX = ContentLeft - M[PaddingLeft];
    refY = ContentTop - M[PaddingTop];
  }
  MyCell->DoLogicX(ContentLeft, cellTop, refX, refY, NewWidth, height, im, cellMax, curs);
  // The number of text positions the content used up.
  Len = curs - StartCurs;
  maxWidth = bl + cellMax;
  if (Positioning != 0) maxWidth = maxWidth - M[MarginLeft] + leftOff;
  // A relative block's content was laid out lower by topOff, which is taken off again so that the
  // flow after the block is not moved. The lower limit covers a block without content.
  int c = std::max(ContentTop, Positioning == 2 ? MyCell->tcContentBot - topOff : MyCell->tcContentBot);
  const int hProp = M[piHeight];
  // A given height can only enlarge the block: with content 80 high, a height of 50 changes
  // nothing and 120 makes it 120.
  if (hProp != AutoValue && hProp > c - ContentTop) c = ContentTop + hProp;
  ClientContentBot = c;
  const int bottom = c + M[PaddingBottom] + M[BorderBottomWidth] + M[MarginBottom];
  // Content may reach below the flow height, so the draw range is kept apart from it and leaves
  // out the bottom margin.
  const int drawBottom = std::max(c, MyCell->tcDrawBot) + M[PaddingBottom] + M[BorderBottomWidth];
  SectionHeight = bottom - y;
  BlockBot = bottom;
  FetchBackground();
  // The content's own floats were added after the two content indents and
  // stay.
  im.DeleteRight(ri);
  im.DeleteLeft(li);
  im.CurrentID = savedID;
  // A block in the flow also counts floats that hang below it in its draw height, though not in
  // SectionHeight.
  if (FloatLR == 0 && Positioning != 1) {
    DrawHeight = std::max(im.FloatBottom() - y, SectionHeight);
  } else if (Positioning == 1) {
    DrawHeight = 0;
  } else {
    DrawHeight = SectionHeight;
  }
  DrawBot = std::max(y + DrawHeight, drawBottom);
  // Registers the float's area, including its bottom margin, so that what follows flows around it.
  // This comes after the content's indents are removed, because the float limits its neighbours
  // and not itself.
  if (FloatLR == 5) {
    im.AddBlockFloatIndent(y, ContentLeft + NewWidth + br, 5, drawBottom + M[MarginBottom] - y);
  } else if (FloatLR == 6) {
    im.AddBlockFloatIndent(y, bl + NewWidth + br, 6, drawBottom + M[MarginBottom] - y);
  }
  // Floating and absolute blocks paint their content too.
  BuildDrawList();
  // Out of the flow: what comes next starts at the same y. BlockBot and DrawBot keep the real
  // extent for painting.
  if (FloatLR || Positioning == 1) {
    if (Positioning == 1) DrawBot = drawBottom;
    SectionHeight = 0;
    ContentBot = y;
    return 0;
  }
  ContentBot = y + SectionHeight;
  return SectionHeight;
}

// The narrowest and widest the block can be, frame included, found without placing anything. The
// 400 merely stands in for a container not known yet, which is why a percentage width is ignored.
void TBlock::MinMaxWidth(int& min, int& max) {
  if (DisplayNone) {
    min = max = 0;
    return;
  }
  TMarginArray m{};
  int autoCount = 0;
  ConvertMarginArray(MargArrayO, 400, 400, EmSize, ExSize, m, autoCount);
  const int l = Or0(m[MarginLeft]) + m[BorderLeftWidth] + m[PaddingLeft];
  const int r = Or0(m[MarginRight]) + m[BorderRightWidth] + m[PaddingRight];
  int cmin = 0, cmax = 0;
  MyCell->MinMaxWidth(cmin, cmax);
  const bool wGiven = m[piWidth] != AutoValue && !IsPercentText(MargArrayO[piWidth]);
  // A fixed width raises the minimum and then serves as the maximum too, though wider content
  // still prevails. Content of at least 150 with a width of 100 counts as 150.
  min = std::max(cmin, wGiven ? m[piWidth] : 0) + l + r;
  max = wGiven ? min : l + r + cmax;
}

// Sorts pointers to the items by ZOrder. They are not owned, so the list has to be built again
// whenever the items change.
void TBlock::BuildDrawList() {
  drawOrderKnown_ = true;
  const auto& items = MyCell->Items;
  // Items already in z-order paint as they stand.
  const bool inOrder =
      std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->ZOrder < b->ZOrder; });
  if (inOrder) {
    // Swapping with an empty vector also releases the memory, and the empty list tells Drawn to
    // use the items directly.
    if (extras_) std::vector<TSectionBase*>().swap(extras_->DrawList);
    return;
  }
  std::vector<TSectionBase*>& list = Extras().DrawList;
  list.clear();
  for (auto& item : items) list.push_back(item.get());
  // The stable sort keeps document order among items with equal ZOrder.
  std::stable_sort(list.begin(), list.end(),
                   [](const TSectionBase* a, const TSectionBase* b) { return a->ZOrder < b->ZOrder; });
}

// Lets a block end the current page early while printing. Absolute blocks are left out because
// they are not part of the flow.
void TBlock::DecidePageBreak() {
  TSectionList* d = Document;
  if (!d || !d->Printing || Positioning == 1) return;
  const int top = YPos;
  const int bottom = YPos + SectionHeight;
  // An empty page is not broken again, as that would only put out a blank one.
  if (BreakBefore && !d->PageEmpty && top > d->PageTop) d->MovePageBottom(top + TopMargin);
  // Moves a block that crosses the page end to the next page, but only if it fits on one. On a
  // page from 0 to 1000 a block from 900 to 1100 moves, while one that is 1200 high is split.
  if (AvoidInside && top > d->PageTop && bottom > d->PageBottom && SectionHeight <= d->PageBottom - d->PageTop)
    d->MovePageBottom(top + TopMargin);
  if (BreakAfter && bottom > d->PageTop && bottom <= d->PageBottom) d->MovePageBottom(bottom);
}

int TBlock::Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) {
  if (DisplayNone) return 0;
  // Decided before the visibility test: an invisible block keeps its room on the page and its
  // breaks.
  DecidePageBreak();
  if (Visibility != 1) {
    int px = x, py = YPos;
    if (Positioning == 2) {
      // The frame moves by both offsets here. The content already has the top offset from Layout,
      // and gets the left one through the x passed on.
      px += Or0(MargArray[piLeft]);
      py += Or0(MargArray[piTop]);
    }
    DrawBlock(p, clip, im, px, py, xRef, yRef);
  }
  return YPos + SectionHeight;
}

// ---------------------------------------------------------------------------
// List items and rules

TBlockLI::TBlockLI(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style, int listKind, int level,
                   int number, char typeLetter, bool plain, int styleOverride)
    : TBlock(doc, ownerCell, style), ListKind(listKind), ListNumber(number) {
  switch (listKind) {
    case 1:
      MarkerStyle = typeLetter == 'A'   ? msUpperAlpha
                    : typeLetter == 'I' ? msUpperRoman
                    : typeLetter == 'a' ? msLowerAlpha
                    : typeLetter == 'i' ? msLowerRoman
                                        : msDecimal;
      break;
    // The bullet changes with depth and starts over after three: level 1 is a disc, 2 a circle, 3
    // a square and 4 a disc again.
    case 2: MarkerStyle = plain ? msNone : (level % 3 == 1 ? msDisc : level % 3 == 2 ? msCircle : msSquare); break;
    case 3: MarkerStyle = msNone; break;
    // An item of another kind gets a left margin of 16 when it has none or zero, as markers are
    // drawn to the left of the text and need that room.
    default: {
      MarkerStyle = msDisc;
      const PropValue& ml = MargArrayO[MarginLeft];
      if (IsEmpty(ml) || (IsNumber(ml) && (IntOf(ml) == 0 || IntOf(ml) == NotSetValue)) ||
          (IsText(ml) && (TextOf(ml) == "0" || TextOf(ml) == "0px")))
        MargArrayO.Set(MarginLeft, std::int32_t(16));
      break;
    }
  }
  // A negative override means that the style names no marker, and the choice above stands.
  if (styleOverride >= 0) MarkerStyle = styleOverride;
  MarkerFont = style.MarkerFont;
  if (!style.ListImage.empty()) {
    MarkerImage = TImageObj::CreateByName(doc, style.ListImage);
    MarkerImage->IsBackground = true;
  }
}

std::unique_ptr<TSectionBase> TBlockLI::CreateCopy(TSectionList* doc) const {
  auto c = std::unique_ptr<TBlockLI>(new TBlockLI(*this, doc));
  return c;
}

TBlockLI::TBlockLI(const TBlockLI& source, TSectionList* doc)
    : TBlock(source, doc),
      ListKind(source.ListKind),
      ListNumber(source.ListNumber),
      MarkerStyle(source.MarkerStyle),
      MarkerFont(source.MarkerFont) {
  // The copy gets a picture object of its own, so both items can be laid out and released
  // independently.
  if (source.MarkerImage) MarkerImage = std::make_unique<TImageObj>(*source.MarkerImage);
}

int TBlockLI::Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
                     int& curs) {
  if (MarkerImage && Document && Document->ShowImages) {
    MarkerImage->Layout(*Document, 100, false);
    // A picture that failed is dropped, and DrawMarker then falls back on MarkerStyle.
    if (MarkerImage->ErrorImage) MarkerImage.reset();
  }
  FirstLineHt = 0;
  int* saved = Document ? Document->FirstLineReceiver : nullptr;
  // The document reports the first line's baseline to this address. The outer receiver is put back
  // afterwards, so that a nested item does not take over the one of the item around it.
  if (Document) Document->FirstLineReceiver = &FirstLineHt;
  const int h = TBlock::Layout(x, y, xRef, yRef, width, height, im, maxWidth, curs);
  if (Document) Document->FirstLineReceiver = saved;
  return h;
}

TBodyBlock::TBodyBlock(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style)
    : TBlock(doc, ownerCell, style) {
  MyCell->OwnersTag = "body";
  if (doc) {
    // The body hands its background to the document, which covers the whole view and not just the
    // body's box.
    doc->SetBackgroundBitmap(BackgroundName(), style.BGPosX, style.BGPosY);
    const PropValue& bg = MargArrayO[BackgroundColor];
    if (IsNumber(bg)) doc->Background = IntOf(bg) | PaletteBit;
  }
}

// Differs from TBlock::Layout in that the width comes from the indent manager and `x` is ignored.
// The body neither floats nor takes an offset, and it grows around its floats.
int TBodyBlock::Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
                       int& curs) {
  (void)x;
  StartCurs = curs;
  YPos = y;
  int autoCount = 0;
  TMarginArray M;
  const TPixelBox::TWork work(MargArray, M, Document);
  ConvertMarginArray(MargArrayO, width, height, EmSize, ExSize, M, autoCount);
  M[MarginTop] = TopMargin;
  M[MarginBottom] = BottomMargin;
  // No width step follows here, so automatic side margins are made zero at once.
  M[MarginLeft] = Or0(M[MarginLeft]);
  M[MarginRight] = Or0(M[MarginRight]);
  const int bl = M[MarginLeft] + M[BorderLeftWidth] + M[PaddingLeft];
  const int br = M[MarginRight] + M[BorderRightWidth] + M[PaddingRight];
  NewWidth = std::max(0, im.Width - bl - br);
  ContentLeft = bl;
  ContentTop = DrawTop = y + M[MarginTop] + M[BorderTopWidth] + M[PaddingTop];
  const void* saved = im.CurrentID;
  im.CurrentID = this;
  const int li = im.AddLeft(ContentLeft - im.LfEdge, ContentTop);
  const int ri = im.AddRight(ContentLeft + NewWidth - im.LfEdge, ContentTop);
  int cellMax = 0;
  MyCell->DoLogicX(ContentLeft, ContentTop, xRef, yRef, NewWidth, height, im, cellMax, curs);
  im.DeleteRight(ri);
  im.DeleteLeft(li);
  im.CurrentID = saved;
  Len = curs - StartCurs;
  // At least the full view width, even if the content is narrower.
  maxWidth = std::max(im.Width, cellMax + bl + br);
  // Floats that reach below the last line still belong to the body and lengthen it.
  const int c = std::max({ContentTop, MyCell->tcContentBot, im.FloatBottom()});
  BlockBot = c + M[PaddingBottom] + M[BorderBottomWidth] + M[MarginBottom];
  SectionHeight = DrawHeight = BlockBot - y;
  ContentBot = DrawBot = BlockBot;
  // Absolute boxes inside may lie outside the body's own box; the draw
  // range covers them so that hit tests reach them.
  if (!MyCell->Items.empty()) {
    DrawTop = std::min(DrawTop, MyCell->tcDrawTop);
    DrawBot = std::max(DrawBot, MyCell->tcDrawBot);
  }
  BuildDrawList();
  return SectionHeight;
}

int TBodyBlock::Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) {
  // The document paints the background; the body only its content.
  for (size_t i = 0; i < DrawCount(); ++i) {
    TSectionBase* item = Drawn(i);
    if (!MyCell->Skips(*item, clip)) item->Paint(p, clip, im, x, xRef, yRef);
  }
  return YPos + SectionHeight;
}

TBodyBlock::TBodyBlock(const TBodyBlock& source, TSectionList* doc) : TBlock(source, doc) {}

std::unique_ptr<TSectionBase> TBodyBlock::CreateCopy(TSectionList* doc) const {
  return std::unique_ptr<TSectionBase>(new TBodyBlock(*this, doc));
}

std::unique_ptr<TSectionBase> THRBlock::CreateCopy(TSectionList* doc) const {
  auto c = std::unique_ptr<THRBlock>(new THRBlock(*this, doc));
  c->Align = Align;
  return c;
}

// A rule has no content to measure, so its width comes from the style or from the space alone.
int THRBlock::ContentWidth(int avail, int autoCount) {
  (void)autoCount;
  auto& M = MargArray.Edit();
  M[MarginLeft] = Or0(M[MarginLeft]);
  M[MarginRight] = Or0(M[MarginRight]);
  const int space = avail - M[MarginLeft] - M[MarginRight] - M[BorderLeftWidth] - M[BorderRightWidth] - M[PaddingLeft] -
                    M[PaddingRight];
  const int w = M[piWidth];
  // A given width is cut to the space; without one the rule fills the space, but is at least 15
  // wide.
  NewWidth = w != AutoValue && w > 0 ? std::min(w, space) : std::max(15, space);
  if (NewWidth < space) {
    // Alignment is done through the left margin: a rule of 100 in a space of 400 gains 150 when
    // centred and 300 when set right.
    if (Align == TRuleAlign::Center) M[MarginLeft] += (space - NewWidth) / 2;
    else if (Align == TRuleAlign::Right) M[MarginLeft] += space - NewWidth;
  }
  return NewWidth;
}

// ---------------------------------------------------------------------------
// Table blocks

TTableBlock::TTableBlock(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style,
                         const TAttributeList& attributes, int tableBorder)
    : TBlock(doc, ownerCell, style) {
  // The attributes are read first and the style's values after them, so that the style can replace
  // a width given here.
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    switch (a.Which) {
      case sy::Align: {
        // An alignment to the left or right makes the table float, unless the style has already
        // made it one.
        const std::string s = UpperAscii(TrimCtl(a.Text));
        if (s == "CENTER") Justify = TTableJustify::Center;
        else if (s == "LEFT" && !FloatLR) FloatLR = 5;
        else if (s == "RIGHT" && !FloatLR) FloatLR = 6;
        break;
      }
      case sy::Width:
        WidthGiven = true;
        if (a.Text.find('%') != std::string::npos) {
          WidthPercent = true;
          // Percentages are kept in tenths, so 50% is stored as 500. The CSS width below uses the
          // same unit.
          WidthAttr = std::clamp(std::abs(a.Value), 1, 100) * 10;
        } else {
          // No screen holds more: a larger width would overflow the layout.
          WidthAttr = std::min(std::abs(a.Value), MaxTableExtent);
        }
        break;
      case sy::BgColor: {
        TColor c;
        if (ParseColor(a.Text, false, c)) BgColor = c;
        break;
      }
      case sy::Background:
        // A picture named by the style takes precedence over the attribute.
        if (BackgroundName().empty()) Extras().BackgroundName = TrimCtl(a.Text);
        break;
      case sy::Height:
        // The attribute counts only where the style gives no height.
        if (IsEmpty(MargArrayO[piHeight]) ||
            (IsInt(MargArrayO[piHeight]) && IntOf(MargArrayO[piHeight]) == NotSetValue))
          MargArrayO.Set(piHeight, std::int32_t(std::clamp(a.Value, 0, MaxTableExtent)));
        break;
      case sy::HSpace: HSpace = std::min(40, std::abs(a.Value)); break;
      case sy::VSpace: VSpace = std::min(200, std::abs(a.Value)); break;
      default: break;
    }
  }
  // A table border the style does not replace is drawn by the block.
  bool noCssBorder = true;
  // These loops need the four sides to have consecutive indexes, from top to left. One width that
  // is text or a number other than zero is enough to leave the border to the style.
  for (int i = BorderTopWidth; i <= BorderLeftWidth; ++i)
    if (IsNumber(MargArrayO[i]) ? IntOf(MargArrayO[i]) != 0 && IntOf(MargArrayO[i]) != NotSetValue
                                : IsText(MargArrayO[i]))
      noCssBorder = false;
  tableBorder = std::min(tableBorder, MaxTableBorder);
  if (tableBorder > 0 && noCssBorder) {
    for (int i = BorderTopWidth; i <= BorderLeftWidth; ++i) MargArrayO.Set(i, std::int32_t(tableBorder));
    for (int i = BorderTopStyle; i <= BorderLeftStyle; ++i) MargArrayO.Set(i, std::int32_t(3));
    BorderStyle = 3;
    TableBorder = true;
  }
  // A CSS width: percent in tenths (at most 1000), pixels as they are.
  const PropValue& w = MargArrayO[piWidth];
  // Replaces any width from the attributes; a text such as 33.5% becomes 335.
  if (IsText(w) && TextOf(w).find('%') != std::string::npos) {
    WidthGiven = true;
    WidthPercent = true;
    WidthAttr = std::clamp(static_cast<int>(std::atof(TextOf(w).c_str()) * 10), 0, 1000);
  } else if (IsText(w) && TextOf(w) != "auto") {
    const int px = LengthToPixels(TextOf(w), false, 0, AutoValue, ExSize, EmSize);
    // AutoValue means no usable length, and the attribute's width remains in force.
    if (px != AutoValue) {
      WidthGiven = true;
      WidthPercent = false;
      WidthAttr = std::clamp(px, 0, MaxTableExtent);
    }
  } else if (IsInt(w) && IntOf(w) != NotSetValue && IntOf(w) != AutoValue) {
    WidthGiven = true;
    WidthPercent = false;
    WidthAttr = std::clamp(IntOf(w), 0, MaxTableExtent);
  }
  // BGCOLOR is the block's background unless the style gives one.
  const PropValue& bg = MargArrayO[BackgroundColor];
  if (BgColor != ColorNone && !(IsNumber(bg) && IntOf(bg) != ColorNone))
    MargArrayO.Set(BackgroundColor, std::int32_t(BgColor));
  // Tested again because an alignment attribute may have turned the block into a float after the
  // base constructor ran.
  if (FloatLR && ZOrder == 0) ZOrder = 1;
}

void TTableBlock::SetTable(std::unique_ptr<ThtmlTable> table) {
  if (!table) return;
  // Table is a plain pointer for quick access; the cell becomes the owner below and keeps it
  // valid.
  Table = table.get();
  const PropValue& bg = MargArrayO[BackgroundColor];
  // The table is given the colour only when no background picture is named.
  if (BackgroundName().empty() && IsNumber(bg) && IntOf(bg) != ColorNone) {
    table->HasBgColor = true;
    table->BgColor = IntOf(bg);
  }
  MyCell->AddItem(std::move(table));
}

// The fixed width left for the content, or 0 when there is none or it is a percentage. A width of
// 200 with borders of 1 and paddings of 5 leaves 188.
int TTableBlock::GivenPixelWidth() const {
  if (!WidthGiven || WidthPercent) return 0;
  TMarginArray m{};
  int autoCount = 0;
  ConvertMarginArray(MargArrayO, 400, 400, EmSize, ExSize, m, autoCount);
  return std::max(0, WidthAttr - m[BorderLeftWidth] - m[BorderRightWidth] - m[PaddingLeft] - m[PaddingRight]);
}

int TTableBlock::Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
                        int& curs) {
  if (Table) {
    // The table's own height: the block's height less its borders and
    // paddings.
    TMarginArray m{};
    int autoCount = 0;
    ConvertMarginArray(MargArrayO, width, height, EmSize, ExSize, m, autoCount);
    // A height that is automatic, unset or not positive is passed on as 0, meaning none given.
    const int h = m[piHeight];
    Table->GivenHeight =
        h == AutoValue || h == NotSetValue || h <= 0
            ? 0
            : std::clamp(h - m[BorderTopWidth] - m[BorderBottomWidth] - m[PaddingTop] - m[PaddingBottom], 0,
                         MaxTableExtent);
  }
  // A table in the flow is not broken around floats but fitted between them. With x 0, width 600
  // and a left float reaching to 200, it is laid out at 200 with width 400. If the floats leave no
  // room, the values stay as they were.
  if (!FloatLR && Positioning == 0 && !HasCaption) {
    const int left = std::max(x, im.LeftIndent(y));
    const int right = std::min(x + width, im.RightSide(y));
    if (right > left && (left != x || right != x + width)) {
      width = right - left;
      x = left;
    }
  }
  return TBlock::Layout(x, y, xRef, yRef, width, height, im, maxWidth, curs);
}

TTableBlock::TTableBlock(const TTableBlock& source, TSectionList* doc)
    : TBlock(source, doc),
      Justify(source.Justify),
      WidthAttr(source.WidthAttr),
      WidthPercent(source.WidthPercent),
      WidthGiven(source.WidthGiven),
      BgColor(source.BgColor),
      HSpace(source.HSpace),
      VSpace(source.VSpace),
      TableBorder(source.TableBorder),
      HasCaption(source.HasCaption),
      GivenTableWidth(source.GivenTableWidth) {
  // The base class has copied the content, so the pointer must be taken from the copy and not from
  // the source.
  for (auto& item : MyCell->Items)
    if (auto* t = dynamic_cast<ThtmlTable*>(item.get())) Table = t;
}

std::unique_ptr<TSectionBase> TTableBlock::CreateCopy(TSectionList* doc) const {
  return std::unique_ptr<TSectionBase>(new TTableBlock(*this, doc));
}

void TTableBlock::TableMinMax(int& min, int& max) {
  // Has to be set before measuring, since it is an input of the table's widths.
  if (Table) Table->GivenWidth = GivenPixelWidth();
  MyCell->MinMaxWidth(min, max);
}

int TTableBlock::ContentWidth(int avail, int autoCount) {
  (void)autoCount;
  auto& M = MargArray.Edit();
  if (HasCaption) {
    // Beside a caption, the block around both of them handles the side margins and the alignment.
    M[MarginLeft] = M[MarginRight] = 0;
  } else {
    M[MarginLeft] = Or0(M[MarginLeft]);
    M[MarginRight] = Or0(M[MarginRight]);
    if (FloatLR) {
      if (M[MarginLeft] == 0) M[MarginLeft] = HSpace;
      if (M[MarginRight] == 0) M[MarginRight] = HSpace;
      // The spacing fills in only margins that are zero. TopMargin and BottomMargin are set too,
      // because each layout starts from them and would otherwise overwrite the spacing.
      if (M[MarginTop] == 0) M[MarginTop] = TopMargin = VSpace;
      if (M[MarginBottom] == 0) M[MarginBottom] = BottomMargin = VSpace;
    }
  }
  int min = 0, max = 0;
  TableMinMax(min, max);
  const int bp = M[PaddingLeft] + M[PaddingRight] + M[BorderLeftWidth] + M[BorderRightWidth];
  const int space = avail - M[MarginLeft] - M[MarginRight] - bp;
  int width;
  // With a caption the surrounding block has already chosen the width. An automatic table takes
  // its widest size if that fits and otherwise the space: 300 stays 300 in a space of 500, while
  // 800 becomes 500 unless the minimum is larger.
  if (HasCaption && GivenTableWidth > 0) width = GivenTableWidth;
  else if (!WidthGiven) width = max <= space ? max : std::max(space, min);
  else if (WidthPercent)
    width = std::max(
        static_cast<int>(static_cast<long long>(avail) * WidthAttr / 1000) - M[MarginLeft] - M[MarginRight] - bp, min);
  else width = std::max(WidthAttr - bp, min);
  width = std::max(0, width);
  GivenTableWidth = width;
  // A table of automatic width shares the width its block chose.
  if (Table) Table->GivenWidth = WidthGiven ? width : 0;
  // Alignment applies only when no side margin is set; centring a width of 300 in a space of 500
  // gives a left margin of 100.
  if (M[MarginLeft] == 0 && M[MarginRight] == 0 && width < space) {
    if (Justify == TTableJustify::Center) M[MarginLeft] = (space - width) / 2;
    else if (Justify == TTableJustify::Right) M[MarginLeft] = space - width;
  }
  NewWidth = width;
  return width;
}

// A fixed width makes both limits equal, but not below the minimum the content needs.
void TTableBlock::MinMaxWidth(int& min, int& max) {
  GivenTableWidth = GivenPixelWidth();
  if (Table) Table->GivenWidth = GivenTableWidth;
  TBlock::MinMaxWidth(min, max);
  if (GivenTableWidth > 0) min = max = std::max(min, GivenTableWidth);
}

TTableAndCaptionBlock::TTableAndCaptionBlock(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style,
                                             const TAttributeList& attributes, std::unique_ptr<TTableBlock> table)
    : TBlock(doc, ownerCell, style) {
  // Replaces the tag and class key of the style, so that this block is told apart from an ordinary
  // table in the flow.
  TagKey = "TableAndCaption.";
  MyCell->OwnersTag = TagKey;
  // Tests first, because Extras() would create the fields just to clear them.
  if (ExtrasIfAny()) Extras().BackgroundName.clear();
  // No border, paddings or background of its own.
  BorderStyle = 0;
  for (int i = BorderTopWidth; i <= BorderLeftWidth; ++i) MargArrayO.Set(i, std::int32_t(0));
  for (int i = BorderTopStyle; i <= BorderLeftStyle; ++i) MargArrayO.Set(i, std::int32_t(0));
  for (int i = PaddingTop; i <= PaddingLeft; ++i) MargArrayO.Set(i, std::int32_t(0));
  MargArrayO.Set(BackgroundColor, std::int32_t(ColorNone));
  MargArrayO.Set(piWidth, std::string("auto"));
  if (table) {
    Justify = table->Justify;
    // Read while `table` still owns its block; the pointer is moved away at the end.
    TopMargin = table->TopMargin;
    BottomMargin = table->BottomMargin;
    TopAuto = table->TopAuto;
    BottomAuto = table->BottomAuto;
    MargArrayO.Set(MarginTop, std::int32_t(TopMargin));
    MargArrayO.Set(MarginBottom, std::int32_t(BottomMargin));
  }
  const TAttribute* a = nullptr;
  if (attributes.Find(sy::Align, a)) {
    const std::string s = UpperAscii(TrimCtl(a->Text));
    if (s == "CENTER") Justify = TTableJustify::Center;
    else if (s == "LEFT") FloatLR = 5;
    else if (s == "RIGHT") FloatLR = 6;
  }
  if (FloatLR && ZOrder == 0) ZOrder = 1;
  if (table) {
    TableBlock = table.get();
    // The outer block does the floating and aligning. The table inside is centred, which matters
    // when the caption makes the outer block wider than the table.
    table->FloatLR = 0;
    table->Justify = TTableJustify::Center;
    table->OwnerCell = MyCell.get();
    MyCell->AddItem(std::move(table));
  }
}

TTableAndCaptionBlock::TTableAndCaptionBlock(const TTableAndCaptionBlock& source, TSectionList* doc)
    : TBlock(source, doc), Justify(source.Justify), CaptionBelow(source.CaptionBelow) {
  // The copied content holds the copies of the table block and the caption.
  for (auto& item : MyCell->Items) {
    // A table block is a TBlock too, so it has to be tested for first; what remains is the
    // caption.
    if (auto* t = dynamic_cast<TTableBlock*>(item.get())) TableBlock = t;
    else if (auto* b = dynamic_cast<TBlock*>(item.get())) CaptionBlock = b;
  }
}

std::unique_ptr<TSectionBase> TTableAndCaptionBlock::CreateCopy(TSectionList* doc) const {
  return std::unique_ptr<TSectionBase>(new TTableAndCaptionBlock(*this, doc));
}

void TTableAndCaptionBlock::SetCaptionBlock(std::unique_ptr<TBlock> caption, bool below) {
  if (!caption) return;
  // The plain pointer is taken before ownership moves to the cell.
  CaptionBlock = caption.get();
  CaptionBelow = below;
  caption->OwnerCell = MyCell.get();
  caption->Document = Document;
  auto& items = MyCell->Items;
  // The position among the items decides whether the caption is laid out before or after the
  // table.
  if (below) items.push_back(std::move(caption));
  else items.insert(items.begin(), std::move(caption));
  // From now on the table leaves its margins alone and uses the width chosen by this block.
  if (TableBlock) TableBlock->HasCaption = true;
}

// Chooses the width for table and caption together. `w` is the table's content width and bp its
// frame: in a space of 500 with bp 12, an automatic table that wants 300 keeps 300 and the block
// becomes 312.
int TTableAndCaptionBlock::ContentWidth(int avail, int autoCount) {
  (void)autoCount;
  auto& M = MargArray.Edit();
  M[MarginLeft] = Or0(M[MarginLeft]);
  M[MarginRight] = Or0(M[MarginRight]);
  const int space = avail - M[MarginLeft] - M[MarginRight];
  int width = 0;
  if (TableBlock) {
    TTableBlock& t = *TableBlock;
    TMarginArray m{};
    int ac = 0;
    ConvertMarginArray(t.MargArrayO, avail, 0, t.EmSize, t.ExSize, m, ac);
    const int bp = m[PaddingLeft] + m[PaddingRight] + m[BorderLeftWidth] + m[BorderRightWidth];
    int min = 0, max = 0;
    t.TableMinMax(min, max);
    int w;
    if (!t.WidthGiven) w = max < space - bp ? max : std::max(space - bp, min);
    else if (t.WidthPercent)
      w = std::min(static_cast<int>(static_cast<long long>(avail) * t.WidthAttr / 1000), space) - bp;
    else w = t.WidthAttr - bp;
    w = std::max({w, min, 0});
    // Read by the table's own ContentWidth when the content is laid out, so it must be set before
    // that.
    t.GivenTableWidth = w;
    width = w + bp;
  }
  if (CaptionBlock) {
    int cmin = 0, cmax = 0;
    CaptionBlock->MinMaxWidth(cmin, cmax);
    // The caption widens the block only as far as its narrowest form needs; longer text wraps.
    width = std::max(width, cmin);
  }
  if (M[MarginLeft] == 0 && M[MarginRight] == 0 && width < space) {
    if (Justify == TTableJustify::Center) M[MarginLeft] = (space - width) / 2;
    else if (Justify == TTableJustify::Right) M[MarginLeft] = space - width;
  }
  NewWidth = width;
  return width;
}

void TTableAndCaptionBlock::MinMaxWidth(int& min, int& max) {
  // Table and caption stand one above the other, so the larger value counts and not the sum.
  min = max = 0;
  if (TableBlock) TableBlock->MinMaxWidth(min, max);
  if (CaptionBlock) {
    int a = 0, b = 0;
    CaptionBlock->MinMaxWidth(a, b);
    min = std::max(min, a);
    max = std::max(max, b);
  }
}

// ---------------------------------------------------------------------------
// Markers and tiles

std::string ListMarkerText(int style, int number) {
  static const std::array<const char*, 20> roman = {"i",    "ii",  "iii",  "iv",    "v",   "vi",   "vii",
                                                    "viii", "ix",  "x",    "xi",    "xii", "xiii", "xiv",
                                                    "xv",   "xvi", "xvii", "xviii", "xix", "xx"};
  std::string s;
  const bool lettered =
      style == msLowerAlpha || style == msUpperAlpha || style == msLowerRoman || style == msUpperRoman;
  // Numbers below 1 have no letter or numeral: they show in decimal.
  if (style == msDecimal || (lettered && number < 1)) {
    s = std::to_string(number);
  } else if (style == msLowerAlpha || style == msUpperAlpha) {
    // One letter only: numbers above 26 all show the last letter.
    s = std::string(1, static_cast<char>((style == msLowerAlpha ? 'a' : 'A') + std::min(number - 1, 25)));
  } else if (style == msLowerRoman || style == msUpperRoman) {
    // The list of numerals ends at 20, and larger numbers show its last entry.
    s = roman[static_cast<size_t>(std::min(number, 20) - 1)];
    if (style == msUpperRoman) s = UpperAscii(s);
  } else {
    return "";
  }
  // At most seven characters, the full stop included: 12 gives "12.", while a seven-digit number
  // gets no stop.
  if (s.size() > 7) s.resize(7);
  if (s.size() < 7) s += '.';
  return s;
}

// Finds the first tile's offset and the end of the tiles, both counted from the box's edge. A
// picture or box without size sets `any` to false, which callers must test before using the span.
TileSpan TileOffsets(const PositionRec& pos, int extent, int picture) {
  TileSpan t;
  if (picture < 1 || extent < 1) {
    t.any = false;
    return t;
  }
  int start = 0;
  switch (pos.PosType) {
    case bTop:
    case bLeft: start = 0; break;
    // An extent of 100 and a picture of 30 give 50 - 15 = 35.
    case bCenter: start = extent / 2 - picture / 2; break;
    case bBottom:
    case bRight: start = extent - picture; break;
    // The percentage applies to the room left over, so 50% of 100 - 30 is again 35. For a picture
    // larger than the box the room is negative and the start lies before the edge.
    case PPercent: start = static_cast<int>(static_cast<long long>(extent - picture) * pos.Value / 100); break;
    case pDim: start = pos.Value; break;
  }
  // Keeps extreme positions within one picture before the box and its end, which also limits the
  // steps of the loop below.
  start = std::clamp(start, -picture, extent);
  // Steps back until the first tile covers the edge: 35 with a picture of 30 goes to 5 and then to
  // -25. Without repeat, end equals start, which the painting loops take as a single copy.
  if (pos.RepeatD) {
    while (start > 0) start -= picture;
    t.end = extent;
  } else {
    t.end = start;
  }
  t.start = start;
  return t;
}
