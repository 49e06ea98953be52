/*
 * Keeps a paragraph as one string in which an image, form control or break takes a single
 * placeholder character, with font runs, objects, break flags and source indexes kept beside it by
 * character position. Reading appends at Len; Finish then strips blanks, and its removals go
 * through DeleteChars so that the text and its side lists move together. Link runs also stand as
 * plain pointers in the owner's link and tab lists, so a run has to leave those before it is
 * deleted. Fonts come from pools in the owner and may be shared, so a run changes its look by
 * taking another font, not by altering the one it has. Images fetch their picture in Layout and
 * work out their box from it, the page's sizes and the available width.
 */
#include "html/view/section.h"

#include "html/images/gif_image.h"
#include "html/reader/symbols.h"
#include "html/view/controls.h"
#include "html/view/form_controls.h"
#include "html/view/document.h"
#include "html/images/image_loading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

// ---------------------------------------------------------------------------
// Document side

void TSectionOwner::RemoveLink(TFontObj* run) {
  // The flag spares a search of both lists for runs that are no links. Both lists hold plain
  // pointers, so this has to run before the run is deleted.
  if (!run->InLinkList) return;
  run->InLinkList = false;
  LinkList.erase(std::remove(LinkList.begin(), LinkList.end(), run), LinkList.end());
  TabOrderList.erase(
      std::remove_if(TabOrderList.begin(), TabOrderList.end(), [run](const auto& e) { return e.second == run; }),
      TabOrderList.end());
  // FocusHolders counts the runs whose HasFocusHolder is set; the two must change together.
  if (run->HasFocusHolder) {
    run->HasFocusHolder = false;
    --FocusHolders;
  }
}

// Does the work of RemoveLink for many runs with one pass over each list instead of one pass per
// run. Clearing the flag while collecting also keeps a run given twice from being counted twice.
void TSectionOwner::RemoveLinks(const std::vector<TFontObj*>& runs) {
  std::vector<TFontObj*> going;
  for (TFontObj* run : runs)
    if (run->InLinkList) {
      run->InLinkList = false;
      going.push_back(run);
      if (run->HasFocusHolder) {
        run->HasFocusHolder = false;
        --FocusHolders;
      }
    }
  if (going.empty()) return;
  // Sorted by address, so that each list entry can be tested with a binary search.
  std::sort(going.begin(), going.end());
  const auto gone = [&going](const TFontObj* run) { return std::binary_search(going.begin(), going.end(), run); };
  LinkList.erase(std::remove_if(LinkList.begin(), LinkList.end(), gone), LinkList.end());
  TabOrderList.erase(
      std::remove_if(TabOrderList.begin(), TabOrderList.end(), [&gone](const auto& e) { return gone(e.second); }),
      TabOrderList.end());
}

namespace {

// How many of the removed positions (ascending) lie before pos: how far a
// thing at pos moves back.
int RemovedBefore(const std::vector<int>& removed, int pos) {
  // With {2, 5, 6} removed, a thing at 6 moves back by 2. The position itself is not counted, so a
  // run that began on a removed character now begins on the next kept one.
  return static_cast<int>(std::lower_bound(removed.begin(), removed.end(), pos) - removed.begin());
}

}  // namespace

// ---------------------------------------------------------------------------
// Fonts

bool TFontPool::Less::Before(const TMyFont& a, const TMyFont& b) {
  // QFont's own order knows nothing of the fields TMyFont adds. Left out here, two fonts that
  // differ only in colour would count as equal and share one entry.
  const auto extra = [](const TMyFont& f) {
    return std::tie(f.Color, f.bgColor, f.Charset, f.tmHeight, f.tmDescent, f.tmExternalLeading, f.tmMaxCharWidth,
                    f.tmCharset);
  };
  if (extra(a) != extra(b)) return extra(a) < extra(b);
  return static_cast<const QFont&>(a) < static_cast<const QFont&>(b);
}

// Looks the font up by value and makes a copy only when no equal one is pooled. The result may
// serve many runs and its fields decide its place in the pool, so it must not be changed
// afterwards.
std::shared_ptr<TMyFont> TFontPool::Share(const TMyFont& font) {
  auto it = fonts_.find(font);
  if (it == fonts_.end()) it = fonts_.insert(std::make_shared<TMyFont>(font)).first;
  return *it;
}

bool TLinkLooksPool::Less::Before(const TFontInfoArray& a, const TFontInfoArray& b) {
  const auto fields = [](const ThtFontInfo& f) {
    return std::tie(f.iName, f.iSize, f.iStyle, f.iColor, f.ibgColor, f.iCharSet);
  };
  const auto before = [&](const ThtFontInfo& x, const ThtFontInfo& y) { return fields(x) < fields(y); };
  return std::lexicographical_compare(a.Ar.begin(), a.Ar.end(), b.Ar.begin(), b.Ar.end(), before);
}

std::shared_ptr<const TFontInfoArray> TLinkLooksPool::Share(const TFontInfoArray& looks) {
  // NaN is neither less nor greater than another size, so such looks would pass for equal to
  // others that differ. They get a copy of their own outside the pool.
  for (const ThtFontInfo& f : looks.Ar)
    if (std::isnan(f.iSize)) return std::make_shared<const TFontInfoArray>(looks);  // cannot be ordered
  auto it = looks_.find(looks);
  if (it == looks_.end()) it = looks_.insert(std::make_shared<const TFontInfoArray>(looks)).first;
  return *it;
}

// ---------------------------------------------------------------------------
// Font runs

TFontObj::TFontObj(TSection* section, std::shared_ptr<TMyFont> font, int pos)
    : Section(section), TheFont(std::move(font)), Pos(pos) {}

// Takes over the font, position, title, target and looks, but not the run's place in the link
// list, its focus, or its visited and hover state. A copied link therefore starts with record 0,
// the plain link look.
TFontObj::TFontObj(const TFontObj& source, TSection* section)
    : Section(section), TheFont(source.TheFont), Pos(source.Pos), SScript(source.SScript) {
  SetTitle(source.Title());
  SetUrlTarget(source.UrlTarget());
  if (const TFontInfoArray* looks = source.LinkLooks()) {
    SetLinkLooks(looks);
    ApplyFontInfo(looks->Ar[0]);
  }
}

// Made at the first write, so a run without title, target or looks costs no allocation. The
// getters answer with a shared empty value as long as it is absent.
TFontObj::TExtra& TFontObj::Extra() {
  if (!extra_) extra_ = std::make_unique<TExtra>();
  return *extra_;
}

