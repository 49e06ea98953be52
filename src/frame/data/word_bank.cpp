#include "frame/data/word_bank.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "frame/text_services.h"
#include "platform/exception.h"
#include "platform/textfile.h"

#include <cstring>

TSbAllTable SbAllTable;

std::string SbAllFileName(int language) {
  std::string name = "Sba_lum40.txt";
  name[2] = LanguageLetter(language);
  return name;
}

namespace {

TTextStore g_text;  // the bytes behind the table's texts

}  // namespace

void LoadSbAll() {
  const std::string file = ProgramDir + SbAllFileName(CourseLanguage);
  // The bytes of the previous reading stay readable (the store keeps its
  // buffers), so the old entries never point at freed memory.
  g_text.Clear();
  TCourseTextLines r;
  if (!r.Open(file, &g_text)) throw CannotOpenFile(file);

  TSbAllTable& t = SbAllTable;
  const int previous = t.Count;
  t.Count = 0;
  // Entries past the new count are emptied afterwards: none may keep a view into the bytes just let go.
  auto emptyRest = [&] {
    for (int i = t.Count + 1; i <= previous; ++i) t.Key[i] = t.Text[i] = t.Translation[i] = t.WaveName[i] = {};
  };
  // Each position is searched from the one before it: three blanks, then
  // six "=". A line short of some of them reads as far as it goes; a field
  // whose blank or "=" is missing is empty.
  while (!r.AtEnd() && t.Count < SbAllCapacity) {
    const std::string_view s = r.Next();
    if (TrimView(s).empty()) continue;
    size_t at[10];
    size_t found = 0;
    size_t c = 0;
    for (; c < s.size() && found < 3; ++c)
      if (s[c] == ' ') at[++found] = c;
    if (found == 3) found += FindEquals(s, c, at + 4, 6);
    // The text between two of the positions, when both were found.
    auto between = [&](size_t a, size_t b) {
      return b <= found ? TrimView(std::string_view(s.data() + at[a] + 1, at[b] - at[a] - 1)) : std::string_view();
    };
    const size_t n = static_cast<size_t>(++t.Count);
    // Each text ends where its blank or "=" was.
    t.Key[n] = Ended(between(1, 2));
    t.Text[n] = Ended(DecodeCourseTextInPlace(between(3, 4)));
    t.Translation[n] = Ended(between(4, 5));
    t.WaveName[n] = Ended(between(8, 9));
  }
  emptyRest();
}

int FindSbAll(std::string_view key) {
  for (int i = SbAllTable.Count; i >= 1; --i)
    if (SbAllTable.Key[i] == key) return i;
  return 0;
}
