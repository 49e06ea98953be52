// The viewer's image cache: pictures by name across documents, aged out
// when no document has used them for a while.
#pragma once
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "html/images/image_loading.h"

class TGIFImage;

// A cached picture: a bitmap, or an animated GIF.
class TImageObject {
 public:
  TImageObject() = default;
  explicit TImageObject(QImage bitmap);
  explicit TImageObject(std::unique_ptr<TGIFImage> gif);
  ~TImageObject();
  TImageObject(TImageObject&&) noexcept;
  TImageObject& operator=(TImageObject&&) noexcept;

  bool IsGif() const { return Gif != nullptr; }
  QImage Bitmap;
  std::unique_ptr<TGIFImage> Gif;
};

class TBitmapItem {
 public:
  TBitmapItem(TImageObject image, QImage mask, TTransparency transp);

  int AccessCount = 0;  // documents since the last use
  int UsageCount = 0;   // objects now using it
  TTransparency Transp;
  TImageObject MImage;
  QImage Mask;  // white where transparent; null when none

  // The mask as a monochrome bitmap (null when none).
  const QImage& MonoMask() const { return Mask; }
};

// Keyed by the upper-cased, trimmed picture name, in the order added.
class TStringBitmapList {
 public:
  TStringBitmapList() = default;
  TStringBitmapList(const TStringBitmapList&) = delete;
  TStringBitmapList& operator=(const TStringBitmapList&) = delete;

  int MaxCache = 4;

  int Count() const { return int(items_.size()); }
  const std::string& Strings(int index) const { return items_[size_t(index)].name; }
  TBitmapItem* Objects(int index) const { return items_[size_t(index)].item.get(); }
  // The index of a name, or -1.
  int IndexOf(const std::string& name) const;

  // Adds the item (its UsageCount goes up by one); returns its index.
  int AddObject(const std::string& name, std::unique_ptr<TBitmapItem> item);
  void Clear();
  // Marks the item used now, counts one more user and returns its picture.
  TImageObject* GetImage(int index);
  // One user fewer for the named item.
  void DecUsage(const std::string& name);
  // Frees every unused item not used for more than n documents; then
  // MaxCache = n.
  void SetCacheCount(int n);
  // At each new document: every item is one document older; unused items
  // older than MaxCache are freed.
  void AgeAndPurge();

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<TBitmapItem> item;
  };
  void Purge(int limit, bool age);
  std::vector<Entry> items_;
};