const TUrlTarget& TFontObj::UrlTarget() const {
  static const TUrlTarget none;
  return extra_ ? extra_->Target : none;
}

void TFontObj::SetUrlTarget(const TUrlTarget& target) {
  // An empty target on a run without extras changes nothing and is skipped; on a run that has them
  // it must still be copied, to clear the old link.
  const bool none = target.Url.empty() && target.Target.empty() && target.ID == 0 && target.TabIndex == 0;
  if (none && !extra_) return;
  Extra().Target.Copy(target);
}

const std::string& TFontObj::Title() const {
  static const std::string none;
  return extra_ ? extra_->Title : none;
}

void TFontObj::SetTitle(const std::string& title) {
  if (title.empty() && !extra_) return;
  Extra().Title = title;
}

void TFontObj::SetLinkLooks(const TFontInfoArray* looks) {
  if (!looks) {
    if (extra_) extra_->Looks.reset();
    return;
  }
  TSectionOwner* doc = Section ? Section->Owner : nullptr;
  Extra().Looks = doc ? doc->LinkLooksPool.Share(*looks) : std::make_shared<const TFontInfoArray>(*looks);
}

// Works on a copy because other runs may hold the same font, and hands the result to the pool. An
// empty family name keeps the present family.
void TFontObj::ApplyFontInfo(const ThtFontInfo& info) {
  auto f = std::make_unique<TMyFont>(*TheFont);
  if (!info.iName.empty()) f->setFamily(QString::fromStdString(info.iName));
  const double size = std::clamp(info.iSize, 0.0, MaxFontPoints);
  // Points become pixels: at 96 pixels per inch, 12 points give 96 * 12 / 72 = 16. The floor of 1
  // is needed because Qt refuses a pixel size of 0.
  f->setPixelSize(std::max(1, static_cast<int>(std::lround(ScreenPixelsPerInch * size / 72.0))));
  f->setBold(info.iStyle & fsBold);
  f->setItalic(info.iStyle & fsItalic);
  f->setUnderline(info.iStyle & fsUnderline);
  f->setStrikeOut(info.iStyle & fsStrikeOut);
  f->bgColor = info.ibgColor;
  f->Color = info.iColor;
  f->Charset = info.iCharSet;
  // Measured only after family, size and style are set; the values copied from the old font no
  // longer fit.
  const QFontMetrics fm(*f);
  f->tmHeight = fm.height();
  f->tmDescent = fm.descent();
  f->tmExternalLeading = std::max(0, fm.leading());
  f->tmMaxCharWidth = fm.maxWidth();
  TheFont = Section ? Section->Shared(*f) : std::shared_ptr<TMyFont>(std::move(f));
}

void TFontObj::ApplyLook() {
  const TFontInfoArray* looks = LinkLooks();
  if (!looks) return;
  // Records: 0 link, 1 visited, 2 hover, 3 hovered visited.
  const int i = (Visited ? 1 : 0) + (Hover ? 2 : 0);
  ApplyFontInfo(looks->Ar[static_cast<size_t>(i)]);
}

void TFontObj::SetVisited(bool v) {
  if (v == Visited) return;
  Visited = v;
  ApplyLook();
}

void TFontObj::SetHover(bool v) {
  if (v == Hover) return;
  Hover = v;
  ApplyLook();
}

// A link with, say, a bold word in it consists of several runs with one ID that stand together in
// the list. With IDs 4, 7, 7, 7, 9 and the middle 7 hovered, the walk lights one run on each side
// and stops at 9 and 4. A run missing from the list changes alone.
void TFontObj::SetLinkHover(std::vector<TFontObj*>& links, bool v) {
  SetHover(v);
  auto it = std::find(links.begin(), links.end(), this);
  if (it == links.end()) return;
  const int id = UrlTarget().ID;
  for (auto f = it + 1; f != links.end() && (*f)->UrlTarget().ID == id; ++f) (*f)->SetHover(v);
  for (auto b = it; b != links.begin() && (*(b - 1))->UrlTarget().ID == id; --b) (*(b - 1))->SetHover(v);
}

void TFontObj::CreateLinkFocusControl(TSectionOwner& doc, int tabIndex) {
  if (HasFocusHolder) return;
  // An earlier run of the same link holds the focus already; the runs of
  // one link stand together at the end of the list while it is read.
  for (auto it = doc.LinkList.rbegin(); it != doc.LinkList.rend() && (*it)->UrlTarget().ID == UrlTarget().ID; ++it)
    if (*it != this && (*it)->HasFocusHolder) return;
  HasFocusHolder = true;
  // A link with tab index 0 or below still holds the focus and is counted, but gets no entry in
  // the tab order list.
  TabIndex = std::max(0, tabIndex);
  ++doc.FocusHolders;
  if (tabIndex > 0) {
    char key[32];
    // Tab index first, then the list's size: index 2 with three entries present gives "00002003".
    // Zero padding makes text order follow number order for indexes of up to five digits, and
    // links with equal indexes keep the order they were read in.
    std::snprintf(key, sizeof key, "%.5d%.3d", tabIndex, static_cast<int>(doc.TabOrderList.size()));
    const std::string k(key);
    auto at = std::upper_bound(doc.TabOrderList.begin(), doc.TabOrderList.end(), k,
                               [](const std::string& a, const auto& e) { return a < e.first; });
    doc.TabOrderList.emplace(at, k, this);
  }
}

TMyFont* TFontList::GetFontAt(int pos) const {
  int i;
  TFontObj* f = GetFontObjAt(pos, i);
  return f ? f->TheFont.get() : nullptr;
}

TFontObj* TFontList::GetFontObjAt(int pos, int& index) const {
  // Finds the last run that starts at or before pos, which needs the runs in ascending order. With
  // starts 0, 5 and 9, position 7 gives index 1; a position before the first run gives null and
  // -1.
  index = -1;
  for (int i = 0; i < Count(); ++i) {
    if (Items(i)->Pos > pos) break;
    index = i;
  }
  return index >= 0 ? Items(index) : nullptr;
}

// How many characters from pos share one font. With runs at 0 and 5 and length 12, position 2
// gives 3 and position 7 gives 5.
int TFontList::GetFontCountAt(int pos, int length) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Pos > pos) return Items(i)->Pos - pos;
  return length - pos;
}

void TFontList::Decrement(int pos, TSectionOwner* doc) {
  // A run starting exactly at pos stays, and so begins with the character that moves into its
  // place.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Pos > pos) --Items(i)->Pos;
  for (int i = 1; i < Count();) {
    // Two runs with one start mean that the earlier covers no character any more. It goes, and
    // leaves the owner's lists before it is deleted.
    if (Items(i)->Pos == Items(i - 1)->Pos) {
      if (doc) doc->RemoveLink(Items(i - 1));
      Delete(i - 1);
    } else {
      ++i;
    }
  }
}

