#include "platform/textfile.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFile, LineBreaks) {
  struct Case { std::string bytes; std::vector<std::string> lines; };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"x\ry\n", {"x\ry"}},  // a lone CR is text
      {std::string("\xb9\xea\n", 3), {"\xb9\xea"}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::SplitLines(c.bytes), c.lines) << c.bytes;
}

TEST(TextFile, ReaderKeepsThePreviousLinePastTheEnd) {
  platform::LineReader r({"1", "2"}, "f.txt");
  std::string line = "start";
  EXPECT_TRUE(r.NextKeep(line));
  EXPECT_EQ(line, "1");
  EXPECT_TRUE(r.NextKeep(line));
  EXPECT_FALSE(r.NextKeep(line));
  EXPECT_EQ(line, "2");
  EXPECT_EQ(r.LineNumber(), 3u);
  EXPECT_EQ(r.Next(), "");
}

TEST(TextFile, MissingFileAndCaseInsensitiveOpen) {
  testing_support::TempDir dir;
  dir.Write("Lang_lum/0/teksty.txt", "1=Tak\r\n");
  platform::LineReader r;
  EXPECT_FALSE(r.Open(dir.path() + "nothing.txt"));
  ASSERT_TRUE(r.Open(dir.path() + "LANG_LUM\\0\\Teksty.TXT"));
  EXPECT_EQ(r.Next(), "1=Tak");
  EXPECT_TRUE(r.AtEnd());
}

}  // namespace
