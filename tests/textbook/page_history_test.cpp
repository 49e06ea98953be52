#include "textbook/page_history.h"

#include <gtest/gtest.h>

namespace {

std::string PageName(int i) { return i == 0 ? "start" : "p" + std::to_string(i); }

}  // namespace

TEST(PageHistory, AFullHistoryLetsItsOldestPageGoAndBackWalksWhatItKept) {
  // A history started with one page, then `pushes` pages pushed: the count
  // never passes the capacity, whatever was pushed, and Back leads through
  // the pages kept, newest first.
  struct Case {
    int pushes;
    int count;
    int first;  // the oldest page kept
  };
  const Case cases[] = {{0, 1, 0}, {1, 2, 0}, {48, 49, 0}, {49, 50, 0}, {50, 50, 1}, {51, 50, 2}, {120, 50, 71}};
  for (const Case& c : cases) {
    TPageHistory h;
    h.Start(PageName(0));
    for (int i = 1; i <= c.pushes; ++i) {
      h.Push(PageName(i));
      ASSERT_EQ(h.Count(), std::min(i + 1, TPageHistory::Capacity)) << c.pushes << " pushes, after push " << i;
    }
    EXPECT_EQ(h.Count(), c.count) << c.pushes;
    EXPECT_EQ(h.Current(), PageName(c.pushes)) << c.pushes;
    EXPECT_EQ(h.Entry(1), PageName(c.first)) << c.pushes;
    std::vector<std::string> walked, expected;
    while (h.Back()) walked.push_back(h.Current());
    for (int i = c.pushes - 1; i >= c.first; --i) expected.push_back(PageName(i));
    EXPECT_EQ(walked, expected) << c.pushes;
    EXPECT_EQ(h.Count(), 1) << c.pushes;
  }
}

TEST(PageHistory, BackForgetsThePageItLeavesAndAnEmptyHistoryShowsNothing) {
  TPageHistory h;
  EXPECT_EQ(h.Current(), "");
  EXPECT_FALSE(h.Back());
  h.Push("a");  // the small window's first link
  EXPECT_EQ(h.Count(), 1);
  EXPECT_FALSE(h.Back());
  EXPECT_EQ(h.Current(), "a");
  h.Push("b");
  h.Push("c");
  ASSERT_TRUE(h.Back());
  h.Push("d");
  EXPECT_EQ(h.Count(), 3);
  EXPECT_EQ(h.Entry(3), "d");
  EXPECT_EQ(h.Entry(4), "");
  EXPECT_EQ(h.Entry(0), "");
  h.Start("e");
  EXPECT_EQ(h.Count(), 1);
  EXPECT_EQ(h.Current(), "e");
  h.Clear();
  EXPECT_EQ(h.Count(), 0);
  EXPECT_EQ(h.Current(), "");
}