void TFontList::Decrement(const std::vector<int>& removed, TSectionOwner* doc) {
  if (removed.empty()) return;
  for (int i = 0; i < Count(); ++i) Items(i)->Pos -= RemovedBefore(removed, Items(i)->Pos);
  // Of runs that now start together the last stays.
  std::vector<TFontObj*> going;
  for (int i = 0; i + 1 < Count(); ++i)
    if (Items(i)->Pos == Items(i + 1)->Pos) going.push_back(Items(i));
  if (going.empty()) return;
  // Must come before the deletion below, while the pointers are still valid.
  if (doc) doc->RemoveLinks(going);
  size_t next = 0;
  // The runs in `going` were gathered in list order, so a single cursor finds them again as the
  // deletion walks the same list.
  DeleteWhere([&](const TFontObj* run) {
    if (next == going.size() || going[next] != run) return false;
    ++next;
    return true;
  });
}

// ---------------------------------------------------------------------------
// Images

TImageObj::TImageObj(TSectionOwner* /*doc*/, const TAttributeList& attributes, int pos) {
  Pos = pos;
  bool hspaceGiven = false;
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    switch (a.Which) {
      case sy::Src: Source = TrimCtl(a.Text); break;
      case sy::Alt:
        Alt = a.Text;
        // ALT stands in for a missing title. A TITLE attribute wins in either order, as it
        // overwrites without asking and ALT fills only an empty one.
        if (Title.empty()) Title = a.Text;
        break;
      case attr_sy::Title: Title = a.Text; break;
      case sy::Align: ObjAlign = ObjectAlignFrom(a.Text, ObjAlign); break;
      case sy::Width:
        if (a.Text.find('%') != std::string::npos) {
          PercentWidth = true;
          // "150%" counts as 100 and "0%" as 1.
          GivenWidth = std::clamp(a.Value, 1, 100);
        } else {
          GivenWidth = std::max(0, a.Value);
        }
        break;
      case sy::Height: GivenHeight = std::max(1, a.Value); break;
      case sy::Border: NoBorder = a.Value == 0; break;
      case sy::HSpace:
        hspaceGiven = true;
        // The sign is dropped and the gap limited: -50 gives 40 pixels on both sides.
        HSpaceL = HSpaceR = std::min(40, std::abs(a.Value));
        break;
      case sy::VSpace: VSpaceT = VSpaceB = std::min(40, std::abs(a.Value)); break;
      case sy::Transp: Transparent = true; break;
      case sy::IsMap: IsMap = true; break;
      case sy::UseMap: {
        std::string m = UpperAscii(TrimCtl(a.Text));
        // "#Nav" is kept as "NAV".
        if (!m.empty() && m[0] == '#') m.erase(0, 1);
        MapName = m;
        break;
      }
      case sy::Active: Active = true; break;
      default: break;
    }
  }
  // Decided after the loop, since ALIGN and HSPACE may come in either order. HSPACE=0 counts as
  // given and suppresses the default gap.
  if (!hspaceGiven && Floats()) HSpaceL = HSpaceR = 3;
}

AlignmentType ObjectAlignFrom(const std::string& text, AlignmentType otherwise) {
  const std::string s = UpperAscii(text);
  if (s == "TOP") return ATop;
  if (s == "MIDDLE" || s == "ABSMIDDLE") return AMiddle;
  if (s == "LEFT") return ALeft;
  if (s == "RIGHT") return ARight;
  return otherwise;
}

TImageObj::TImageObj() = default;

// Copies only what is named here besides the base class, so a new member has to be added to this
// list or the copy gets its default.
TImageObj::TImageObj(const TImageObj& source) : TFloatingObj(source) {
  Source = source.Source;
  GivenHeight = source.GivenHeight;
  NoBorder = source.NoBorder;
  Transparent = source.Transparent;
  IsMap = source.IsMap;
  Active = source.Active;
  MapName = source.MapName;
  ImageKnown = source.ImageKnown;
  ErrorImage = source.ErrorImage;
  Sized = source.Sized;
  ImageWidth = source.ImageWidth;
  ImageHeight = source.ImageHeight;
  Picture = source.Picture;
  Mask = source.Mask;
  IsBackground = source.IsBackground;
  FrameCount = source.FrameCount;
  CurrentFrame = source.CurrentFrame;
  HoverState = source.HoverState;
  // A copy never animates: it shows the frame the source shows.
  if (source.Gif) {
    Gif = TGIFImage::CreateCopy(*source.Gif);
    Gif->SetCurrentFrame(source.Gif->CurrentFrame());
  }
}

TImageObj::~TImageObj() {
  // The document is given this object's address for animation; it must not keep it past this
  // point.
  if (Doc) Doc->ForgetAnimated(this);
}

void TImageObj::ShowGifFrame() {
  if (!Gif) return;
  CurrentFrame = Gif->CurrentFrame();
  // The frame composed over its predecessors, transparent where the GIF is.
  QImage frame(Gif->Width(), Gif->Height(), QImage::Format_ARGB32_Premultiplied);
  // An empty size or a failed allocation gives a null image; the picture shown so far then stays.
  if (frame.isNull()) return;
  frame.fill(Qt::transparent);
  const bool shown = Gif->Visible();
  Gif->SetVisible(true);
  {
    // The inner block ends the painter before the frame is taken over as the picture.
    QPainter p(&frame);
    Gif->Draw(p, 0, 0, frame.width(), frame.height());
  }
  // Visibility was switched on just for composing; putting it back leaves what MarkShown records
  // undisturbed.
  Gif->SetVisible(shown);
  Picture = frame;
}

void TImageObj::MarkShown() {
  if (Gif) Gif->SetVisible(true);
}

std::unique_ptr<TImageObj> TImageObj::CreateByName(TSectionOwner*, const std::string& name) {
  auto im = std::make_unique<TImageObj>();
  im->ObjAlign = ABottom;
  // Without this, an image inside a link would grow by the two border pixels.
  im->NoBorder = true;
  im->Source = name;
  return im;
}

