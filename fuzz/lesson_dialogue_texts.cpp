// The dialogue and lesson texts: a lesson dialogue's content parsed, a
// lesson text laid out with a fixed-width measure, and the gap draws and
// marker of the dialogue screen over the same bytes as dialogue lines. The
// first byte picks the install language. Every draw must end, no gap
// count past 20, and every marker inserted must come out again. Then the
// finding round is played to its end and the printed page built.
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
  const std::vector<int> hidden = ChooseHiddenLines(translations);
  ShuffleLabelSlots(static_cast<int>(gaps.size()));

  // The finding round: the learner presses lines picked by the bytes until
  // every hidden line is found.
  TFindLinesRound round;
  round.Start(hidden);
  const int lineCount = static_cast<int>(lines.size());
  for (size_t i = 0; i < 4 * text.size() + 64 && !round.Finished() && !hidden.empty(); ++i) {
    const int line = i % 2 == 0 && i < text.size() ? static_cast<unsigned char>(text[i]) % (lineCount + 1)
                                                   : round.Current();
    const int before = round.StillHidden();
    const TFindLinesRound::TPress press = round.Press(line);
    if (press == TFindLinesRound::TPress::Ignored && round.StillHidden() != before) std::abort();
    if (round.StillHidden() > before || round.Correct() > round.HiddenAtStart()) std::abort();
  }
  if (!hidden.empty() && !round.Finished()) std::abort();

  // The printed page of the same lines.
  TPrintPage page;
  page.DataDir = "/nowhere/";
  page.LogoPath = "/nowhere/logo.bmp";
  page.TopicName = "topic";
  page.Title = lines.size() > 1 ? lines[1] : std::string();
  page.CourseCodePage = InstallLanguage == 6 ? 1251 : 1250;
  for (size_t k = 1; k < lines.size(); ++k) {
    const TSpeakerSplit split = SplitSpeaker(lines[k]);
    page.Lines.push_back({split.Speaker, split.Text, translations[k]});
  }
  if (BuildDialoguePrintPage(page).isEmpty()) std::abort();
  return 0;
}
