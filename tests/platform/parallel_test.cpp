#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ParallelFor, RunsEveryPartOnce) {
  for (size_t count : {0u, 1u, 3u, 7u, 100u, 1000u}) {
    std::vector<std::atomic<int>> runs(count);
    platform::ParallelFor(count, [&](size_t i) { runs[i].fetch_add(1); });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "part " << i << " of " << count;
  }
  EXPECT_GE(platform::ParallelWidth(), 1u);
}

TEST(ParallelFor, RethrowsTheLowestPartsErrorAfterAllHaveRun) {
  std::atomic<int> ran{0};
  try {
    platform::ParallelFor(64, [&](size_t i) {
      ran.fetch_add(1);
      if (i == 40 || i == 9 || i == 63) throw std::runtime_error("part " + std::to_string(i));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "part 9");
  }
  EXPECT_EQ(ran.load(), 64);
}

// A part that runs a job of its own must not wait for threads that are busy
// with the outer job; many rounds give a lost wake-up or a use of a job that
// has ended a chance to show.
TEST(ParallelFor, PartsMayRunJobsOfTheirOwn) {
  for (int round = 0; round < 200; ++round) {
    std::atomic<long> sum{0};
    platform::ParallelFor(6, [&](size_t i) {
      platform::ParallelFor(5, [&](size_t j) { sum.fetch_add(static_cast<long>(i * 10 + j)); });
    });
    ASSERT_EQ(sum.load(), 6 * (0 + 1 + 2 + 3 + 4) + 5 * 10 * (0 + 1 + 2 + 3 + 4 + 5)) << "round " << round;
  }
}

}  // namespace
