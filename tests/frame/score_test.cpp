#include "frame/score.h"

#include "frame/globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool In(int code, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), code) != list.end(); }

// Every type code with counts for which the three divisors give three
// different percents: total 6 -> 50, total + wrong 7 -> 43, correct + wrong
// 4 -> 75.
TEST(ScorePercent, TheDivisorFollowsTheTypeCode) {
  for (int code = 0; code <= 255; ++code) {
    int expected = 75;
    if (In(code, {60, 213, 220})) expected = 50;
    if (In(code, {13, 61, 62, 63, 70, 71, 73, 74, 201, 202, 203, 204, 205, 206, 207})) expected = 43;
    EXPECT_EQ(ScorePercent(code, 3, 1, 6), expected) << "type code " << code;
  }
}

TEST(ScorePercent, RoundsHalvesToEvenAndKeepsPercentsAboveAHundred) {
  struct Case {
    int code, correct, wrong, total, percent;
  } cases[] = {
      {213, 1, 0, 8, 12},   // 12.5 -> 12
      {213, 3, 0, 8, 38},   // 37.5 -> 38
      {213, 5, 0, 8, 62},   // 62.5 -> 62
      {70, 5, 5, 10, 33},   // divided by 15
      {200, 5, 5, 10, 50},  // divided by 10
      {200, 1, 1, 0, 50},   // the total plays no part
      {220, 2, 0, 3, 67},
      {60, 5, 0, 4, 125},   // not clamped
      {60, 0, 0, 0, 0},     // no divisor
      {210, 0, 0, 12, 0},
      {63, 0, 0, 0, 0},
      {212, 1, 0, 0, 100},
      {205, 1, 0, 0, 0},    // total + wrong
      // Division first, in extended precision, then times 100: 23/40 is a
      // hair above 0.575 (58, where double gives 57), 59/200 a hair below
      // 0.295 (29, where the exact tie gives 30).
      {200, 23, 17, 0, 58},
      {200, 59, 141, 0, 29},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScorePercent(c.code, c.correct, c.wrong, c.total), c.percent)
        << c.code << ": " << c.correct << "/" << c.wrong << "/" << c.total;
}

TEST(ScorePercent, LargeCountsDoNotOverflowTheDivisor) {
  EXPECT_EQ(ScorePercent(70, 1, 2147483647, 2147483647), 0);
  EXPECT_EQ(ScorePercent(200, 2147483647, 2147483647, 0), 50);
}

// ---- The spoken mark -------------------------------------------------------

TEST(ResultMark, PercentAndVoiceBands) {
  const std::string savedDir = ProgramDir;
  const auto savedCounts = ResultMarkVoiceCounts;
  ProgramDir = "P\\";
  ResultMarkVoiceCounts = {0, 3, 4, 5};
  EXPECT_DOUBLE_EQ(ResultMarkPercent(1, 3, ""), 25.0);
  EXPECT_DOUBLE_EQ(ResultMarkPercent(0, 0, ""), 0.0);
  EXPECT_DOUBLE_EQ(ResultMarkPercent(0, 9, "prez"), 100.0);
  std::vector<int> ranges;
  auto draw = [&](int k) {
    ranges.push_back(k);
    return k;  // the highest number of the band
  };
  struct Case {
    std::string kind;
    double p;
    std::string stem;
  } cases[] = {
      {"", 0, "P\\Wav\\Pl\\Bad_3"},     {"", 40.9, "P\\Wav\\Pl\\Bad_3"}, {"", 41, "P\\Wav\\Pl\\Pok_4"},
      {"", 70.99, "P\\Wav\\Pl\\Pok_4"}, {"", 71, "P\\Wav\\Pl\\Ok_5"},    {"", 100, "P\\Wav\\Pl\\Ok_5"},
      {"", 101, ""},                    {"krzyz", 10, "P\\Wav\\Pl\\Bad_3"}, {"prez", 100, "P\\Wav\\pl\\ok_5"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultMarkStem(c.kind, c.p, draw), c.stem) << c.kind << " " << c.p;
  ProgramDir = savedDir;
  ResultMarkVoiceCounts = savedCounts;
}

}  // namespace
