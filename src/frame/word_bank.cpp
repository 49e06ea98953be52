#include "frame/word_bank.h"

#include "frame/globals.h"
#include "frame/strings.h"
#include "frame/text_services.h"
#include "platform/exception.h"
#include "platform/textfile.h"

TSbAllTable SbAllTable;

std::string SbAllFileName(int language) {
  std::string name = "Sba_lum40.txt";
  name[2] = LanguageLetter(language);
  return name;
}

void LoadSbAll() {
  const std::string file = ProgramDir + SbAllFileName(CourseLanguage);
  platform::LineReader r;
  if (!r.Open(file)) throw EInOutError("Cannot open file \"" + file + "\"");

  TSbAllTable& t = SbAllTable;
  const int previous = t.Count;
  t.Count = 0;
  while (!r.AtEnd() && t.Count < SbAllCapacity) {
    const std::string s = r.Next();
    if (Trim(s).empty()) continue;
    // Each search starts one character after the previous hit.
    int pos[10] = {};
    static const char* const what[10] = {"", " ", " ", " ", "=", "=", "=", "=", "=", "="};
    for (int i = 1; i <= 9; ++i) {
      pos[i] = PosFrom(pos[i - 1] + 1, s, what[i]);
      if (pos[i] < 0)
        throw EParseError(LineErrorText(file, r.LineNumber(),
                                        i <= 3 ? "a word-bank line needs three blank-separated words before its text"
                                               : "a word-bank line needs six \"=\" after its text"));
    }
    const int b1 = pos[1], b2 = pos[2], b3 = pos[3], e1 = pos[4], e2 = pos[5], e5 = pos[8], e6 = pos[9];
    const int n = ++t.Count;
    t.Key[n] = Trim(Copy(s, b1 + 1, b2 - b1));
    t.Text[n] = DecodeSpecialChars(Trim(Copy(s, b3 + 1, e1 - b3 - 1)));
    t.Translation[n] = Trim(Copy(s, e1 + 1, e2 - e1 - 1));
    t.WaveName[n] = Trim(Copy(s, e5 + 1, e6 - e5 - 1));
  }
  for (int i = t.Count + 1; i <= previous; ++i) {
    t.Key[i].clear();
    t.Text[i].clear();
    t.Translation[i].clear();
    t.WaveName[i].clear();
  }
}

int FindSbAll(std::string_view key) {
  for (int i = SbAllTable.Count; i >= 1; --i)
    if (SbAllTable.Key[i] == key) return i;
  return 0;
}
