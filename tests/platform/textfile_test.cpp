#include "platform/textfile.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// A line ends at CR, at LF and at CR LF; CR LF is one line break, so no
// empty line stands between its two bytes.
TEST(TextFile, LinesEndAtCrAtLfAndAtCrLf) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb\n", {"a", "b"}},                                // LF
      {"a\r\nb\r\n", {"a", "b"}},                            // CR LF
      {"1=Ala\r2=Ola\r", {"1=Ala", "2=Ola"}},                // lone CR, also at the end
      {"a\rb", {"a", "b"}},                                  // lone CR, no break at the end
      {"a\r", {"a"}},                                        // CR at the end of the file
      {"a\r\n", {"a"}},                                      // CR LF at the end of the file
      {"a\r\rb", {"a", "", "b"}},                            // two CRs: an empty line between
      {"a\n\rb", {"a", "", "b"}},                            // LF then CR: two breaks
      {"a\r\r\nb", {"a", "", "b"}},                          // CR, then CR LF
      {"a\r\n\r\nb", {"a", "", "b"}},                        // CR LF twice
      {"a\rb\nc\r\nd\n\ne", {"a", "b", "c", "d", "", "e"}},  // mixed
      {"\r", {""}},
      {"\n", {""}},
      {"\r\n", {""}},
      {std::string("\xb9\xea\r\x8d\n", 5), {"\xb9\xea", "\x8d"}},  // code-page bytes stay
      // Breaks after longer runs of text, at any position: a CR LF is still
      // one break, a CR that is the file's last byte still ends its line,
      // and a CR before a CR LF leaves an empty line between them.
      {std::string(15, 'x') + "\r\ny", {std::string(15, 'x'), "y"}},
      {std::string(15, 'x') + "\r", {std::string(15, 'x')}},
      {std::string(15, 'x') + "\ry", {std::string(15, 'x'), "y"}},
      {std::string(16, 'x') + "\r\n" + std::string(13, 'y') + "\r\r\n",
       {std::string(16, 'x'), std::string(13, 'y'), ""}},
      {std::string(40, 'x') + "\r" + std::string(40, 'y') + "\n" + std::string(40, 'z'),
       {std::string(40, 'x'), std::string(40, 'y'), std::string(40, 'z')}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SplitLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
    // The same lines from a file, and through the line reader.
    testing_support::TempDir dir;
    dir.Write("f.txt", c.bytes);
    EXPECT_EQ(platform::ReadLines(dir.path() + "f.txt"), c.lines) << testing::PrintToString(c.bytes);
    platform::LineReader r;
    ASSERT_TRUE(r.Open(dir.path() + "f.txt"));
    std::vector<std::string> read;
    while (!r.AtEnd()) read.push_back(r.Next());
    EXPECT_EQ(read, c.lines) << testing::PrintToString(c.bytes);
  }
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
