/*
 * Fills the global word-bank table from the course language's file and looks entries up by key.
 * Entries run from 1 to Count, which leaves 0 free to mean "not found". FindSbAll sees what the
 * last LoadSbAll left, and a new load reuses the strings already in the table.
 */
#include "frame/word_bank.h"

#include "frame/course_items.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "frame/text_services.h"
#include "platform/exception.h"
#include "platform/textfile.h"

#include <cstring>

TSbAllTable SbAllTable;

std::string SbAllFileName(int language) {
  std::string name = "Sba_lum40.txt";
  // Index 2 is the "a" of "Sba", a placeholder for the language letter.
  name[2] = LanguageLetter(language);
  return name;
}

namespace {

std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Sets `s` to `v`, reusing its storage; `v` never lies inside `s` here.
void Put(std::string& s, std::string_view v) {
  s.clear();
  s.append(v.data(), v.size());
}

}  // namespace

void LoadSbAll() {
  const std::string file = ProgramDir + SbAllFileName(CourseLanguage);
  TCourseTextLines r;
  // Opening comes before the table is touched, so a missing file leaves the previous entries
  // usable.
  if (!r.Open(file)) throw EInOutError("Cannot open file \"" + file + "\"");

  TSbAllTable& t = SbAllTable;
  const int previous = t.Count;
  t.Count = 0;
  while (!r.AtEnd() && t.Count < SbAllCapacity) {
    const std::string_view s = r.Next();
    if (TrimView(s).empty()) continue;
    // Three blanks, then six "=", each found after the one before.
    size_t at[10];
    int found = 0;
    size_t k = 0;
    for (; k < s.size() && found < 3; ++k)
      if (s[k] == ' ') at[++found] = k;
    // The "=" lie farther apart: the library search is quicker there.
    while (found >= 3 && found < 9 && k < s.size()) {
      const void* hit = std::memchr(s.data() + k, '=', s.size() - k);
      if (!hit) break;
      at[++found] = static_cast<size_t>(static_cast<const char*>(hit) - s.data());
      k = at[found] + 1;
    }
    if (found < 9)
      throw EParseError(LineErrorText(file, r.LineNumber(),
                                      found < 3 ? "a word-bank line needs three blank-separated words before its text"
                                                : "a word-bank line needs six \"=\" after its text"));
    // Raised only after the line has passed the checks, so a malformed line is never counted.
    const int n = ++t.Count;
    // The key is the second word, not the first: "1 w7 x dom=house=p=q=r=dom.wav=" gives key "w7",
    // text "dom", translation "house" and wave name "dom.wav".
    Put(t.Key[n], TrimView(s.substr(at[1] + 1, at[2] - at[1] - 1)));
    DecodeCourseTextInto(TrimView(s.substr(at[3] + 1, at[4] - at[3] - 1)), t.Text[n]);
    Put(t.Translation[n], TrimView(s.substr(at[4] + 1, at[5] - at[4] - 1)));
    Put(t.WaveName[n], TrimView(s.substr(at[8] + 1, at[9] - at[8] - 1)));
  }
  // Empties what a longer earlier load left behind: going from 12 entries to 9 clears 10 to 12.
  for (int i = t.Count + 1; i <= previous; ++i) {
    t.Key[i].clear();
    t.Text[i].clear();
    t.Translation[i].clear();
    t.WaveName[i].clear();
  }
}

int FindSbAll(std::string_view key) {
  // Searching from the end makes the last line win when a key occurs twice.
  for (int i = SbAllTable.Count; i >= 1; --i)
    if (SbAllTable.Key[i] == key) return i;
  return 0;
}