void TImageObj::ApplyStyleProperties(const TProperties& props) {
  AlignmentType a;
  if (props.GetVertAlign(a)) ObjAlign = a;
  // Floating and vertical alignment share one field, so a float to the left or right is applied
  // second and wins.
  if (props.GetFloat(a) && (a == ALeft || a == ARight)) {
    ObjAlign = a;
    if (HSpaceL == 0 && HSpaceR == 0) HSpaceL = HSpaceR = 3;
  }
  if (Title.empty()) Title = props.PropTitle;
  // A CSS width or height replaces the attribute; one never set leaves it.
  const auto given = [](const PropValue& v) {
    return (IsText(v) && !TextOf(v).empty()) || (IsNumber(v) && IntOf(v) != NotSetValue);
  };
  // "auto" and negative lengths give 0, which SizeFor takes as no size given: the natural size or
  // the other side's proportion then decides.
  const auto pixels = [&](const PropValue& v) {
    if (IsNumber(v)) return IntOf(v) == AutoValue ? 0 : std::max(0, IntOf(v));
    return TextOf(v) == "auto" ? 0 : std::max(0, LengthToPixels(TextOf(v), false, 0, 0, props.ExSize, props.EmSize));
  };
  const PropValue& w = props.Props[piWidth];
  if (given(w)) {
    // The attribute may have been a percentage; the style's width is in pixels, and the old flag
    // would make SizeFor read it as a share of the line.
    PercentWidth = false;
    GivenWidth = pixels(w);
  }
  const PropValue& h = props.Props[piHeight];
  if (given(h)) GivenHeight = pixels(h);
}

void TImageObj::Layout(TSectionList& doc, int availableWidth, bool inLink) {
  // Asks for the picture once. An image that has one, has failed or is waiting skips the fetch on
  // later layouts.
  if (Picture.isNull() && !ErrorImage && !Delayed && doc.ShowImages) {
    TTransparency transp = Transparent ? LLCorner : NotTransp;
    QImage mask;
    // A name already known to be missing is not fetched again; this image just joins those waiting
    // for it.
    bool fromCache = false, delayed = doc.IsMissing(Source);
    TImageObject* im = delayed ? nullptr : doc.FetchImage(Source, transp, mask, fromCache, delayed);
    if (delayed) {
      Delayed = true;
      doc.MissingImages.emplace_back(UpperAscii(Source), this);
    }
    if (im) {
      if (im->IsGif()) {
        // Each use animates by itself, on the document's clock.
        Gif = TGIFImage::CreateCopy(*im->Gif);
        if (doc.AnimationClock) Gif->SetClock(doc.AnimationClock);
        FrameCount = Gif->NumFrames();
        ShowGifFrame();
        Doc = &doc;
        // An active GIF stays still until SetHoverFrame starts it; backgrounds and print copies do
        // not start here at all.
        if (Active || IsBackground || doc.PrintCopy) Gif->SetAnimate(false);
        else doc.AddAnimated(this);
      } else {
        Picture = im->Bitmap;
        Mask = mask;
      }
    }
  }
  // An absent picture measures 0 by 0, so a failed or awaited image takes the error branch of
  // SizeFor and gets a placeholder box.
  SizeFor(Picture.width(), Picture.height(), availableWidth, inLink);
  if (ErrorImage && !Sized) {
    const TMyFont& f = AltFont();
    TTextMeasurer& m = doc.Measurer();
    const QString alt = MultibyteToWide(0, Alt);
    FitAltBox(m.TextWidth(f, std::u16string_view(reinterpret_cast<const char16_t*>(alt.utf16()),
                                                 static_cast<size_t>(alt.size()))),
              m.Metrics(f).Height, inLink);
  }
}

const TMyFont& TImageObj::AltFont() {
  static const TMyFont font = [] {
    TMyFont f;
    f.setFamily(QString::fromStdString(FirstInstalledFont("Arial")));
    f.setPixelSize(11);  // 8 points at 96 dpi
    f.setKerning(false);
    return f;
  }();
  return font;
}

void TImageObj::FitAltBox(int altWidth, int altHeight, bool inLink) {
  // Only a box the page did not size itself: wide enough for the icon and
  // the text beside it, at least as high as the icon.
  if (GivenWidth > 0 && GivenHeight > 0 && !PercentWidth) return;
  // Text 50 wide and 13 high gives 50 + 2 + 24 = 76 by 24 pixels, up from the 16 by 16
  // placeholder. Long texts stop at MaxImageExtent.
  ImageWidth = std::max(ImageWidth, std::min(altWidth + 2 + 24, MaxImageExtent));
  ImageHeight = std::max({ImageHeight, 24, std::min(altHeight, MaxImageExtent)});
  const int border = inLink && !NoBorder ? 2 : 0;
  ObjWidth = ImageWidth + border;
  ObjHeight = ImageHeight + border;
}

// Applying the mask is kept for repeated paints. Qt changes a cache key when an image's content
// changes, so a new picture or mask causes the masked one to be made again.
const QImage& TImageObj::DrawnPicture() const {
  if (Mask.isNull() || Picture.isNull()) return Picture;
  if (masked_.isNull() || maskedKey_ != Picture.cacheKey() || maskedMaskKey_ != Mask.cacheKey()) {
    masked_ = ApplyMask(Picture, Mask);
    maskedKey_ = Picture.cacheKey();
    maskedMaskKey_ = Mask.cacheKey();
  }
  return masked_;
}

void TImageObj::SizeFor(int naturalWidth, int naturalHeight, int availableWidth, bool inLink) {
  ImageKnown = true;
  // A picture under 1 pixel either way cannot be scaled from: it failed.
  ErrorImage = naturalWidth < 1 || naturalHeight < 1;
  if (ErrorImage) {
    if (GivenWidth > 0 && GivenHeight > 0 && !PercentWidth) {
      ImageWidth = GivenWidth;
      ImageHeight = GivenHeight;
    } else {
      // The error picture's own size; sized again when a picture arrives.
      ImageWidth = 16;
      ImageHeight = 16;
    }
    Sized = false;
  } else if (!Sized) {
    if (PercentWidth) {
      // Half of 600 available pixels is 300; a 200 by 100 picture then becomes 150 high. Sized
      // stays false here, so the next layout follows a changed width.
      ImageWidth = std::max(0, availableWidth) * GivenWidth / 100;
      ImageHeight = GivenHeight > 0
                        ? GivenHeight
                        : static_cast<int>(static_cast<long long>(ImageWidth) * naturalHeight / naturalWidth);
    } else {
      if (GivenWidth > 0 && GivenHeight > 0) {
        ImageWidth = GivenWidth;
        ImageHeight = GivenHeight;
      } else if (GivenHeight > 0) {
        ImageHeight = GivenHeight;
        // A 400 by 300 picture with HEIGHT=150 becomes 200 wide. The product is formed in 64 bits
        // because two large sizes overflow an int before the division.
        ImageWidth = static_cast<int>(static_cast<long long>(GivenHeight) * naturalWidth / naturalHeight);
      } else if (GivenWidth > 0) {
        ImageWidth = GivenWidth;
        ImageHeight = static_cast<int>(static_cast<long long>(GivenWidth) * naturalHeight / naturalWidth);
      } else {
        ImageWidth = naturalWidth;
        ImageHeight = naturalHeight;
      }
      // A size in pixels does not depend on the line's width, so it is worked out once and later
      // layouts keep it.
      Sized = true;
    }
  }
  // Sizes from a page are not trusted beyond what can be drawn; the layout
  // adds them up.
  ImageWidth = std::clamp(ImageWidth, 0, MaxImageExtent);
  ImageHeight = std::clamp(ImageHeight, 0, MaxImageExtent);
  const int border = inLink && !NoBorder ? 2 : 0;
  ObjWidth = ImageWidth + border;
  ObjHeight = ImageHeight + border;
}

