#include "frame/random_source.h"
#include "frame/score.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>
#include <set>

using testing_support::ScriptedRandom;

TEST(RandomSource, OwnGeneratorStaysInRangeAndReachesBothEnds) {
  Randomize();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomIn(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 7);
    seen.insert(v);
    const int r = Random(4);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 3);
  }
  EXPECT_EQ(seen.size(), 5u);
  // Empty ranges give their lower end without a draw.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(RandomIn(5, 4), 5);
}

TEST(RandomSource, SameSeedGivesSameSequence) {
  RandomSource().Seed(42);
  std::vector<int> a, b;
  for (int i = 0; i < 20; ++i) a.push_back(Random(1000));
  RandomSource().Seed(42);
  for (int i = 0; i < 20; ++i) b.push_back(Random(1000));
  EXPECT_EQ(a, b);
}

TEST(RandomSource, ScriptedSourceFeedsEveryDrawAndTheMarkPath) {
  {
    ScriptedRandom script({2, 0, 4});
    // The mark path reseeds at each draw and draws 1..k.
    EXPECT_EQ(MarkRandom(3), 3);
    EXPECT_EQ(RandomIn(10, 12), 10);
    EXPECT_EQ(Random(5), 4);
    EXPECT_EQ(script.seeds, 1);
    EXPECT_EQ(script.ranges, (std::vector<int>{3, 3, 5}));
    EXPECT_EQ(script.Left(), 0u);
    // The mark path's own seam still wins over the source.
    SetMarkRandom([](int) { return 2; });
    EXPECT_EQ(MarkRandom(9), 2);
    SetMarkRandom(nullptr);
  }
  // Gone with the script: the program's own generator is back.
  const int v = RandomIn(1, 3);
  EXPECT_GE(v, 1);
  EXPECT_LE(v, 3);
}
