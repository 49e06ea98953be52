/*
 * Checks that the character count cache gives a stored count back only for an equal key, and that
 * a change to a single part of the key, or Clear, leaves it with no answer.
 */
#include "html/view/hit_cache.h"

#include <gtest/gtest.h>

using namespace hitcache;

TEST(HitCache, AnswersOnlyForTheSameLineOfTheSameLayout) {
  int sectionA = 0, sectionB = 0;
  const std::uint64_t layout1 = NextLayoutSerial();
  const std::uint64_t layout2 = NextLayoutSerial();
  EXPECT_NE(layout1, layout2);
  TCharCountCache cache;
  const TCharCountKey key{&sectionA, 3, layout1, 40, 200};
  EXPECT_EQ(cache.Find(key), std::nullopt);
  cache.Store(key, 17);
  EXPECT_EQ(cache.Find(key), 17);
  // Each row differs from the stored key in one field, so a failure names the field that was
  // ignored.
  struct Case {
    const char* what;
    TCharCountKey key;
  } misses[] = {
      {"another section", {&sectionB, 3, layout1, 40, 200}},
      {"another line", {&sectionA, 4, layout1, 40, 200}},
      // A new document laid out in the same memory: a new serial.
      {"another layout", {&sectionA, 3, layout2, 40, 200}},
      {"another start", {&sectionA, 3, layout1, 41, 200}},
      {"another width", {&sectionA, 3, layout1, 40, 199}},
  };
  for (const Case& c : misses) EXPECT_EQ(cache.Find(c.key), std::nullopt) << c.what;
  cache.Clear();
  EXPECT_EQ(cache.Find(key), std::nullopt);
}
