/*
 * Checks the default viewer properties and the functions that bring values into range. The
 * single-value functions return an adjusted number or string. SetHistoryMaxCount writes into the
 * struct and reports through its result and a flag, and Clamp corrects a whole struct whose fields
 * were assigned directly.
 */
#include "html/view/viewer_properties.h"

#include <gtest/gtest.h>

#include <limits>

using namespace viewprops;

TEST(ViewerProperties, Defaults) {
  const TViewerProperties p;
  EXPECT_EQ(p.DefBackground, TColor(0x8000000Fu));
  EXPECT_EQ(p.DefFontName, "Times New Roman");
  EXPECT_EQ(p.DefPreFontName, "Courier New");
  EXPECT_EQ(p.DefFontSize, 12);
  EXPECT_EQ(p.DefFontColor, TColor(0x80000008u));
  // The low byte is red, so 0xFF0000 is blue and ColorToRgb gives 0x0000FF for it.
  EXPECT_EQ(p.DefHotSpotColor, 0xFF0000);
  EXPECT_EQ(p.DefVisitedLinkColor, 0x800080);
  EXPECT_EQ(p.DefOverLinkColor, 0xFF0000);
  EXPECT_EQ(p.VisitedMaxCount, 50);
  EXPECT_EQ(p.HistoryMaxCount, 0);
  EXPECT_EQ(p.ImageCacheCount, 5);
  EXPECT_FALSE(p.NoSelect);
  EXPECT_EQ(p.ScrollBars, ssBoth);
  EXPECT_EQ(p.BorderStyle, htFocused);
  EXPECT_EQ(p.CharSet, 1);
  EXPECT_EQ(p.MarginHeight, 5);
  EXPECT_EQ(p.MarginWidth, 10);
  EXPECT_TRUE(p.ServerRoot.empty());
  EXPECT_TRUE(p.ViewImages);
  EXPECT_EQ(p.PrintMarginLeft, 2.0);
  EXPECT_EQ(p.PrintMarginBottom, 2.0);
  EXPECT_EQ(p.PrintScale, 1.0);
  EXPECT_EQ(p.htOptions, htPrintTableBackground | htPrintMonochromeBlack);
  // The system colours look as they should.
  EXPECT_EQ(ColorToRgb(p.DefHotSpotColor), 0x0000FFu);
}

TEST(ViewerProperties, Clamps) {
  struct IntCase {
    // The visited count has a lower limit only: 25 stays 25 there but becomes 20 for the cache.
    int in, cache, visited;
  } ints[] = {{25, 20, 25}, {-3, 0, 0}, {0, 0, 0}, {20, 20, 20}, {7, 7, 7}};
  for (const IntCase& c : ints) {
    EXPECT_EQ(ImageCacheCountValue(c.in), c.cache) << c.in;
    EXPECT_EQ(VisitedMaxCountValue(c.in), c.visited) << c.in;
  }
  // NaN compares false with both limits, so it needs its own result, 1.0; infinity simply ends at
  // 4.0.
  struct ScaleCase {
    double in, out;
  } scales[] = {{10.0, 4.0}, {0.1, 0.25}, {0.25, 0.25}, {1.5, 1.5}, {-2, 0.25},
                {std::numeric_limits<double>::quiet_NaN(), 1.0}, {std::numeric_limits<double>::infinity(), 4.0}};
  for (const ScaleCase& c : scales) EXPECT_EQ(PrintScaleValue(c.in), c.out) << c.in;

  EXPECT_EQ(ServerRootValue("  C:\\Kurs\\  "), "C:\\Kurs");
  // Just one trailing backslash is removed, so two leave one.
  EXPECT_EQ(ServerRootValue("C:\\Kurs\\\\"), "C:\\Kurs\\");
  EXPECT_EQ(ServerRootValue("/srv/kurs"), "/srv/kurs");
  EXPECT_EQ(ServerRootValue(" \t"), "");
  EXPECT_EQ(DocumentPreFontName(std::string(40, 'x')), std::string(32, 'x'));
  EXPECT_EQ(DocumentPreFontName("Courier New"), "Courier New");

  TViewerProperties p;
  // Starts as true so that the refused call is seen to write false.
  bool clear = true;
  EXPECT_FALSE(SetHistoryMaxCount(p, -1, clear));
  EXPECT_FALSE(clear);
  EXPECT_TRUE(SetHistoryMaxCount(p, 10, clear));
  EXPECT_FALSE(clear);
  EXPECT_TRUE(SetHistoryMaxCount(p, 4, clear));
  EXPECT_TRUE(clear);  // lowered: the history goes
  EXPECT_EQ(p.HistoryMaxCount, 4);

  // Direct assignment skips the setters. Clamp turns a history count of -1 into 0, where
  // SetHistoryMaxCount refuses it and keeps the old count.
  p.ImageCacheCount = 99;
  p.PrintScale = 0.01;
  p.VisitedMaxCount = -8;
  p.HistoryMaxCount = -1;
  p.ServerRoot = " /x\\ ";
  Clamp(p);
  EXPECT_EQ(p.ImageCacheCount, 20);
  EXPECT_EQ(p.PrintScale, 0.25);
  EXPECT_EQ(p.VisitedMaxCount, 0);
  EXPECT_EQ(p.HistoryMaxCount, 0);
  EXPECT_EQ(p.ServerRoot, "/x");
}
