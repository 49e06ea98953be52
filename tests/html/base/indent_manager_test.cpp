#include "html/base/indent_manager.h"

#include <gtest/gtest.h>

namespace {

// Two floats of no block (left up to x 40 over 0..50, right from x 300 over
// 10..80) and one left record of block A (x 90 over 0..30), in an area whose
// left edge is at 20 and which is 400 wide.
struct Floats {
  int blockA = 0, blockB = 0;
  IndentManagerBasic m;
  Floats() {
    m.Reset(20, 400);
    m.L[m.AddLeft(40, 0)]->EndY = 50;
    m.R[m.AddRight(300, 10)]->EndY = 80;
    m.CurrentID = &blockA;
    m.L[m.AddLeft(90, 0)]->EndY = 30;
  }
};

TEST(IndentManagerBasic, AnswersPerLineAndSide) {
  struct Case {
    const char* what;
    const void* current;
    int y, left, right, next;
  };
  Floats f;
  const void* a = &f.blockA;
  const void* b = &f.blockB;
  const Case cases[] = {
      {"block A sees its own record", a, 0, 20 + 90, 400, 50},
      {"another block does not", b, 0, 20 + 40, 400, 50},
      {"right float applies from its start", b, 10, 20 + 40, 20 + 300, 50},
      {"record ending at y no longer applies", a, 30, 20 + 40, 20 + 300, 50},
      {"left float ends at 50", b, 50, 20, 20 + 300, 80},
      {"right float ends at 80", b, 79, 20, 20 + 300, 80},
      {"below everything", b, 80, 20, 400, 80},
  };
  for (const Case& c : cases) {
    f.m.CurrentID = c.current;
    EXPECT_EQ(f.m.LeftIndent(c.y), c.left) << c.what;
    EXPECT_EQ(f.m.RightSide(c.y), c.right) << c.what;
    EXPECT_EQ(f.m.NextChange(c.y), c.next) << c.what;
  }
  // The block's record counts for none of the bottoms.
  EXPECT_EQ(f.m.FloatBottom(), 80);
  int l = -1, r = -1;
  f.m.ClearBottoms(l, r);
  EXPECT_EQ(l, 51);
  EXPECT_EQ(r, 81);
}

TEST(IndentManagerBasic, EmptyOpenAndDeleted) {
  IndentManagerBasic m;
  m.Reset(15, 200);
  EXPECT_EQ(m.LeftIndent(0), 15);
  EXPECT_EQ(m.RightSide(0), 200);  // the width, without the left edge
  EXPECT_EQ(m.FloatBottom(), 0);
  EXPECT_EQ(m.NextChange(7), 7);
  int l = -1, r = -1;
  m.ClearBottoms(l, r);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, 0);

  const int i = m.AddRight(150, 5);
  EXPECT_EQ(m.R[i]->EndY, IndentManagerBasic::OpenEnd);
  EXPECT_EQ(m.FloatBottom(), IndentManagerBasic::OpenEnd);
  EXPECT_EQ(m.RightSide(5), 165);
  m.DeleteRight(i);
  EXPECT_EQ(m.RightSide(5), 200);

  m.AddLeft(10, 0);
  m.CurrentID = &m;
  m.Clear();
  EXPECT_EQ(m.L.Count(), 0);
  EXPECT_EQ(m.CurrentID, nullptr);
}

}  // namespace
