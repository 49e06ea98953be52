/*
 * Decodes two-character escapes into code-page bytes, splits a text into tokens, paints tagged
 * text word by word and searches /proc for a running program. Decoding picks a table by install
 * language and applies its entries in order; a table is built on first use and then kept. The
 * tokenizer holds its text and position in file-level state, so SetScanText must come before
 * NextToken, and a new scan replaces the one in progress.
 */
#include "frame/text_services.h"

#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <utility>
#include <vector>

namespace {

struct Escape {
  char first;
  char second;
  unsigned char byte;
};
using EscapeTable = std::vector<Escape>;

// Takes the first two characters of each key and ignores the rest, so a key must have two. The
// number is narrowed to one byte and must lie in 0 to 255.
EscapeTable FromPairs(std::initializer_list<std::pair<const char*, int>> pairs) {
  EscapeTable t;
  for (const auto& [esc, byte] : pairs) t.push_back({esc[0], esc[1], static_cast<unsigned char>(byte)});
  return t;
}

const EscapeTable& FrenchTable() {
  static const EscapeTable t = FromPairs({
      {"^e", 233}, {"&e", 232}, {"#e", 234}, {"@e", 235}, {"&a", 224}, {"#a", 226}, {"#u", 251},
      {"&u", 249}, {"^u", 252}, {"#i", 238}, {"^i", 239}, {"#c", 231}, {"#o", 244}, {"^E", 201},
      {"&E", 200}, {"#E", 202}, {"@E", 203}, {"&A", 192}, {"#A", 194}, {"#U", 219}, {"&U", 217},
      {"^U", 220}, {"#I", 206}, {"^I", 207}, {"#C", 199}, {"#O", 212},
  });
  return t;
}

const EscapeTable& SpanishTable() {
  static const EscapeTable t = FromPairs({{"#n", 241}, {"#N", 209}, {"#!", 161}, {"#?", 191}});
  return t;
}

const EscapeTable& ItalianTable() {
  // The same escape can stand for another byte in another language: "#e" is 233 here but 234 in
  // the French table, so tables cannot be merged.
  static const EscapeTable t = FromPairs({
      {"&a", 224}, {"&e", 232}, {"&u", 249}, {"&i", 236}, {"&o", 242}, {"#e", 233},
      {"&A", 192}, {"&E", 200}, {"&U", 217}, {"&I", 204}, {"&O", 210}, {"#E", 201},
  });
  return t;
}

// "#" + a key of a US keyboard gives the letter on that key of the Russian
// layout: first the 33 small letters, then the 33 capitals (shifted keys).
const EscapeTable& RussianTable() {
  static const EscapeTable t = [] {
    static const char smallKeys[] = "`qwertyuiop[]asdfghjkl;'zxcvbnm,.";
    static const char capitalKeys[] = "%QWERTYUIOP)+ASDFGHJKL^&ZXCVBNM*(";
    // Position i links this string with both key strings, so all three must keep 33 characters in
    // the same order.
    static const char16_t letters[] = u"ёйцукенгшщзхъфывапролджэячсмитьбю";
    // The small letters from а to я follow each other in Unicode as in code page 1251, so an
    // offset is enough: й is 9 after а and gives 0xE9. Only ё lies outside that run.
    auto cp1251 = [](char16_t c) -> unsigned char {
      if (c == u'ё') return 0xB8;
      return static_cast<unsigned char>(0xE0 + (c - u'а'));
    };
    EscapeTable table;
    for (int i = 0; i < 33; ++i) table.push_back({'#', smallKeys[i], cp1251(letters[i])});
    for (int i = 0; i < 33; ++i) {
      const unsigned char small = cp1251(letters[i]);
      // A capital stands 0x20 below its small letter, 0xE9 becoming 0xC9; ё again needs its own
      // value.
      table.push_back({'#', capitalKeys[i], static_cast<unsigned char>(small == 0xB8 ? 0xA8 : small - 0x20)});
    }
    return table;
  }();
  return t;
}

// Null means that the language has no escapes, and the caller then returns the text as it came.
const EscapeTable* TableFor(int installLanguage) {
  switch (installLanguage) {
    case 3: return &FrenchTable();
    case 4: return &SpanishTable();
    case 5: return &ItalianTable();
    case 6: return &RussianTable();
    default: return nullptr;
  }
}

// Scanner state.
std::string g_scanText;
std::size_t g_scanPos = 0;  // 0-based

bool IsDelimiter(char c) {
  return c == '%' || c == ',' || c == '<' || c == '>' || c == '@' || c == '^';
}

// Changes only a to z, so code-page bytes above 0x7F pass through whatever the locale.
std::string AsciiUpper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

std::string AsciiLower(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return u;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string DecodeSpecialChars(std::string_view text, int installLanguage) {
  std::string s(text);
  const EscapeTable* table = TableFor(installLanguage);
  if (!table) return s;
  // Entries apply one after the other, each replacing its escape wherever it
  // stands, left to right. A replacement byte is never part of an escape, so
  // the search can go on after it.
  for (const Escape& e : *table) {
    std::size_t at = 0;
    while (at + 1 < s.size()) {
      at = s.find(e.first, at);
      if (at == std::string::npos || at + 1 >= s.size()) break;
      if (s[at + 1] == e.second) {
        // Two characters shrink to one and the step below passes over it: "caf^e" becomes four
        // bytes in French.
        s.replace(at, 2, 1, static_cast<char>(e.byte));
      }
      ++at;
    }
  }
  return s;
}

std::string DecodeSpecialChars(std::string_view text) { return DecodeSpecialChars(text, InstallLanguage); }

void SetScanText(std::string_view text) {
  g_scanText = Trim(text);
  g_scanPos = 0;
}

// The first character decides the kind of token. "ab, c" gives "ab", ",", " ", "c" and then "" on
// each further call.
std::string NextToken() {
  const std::string& t = g_scanText;
  if (g_scanPos >= t.size()) return {};
  const char c = t[g_scanPos];
  if (c == ' ') {
    while (g_scanPos < t.size() && t[g_scanPos] == ' ') ++g_scanPos;
    return " ";
  }
  if (IsDelimiter(c)) {
    ++g_scanPos;
    return std::string(1, c);
  }
  const std::size_t start = g_scanPos;
  while (g_scanPos < t.size() && t[g_scanPos] != ' ' && !IsDelimiter(t[g_scanPos])) ++g_scanPos;
  return t.substr(start, g_scanPos - start);
}

void DrawTaggedText(std::string_view text, QPainter& painter, int boxWidth) {
  QFont font(QStringLiteral("Verdana"));
  font.setPointSize(10);
  int charset = InterfaceCharset;
  painter.save();
  painter.setFont(font);

  std::string rest(text);
  int x = 0, y = 0;
  while (!Trim(rest).empty()) {
    // A text that begins with a blank gives an empty word, drawn as a blank.
    const std::string word = FirstWord(rest);
    // Removing at least one character, even for an empty word, is what makes the loop end.
    rest.erase(0, std::min(rest.size(), word.size() + 1));

    const std::string tag = AsciiUpper(word);
    if (tag == "<RU>") { charset = CourseCharset; continue; }
    if (tag == "</RU>") { charset = InterfaceCharset; continue; }
    if (tag == "<B>" || tag == "</B>") {
      font.setBold(tag == "<B>");
      painter.setFont(font);
      continue;
    }
    if (tag == "<I>" || tag == "</I>") {
      font.setItalic(tag == "<I>");
      painter.setFont(font);
      continue;
    }

    const QString w = platform::ToUnicode(word + " ", platform::CodePageForCharset(charset));
    // Read anew for each word, because a tag may have changed the font since the last one.
    const QFontMetrics fm = painter.fontMetrics();
    const int width = fm.horizontalAdvance(w);
    // The width includes the trailing blank and equality already wraps: in a box of 200, a word 50
    // wide at x = 150 goes to the next line.
    if (x + width >= boxWidth) {
      y += 18;
      x = 0;
    }
    // Qt places text by its baseline, so the ascent is added to make y the top of the line.
    painter.drawText(x, y + fm.ascent(), w);
    x += width;
  }
  painter.restore();
}

void DrawTaggedText(std::string_view text, QWidget* paintBox) {
  if (!paintBox) return;
  QPainter painter(paintBox);
  DrawTaggedText(text, painter, paintBox->width());
}

bool IsProgramRunning(std::string_view fileName) {
  const std::string wanted = AsciiLower(fileName);
  if (wanted.empty()) return false;
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (!found) {
    const dirent* d = ::readdir(proc);
    if (!d) break;
    const std::string pid = d->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string dir = "/proc/" + pid + "/";

    char buf[PATH_MAX];
    // The link target comes without a closing NUL, so n gives its length. A failure, as for a
    // process that may not be inspected, leaves the name to the "comm" test below.
    const ssize_t n = ::readlink((dir + "exe").c_str(), buf, sizeof buf - 1);
    if (n > 0) {
      std::string exe(buf, static_cast<std::size_t>(n));
      const std::string deleted = " (deleted)";
      // Linux adds this suffix when the executable was removed or replaced while running; without
      // the cut the name would not match.
      if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
        exe.resize(exe.size() - deleted.size());
      if (AsciiLower(BaseName(exe)) == wanted) found = true;
    }
    if (!found) {
      // A script (or a process of another user) shows its name only here;
      // the kernel keeps at most 15 characters of it.
      std::ifstream comm(dir + "comm");
      std::string name;
      // The wanted name is cut to the same 15 characters: "crossword-trainer" is compared as
      // "crossword-train".
      if (std::getline(comm, name) && AsciiLower(name) == wanted.substr(0, 15)) found = true;
    }
  }
  ::closedir(proc);
  return found;
}
