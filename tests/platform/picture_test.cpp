#include "platform/picture.h"

#include "support/testsupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray Encode(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format, 95);
  return bytes;
}

TEST(Picture, LoadsBmpAndJpegByExtensionWithoutRegardToCase) {
  testing_support::TempDir dir;
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(QColor(200, 40, 40));
  dir.Write("Gfx/a.bmp", Encode(img, "BMP").toStdString());
  dir.Write("Gfx/b.JPG", Encode(img, "JPG").toStdString());
  const QImage bmp = platform::LoadPicture(dir.path() + "gfx\\A.BMP");
  ASSERT_FALSE(bmp.isNull());
  EXPECT_EQ(bmp.size(), QSize(40, 30));
  EXPECT_EQ(bmp.pixelColor(5, 5), QColor(200, 40, 40));
  const QImage jpg = platform::LoadPicture(dir.path() + "Gfx\\b.jpg");
  ASSERT_FALSE(jpg.isNull());
  EXPECT_EQ(jpg.size(), QSize(40, 30));
  const QColor c = jpg.pixelColor(20, 15);
  EXPECT_NEAR(c.red(), 200, 8);
  EXPECT_NEAR(c.green(), 40, 8);
  EXPECT_NEAR(c.blue(), 40, 8);
}

TEST(Picture, BrokenOrMissingFilesGiveANullImageAndAReason) {
  testing_support::TempDir dir;
  dir.Write("bad.jpg", "\xFF\xD8\xFF\xE0 not really a jpeg");
  dir.Write("bad.bmp", "BM....");
  for (const char* name : {"bad.jpg", "bad.bmp", "missing.jpg"}) {
    std::string error;
    EXPECT_TRUE(platform::LoadPicture(dir.path() + name, &error).isNull()) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

QImage MarkerDecoder(const unsigned char*, size_t, std::string*) {
  QImage img(1, 1, QImage::Format_RGB32);
  img.fill(QColor(1, 2, 3));
  return img;
}

// PNG files never reach Qt's reader: they go to the registered decoder, by
// extension or, under another name, by their first bytes.
TEST(Picture, PngGoesToTheRegisteredDecoder) {
  testing_support::TempDir dir;
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(QColor(200, 40, 40));
  const std::string png = Encode(img, "PNG").toStdString();
  dir.Write("a.PNG", png);
  dir.Write("a.gif", png);
  for (const char* name : {"a.png", "a.gif"}) {
    std::string error;
    EXPECT_TRUE(platform::LoadPicture(dir.path() + name, &error).isNull()) << name;
    EXPECT_NE(error.find("PNG"), std::string::npos) << name;
    platform::SetPngDecoder(&MarkerDecoder);
    const QImage decoded = platform::LoadPicture(dir.path() + name);
    platform::SetPngDecoder(nullptr);
    ASSERT_FALSE(decoded.isNull()) << name;
    EXPECT_EQ(decoded.pixelColor(0, 0), QColor(1, 2, 3)) << name;
  }
}

}  // namespace
