#include "lessons/dialogues/dialogue_data.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/exception.h"

#include <vector>

std::array<TDialogue, DialogueCapacity + 1> DialogueTable;
int DialogueCount = 0;
int CurrentDialogue = 0;

namespace {

TTextStore g_text;  // the bytes behind the table's texts

// The first `n` "="-closed fields of a line, trimmed: each the text up to
// the next "="; a field without its "=" takes the rest of the line, and the
// fields after it are empty.
template <size_t n>
std::array<std::string_view, n> Fields(std::string_view line) {
  size_t at[n];
  const size_t found = FindEquals(line, 0, at, n);
  std::array<std::string_view, n> f;
  size_t from = 0;
  for (size_t i = 0; i < n && from <= line.size(); ++i) {
    const size_t to = i < found ? at[i] : line.size();
    f[i] = TrimView(std::string_view(line.data() + from, to - from));
    if (i >= found) break;
    from = to + 1;
  }
  return f;
}

std::string ErrorAt(const TCourseTextLines& r, const std::string& what) {
  return r.FileName() + ", line " + std::to_string(r.LineNumber()) + ": " + what;
}

int NumberAt(const TCourseTextLines& r, std::string_view text) {
  try {
    return StrToInt(text);
  } catch (const EConvertError& e) {
    throw EConvertError(ErrorAt(r, e.what()));
  }
}

void ParseHeader(const TCourseTextLines& r, std::string_view line, TDialogue& d) {
  const auto f = Fields<10>(line);
  d.Field1 = f[0];
  d.Title = f[1];
  d.Field3 = f[2];
  d.HeaderNumber = NumberAt(r, f[3]);
  d.Field5 = f[4];
  for (size_t m = 1; m <= 5; ++m) d.Instructions[m] = f[m + 4];
}

void ParseLine(const TCourseTextLines& r, std::string_view line, TDialogue& d, int j) {
  const auto f = Fields<4>(line);
  const auto k = static_cast<size_t>(j);
  d.Roles[k] = NumberAt(r, f[1]);
  d.SoundNames[k] = f[0];
  d.Texts[k] = DecodeCourseTextInPlace(f[2]);
  d.Translations[k] = f[3];
}

}  // namespace

void LoadDialogues() {
  DialogueCount = 0;
  const std::string path = ProgramDir + "dialogi.txt";
  g_text.Clear();
  TCourseTextLines r;
  if (!r.Open(path, &g_text)) throw CannotOpenFile(path);
  static TDialogue spare;  // takes dialogues past the table's capacity, which are read and dropped
  while (!r.AtEnd()) {
    const std::string_view header = r.Next();
    if (TrimView(header).empty()) continue;
    const bool kept = DialogueCount < DialogueCapacity;
    TDialogue& d = kept ? DialogueTable[static_cast<size_t>(DialogueCount + 1)] : spare;
    ParseHeader(r, header, d);
    d.LineCount = 0;
    if (r.AtEnd()) {
      if (kept) ++DialogueCount;
      break;
    }
    int j = 0;
    // The first line after a header is always a line record; the "*" test is
    // made on each following line.
    std::string_view line = r.Next();
    while (true) {
      if (j < DialogueLineCapacity) ParseLine(r, line, d, ++j);
      if (r.AtEnd()) break;  // a dialogue without its "*" ends with the file
      line = r.Next();
      if (TrimView(line) == "*") break;
    }
    d.LineCount = j;
    if (kept) ++DialogueCount;
  }
}
