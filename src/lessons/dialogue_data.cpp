#include "lessons/dialogue_data.h"

#include "frame/course_items.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/exception.h"

#include <vector>

std::array<TDialogue, DialogueCapacity + 1> DialogueTable;
int DialogueCount = 0;
int CurrentDialogue = 0;

namespace {

TTextStore g_text;  // the bytes behind the table's texts

std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Takes the next "="-closed field off the front of `rest`, trimmed: the text
// before the next "=", the line consumed through that "="; a field without
// its "=" takes the rest of the line.
std::string_view NextField(std::string_view& rest) {
  size_t p = 0;
  if (FindEquals(rest, 0, &p, 1) == 0) p = std::string_view::npos;
  const std::string_view field = rest.substr(0, p);
  rest = p == std::string_view::npos ? std::string_view() : rest.substr(p + 1);
  return TrimView(field);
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
  std::array<std::string_view, 11> f;
  for (int i = 1; i <= 10; ++i) f[static_cast<size_t>(i)] = NextField(line);
  d.Field1 = f[1];
  d.Title = f[2];
  d.Field3 = f[3];
  d.HeaderNumber = NumberAt(r, f[4]);
  d.Field5 = f[5];
  for (int m = 1; m <= 5; ++m) d.Instructions[static_cast<size_t>(m)] = f[static_cast<size_t>(m + 5)];
}

void ParseLine(const TCourseTextLines& r, std::string_view line, TDialogue& d, int j) {
  const std::string_view sound = NextField(line);
  const std::string_view role = NextField(line);
  const std::string_view text = NextField(line);
  const std::string_view translation = NextField(line);
  const auto k = static_cast<size_t>(j);
  d.Roles[k] = NumberAt(r, role);
  d.SoundNames[k] = sound;
  d.Texts[k] = DecodeCourseTextInPlace(text);
  d.Translations[k] = translation;
}

}  // namespace

void LoadDialogues() {
  DialogueCount = 0;
  const std::string path = ProgramDir + "dialogi.txt";
  g_text.Clear();
  TCourseTextLines r;
  if (!r.Open(path, &g_text)) throw EInOutError("Cannot open file \"" + path + "\"");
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
