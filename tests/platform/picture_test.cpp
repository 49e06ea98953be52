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

// A 24-bit BMP as Windows writes it: 40-byte header, rows padded to four
// bytes, bottom-up unless the height is negative.
std::string Bmp24(int w, int h, bool topDown, uint32_t seed) {
  const int stride = (w * 3 + 3) / 4 * 4;
  std::string out(54 + stride * h, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, uint32_t(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(topDown ? -h : h));
  out[26] = 1;
  out[28] = 24;
  for (size_t i = 54; i < out.size(); ++i) out[i] = char((seed = seed * 1103515245u + 12345u) >> 16);
  return out;
}

// The plain 24-bit pictures give exactly what Qt's reader gives; any other
// whole BMP is left to Qt's reader, and loading gives the same.
TEST(Picture, PlainBmpDecodesAsQtsReaderDoes) {
  struct Case {
    int w, h;
    bool topDown;
  };
  for (const Case& c :
       {Case{1, 1, false}, Case{3, 2, false}, Case{5, 7, true}, Case{64, 3, false}, Case{13, 11, true}}) {
    const std::string bytes = Bmp24(c.w, c.h, c.topDown, uint32_t(c.w * 31 + c.h));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const QImage ours = platform::DecodePlainBmp(data, bytes.size());
    QImage qt;
    ASSERT_TRUE(qt.loadFromData(data, int(bytes.size()), "BMP")) << c.w << "x" << c.h;
    ASSERT_FALSE(ours.isNull()) << c.w << "x" << c.h;
    EXPECT_EQ(ours.format(), QImage::Format_RGB32);
    EXPECT_EQ(ours, qt.convertToFormat(QImage::Format_RGB32)) << c.w << "x" << c.h;
  }
  std::string cut = Bmp24(4, 4, false, 1);
  cut.resize(cut.size() - 1);
  QImage eight(6, 5, QImage::Format_Indexed8);
  eight.setColorTable({qRgb(0, 0, 0), qRgb(10, 200, 30)});
  eight.fill(1);
  const std::string others[] = {cut, Encode(eight, "BMP").toStdString(), std::string("BM") + std::string(60, '\xFF')};
  for (const std::string& b : others)
    EXPECT_TRUE(platform::DecodePlainBmp(reinterpret_cast<const unsigned char*>(b.data()), b.size()).isNull());
  testing_support::TempDir dir;
  dir.Write("eight.bmp", others[1]);
  const QImage loaded = platform::LoadPicture(dir.path() + "eight.bmp");
  ASSERT_FALSE(loaded.isNull());
  EXPECT_EQ(loaded.pixelColor(2, 2), QColor(10, 200, 30));
}

// A BMP header whose picture the file cannot hold: `w` x `h` at `bits` per
// pixel with `compression`, followed by `pixelBytes` bytes.
std::string ClaimingBmp(int w, int h, int bits, int compression, size_t pixelBytes) {
  std::string out = Bmp24(1, 1, false, 1).substr(0, 54);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  out[28] = char(bits);
  put32(30, uint32_t(compression));
  return out + std::string(pixelBytes, '\x55');
}

// A cut or over-claiming BMP is refused with its file named, whatever its
// kind or name: Qt's reader would fill what the file does not hold with
// whatever memory held, or make a huge picture out of a few bytes.
TEST(Picture, ACutOrOverClaimingBmpIsRefusedWithItsFileNamed) {
  QImage eight(6, 5, QImage::Format_Indexed8);
  eight.setColorTable({qRgb(0, 0, 0), qRgb(10, 200, 30)});
  eight.fill(1);
  const std::string eightBytes = Encode(eight, "BMP").toStdString();
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut13x1.bmp", Bmp24(13, 1, false, 7).substr(0, Bmp24(13, 1, false, 7).size() - 1)},
      {"cut_top_down.bmp", Bmp24(5, 4, true, 3).substr(0, 54 + 16 * 3)},
      {"cut_eight.bmp", eightBytes.substr(0, eightBytes.size() - 1)},
      {"claims_5000.bmp", ClaimingBmp(5000, 5000, 24, 0, 146)},
      {"claims_5000_rle.bmp", ClaimingBmp(5000, 5000, 8, 1, 146)},
      {"cut_strip.gif", Bmp24(13, 1, false, 7).substr(0, 60)},  // BMP bytes under another name
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write(c.name, c.bytes);
    std::string error;
    EXPECT_TRUE(platform::LoadPicture(dir.path() + c.name, &error).isNull());
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_FALSE(platform::BmpIsWhole(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()));
  }
  // The same pictures whole still load.
  dir.Write("whole13x1.bmp", Bmp24(13, 1, false, 7));
  dir.Write("whole_eight.bmp", eightBytes);
  EXPECT_EQ(platform::LoadPicture(dir.path() + "whole13x1.bmp").size(), QSize(13, 1));
  EXPECT_EQ(platform::LoadPicture(dir.path() + "whole_eight.bmp").pixelColor(5, 4), QColor(10, 200, 30));
}

// A picture is decoded again when its file changes.
TEST(Picture, AChangedFileIsReadAgain) {
  testing_support::TempDir dir;
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(QColor(200, 40, 40));
  dir.Write("a.bmp", Encode(img, "BMP").toStdString());
  EXPECT_EQ(platform::LoadPicture(dir.path() + "a.bmp").pixelColor(1, 1), QColor(200, 40, 40));
  img.fill(QColor(10, 40, 200));
  dir.Write("a.bmp", Encode(img, "BMP").toStdString());
  EXPECT_EQ(platform::LoadPicture(dir.path() + "a.bmp").pixelColor(1, 1), QColor(10, 40, 200));
}

}  // namespace
