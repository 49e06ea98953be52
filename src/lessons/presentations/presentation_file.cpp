#include "lessons/presentations/presentation_file.h"

#include "frame/data/substitutions.h"
#include "frame/data/word_bank.h"
#include "frame/strings.h"
#include "platform/codepage.h"

#include <algorithm>
#include <charconv>

namespace {

// The largest magnitude of a position or size on the picture, in pixels.
constexpr int kMaxPictureCoordinate = 32767;

// The flag lines: the characters in front of each value.
constexpr size_t kFlagSkip[7] = {0, 12, 11, 10, 10, 10, 10};

std::string After(const std::string& line, size_t skip) {
  return Trim(line.size() > skip ? std::string_view(line).substr(skip) : std::string_view());
}

// A whole (trimmed) text as a number; false for anything else.
bool ToInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  if (*b == '+') ++b;
  const auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

std::string Where(const std::string& fileName, size_t line) {
  return fileName + ", " + platform::UiBytes("wiersz ") + std::to_string(line);
}

}  // namespace

TPresentation ParsePresentation(const std::vector<std::string>& lines, const std::string& fileName,
                                std::vector<std::string>& problems) {
  TPresentation p;
  auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  p.Picture = After(line(0), 8);
  for (int f = 1; f <= 6; ++f) p.Flags[static_cast<size_t>(f)] = After(line(static_cast<size_t>(f)), kFlagSkip[f]) == "1";
  for (size_t i = 7; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    std::array<std::string, 10> field;
    size_t start = 0;
    int found = 0;
    for (int k = 1; k <= 9; ++k) {
      const size_t eq = l.find('=', start);
      if (eq == std::string::npos) break;
      // The character right before each "=" is not part of the field.
      const size_t end = eq > start ? eq - 1 : start;
      field[static_cast<size_t>(k)] = Trim(std::string_view(l).substr(start, end - start));
      start = eq + 1;
      found = k;
    }
    if (found < 9) {
      if (!Trim(l).empty())
        problems.push_back(Where(fileName, i + 1) + platform::UiBytes(u8": za mało pól, wiersz pominięty"));
      continue;
    }
    if (p.Count() >= PresentationCapacity) {
      problems.push_back(Where(fileName, i + 1) + platform::UiBytes(u8": więcej niż 20 wyrazów, wiersz pominięty"));
      continue;
    }
    TPresentationItem item;
    item.Key = field[1];
    int* const numbers[] = {&item.AnswerX, &item.AnswerY, &item.Left, &item.Top, &item.Width, &item.Height};
    bool ok = true;
    for (int k = 4; k <= 9 && ok; ++k) ok = ToInt(field[static_cast<size_t>(k)], *numbers[k - 4]);
    // Positions and sizes are held to what a screen can show, so that a
    // rectangle's far edge (left plus width) is always a number.
    for (int* n : numbers) *n = std::clamp(*n, -kMaxPictureCoordinate, kMaxPictureCoordinate);
    if (!ok) {
      problems.push_back(Where(fileName, i + 1) + platform::UiBytes(u8": to nie liczba, wiersz pominięty"));
      continue;
    }
    p.Items.push_back(std::move(item));
  }
  return p;
}

void LookUpPresentationSounds(TPresentation& p, std::vector<std::string>& problems) {
  for (TPresentationItem& item : p.Items) {
    const int i = FindSbAll(item.Key);
    if (i > 0) {
      item.SoundName = SbAllTable.WaveName[static_cast<size_t>(i)].str();
      item.Text = SbAllTable.Text[static_cast<size_t>(i)].str();
      item.Translation = SbAllTable.Translation[static_cast<size_t>(i)].str();
    }
    if (Trim(item.Text).empty()) problems.push_back("W pliku SbAll nie odnaleziono danego wavea =" + item.SoundName);
  }
  for (TPresentationItem& item : p.Items)
    for (int s = 1; s <= SubstitutionTable.Count; ++s)
      if (SubstitutionTable.Items[static_cast<size_t>(s)].Key == item.Key)
        item.Translation = SubstitutionTable.Items[static_cast<size_t>(s)].Value;
}
