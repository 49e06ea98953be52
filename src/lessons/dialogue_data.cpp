#include "lessons/dialogue_data.h"

#include "frame/course_items.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/exception.h"
#include "platform/textfile.h"

#include <vector>

std::array<TDialogue, DialogueCapacity + 1> DialogueTable;
int DialogueCount = 0;
int CurrentDialogue = 0;

namespace {

// Takes the next "="-closed field off the front of `rest`, trimmed: the text
// before the next "=", the line consumed through that "="; a field without
// its "=" takes the rest of the line.
std::string NextField(std::string& rest) {
  const int p = PosFrom(1, rest, "=");
  std::string field;
  if (p < 0) {
    field = Trim(rest);
    rest.clear();
  } else {
    field = Trim(Copy(rest, 1, p - 1));
    rest.erase(0, static_cast<size_t>(p));
  }
  return field;
}

std::string ErrorAt(const platform::LineReader& r, const std::string& what) {
  return r.FileName() + ", line " + std::to_string(r.LineNumber()) + ": " + what;
}

void ParseHeader(const platform::LineReader& r, std::string line, TDialogue& d) {
  std::array<std::string, 11> f;
  for (int i = 1; i <= 10; ++i) f[static_cast<size_t>(i)] = NextField(line);
  d.Field1 = f[1];
  d.Title = f[2];
  d.Field3 = f[3];
  try {
    d.HeaderNumber = StrToInt(f[4]);
  } catch (const EConvertError& e) {
    throw EConvertError(ErrorAt(r, e.what()));
  }
  d.Field5 = f[5];
  for (int m = 1; m <= 5; ++m) d.Instructions[static_cast<size_t>(m)] = f[static_cast<size_t>(m + 5)];
}

void ParseLine(const platform::LineReader& r, std::string line, TDialogue& d, int j) {
  const std::string sound = NextField(line);
  const std::string role = NextField(line);
  const std::string text = NextField(line);
  const std::string translation = NextField(line);
  int roleNumber = 0;
  try {
    roleNumber = StrToInt(role);
  } catch (const EConvertError& e) {
    throw EConvertError(ErrorAt(r, e.what()));
  }
  const auto k = static_cast<size_t>(j);
  d.SoundNames[k] = sound;
  d.Roles[k] = roleNumber;
  d.Texts[k] = DecodeCourseText(text);
  d.Translations[k] = translation;
}

}  // namespace

void LoadDialogues() {
  DialogueCount = 0;
  const std::string path = ProgramDir + "dialogi.txt";
  platform::LineReader r;
  if (!r.Open(path)) throw EInOutError("Cannot open file \"" + path + "\"");
  TDialogue spare;  // takes dialogues past the table's capacity, which are read and dropped
  while (!r.AtEnd()) {
    const std::string header = r.Next();
    if (Trim(header).empty()) continue;
    const bool kept = DialogueCount < DialogueCapacity;
    TDialogue& d = kept ? DialogueTable[static_cast<size_t>(DialogueCount + 1)] : spare;
    d = TDialogue{};
    ParseHeader(r, header, d);
    int j = 0;
    // The first line after a header is always a line record; the "*" test is
    // made on each following line.
    if (r.AtEnd()) {
      if (kept) ++DialogueCount;
      break;
    }
    std::string line = r.Next();
    while (true) {
      if (j < DialogueLineCapacity) ParseLine(r, line, d, ++j);
      if (r.AtEnd()) break;  // a dialogue without its "*" ends with the file
      line = r.Next();
      if (Trim(line) == "*") break;
    }
    d.LineCount = j;
    if (kept) ++DialogueCount;
  }
}
