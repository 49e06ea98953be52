/*
 * Checks the test screen's size and density, then the limits of both screen rules.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

namespace {

TEST(Screen, TestScreenIs1024x768At96Dpi) {
  const platform::ScreenInfo s = platform::PrimaryScreen();
  EXPECT_EQ(s.width, 1024);
  EXPECT_EQ(s.height, 768);
  EXPECT_FALSE(platform::ScreenTooSmall(s));
  EXPECT_FALSE(platform::ScreenNot96Dpi(s));
}

TEST(Screen, SizeAndDpiRules) {
  struct Case { int w, h; double dpi, dpr; bool tooSmall, not96; };
  // Either side alone makes a screen too small: 1280x720 fails on height, 1023x900 by one pixel of
  // width. A ratio of 1.25 counts as not 96 dpi even when the dpi reads 96.
  const Case cases[] = {
      {1024, 768, 96, 1, false, false}, {1280, 720, 96, 1, true, false}, {1023, 900, 96, 1, true, false},
      {1920, 1080, 96, 1.25, false, true}, {1920, 1080, 120, 1, false, true}, {800, 600, 96, 1, true, false},
  };
  for (const auto& c : cases) {
    const platform::ScreenInfo s{c.w, c.h, c.dpi, c.dpr};
    EXPECT_EQ(platform::ScreenTooSmall(s), c.tooSmall) << c.w << "x" << c.h;
    EXPECT_EQ(platform::ScreenNot96Dpi(s), c.not96) << c.dpi << " " << c.dpr;
  }
}

}  // namespace
