#include "html/images/image_cache.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TBitmapItem> Item() {
  return std::make_unique<TBitmapItem>(TImageObject(QImage(2, 2, QImage::Format_RGB32)), QImage(), NotTransp);
}

// A cache with pictures A (still in use by a document), B and C (released).
struct Cache {
  TStringBitmapList list;
  Cache() {
    for (const char* name : {"A", "B", "C"}) list.AddObject(name, Item());
    list.DecUsage("B");
    list.DecUsage("C");
  }
  std::string Names() const {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += list.Strings(i);
    return s;
  }
};

TEST(TStringBitmapList, AgesOutUnusedPictures) {
  Cache c;
  EXPECT_EQ(c.list.MaxCache, 4);
  EXPECT_EQ(c.list.Objects(0)->UsageCount, 1);
  // A picture no document uses goes after MaxCache + 1 documents.
  for (int doc = 1; doc <= 4; ++doc) c.list.AgeAndPurge();
  EXPECT_EQ(c.Names(), "ABC");
  // C is used again by the fourth document: its age starts over.
  EXPECT_NE(c.list.GetImage(c.list.IndexOf("C")), nullptr);
  c.list.DecUsage("C");
  c.list.AgeAndPurge();
  EXPECT_EQ(c.Names(), "AC");
  EXPECT_EQ(c.list.Objects(0)->AccessCount, 5);
  // A picture in use is never purged, however old.
  for (int doc = 0; doc < 10; ++doc) c.list.AgeAndPurge();
  EXPECT_EQ(c.Names(), "A");
  EXPECT_EQ(c.list.GetImage(7), nullptr);
}

TEST(TStringBitmapList, SetCacheCountPurgesOlderThanN) {
  Cache c;
  c.list.AgeAndPurge();
  c.list.AgeAndPurge();  // all two documents old
  c.list.GetImage(c.list.IndexOf("B"));
  c.list.DecUsage("B");  // B fresh again
  c.list.SetCacheCount(1);
  EXPECT_EQ(c.Names(), "AB");
  EXPECT_EQ(c.list.MaxCache, 1);
  c.list.AgeAndPurge();
  EXPECT_EQ(c.Names(), "AB");
  c.list.AgeAndPurge();
  EXPECT_EQ(c.Names(), "A");
  c.list.SetCacheCount(0);
  EXPECT_EQ(c.Names(), "A");
  c.list.Clear();
  EXPECT_EQ(c.list.Count(), 0);
}

}  // namespace