int TImageObj::SetHoverFrame(int state) {
  // Returns 1 when an animation starts, -1 when one stops and 0 otherwise. An image that is not
  // active, has a single frame or is already in this state is left alone.
  if (!Active || FrameCount < 2 || state == HoverState) return 0;
  HoverState = state;
  // The GIF (when there is one) shows the frame chosen, and animates while
  // it is in the document's animated-image list.
  auto show = [this] {
    if (!Gif) return;
    Gif->SetCurrentFrame(CurrentFrame);
    ShowGifFrame();
  };
  if (state != 0) {
    // The number of frames chooses the behaviour: two give rest and hover, three add a frame for
    // state 2, and four or more play as an animation while hovered.
    if (FrameCount == 2) {
      CurrentFrame = 2;
      show();
    } else if (FrameCount == 3) {
      CurrentFrame = state == 2 ? 3 : 2;
      show();
    } else if (!Animating) {
      Animating = true;
      if (Gif) Gif->SetAnimate(true);
      if (Doc) Doc->AddAnimated(this);
      return 1;
    }
    return 0;
  }
  // Remembered before the flag is cleared, because the result has to tell whether an animation
  // really stopped.
  const bool was = Animating;
  Animating = false;
  if (Gif) Gif->SetAnimate(false);
  if (Doc) Doc->ForgetAnimated(this);
  // Still pictures go back to frame 1; an animation of four or more frames stops on the frame it
  // had reached.
  if (FrameCount < 4) {
    CurrentFrame = 1;
    show();
  }
  return was ? -1 : 0;
}

TFloatingObj* TImageObjList::FindImage(int pos) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Pos == pos) return Items(i);
  return nullptr;
}

// Distance to the next object, 0 when pos is on one and 9999 when none follows. It relies on the
// list being in text order, which appending at Len gives. With objects at 4 and 10, position 5
// gives 5.
int TImageObjList::GetImageCountAt(int pos) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Pos >= pos) return Items(i)->Pos - pos;
  return 9999;
}

void TImageObjList::Decrement(int pos) {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Pos > pos) --Items(i)->Pos;
}

void TImageObjList::Decrement(const std::vector<int>& removed) {
  if (removed.empty()) return;
  // Unlike font runs, objects are not dropped here: Finish removes only blanks and breaks, so each
  // placeholder character survives.
  for (int i = 0; i < Count(); ++i) Items(i)->Pos -= RemovedBefore(removed, Items(i)->Pos);
}

// ---------------------------------------------------------------------------
// Sections

TSection::TSection(TSectionOwner* doc, const TAttributeList* attributes, const TProperties& props,
                   const TUrlTarget* link, bool beginsBlock, TTextState* state)
    : TSectionBase(nullptr), Owner(doc), State(state) {
  // There is a run at position 0 from the start; NewRun takes the last run without checking for an
  // empty list.
  TFontObj* run = Fonts.Add(std::make_unique<TFontObj>(this, Shared(props.Font()), 0));
  run->SetTitle(props.PropTitle);
  if (link && !link->Url.empty()) {
    // The target goes in first, because the focus check in MakeLinkRun compares link IDs.
    run->SetUrlTarget(*link);
    MakeLinkRun(run, props, link->TabIndex, true);
  }
  // Comes after the link look, which may have changed the font and with it the height.
  LineHeight = props.GetLineHeight(std::abs(run->TheFont->tmHeight));
  if (beginsBlock) {
    bool percent = false;
    FirstLineIndent = props.GetTextIndent(percent);
    // For a percentage, FLPercent holds the share, at most 90, which tells it from an indent in
    // pixels.
    if (percent) FLPercent = std::min(90, FirstLineIndent);
  }
  if (attributes) {
    const TAttribute* a = nullptr;
    if (attributes->Find(sy::Clear, a)) {
      const std::string s = LowerAscii(TrimCtl(a->Text));
      // A CLEAR that is neither left nor right, an empty one included, clears both sides.
      ClearAttr = s == "left" ? 1 : s == "right" ? 2 : 3;
    }
    if (attributes->Find(attr_sy::ID, a) && Owner) Owner->AddAnchor(LowerAscii(a->Text), this);
  }
  ClearAttrType c;
  // The style's clear is read after the attribute and replaces it.
  if (props.GetClear(c)) ClearAttr = c;
  const std::string align = TextOf(props.Props[TextAlign]);
  // Codes are 1 left, 2 centre, 3 right and 4 justified; an absent or unknown value counts as
  // left.
  Justify = align == "right" ? 3 : align == "center" ? 2 : align == "justify" ? 4 : 1;
}

void TSection::MakeLinkRun(TFontObj* run, const TProperties& props, int tabIndex, bool focus) {
  if (props.FIArray) {
    run->SetLinkLooks(props.FIArray.get());
    run->ApplyFontInfo(props.FIArray->Ar[0]);
  }
  if (!Owner) return;
  // NewRun can hand back a run that is already listed; adding it again would leave a stale pointer
  // after one removal.
  if (!run->InLinkList) {
    Owner->LinkList.push_back(run);
    run->InLinkList = true;
  }
  // Callers pass focus only where a link begins. A font change inside a link makes another run of
  // it, not another stop for the keyboard.
  if (focus && !Owner->ManyLinks) run->CreateLinkFocusControl(*Owner, tabIndex);
}

void TSection::AddChar(char16_t ch, int index) { AddChars(&ch, &index, 1); }

void TSection::AddTokenObj(const TokenObj& token) {
  if (token.Leng > 0) AddChars(token.C.data(), token.I.data(), token.Leng);
}

