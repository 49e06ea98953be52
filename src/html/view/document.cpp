#include "html/view/document.h"

#include "html/images/gif_image.h"
#include "html/view/hit_cache.h"

#include <algorithm>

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

TSectionList::~TSectionList() { Clear(); }

int TSectionList::LayoutDocument(int y, int width, int height, int& scrollWidth, int& curs) {
  ++LayoutCount;
  LayoutSerial = hitcache::NextLayoutSerial();
  TimerInterval = 0;
  const int h = DoLogic(y, width, height, scrollWidth, curs);
  if (!PrintCopy && !TimerExists) TimerExists = true;
  if (TimerExists) TimerInterval = AnimatedImages > 0 ? 50 : 0;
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
  DrawList.clear();
  const int result = Draw(p, clip, clipWidth, x, y, xRef, yRef);
  for (const TImageRec& r : DrawList) r.Image->Paint(p, *this, r.X, r.TopY, r.BaseY, r.Font);
  DrawList.clear();
  ControlsNeedPlacing = false;
  TimerInterval = PrintCopy ? 0 : (AnimatedImages > 0 ? (interval ? interval : 50) : 0);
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
}

void TSectionList::AnimationTick() {
  if (PrintCopy || TimerInterval == 0) return;
  TimerInterval = 40;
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
  TimerExists = false;
  TimerInterval = 0;
  AnimatedImages = 0;
  TabOrderList.clear();
  Items.clear();
  LinkList.clear();
  InlineList.Items.clear();
  InlineList.NeedsConverting = true;
}

void TSectionList::MovePageBottom(int y) {
  if (y < PageBottom) {
    PageBottom = y;
    PageBreak = true;
  }
}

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
      if (!still) return std::make_unique<TImageObject>(std::move(gif));
      QImage bitmap = gif->GetBitmap();
      if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1) return nullptr;
      if (transp == LLCorner) mask = MakeImageMask(bitmap);
      return std::make_unique<TImageObject>(std::move(bitmap));
    }
    QImage bitmap = ReadImageFile(fileName, transp, mask);
    if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1) return nullptr;
    return std::make_unique<TImageObject>(std::move(bitmap));
  } catch (const std::exception&) {
    // A picture that cannot be read or decoded shows the error image.
    return nullptr;
  }
}

TImageObject* TSectionList::FetchImage(const std::string& name, TTransparency& transp, QImage& mask,
                                       bool& fromCache) {
  fromCache = false;
  if (name.empty()) return nullptr;
  const std::string key = ImageCacheKey(name);
  const int i = ImageCache.IndexOf(key);
  if (i >= 0) {
    fromCache = true;
    TBitmapItem* item = ImageCache.Objects(i);
    transp = item->Transp;
    mask = item->Mask;
    return ImageCache.GetImage(i);
  }
  std::string file = name;
  if (!ImageFolder.empty() && !name.empty() && name[0] != '/') file = ImageFolder + name;
  QImage m;
  std::unique_ptr<TImageObject> image = LoadImageFile(file, transp, m);
  if (!image) return nullptr;
  mask = m;
  const int at = ImageCache.AddObject(key, std::make_unique<TBitmapItem>(std::move(*image), m, m.isNull() ? NotTransp : transp));
  return &ImageCache.Objects(at)->MImage;
}
