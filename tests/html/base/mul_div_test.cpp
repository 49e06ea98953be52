#include "html/base/mul_div.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Where the two kinds part: fractions (halves above all, of either sign),
// a zero divisor, and products past 32 bits.
TEST(MulDiv, TruncatingAndRoundingKinds) {
  struct Case {
    int a, b, c;
    int trunc, round;
  };
  const Case cases[] = {
      {7, 1, 2, 3, 4},                              // a half: dropped, or away from zero
      {-7, 1, 2, -3, -4},                           // the same below zero
      {7, 1, -2, -3, -4},                           // a negative divisor
      {5, 1, 3, 1, 2},                              // two thirds
      {4, 1, 3, 1, 1},                              // one third
      {6, 10, 3, 20, 20},                           // exact
      {3, 255, 15, 51, 51},                         // a grey level of a 4-bit picture
      {1000, 0, 7, 0, 0},                           // nothing to scale
      {9, 9, 0, 0, -1},                             // no divisor
      {100000, 100000, 7, 1428571428, 1428571429},  // the product needs 64 bits
      {INT_MAX, INT_MAX, 1, INT_MAX, INT_MAX},      // held within the int range
      {INT_MIN, INT_MAX, 1, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " / " << c.c);
    EXPECT_EQ(MulDivTrunc(c.a, c.b, c.c), c.trunc);
    EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.round);
  }
}

}  // namespace