// The one place where characters enter the section: text, source indexes and break flags each grow
// by n, so that one position fits all three. Text, placeholders and single characters all come
// through here.
void TSection::AddChars(const char16_t* chars, const std::int32_t* indexes, int n) {
  if (n <= 0) return;
  if (!XP) XP = std::make_unique<std::vector<std::int32_t>>();
  if (Brk.empty() && Len > 0) Brk.assign(static_cast<size_t>(Len) + 1, 'y');  // flags kept short by Finish
  if (static_cast<size_t>(Len + n + 1) > XP->capacity()) {
    // Grows geometrically so that text added a character at a time costs
    // amortised constant time per character; a short section keeps a short
    // array (a page has thousands of them, each freed at Finish).
    XP->reserve(std::max(static_cast<size_t>(Len + n + 16), XP->capacity() * 2));
  }
  // Brings the indexes to exactly one per existing character before the new ones follow.
  XP->resize(static_cast<size_t>(Len));
  XP->insert(XP->end(), indexes, indexes + n);
  const bool noBreak = Preformatted || (State && State->NoBreak());
  // 'n' forbids a line break after the character, 'y' allows it.
  Brk.append(static_cast<size_t>(n), noBreak ? 'n' : 'y');
  const int transform = State ? State->TextTransform() : 0;
  // One 16-bit unit maps to one: a case form that needs more units (or a
  // surrogate) is left as it is.
  const auto transformed = [transform](char16_t ch) {
    QChar c(ch);
    if (transform == 1) c = c.toUpper();
    else if (transform == 2) c = c.toLower();
    return c;
  };
  // Without small capitals the font cannot change within the piece, so Len may be raised once at
  // the end.
  if (!State || !State->SmallCaps()) {
    for (int i = 0; i < n; ++i) BuffS.append(transformed(chars[i]));
    Len += n;
    return;
  }
  // Small capitals write lower-case letters as capitals in the smaller font. "Ab 2c" becomes "AB
  // 2C" with a small run from position 1 on; blanks and digits keep whatever font is current,
  // which avoids needless runs.
  bool inSmall = false;
  for (int i = 0; i < n; ++i) {
    const QChar c = transformed(chars[i]);
    const QChar up = c.toUpper();
    if (c != BlankChar && !c.isDigit()) {
      if (c != up && !inSmall) {
        // The run starts at Len, so the font changes before the character is appended, and Len
        // must be exact at each step of this loop.
        ChangeFont(State->PushSmall());
        inSmall = true;
      } else if (c == up && inSmall) {
        ChangeFont(State->PopSmall());
        inSmall = false;
      }
    }
    BuffS.append(up);
    ++Len;
  }
  // Each PushSmall needs its PopSmall before the return, or the text after this piece would stay
  // small.
  if (inSmall) ChangeFont(State->PopSmall());
}

TFontObj* TSection::NewRun(const TProperties& props) {
  TFontObj* last = Fonts.Last();
  // A last run without characters is reused, so that no two runs start at the same place. This is
  // also how a link directly followed by bold text ends up as one run.
  if (last->Pos == Len) {
    last->TheFont = Shared(props.Font());
    return last;
  }
  TFontObj* run = Fonts.Add(std::make_unique<TFontObj>(this, Shared(props.Font()), Len));
  // The new run inherits the target, so a font change inside a link stays part of that link.
  run->SetUrlTarget(last->UrlTarget());
  return run;
}

std::shared_ptr<TMyFont> TSection::Shared(const TMyFont& font) {
  return Owner ? Owner->FontPool.Share(font) : std::make_shared<TMyFont>(font);
}

static int SScriptOf(const TProperties& props) {
  AlignmentType a;
  if (props.GetVertAlign(a) && (a == ASub || a == ASuper)) return a;
  return 0;
}

void TSection::ChangeFont(const TProperties& props) {
  TFontObj* run = NewRun(props);
  run->SetTitle(props.PropTitle);
  if (run->IsLink()) MakeLinkRun(run, props, run->UrlTarget().TabIndex, false);
  run->SScript = SScriptOf(props);
}

void TSection::SetLink(TSymbol which, const TProperties& props, const TUrlTarget* link) {
  TFontObj* run = NewRun(props);
  // A null link ends the current one: the new run gets an empty target in place of the inherited
  // one.
  run->SetUrlTarget(link ? *link : TUrlTarget());
  if (which == sy::Href && run->IsLink()) {
    MakeLinkRun(run, props, run->UrlTarget().TabIndex, true);
  } else {
    // A reused run may have been a link that received no text; its looks and list entries have to
    // go.
    run->SetLinkLooks(nullptr);
    if (Owner) Owner->RemoveLink(run);
  }
  run->SScript = SScriptOf(props);
}

TImageObj* TSection::AddImage(const TAttributeList& attributes, int index) {
  // The object takes Len as its position before the placeholder is appended, so that it points at
  // its own character. Swapping the two lines would put it one too far.
  auto* im = static_cast<TImageObj*>(Rare().Images.Add(std::make_unique<TImageObj>(Owner, attributes, Len)));
  AddChar(ImageChar, index);
  return im;
}

TPanelObj* TSection::AddPanel(const TAttributeList& attributes, int index) {
  auto* panel = static_cast<TPanelObj*>(Rare().Images.Add(std::make_unique<TPanelObj>(Owner, Len, attributes)));
  AddChar(ImageChar, index);
  return panel;
}

TFormControlObj* TSection::AddFormControl(TSymbol which, const TAttributeList& attributes, const TProperties& props,
                                          int index, ThtmlForm* form) {
  if (!form) {
    if (Owner) {
      // Controls outside a form share one form per document, made when the first of them arrives.
      // A section without an owner keeps such a form itself.
      if (!Owner->CurrentForm) {
        Owner->Forms.push_back(std::make_unique<ThtmlForm>(Owner, nullptr));
        Owner->CurrentForm = Owner->Forms.back().get();
      }
      form = Owner->CurrentForm;
    } else {
      TRare& rare = Rare();
      if (!rare.OwnForm) rare.OwnForm = std::make_unique<ThtmlForm>(nullptr, nullptr);
      form = rare.OwnForm.get();
    }
  }
  // The form owns the control; the lists of the document and the section hold plain pointers to
  // it.
  TFormControlObj* c = form->InsertControl(MakeFormControl(Owner, which, attributes, Len, form, props));
  if (Owner) Owner->FormControlList.push_back(c);
  // A hidden control belongs to the form and the document's list but takes no character in the
  // text.
  if (c->Hidden) return c;
  auto place = [&](TFormControlObj* obj, bool noBreak) {
    obj->Pos = Len;
    Rare().FormControls.push_back(obj);
    AddChar(FormControlChar, index);
    if (noBreak) Brk.back() = 'n';
  };
  // An image button shows as a picture: its character is that of an image, and it does not enter
  // the section's own control list.
  if (auto* image = dynamic_cast<TImageFormControlObj*>(c)) {
    TImageObj* im = AddImage(attributes, index);
    im->ApplyStyleProperties(props);
    im->FormControl = image;
    image->Image = im;
    image->HasWindow = false;  // the picture is what shows
    return c;
  }
  // A file input becomes two controls, the field and its button, linked as partners. Each takes
  // its own character, and the 'n' flags keep a line from breaking between or right after them.
  if (which == sy::Input && c->TypeName == "file") {
    place(c, true);
    TFormControlObj* button =
        form->InsertControl(std::make_unique<TButtonFormControlObj>(Owner, which, attributes, Len, form, &props));
    if (Owner) Owner->FormControlList.push_back(button);
    button->Partner = c;
    c->Partner = button;
    place(button, true);
    return c;
  }
  place(c, false);
  return c;
}

