#include "html/view/document.h"

#include "html/images/gif_image.h"
#include "html/view/blocks.h"
#include "html/view/controls.h"
#include "html/view/form_controls.h"
#include "html/view/hit_cache.h"

#include <QWidget>

#include <algorithm>
#include <unordered_set>

std::string ImageCacheKey(const std::string& name) { return TrimCtl(UpperAscii(name)); }

void TInlineList::Record(int position, int id, bool start, const TMarginArray* box) {
  NeedsConverting = true;
  if (start) {
    Items.push_back(InlineRec{position, 999999, id, box ? *box : TMarginArray{}});
    return;
  }
  for (auto it = Items.rbegin(); it != Items.rend(); ++it)
    if (it->IDB == id) {
      it->EndB = position;
      return;
    }
}

void TInlineList::Convert(TChPosLocator& doc) {
  for (InlineRec& r : Items) {
    r.StartB = doc.DocPosOfSource(r.StartB);
    r.EndB = doc.DocPosOfSource(r.EndB);
    if (r.EndB == r.StartB) --r.StartB;
  }
  NeedsConverting = false;
}

int TInlineList::StartOf(int index, TChPosLocator& doc) {
  if (NeedsConverting) Convert(doc);
  return index >= 0 && index < static_cast<int>(Items.size()) ? Items[static_cast<size_t>(index)].StartB : 99999999;
}

int TInlineList::EndOf(int index, TChPosLocator& doc) {
  if (NeedsConverting) Convert(doc);
  return index >= 0 && index < static_cast<int>(Items.size()) ? Items[static_cast<size_t>(index)].EndB : 99999999;
}

int TSectionList::DocPosOfSource(int sourcePos) {
  const int p = DocPosOf(sourcePos);
  return p < 0 ? Len : p;
}

TSectionList::TSectionList() : TCell(this), LayoutSerial(hitcache::NextLayoutSerial()) { OwnersTag = "default"; }

TSectionList::~TSectionList() {
  // The controls' windows go with the forms: their focus moving on while
  // they go reaches no one.
  OnInvalidate = nullptr;
  SubmitForm = nullptr;
  ControlFocused = nullptr;
  ObjectClick = ObjectFocus = ObjectBlur = ObjectChange = nullptr;
  FileBrowse = nullptr;
  Clear();
  ReleaseImages();
}

int TSectionList::LayoutDocument(int y, int width, int height, int& scrollWidth, int& curs) {
  ++LayoutCount;
  LayoutSerial = hitcache::NextLayoutSerial();
  TimerInterval = 0;
  for (auto& form : Forms) form->SetSizes(Measurer());
  if (!PrintCopy) MakeControlWidgets();
  struct TPassEnd {
    int& pass;
    ~TPassEnd() { pass = 0; }
  } passEnd{MinMaxPass = LayoutCount};
  const int h = DoLogic(y, width, height, scrollWidth, curs);
  for (TImageObj* im : AnimList) {
    // Restarts from the current frame's delay; a print copy shows still frames.
    im->Gif->SetAnimate(false);
    if (!PrintCopy) im->Gif->SetAnimate(true);
  }
  if (!PrintCopy && !TimerExists) TimerExists = true;
  if (TimerExists) TimerInterval = HasAnimations() ? 50 : 0;
  PlaceControls();
  if (!PrintCopy && PositionList.empty())
    for (auto& item : Items) PositionList.push_back(item.get());
  return h;
}

int TSectionList::PaintDocument(QPainter& p, const QRect& clip, int clipWidth, int x, int y, int xRef, int yRef) {
  PageBottom = YOff + clip.bottom();
  PageBreak = false;
  PageEmpty = true;
  const int interval = TimerInterval;
  TimerInterval = 0;
  for (TImageObj* im : AnimList) im->Gif->SetVisible(false);
  DrawList.clear();
  const int result = Draw(p, clip, clipWidth, x, y, xRef, yRef);
  for (const TImageRec& r : DrawList) r.Image->Paint(p, *this, r.X, r.TopY, r.BaseY, r.Font);
  DrawList.clear();
  // The widgets move after the paint (PlaceControls), not inside it.
  TimerInterval = PrintCopy ? 0 : (HasAnimations() ? (interval ? interval : 50) : 0);
  return result;
}

TTextMeasurer& TSectionList::Measurer() {
  if (measurer_) return *measurer_;
  static std::unique_ptr<TTextMeasurer> screen = MakeScreenMeasurer();
  return *screen;
}

