// The grammar screens' texts: a gap text is parsed (gaps hidden or not),
// exchanged for the choice mode, laid out and checked in both modes; the
// same bytes as table rows build an answer table that is walked and checked.
#include "lessons/grammar/answer_table.h"
#include "lessons/grammar/gap_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool hide : {false, true}) {
    TGapText g;
    g.Reset();
    g.Parse(text, hide);
    g.ShuffleChoices();
    const auto boxes = LayoutGapText(g.Words(), 300, [](const std::string& t, const TGapStyle& s) {
      return static_cast<int>(t.size()) * (s.Bold ? 9 : 7);
    });
    for (const TGapBox& b : boxes)
      if (b.X < 0 || b.WordIndex < 0 || b.WordIndex >= static_cast<int>(g.Words().size())) __builtin_trap();
    for (size_t i = 0; i < g.Words().size(); ++i) g.SetAnswer(static_cast<int>(i), "x");
    g.Check(hide ? TGapMode::Choice : TGapMode::Typing);
    if (g.RightCount() > g.GapCount() || g.Words().size() > static_cast<size_t>(GapWordCapacity)) __builtin_trap();
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  const int columns = size > 0 ? data[0] % 9 : 1;
  TAnswerTable t;
  t.Build({"a", "b"}, lines, lines, columns);
  TCellPos p = t.FirstAnswerCell();
  for (int n = 0; n < 100 && p.Valid(); ++n) {
    t.Cell(p).Text = "y";
    p = t.NextAnswerCell(p);
  }
  t.Check();
  if (t.RightCount() + t.WrongCount() != t.AnswerCellCount()) __builtin_trap();
  return 0;
}