// The positions must be ascending, without repeats and inside the text: the single cursor in
// `compact` would wait forever at one out of order, and the characters after it would stay.
void TSection::DeleteChars(const std::vector<int>& removed) {
  if (removed.empty()) return;
  // Each kept character moves back by the removed ones before it, in one
  // pass over the text, its source indexes and its flags.
  const auto compact = [&removed](auto& seq, int size) {
    size_t next = 0;
    int to = 0;
    for (int from = 0; from < size; ++from) {
      if (next < removed.size() && removed[next] == from) {
        ++next;
        continue;
      }
      seq[static_cast<size_t>(to++)] = seq[static_cast<size_t>(from)];
    }
    return to;
  };
  const int textSize = static_cast<int>(BuffS.size());
  QChar* text = BuffS.data();
  BuffS.truncate(compact(text, textSize));
  if (XP) XP->resize(static_cast<size_t>(compact(*XP, static_cast<int>(XP->size()))));
  if (!Brk.empty()) {
    // Flags past the text (a closing one) stay behind the kept ones.
    const int size = static_cast<int>(Brk.size());
    const int kept = compact(Brk, std::min(size, textSize));
    // With 4 characters, 5 flags and one removal, 3 flags are kept and 1 is erased behind them,
    // which leaves the closing flag in place as the fourth.
    Brk.erase(static_cast<size_t>(kept), static_cast<size_t>(std::min(size, textSize) - kept));
  }
  // The owner is passed along so that link runs left without text are also taken out of its lists.
  Fonts.Decrement(removed, Owner);
  if (rare_) {
    rare_->Images.Decrement(removed);
    rare_->FormControls.Decrement(removed);
  }
  Len -= static_cast<int>(removed.size());
}

void TSection::Finish() {
  if (XP) XP->resize(static_cast<size_t>(Len));
  if (Brk.empty() && Len > 0) Brk.assign(static_cast<size_t>(Len) + 1, 'y');  // finished before
  // Preformatted text keeps its blanks as written. Each step below looks at
  // the text the step before left, and removes its characters together.
  if (!Preformatted) {
    std::vector<int> removed;
    const auto at = [this](int i) { return BuffS[i].unicode(); };
    const auto apply = [this, &removed] {
      DeleteChars(removed);
      removed.clear();
    };
    // Leading blanks.
    for (int i = 0; i < Len && at(i) == BlankChar; ++i) removed.push_back(i);
    apply();
    // Of two blanks in a row one goes, the first when no line may break
    // after it, else the second; the survivor meets the next blank.
    for (int kept = 0, i = 1; i < Len; ++i) {
      if (at(kept) == BlankChar && at(i) == BlankChar) {
        // Keeps the blank at which a line may still break. With flags 'n', 'y', 'y' on three
        // blanks, the first and the third go and the second stays.
        if (static_cast<size_t>(kept) < Brk.size() && Brk[static_cast<size_t>(kept)] == 'n') {
          removed.push_back(kept);
          kept = i;
        } else {
          removed.push_back(i);
        }
      } else {
        kept = i;
      }
    }
    std::sort(removed.begin(), removed.end());
    apply();
    // A blank after a floating image.
    if (Images().Count() > 0) {
      // The stable sort and the binary search together find the object added first at a position,
      // without searching the whole list for each image character.
      std::vector<std::pair<int, TFloatingObj*>> at_pos;  // the first object at each position
      for (int k = 0; k < Images().Count(); ++k) at_pos.emplace_back(Images()[k]->Pos, Images()[k]);
      std::stable_sort(at_pos.begin(), at_pos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (int i = 0; i + 1 < Len; ++i) {
        if (at(i) != ImageChar || at(i + 1) != BlankChar) continue;
        const auto it =
            std::lower_bound(at_pos.begin(), at_pos.end(), i, [](const auto& e, int pos) { return e.first < pos; });
        // A floating image leaves the line, so the blank behind it would only indent the text. An
        // image within the line keeps its blank.
        if (it != at_pos.end() && it->first == i && it->second->Floats()) removed.push_back(i + 1);
      }
      apply();
    }
    // Blanks beside a forced break: the one before it (again while one is
    // there), then the one after it (again while one is there).
    std::vector<int> kept;
    kept.reserve(static_cast<size_t>(Len));
    for (int i = 0; i < Len;) {
      if (at(i) != BreakChar) {
        kept.push_back(i++);
        continue;
      }
      int next = i + 1;
      for (;;) {
        // A blank, a break and a blank between two words leave just the break. Looking at `kept`
        // and not at the text takes account of blanks already removed for an earlier break.
        if (!kept.empty() && at(kept.back()) == BlankChar) {
          removed.push_back(kept.back());
          kept.pop_back();
        } else if (next < Len && at(next) == BlankChar) {
          removed.push_back(next++);
        } else {
          break;
        }
      }
      kept.push_back(i);
      i = next;
    }
    // Going back through the kept characters can give falling positions, and DeleteChars needs
    // rising ones.
    std::sort(removed.begin(), removed.end());
    apply();
    if (Len > 0 && at(Len - 1) == BlankChar) removed.push_back(Len - 1);
    apply();
    // A closing break adds nothing after text, but a section that is only a break keeps it;
    // otherwise Len would be 0 and DropWhenEmpty could let the blank line go.
    if (Len > 1 && at(Len - 1) == BreakChar) removed.push_back(Len - 1);
    apply();
  }
  Len = static_cast<int>(BuffS.size());
  Brk.push_back('y');
  if (Len >= 1 && XP && !XP->empty()) {
    const std::vector<std::int32_t>& xp = *XP;
    // Source indexes are stored as runs of consecutive values: 10, 11, 12, 20, 21 become {0, 10}
    // and {3, 20}. DocPosOf reads them back.
    const auto runStarts = [&xp](int i) {
      return i == 0 || xp[static_cast<size_t>(i)] != xp[static_cast<size_t>(i - 1)] + 1;
    };
    // Counted first so that the list gets exactly the room it needs.
    int runs = 0;
    for (int i = 0; i < Len; ++i) runs += runStarts(i);
    SIndexList.clear();
    SIndexList.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < Len; ++i)
      if (runStarts(i)) SIndexList.push_back({i, xp[static_cast<size_t>(i)]});
  }
  XP.reset();
  // What stays for the life of the page holds no room to grow: the text
  // at its length, the runs at their count, and no flags where every
  // character may break.
  if (Brk.find('n') == std::string::npos) std::string().swap(Brk);
  // Squeezing copies the text, so it is done only when the spare room is worth it: over 8
  // characters, or over an eighth of a longer text, such as 12 for 100.
  if (BuffS.capacity() - BuffS.size() > std::max<qsizetype>(8, BuffS.size() / 8)) BuffS.squeeze();
  Fonts.Squeeze();
  // Empty sections get no number and leave no gap in the count.
  if (Len >= 1 && Owner) SectionNumber = ++Owner->SectionCount;
}