void TSectionList::SetYOffset(int offset) {
  YOff = offset;
  ControlsNeedPlacing = true;
  for (TFormControlObj* c : FormControlList) c->Shown = false;
  for (TPanelObj* p : PanelList) p->Shown = false;
}

void TSectionList::AnimationTick() {
  if (PrintCopy || TimerInterval == 0) return;
  for (TImageObj* im : std::vector<TImageObj*>(AnimList)) {
    if (!im->Gif->Visible()) continue;
    if (im->Gif->AnimationStep()) {
      im->ShowGifFrame();
      if (InvalidateRect) InvalidateRect(QRect(im->DrawX, im->DrawYY - YOff, im->ObjWidth, im->ObjHeight));
    }
  }
  TimerInterval = 40;
}

void TSectionList::AddAnimated(TImageObj* image) {
  if (std::find(AnimList.begin(), AnimList.end(), image) == AnimList.end()) AnimList.push_back(image);
}

void TSectionList::ForgetAnimated(TImageObj* image) {
  AnimList.erase(std::remove(AnimList.begin(), AnimList.end(), image), AnimList.end());
}

void TSectionList::PlaceControls() {
  if (PrintCopy) return;
  std::vector<QWidget*> toShow;
  for (TFormControlObj* c : FormControlList) {
    if (!c->HasWindow) continue;
    // One the last paint did not place stays focusable, off the panel.
    if (!c->Shown) c->Bounds.moveLeft(ParkedLeftFor(c->Width()));
    c->Visible = true;
    if (QWidget* w = c->Widget) {
      // Off the panel a widget draws nothing: without updates Qt does not
      // keep it among the widgets to paint, each of which a paint checks
      // against all its siblings (thousands on a long form).
      if (w->updatesEnabled() != c->Shown) w->setUpdatesEnabled(c->Shown);
      if (w->geometry() != c->Bounds) w->setGeometry(c->Bounds);
      if (!w->isVisible()) toShow.push_back(w);
    }
    if (ControlChanged) ControlChanged(*c);
  }
  // A widget shown on a shown panel makes Qt look for the widget under the
  // mouse among all the panel's children, so widgets shown one by one take
  // time quadratic in their number. Shown while the panel is hidden, they
  // come up with it at once. The panel hides only when the keyboard focus
  // is not on it, which hiding would move.
  QWidget* panel = ControlParent;
  const QWidget* focus = panel ? panel->window()->focusWidget() : nullptr;
  const bool together = toShow.size() > 1 && panel && panel->isVisible() && !(focus && panel->isAncestorOf(focus));
  if (together) panel->hide();
  for (QWidget* w : toShow) w->show();
  if (together) panel->show();
  for (TPanelObj* p : PanelList) {
    if (p->Shown) p->Panel.Visible = true;
    else if (ControlsNeedPlacing) p->Panel.Visible = false;
    else continue;
    if (PanelHost) PanelHost->PanelChanged(p->Panel);
  }
  ControlsNeedPlacing = false;
}

void TSectionList::MakeControlWidgets() {
  if (!ControlParent) return;
  bool made = false;
  for (TFormControlObj* c : FormControlList) {
    if (c->Widget || !c->HasWindow) continue;
    c->EnsureWidget(ControlParent);
    made = made || c->Widget;
  }
  if (!made && ControlTabOrder.empty()) return;
  // Tab order: the controls with a TABINDEX by it (ties in order of
  // appearance), then the others in document order.
  std::vector<QWidget*> chain;
  std::unordered_set<QWidget*> ordered;  // those with a TABINDEX
  for (const auto& [key, c] : ControlTabOrder)
    if (c->Widget && ordered.insert(c->Widget).second) chain.push_back(c->Widget);
  for (TFormControlObj* c : FormControlList)
    if (c->Widget && !ordered.count(c->Widget)) chain.push_back(c->Widget);
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  ControlTabOrder.clear();
}

std::unique_ptr<std::vector<std::vector<std::string>>> TSectionList::FormDataSnapshot() const {
  if (Forms.empty()) return nullptr;
  auto out = std::make_unique<std::vector<std::vector<std::string>>>();
  for (const auto& form : Forms) out->push_back(form->CollectData());
  return out;
}

void TSectionList::SetBackgroundBitmap(const std::string& name, const PositionRec& x, const PositionRec& y) {
  BackgroundImage = QImage();
  BackgroundMaskImage = QImage();
  BackgroundName = name;
  BackgroundPosX = x;
  BackgroundPosY = y;
  BackgroundFetched = false;
}

