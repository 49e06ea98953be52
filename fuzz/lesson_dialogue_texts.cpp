// The dialogue and lesson texts: a lesson dialogue's content parsed, a
// lesson text laid out with a fixed-width measure, and the gap draws and
// marker of the dialogue screen over the same bytes as dialogue lines. The
// first byte picks the install language. Every draw must end, no gap
// count past 20, and every marker inserted must come out again.
#include "frame/globals.h"
#include "frame/random_source.h"
#include "lessons/dialogues/dialogue_rules.h"
#include "lessons/intro/intro_content.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  InstallLanguage = 1 + data[0] % 6;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  RandomSource().Seed(data[0]);

  if (ParseIntroDialogue(text).size() > static_cast<size_t>(kMaxIntroDialogueLines)) std::abort();

  std::vector<std::string> lines(1);
  size_t from = 0;
  while (from <= text.size() && lines.size() < 30) {
    const size_t nl = text.find('\n', from);
    lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  const std::vector<std::string> fileLines(lines.begin() + 1, lines.end());
  const TIntroTextLayout layout =
      LayoutIntroText(fileLines, 600, 16, 16, [](std::string_view s, const TTextStyle& st) {
        return static_cast<int>(s.size()) * (st.Bold ? 9 : 8);
      });
  if (layout.HotSpots.size() > static_cast<size_t>(kMaxIntroHotSpots)) std::abort();

  const std::vector<TGap> gaps = ChooseGaps(lines, InstallLanguage);
  if (gaps.size() > static_cast<size_t>(kMaxDialogueGaps)) std::abort();
  for (const TGap& g : gaps) {
    std::string marked = InsertGapMarker(lines[static_cast<size_t>(g.Line)], g.Word);
    if (!RemoveGapMarker(marked, g.Word) || marked != lines[static_cast<size_t>(g.Line)]) std::abort();
  }
  std::vector<std::string> translations(lines);
  ChooseHiddenLines(translations);
  ShuffleLabelSlots(static_cast<int>(gaps.size()));
  return 0;
}
