// Large files read in parts on several cores must give the table a reading
// from top to bottom gives: the same records in the same order, the same
// capacity cut, and the error of the first bad line.
#include "frame/data/line_parts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Record {
  std::string text;
  size_t line = 0;
  bool operator==(const Record&) const = default;
};

// Lines of different lengths, blank lines (no record), CR LF and LF, and a
// last line without a break: large enough for several parts.
std::string Bytes(size_t lines) {
  std::string s;
  for (size_t i = 1; i <= lines; ++i) {
    if (i % 7 == 0) {
      s += i % 2 ? "\r\n" : "\n";
      continue;
    }
    s += "line " + std::to_string(i) + std::string(i % 50, 'x');
    if (i < lines) s += i % 3 ? "\r\n" : "\n";
  }
  return s;
}

// The same rules, one line after the other.
std::vector<Record> ReadInOrder(const std::string& bytes, size_t limit) {
  std::vector<Record> out;
  size_t number = 1, at = 0;
  while (at < bytes.size() && out.size() < limit) {
    size_t lf = bytes.find('\n', at);
    size_t end = lf == std::string::npos ? bytes.size() : lf;
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back({line, number});
    ++number;
    at = lf == std::string::npos ? bytes.size() : lf + 1;
  }
  return out;
}

std::vector<Record> ReadInParts(const std::string& text, size_t limit, size_t& made, long badLine1 = -1,
                                long badLine2 = -1) {
  // The parser may look past a line's end: the bytes sit in a padded copy.
  std::string padded = text + std::string(64, '\0');
  std::vector<Record> out;
  line_parts::ParseLines(
      padded.data(), text.size(), limit, made, [](std::string_view line) { return !line.empty(); },
      [&](size_t n) { out.resize(n); },
      [&](std::string_view line, size_t number, size_t k) {
        if (static_cast<long>(number) == badLine1 || static_cast<long>(number) == badLine2)
          throw std::runtime_error("bad line " + std::to_string(number));
        out[k] = {std::string(line), number};
      });
  return out;
}

TEST(LineParts, GiveTheRecordsOfAReadingInOrder) {
  for (size_t lines : {0u, 1u, 2u, 700u, 20000u}) {
    const std::string bytes = Bytes(lines);
    for (size_t limit : {size_t{0}, size_t{1}, size_t{5000}, size_t{1000000}}) {
      size_t made = 99;
      const auto got = ReadInParts(bytes, limit, made);
      const auto want = ReadInOrder(bytes, limit);
      EXPECT_EQ(made, want.size()) << lines << " lines, limit " << limit;
      EXPECT_TRUE(got == want) << lines << " lines, limit " << limit;
    }
  }
}

TEST(LineParts, TheFirstBadLineInTheFileIsReported) {
  const std::string bytes = Bytes(20000);
  const auto all = ReadInOrder(bytes, 1000000);
  // Two bad lines far apart (in different parts where there are several):
  // the earlier one is reported, with the records that lie before it.
  size_t made = 0;
  try {
    ReadInParts(bytes, 1000000, made, 19001, 2001);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "bad line 2001");
  }
  size_t before = 0;
  while (all[before].line < 2001) ++before;
  EXPECT_EQ(made, before);
  // A bad line past the capacity is never read.
  EXPECT_NO_THROW(ReadInParts(bytes, 100, made, 19001));
  EXPECT_EQ(made, 100u);
}

}  // namespace