const QImage* TSectionList::GetBackgroundBitmap() {
  if (!BackgroundName.empty() && !BackgroundFetched && BackgroundImage.isNull()) {
    BackgroundFetched = true;
    TTransparency transp = NotTransp;
    QImage mask;
    bool fromCache = false;
    bool delayed = false;
    if (TImageObject* im = FetchImage(BackgroundName, transp, mask, fromCache, delayed)) {
      // An animated picture gives its current frame.
      BackgroundImage = im->IsGif() ? im->Gif->GetBitmap() : im->Bitmap;
      BackgroundMaskImage = im->IsGif() ? im->Gif->GetMask() : mask;
    } else if (delayed) {
      MissingImages.emplace_back(UpperAscii(BackgroundName), nullptr);
    }
  }
  return BackgroundImage.isNull() ? nullptr : &BackgroundImage;
}

std::unique_ptr<TSectionList> TSectionList::CreatePrintCopy(TSectionList& source) {
  auto c = std::make_unique<TSectionList>();
  c->PrintCopy = true;
  c->SharedCache = &source.Cache();
  c->ImageFolder = source.ImageFolder;
  c->YOff = source.YOff;
  c->SelB = source.SelB;
  c->SelE = source.SelE;
  c->Background = source.Background;
  c->ShowImages = source.ShowImages;
  c->Printing = source.Printing;
  c->PrintTableBackground = source.PrintTableBackground;
  c->PrintMonoBlack = source.PrintMonoBlack;
  c->MonochromePrinter = source.MonochromePrinter;
  c->PrintSplitLines = source.PrintSplitLines;
  c->ManyLinks = source.ManyLinks;
  c->measurer_ = source.measurer_;
  c->PanelHost = source.PanelHost;
  // The inline records as document positions: the copy's positions are
  // the source's.
  if (source.InlineList.NeedsConverting) source.InlineList.StartOf(0, source);
  c->InlineList = source.InlineList;
  c->CopyItemsFrom(source);
  c->Len = source.Len;
  return c;
}

TSectionBase* TSectionList::FindSectionAtY(int y, int& itemY, int& index) const {
  for (int i = static_cast<int>(PositionList.size()) - 1; i >= 0; --i) {
    TSectionBase* s = PositionList[static_cast<size_t>(i)];
    if (s->YPosition() <= y) {
      itemY = s->YPosition();
      index = i;
      return s;
    }
  }
  index = -1;
  return nullptr;
}

void TSectionList::Clear() {
  HoverLink = nullptr;
  HoverImage = nullptr;
  MapList.clear();
  PositionList.clear();
  AnimList.clear();
  PanelList.clear();
  MissingImages.clear();
  BackgroundImage = QImage();
  BackgroundMaskImage = QImage();
  BackgroundName.clear();
  BackgroundFetched = false;
  TimerExists = false;
  TimerInterval = 0;
  AnimatedImages = 0;
  TabOrderList.clear();
  Items.clear();
  LinkList.clear();
  InlineList.Items.clear();
  InlineList.NeedsConverting = true;
  ReleaseControlWidgets();
  FormControlList.clear();
  ControlTabOrder.clear();
  CurrentForm = nullptr;
  Forms.clear();
}

void TSectionList::MovePageBottom(int y) {
  if (y < PageBottom) {
    PageBottom = y;
    PageBreak = true;
  }
}

namespace {

// A GIF that animates stays one; a still one becomes a bitmap with its
// mask (the GIF's own, or, when asked, one made from its corner colour).
std::unique_ptr<TImageObject> GifPicture(std::unique_ptr<TGIFImage> gif, bool still, TTransparency& transp,
                                         QImage& mask) {
  if (!still) return std::make_unique<TImageObject>(std::move(gif));
  QImage bitmap = gif->GetBitmap();
  if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1) return nullptr;
  if (gif->Transparent()) {
    mask = gif->GetMask();
    transp = TrGif;
  } else if (transp == LLCorner) {
    mask = MakeImageMask(bitmap);
  }
  return std::make_unique<TImageObject>(std::move(bitmap));
}

}  // namespace

