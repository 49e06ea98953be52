#include "frame/data/word_bank.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/line_parts.h"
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
  if (!r.Open(file, &g_text)) throw EInOutError("Cannot open file \"" + file + "\"");

  TSbAllTable& t = SbAllTable;
  const int previous = t.Count;
  t.Count = 0;
  // Entries past the new count are emptied, also when a line is malformed:
  // none may keep a view into the bytes just let go.
  auto emptyRest = [&] {
    for (int i = t.Count + 1; i <= previous; ++i) t.Key[i] = t.Text[i] = t.Translation[i] = t.WaveName[i] = {};
  };
  // The file is read on several cores, each line into its own entry.
  const std::string_view bytes = r.Bytes();
  size_t made = 0;
  try {
    line_parts::ParseLines(
        bytes.data(), bytes.size(), SbAllCapacity, made, [](std::string_view s) { return !TrimView(s).empty(); },
        [](size_t) {},
        [&](std::string_view s, size_t number, size_t k) {
          // Three blanks, then six "=", each found after the one before.
          size_t at[10];
          int found = 0;
          size_t c = 0;
          for (; c < s.size() && found < 3; ++c)
            if (s[c] == ' ') at[++found] = c;
          if (found == 3) found += static_cast<int>(FindEquals(s, c, at + 4, 6));
          if (found < 9)
            throw EParseError(LineErrorText(file, number,
                                            found < 3 ? "a word-bank line needs three blank-separated words before its text"
                                                      : "a word-bank line needs six \"=\" after its text"));
          // The text between two of the positions found (both within the line).
          auto between = [&](size_t a, size_t b) { return TrimView(std::string_view(s.data() + a + 1, b - a - 1)); };
          const std::string_view key = between(at[1], at[2]);
          const std::string_view text = DecodeCourseTextInPlace(between(at[3], at[4]));
          const std::string_view translation = between(at[4], at[5]);
          const std::string_view wave = between(at[8], at[9]);
          // Each text ends where its blank or "=" was.
          const size_t n = k + 1;
          t.Key[n] = Ended(key);
          t.Text[n] = Ended(text);
          t.Translation[n] = Ended(translation);
          t.WaveName[n] = Ended(wave);
        });
  } catch (...) {
    t.Count = static_cast<int>(made);
    emptyRest();
    throw;
  }
  t.Count = static_cast<int>(made);
  emptyRest();
}

int FindSbAll(std::string_view key) {
  for (int i = SbAllTable.Count; i >= 1; --i)
    if (SbAllTable.Key[i] == key) return i;
  return 0;
}
