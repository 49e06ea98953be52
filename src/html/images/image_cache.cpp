/*
 * Keeps pictures in a vector searched by name, with two counters per item deciding when it may go.
 * AddObject and GetImage each add a user, which DecUsage takes away again. GetImage also sets the
 * age back to 0, while AgeAndPurge raises it for every item. Purge does the freeing for both
 * AgeAndPurge and SetCacheCount.
 */
#include "html/images/image_cache.h"

#include "html/images/gif_image.h"

TImageObject::TImageObject(QImage bitmap) : Bitmap(std::move(bitmap)) {}
TImageObject::TImageObject(std::unique_ptr<TGIFImage> gif) : Gif(std::move(gif)) {}
// The destructor and the moves are defined here because unique_ptr can delete a TGIFImage only
// where that class is complete.
TImageObject::~TImageObject() = default;
TImageObject::TImageObject(TImageObject&&) noexcept = default;
TImageObject& TImageObject::operator=(TImageObject&&) noexcept = default;

TBitmapItem::TBitmapItem(TImageObject image, QImage mask, TTransparency transp)
    : Transp(transp), MImage(std::move(image)), Mask(std::move(mask)) {}

int TStringBitmapList::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].name == name) return int(i);
  return -1;
}

int TStringBitmapList::AddObject(const std::string& name, std::unique_ptr<TBitmapItem> item) {
  if (item) ++item->UsageCount;
  items_.push_back({name, std::move(item)});
  return Count() - 1;
}

void TStringBitmapList::Clear() { items_.clear(); }

TImageObject* TStringBitmapList::GetImage(int index) {
  if (index < 0 || index >= Count() || !items_[size_t(index)].item) return nullptr;
  TBitmapItem& item = *items_[size_t(index)].item;
  item.AccessCount = 0;
  ++item.UsageCount;
  return &item.MImage;
}

void TStringBitmapList::DecUsage(const std::string& name) {
  const int i = IndexOf(name);
  if (i >= 0 && items_[size_t(i)].item) --items_[size_t(i)].item->UsageCount;
}

void TStringBitmapList::Purge(int limit, bool age) {
  // Walking from the end keeps the indices still to be visited valid after an erase.
  for (int i = Count() - 1; i >= 0; --i) {
    TBitmapItem* item = items_[size_t(i)].item.get();
    if (!item) continue;
    if (age) ++item->AccessCount;
    // Both conditions must hold, so an item in use stays however old it is. With a limit of 4, an
    // unused item goes at the fifth ageing, when 5 > 4.
    if (item->AccessCount > limit && item->UsageCount < 1) items_.erase(items_.begin() + i);
  }
}

void TStringBitmapList::SetCacheCount(int n) {
  Purge(n, false);
  MaxCache = n;
}

void TStringBitmapList::AgeAndPurge() { Purge(MaxCache, true); }
