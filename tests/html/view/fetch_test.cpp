/*
 * Lays out one image object per case against a shared section list reading from a temporary
 * folder, then checks through the list's cache that failed pictures left no entry and the good one
 * is found again.
 */
#include "html/view/document.h"
#include "html/view/section.h"
#include "support/testsupport.h"
#include "view_test_util.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(FetchImage, BadPicturesGiveTheErrorImageAndGoodOnesAreCached) {
  testing_support::TempDir dir;
  dir.Write("good.png", PngBytes(40, 20));
  // The explicit length of 13 keeps the zero bytes; without it the string would end at the first
  // one, after seven characters.
  dir.Write("broken.gif", std::string("GIF89a\x10\x00\x10\x00\xF7\x00\x00", 13) + std::string(40, '\xFF'));
  dir.Write("short.gif", "GIF8");
  TSectionList doc;
  doc.ImageFolder = dir.path();
  struct Case {
    const char* name;
    bool error;
  } cases[] = {{"good.png", false}, {"broken.gif", true}, {"short.gif", true}, {"missing.jpg", true}};
  for (const auto& c : cases) {
    TImageObj im;
    im.Source = c.name;
    EXPECT_NO_THROW(im.Layout(doc, 500, false)) << c.name;
    EXPECT_EQ(im.ErrorImage, c.error) << c.name;
    if (!c.error) {
      EXPECT_EQ(im.ImageWidth, 40);
      EXPECT_EQ(im.ImageHeight, 20);
    }
  }
  // Four layouts, one entry: the three failures must not be cached.
  EXPECT_EQ(doc.ImageCache.Count(), 1);
  // Cached under the file the name stands for.
  EXPECT_EQ(doc.ImageCache.Strings(0), ImageCacheKey(dir.path() + "good.png"));
  TTransparency t = NotTransp;
  QImage mask;
  bool fromCache = false;
  // Padding and a capital letter must still reach the entry made for good.png.
  EXPECT_NE(doc.FetchImage(" Good.png ", t, mask, fromCache), nullptr);
  EXPECT_TRUE(fromCache);
}

}  // namespace
