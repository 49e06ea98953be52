#include "html/view/doc_position.h"

#include <gtest/gtest.h>

#include <vector>

using namespace docpos;

TEST(DocPosition, EncodesAgainstTheItemAbove) {
  const std::vector<int> tops = {10, 500, 1200, 1200, 90000};
  struct Case {
    int y;
    TDocPosition pos;
  } cases[] = {
      {0, 0},                          // above the first item: a plain Y
      {9, 9},
      {10, (1u << 16) | 0},
      {700, (2u << 16) | 200},
      {1200, (4u << 16) | 0},          // the last of two items at one Y
      {66735, (4u << 16) | 65535},     // 65,535 below the item
      {66736, (4u << 16) | 65535},     // further: the pixels stop, the item stays
      {89999, (4u << 16) | 65535},
      {90000, (5u << 16) | 0},
      {-5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(tops, c.y), c.pos) << c.y;

  // Without items a plain Y beyond 16 bits stops at 65,535 instead of
  // spilling into the item half.
  EXPECT_EQ(Encode({}, 70000), 65535u);
  EXPECT_EQ(Decode({}, Encode({}, 70000)), 65535);
  const std::vector<int> far = {0, 100000};
  EXPECT_EQ(Decode(far, Encode(far, 70000)), 65535);
}

TEST(DocPosition, RoundTripsAndSurvivesARelayout) {
  const std::vector<int> tops = {0, 40, 41, 300, 5000, 70000};
  for (int y : {0, 1, 39, 40, 41, 42, 299, 300, 4999, 5000, 65000, 69999, 70000, 120000, 135535}) {
    EXPECT_EQ(Decode(tops, Encode(tops, y)), y) << y;
  }
  // Another width moves the items: the view stays the same distance below
  // the same item.
  const std::vector<int> before = {0, 500, 1200};
  const std::vector<int> after = {0, 800, 1900};
  EXPECT_EQ(Decode(after, Encode(before, 700)), 1000);
  // An item past the end of the new list: nothing.
  const std::vector<int> shorter = {0};
  EXPECT_EQ(Decode(shorter, Encode(before, 700)), std::nullopt);
  EXPECT_EQ(Decode(shorter, 0u), 0);
  EXPECT_EQ(Decode({}, (1u << 16) | 5), std::nullopt);
}