std::unique_ptr<TImageObject> TSectionList::LoadImageFile(const std::string& fileName, TTransparency& transp,
                                                          QImage& mask) {
  std::string ext;
  const size_t dot = fileName.find_last_of('.');
  if (dot != std::string::npos && fileName.size() - dot <= 10) ext = LowerAscii(fileName.substr(dot));
  try {
    if (ext == ".gif") {
      bool still = false;
      std::unique_ptr<TGIFImage> gif = LoadGifImage(fileName, &still);
      if (!gif) return nullptr;
      return GifPicture(std::move(gif), still, transp, mask);
    }
    QImage bitmap = ReadImageFile(fileName, transp, mask);
    if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1) return nullptr;
    return std::make_unique<TImageObject>(std::move(bitmap));
  } catch (const std::exception&) {
    // A picture that cannot be read or decoded shows the error image.
    return nullptr;
  }
}

TImageObject* TSectionList::FetchImage(const std::string& name, TTransparency& transp, QImage& mask, bool& fromCache) {
  bool delayed = false;
  return FetchImage(name, transp, mask, fromCache, delayed);
}

std::string TSectionList::ImageFileName(const std::string& name) const {
  if (ExpandName) return ExpandName(name);
  const std::string n = TrimCtl(name);
  if (!ImageFolder.empty() && !n.empty() && n[0] != '/') return ImageFolder + n;
  return n;
}

bool TSectionList::IsMissing(const std::string& name) const {
  const std::string key = UpperAscii(name);
  for (const auto& m : MissingImages)
    if (m.first == key) return true;
  return false;
}

namespace {

// A picture from the bytes an image request gave: a GIF that animates stays
// one, any other becomes a still bitmap.
std::unique_ptr<TImageObject> ImageFromBytes(const std::string& data, TTransparency& transp, QImage& mask) {
  try {
    const TImageType kind = GetImageKind(data.data(), data.size());
    if (kind == Gif || kind == Gif89) {
      bool still = false;
      if (std::unique_ptr<TGIFImage> gif = BuildGifImage(data.data(), data.size(), &still))
        return GifPicture(std::move(gif), still, transp, mask);
    }
  } catch (const std::exception&) {
    // Not a GIF after all: the other decoders try.
  }
  try {
    QImage bitmap = LoadImageBytes(data.data(), data.size(), transp, mask);
    if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1) return nullptr;
    return std::make_unique<TImageObject>(std::move(bitmap));
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

TImageObject* TSectionList::FetchImage(const std::string& name, TTransparency& transp, QImage& mask, bool& fromCache,
                                       bool& delayed) {
  fromCache = false;
  delayed = false;
  if (name.empty()) return nullptr;
  // Without a request event the name stands for a file, found as a link
  // from this page would be (and cached under that file's name).
  const std::string source = RequestsImages() ? name : ImageFileName(name);
  const std::string key = ImageCacheKey(source);
  TStringBitmapList& cache = Cache();
  const int i = cache.IndexOf(key);
  if (i >= 0) {
    fromCache = true;
    TBitmapItem* item = cache.Objects(i);
    transp = item->Transp;
    mask = item->Mask;
    usedImages_.push_back(key);
    return cache.GetImage(i);
  }
  QImage m;
  std::unique_ptr<TImageObject> image;
  if (BitmapRequest) {
    QImage bitmap;
    TColor colour = -1;
    BitmapRequest(name, bitmap, colour);
    if (!bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0) {
      if (colour != -1) {
        m = MakeImageMask(bitmap, true, ColorToRgb(colour));
        transp = TrGif;
      } else if (transp == LLCorner) {
        m = MakeImageMask(bitmap);
      }
      image = std::make_unique<TImageObject>(std::move(bitmap));
    }
  } else if (ImageRequest) {
    TImageStream stream;
    ImageRequest(name, stream);
    if (stream.Kind == TImageStream::Wait) {
      delayed = true;
      return nullptr;
    }
    if (stream.Kind == TImageStream::None) image = LoadImageFile(ImageFileName(name), transp, m);
    else if (!stream.Data.empty()) image = ImageFromBytes(stream.Data, transp, m);
  } else {
    image = LoadImageFile(source, transp, m);
  }
  if (!image) return nullptr;
  mask = m;
  const int at =
      cache.AddObject(key, std::make_unique<TBitmapItem>(std::move(*image), m, m.isNull() ? NotTransp : transp));
  usedImages_.push_back(key);
  return &cache.Objects(at)->MImage;
}

void TSectionList::SetImageCache(TStringBitmapList* cache) {
  ReleaseImages();
  SharedCache = cache;
}

void TSectionList::ReleaseImages() {
  TStringBitmapList& cache = Cache();
  for (const std::string& key : usedImages_) cache.DecUsage(key);
  usedImages_.clear();
}