// An empty Brk means that every character may break; this writes the flags out in full, one per
// character and one closing.
std::string TSection::BreakFlags() const {
  std::string flags = Brk;
  flags.resize(static_cast<size_t>(std::max(Len, 0)) + 1, 'y');
  return flags;
}

void TSection::SetBreakFlags(int from, int to, char flag) {
  // The stored flags may have been dropped by Finish and must be restored before one can be set.
  // The range excludes `to` and is cut to the text, so the closing flag is untouched.
  Brk = BreakFlags();
  for (int i = std::max(from, 0); i < to && i < Len; ++i) Brk[static_cast<size_t>(i)] = flag;
}

TSection::~TSection() = default;

TSection::TRare::TRare() = default;
TSection::TRare::~TRare() = default;

// For writing only: it creates the part that holds images, controls and line borders. Reading goes
// through Images and FormControls, which return a shared empty list and so cost plain sections
// nothing.
TSection::TRare& TSection::Rare() {
  if (!rare_) rare_ = std::make_unique<TRare>();
  return *rare_;
}

const TImageObjList& TSection::Images() const {
  static const TImageObjList none;
  return rare_ ? rare_->Images : none;
}

const TFormControlList& TSection::FormControls() const {
  static const TFormControlList none;
  return rare_ ? rare_->FormControls : none;
}

std::vector<BorderRec>* TSection::BordersOf(const LineRec& line) {
  if (!rare_) return nullptr;
  // The index comes from the line's address, so `line` must be an element of Lines itself and not
  // a copy.
  const auto index = static_cast<size_t>(&line - Lines.data());
  auto& all = rare_->LineBorders;
  return index < all.size() && !all[index].empty() ? &all[index] : nullptr;
}

bool TSection::DropWhenEmpty() const {
  // An empty section that clears floats (BR CLEAR) stays: it moves what
  // follows below them.
  return !Preformatted && Len == 0 && Images().Count() == 0 && FormControls().empty() && ClearAttr == 0;
}

// Has to be called while the runs still exist, since the owner's lists point straight at them.
void TSection::UnregisterLinks() {
  if (!Owner) return;
  for (int i = 0; i < Fonts.Count(); ++i) Owner->RemoveLink(Fonts[i]);
}

int TSection::DocPosOf(int sourcePos, bool fromEnd) {
  // A source position between characters (a tag) belongs to the next
  // character, or asked from the end, to the one before it.
  for (size_t i = 0; i < SIndexList.size(); ++i) {
    const IndexObj& run = SIndexList[i];
    const int runEnd = i + 1 < SIndexList.size() ? SIndexList[i + 1].Pos : Len;
    if (sourcePos < run.Index) {
      if (!fromEnd) return StartCurs + run.Pos;
      return i == 0 ? -1 : StartCurs + run.Pos - 1;
    }
    // With runs {0, 10} and {3, 20}, five characters and StartCurs 100, source position 21 gives
    // 100 + 3 + 1 = 104. Position 15 lies between the runs and gives 103, or 102 from the end.
    if (sourcePos - run.Index < runEnd - run.Pos) return StartCurs + run.Pos + (sourcePos - run.Index);
  }
  // Past the last character there is no next one, so only a search from the end finds a place.
  return fromEnd && Len > 0 && !SIndexList.empty() ? StartCurs + Len - 1 : -1;
}

std::unique_ptr<TSection> TSection::CreateCopy(TSectionOwner* newOwner) const {
  TProperties none;
  auto c = std::make_unique<TSection>(newOwner, nullptr, none, nullptr, false, nullptr);
  c->SectionHeight = SectionHeight;
  c->ZOrder = ZOrder;
  c->Len = Len;
  c->BuffS = BuffS;
  c->Brk = Brk;
  c->SIndexList = SIndexList;
  // The constructor has already made a run at position 0; it would stand before the copied ones as
  // a duplicate.
  c->Fonts.Clear();
  // Each run is built for the new section, so its link looks come from the new owner's pool. The
  // copies are not entered in the new owner's link list.
  for (int i = 0; i < Fonts.Count(); ++i) c->Fonts.Add(std::make_unique<TFontObj>(*Fonts[i], c.get()));
  for (int i = 0; i < Images().Count(); ++i) c->Rare().Images.Add(Images()[i]->Clone());
  c->Justify = Justify;
  c->ClearAttr = ClearAttr;
  c->LineHeight = LineHeight;
  c->FirstLineIndent = FirstLineIndent;
  c->FLPercent = FLPercent;
  c->Preformatted = Preformatted;
  c->SectionNumber = SectionNumber;
  // The copy refers to the same control objects, whereas images are cloned above. The laid-out
  // lines are not copied, so the copy needs a layout of its own.
  if (!FormControls().empty()) c->Rare().FormControls = FormControls();
  return c;
}

std::unique_ptr<TSectionBase> TSection::CreateCopy(TSectionList* doc) const {
  // The cast picks the overload above; with the plain pointer this function would call itself.
  std::unique_ptr<TSection> c = CreateCopy(static_cast<TSectionOwner*>(doc));
  // The section's constructor gives its base no document, so it is set here.
  c->Document = doc;
  return c;
}
