// Colour reduction: the palettes, the cached lookup, Floyd-Steinberg in
// serpentine order, and the screen switch that makes the path reachable.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "html/images/colour_reduction.h"

namespace {

struct ForcedScreen {
  explicit ForcedScreen(int bits) { ForceScreenColorBits(bits); }
  ~ForcedScreen() { ForceScreenColorBits(0); }
};

QImage Uniform(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

}  // namespace

TEST(DitherReduction, SharedPaletteLayout) {
  const auto& p = SharedPalette();
  ASSERT_EQ(p.size(), 256u);
  const auto& stock = DefaultPalette();
  ASSERT_EQ(stock.size(), 20u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(p[size_t(i)], stock[size_t(i)]);
    EXPECT_EQ(p[size_t(246 + i)], stock[size_t(10 + i)]);
  }
  EXPECT_EQ(p[10], qRgb(55, 55, 55));    // the cube starts, red fastest
  EXPECT_EQ(p[11], qRgb(115, 55, 55));
  EXPECT_EQ(p[16], qRgb(55, 115, 55));
  EXPECT_EQ(p[224], qRgb(235, 255, 255));  // the cube ends before white
  EXPECT_EQ(p[225], qRgb(135, 135, 135));  // then the greys
  EXPECT_EQ(p[244], qRgb(245, 245, 245));
  EXPECT_EQ(p[245], qRgb(255, 255, 254));
}

TEST(DitherReduction, LookupTakesTheNearestAndTheFirstOnTies) {
  std::vector<QRgb> pal = {qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(100, 100, 100), qRgb(200, 0, 0)};
  TColorLookup slow(pal);
  TFastColorLookup fast(pal);
  QRgb chosen = 0;
  EXPECT_EQ(slow.Lookup(90, 90, 90, &chosen), 1);
  EXPECT_EQ(chosen, qRgb(100, 100, 100));
  EXPECT_EQ(slow.Lookup(150, 0, 0), 3);
  EXPECT_EQ(slow.Lookup(50, 50, 50), 0);  // 150 from black and from grey: first
  // The cached lookup answers as the search does for every key's colour.
  std::mt19937 rng(1);
  for (int i = 0; i < 2000; ++i) {
    int r = int(rng() % 32) * 8, g = int(rng() % 32) * 8, b = int(rng() % 32) * 8;
    EXPECT_EQ(fast.Lookup(r, g, b), slow.Lookup(r, g, b));
  }
}

TEST(DitherReduction, TwoEntriesWithTheSameKeyTheFirstWins) {
  // (8,8,8) and (9,9,9) share a 15-bit key: other colours of the key map to
  // the first, an exact (9,9,9) to its own entry.
  TFastColorLookup fast({qRgb(8, 8, 8), qRgb(9, 9, 9), qRgb(255, 255, 255)});
  QRgb chosen = 0;
  EXPECT_EQ(fast.Lookup(10, 10, 10, &chosen), 0);
  EXPECT_EQ(chosen, qRgb(8, 8, 8));
  EXPECT_EQ(fast.Lookup(9, 9, 9, &chosen), 1);
  EXPECT_EQ(chosen, qRgb(9, 9, 9));
  EXPECT_EQ(fast.Lookup(8, 8, 8), 0);
}

TEST(DitherReduction, PaletteColoursComeOutUnchanged) {
  for (TPaletteKind kind : {TPaletteKind::SystemDefault, TPaletteKind::Shared}) {
    // Every entry, also those that share a 15-bit key with an earlier one
    // (the shared palette's white and its near-white, greys 160 and 165).
    const std::vector<QRgb>& pal = kind == TPaletteKind::Shared ? SharedPalette() : DefaultPalette();
    QImage img(37, 23, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        img.setPixel(x, y, pal[y * img.width() + x < int(pal.size()) ? size_t(y * img.width() + x) : rng() % pal.size()]);
    for (bool dither : {true, false}) {
      QImage out = ReduceBitmapColors(img, kind, dither);
      ASSERT_EQ(out.format(), QImage::Format_Indexed8);
      ASSERT_EQ(out.size(), img.size());
      EXPECT_EQ(out.colorCount(), kind == TPaletteKind::Shared ? 256 : 20);
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_EQ(out.pixel(x, y), img.pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(DitherReduction, MidGreyBecomesAPatternOfTheNearestGreys) {
  QImage out = ReduceBitmapColors(Uniform(32, 32, qRgb(150, 150, 150)), TPaletteKind::SystemDefault);
  // The two greys around it make the pattern. The lighter grey is slightly
  // blue (164), so the blue error drifts and a rare pixel of another colour
  // pays it back.
  int dark = 0, light = 0;
  long sum = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      dark += out.pixel(x, y) == qRgb(128, 128, 128);
      light += out.pixel(x, y) == qRgb(160, 160, 164);
      sum += qRed(out.pixel(x, y));
    }
  EXPECT_GT(dark, 200);
  EXPECT_GT(light, 500);
  EXPECT_GE(dark + light, 1024 - 10);
  EXPECT_NEAR(double(sum) / (32 * 32), 150.0, 2.0);
  // Without diffusion it is one flat colour.
  QImage flat = ReduceBitmapColors(Uniform(8, 8, qRgb(150, 150, 150)), TPaletteKind::SystemDefault, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(flat.pixel(x, y), qRgb(160, 160, 164));
}

TEST(DitherReduction, SerpentineDiffusionWorkedByHand) {
  // Grey 100 on black and white, 2x2. Row 0 left to right: black (error
  // 100), then 100 + 44 = 144 goes white (error -111). Row 1 right to left:
  // 100 - 27 = 73 black, then 100 + 42 = 142 white. The errors that would
  // fall left of x=0 in row 0 and right of x=1 in row 1 are dropped.
  QImage out = ReduceToPalette(Uniform(2, 2, qRgb(100, 100, 100)), {qRgb(0, 0, 0), qRgb(255, 255, 255)});
  EXPECT_EQ(out.pixelIndex(0, 0), 0);
  EXPECT_EQ(out.pixelIndex(1, 0), 1);
  EXPECT_EQ(out.pixelIndex(1, 1), 0);
  EXPECT_EQ(out.pixelIndex(0, 1), 1);
}

TEST(DitherReduction, NarrowPicturesKeepTheirErrorsInsideTheRows) {
  // One column and one row: every diffusion step reaches past an end.
  const std::vector<QRgb> bw = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  for (QSize size : {QSize(1, 40), QSize(40, 1), QSize(2, 40)}) {
    QImage out = ReduceToPalette(Uniform(size.width(), size.height(), qRgb(128, 128, 128)), bw);
    ASSERT_EQ(out.size(), size);
    int white = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) white += out.pixelIndex(x, y);
    // Half grey stays roughly half white even at the edges.
    EXPECT_NEAR(double(white) / (size.width() * size.height()), 0.5, 0.2) << size.width() << "x" << size.height();
  }
}

TEST(DitherReduction, ScreenSwitchPicksThePalette) {
  QImage img = Uniform(5, 5, qRgb(10, 200, 30));
  // A true-colour screen leaves pictures alone.
  EXPECT_EQ(ScreenColorBits(), 24);
  EXPECT_EQ(ReduceForScreen(img), img);
  EXPECT_TRUE(ReduceForScreen(QImage()).isNull());
  {
    ForcedScreen screen(8);
    QImage out = ReduceForScreen(img);
    ASSERT_EQ(out.format(), QImage::Format_Indexed8);
    EXPECT_EQ(out.colorCount(), 256);
  }
  {
    ForcedScreen screen(4);
    QImage out = ReduceForScreen(img);
    ASSERT_EQ(out.format(), QImage::Format_Indexed8);
    EXPECT_EQ(out.colorCount(), 20);
  }
  EXPECT_EQ(ScreenColorBits(), 24);
}
