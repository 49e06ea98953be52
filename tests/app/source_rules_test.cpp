// Rules the program's own sources keep, checked over every file of src/:
//  - Polish text written in the source is spelt u8"..." (or u"...", or
//    inside QStringLiteral), so that its type keeps it from being read as
//    code-page bytes (a plain literal went through the 1250 decoder once
//    and came out as "dĹ‚ugoĹ›Ä‡");
//  - the program starts no thread of its own.
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Literal {
  size_t line;
  std::string prefix;  // "", "u8", "u", "U", "L", with "R" for a raw string
  std::string body;
  bool inQStringLiteral;
};

// The code of a source without its comments (string and character
// literals kept, line breaks kept so that lines keep their numbers), and
// its string literals.
struct Scanned {
  std::string code;
  std::vector<Literal> literals;
};

Scanned Scan(const std::string& text) {
  Scanned out;
  size_t line = 1;
  const size_t n = text.size();
  auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      out.code += c;
      ++i;
    } else if (text.compare(i, 2, "//") == 0) {
      while (i < n && text[i] != '\n') ++i;
    } else if (text.compare(i, 2, "/*") == 0) {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? n : end + 2;
      for (; i < stop; ++i)
        if (text[i] == '\n') {
          ++line;
          out.code += '\n';
        }
    } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
      // A character literal (a digit separator such as 1'000 is not one).
      size_t j = i + 1;
      while (j < n && text[j] != '\'') j += text[j] == '\\' ? 2 : 1;
      out.code.append(text, i, j + 1 - i);
      i = j + 1;
    } else if (c == '"') {
      size_t k = i;
      while (k > 0 && isWord(text[k - 1])) --k;
      Literal lit{line, text.substr(k, i - k), {}, false};
      size_t before = k;
      while (before > 0 && text[before - 1] == ' ') --before;
      lit.inQStringLiteral = before >= 15 && text.compare(before - 15, 15, "QStringLiteral(") == 0;
      size_t end;
      if (!lit.prefix.empty() && lit.prefix.back() == 'R') {
        const size_t open = text.find('(', i);
        const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
        end = text.find(close, open);
        lit.body = text.substr(open + 1, end - open - 1);
        end += close.size();
      } else {
        size_t j = i + 1;
        while (j < n && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
        lit.body = text.substr(i + 1, j - i - 1);
        end = j + 1;
      }
      for (size_t p = i; p < end && p < n; ++p)
        if (text[p] == '\n') ++line;
      out.code.append(text, i, end - i);
      out.literals.push_back(std::move(lit));
      i = end;
    } else {
      out.code += c;
      ++i;
    }
  }
  return out;
}

bool NonAscii(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The places of a source whose non-ASCII literals break the rule.
std::vector<size_t> PlainPolishLiterals(const std::string& text) {
  std::vector<size_t> lines;
  for (const Literal& l : Scan(text).literals) {
    const std::string p = l.prefix.empty() || l.prefix.back() != 'R' ? l.prefix : l.prefix.substr(0, l.prefix.size() - 1);
    if (NonAscii(l.body) && p != "u8" && p != "u" && p != "U" && !l.inQStringLiteral) lines.push_back(l.line);
  }
  return lines;
}

std::vector<fs::path> Sources() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(testing_support::SourceDir() + "src")) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
  }
  return files;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SourceRules, TheCheckerFindsAPlainPolishLiteral) {
  EXPECT_EQ(PlainPolishLiterals("// \"żółw\" in a comment\nauto a = \"ok\";\nauto b = \"żółw\";\n"),
            std::vector<size_t>{3});
  EXPECT_EQ(PlainPolishLiterals("auto a = u8\"żółw\";\nauto b = QStringLiteral(\"żółw\");\nauto c = u\"ж\";\n"
                                "/* \"ś\"\n */ auto d = 'x'; auto e = \"a\\\"ł\";\n"),
            std::vector<size_t>{5});
  EXPECT_EQ(PlainPolishLiterals("int n = 1'000; auto s = R\"(ą\"b)\";\n"), std::vector<size_t>{1});
}

TEST(SourceRules, PolishTextInTheSourceIsSpeltAsUtf8) {
  const auto files = Sources();
  ASSERT_GT(files.size(), 50u);
  for (const fs::path& f : files)
    for (size_t line : PlainPolishLiterals(ReadAll(f)))
      ADD_FAILURE() << f.string() << ":" << line << ": a non-ASCII literal is spelt u8\"...\" (or u\"...\")";
}

TEST(SourceRules, TheProgramStartsNoThreadOfItsOwn) {
  const char* const starters[] = {"std::thread", "std::jthread", "std::async", "pthread_create", "QThread",
                                  "QtConcurrent", "QThreadPool", "QRunnable", "moveToThread"};
  for (const fs::path& f : Sources()) {
    const std::string code = Scan(ReadAll(f)).code;
    for (const char* s : starters)
      EXPECT_EQ(code.find(s), std::string::npos) << f.string() << " uses " << s;
  }
}

}  // namespace
