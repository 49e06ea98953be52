// Style sheets of any bytes: parsed into a style list, then cascaded onto a
// small element stack (with a link) and read back through the getters.
#include "html/style/css_parser.h"
#include "html/style/style_properties.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TStyleList styles;
  styles.BuildDefaultStyles("Arial", "Courier New", 8, 8, 238, true, 0xFF, 0xFF00, 0xFF0000, 0, 12);
  size_t pos = 0, calls = 0;
  const std::function<char()> get = [&]() -> char {
    // The sheet must end soon after the input does.
    if (++calls > size + 64) abort();
    return pos < size ? text[pos++] : EofChar;
  };
  char ch = get();
  ParseStyleSheet(styles, ch, get, size % 2 ? "c:\\pages\\" : "http://srv/a/b/");
  const char stopped = ch;

  // Read apart from applying, as a page's STYLE is read: the characters
  // taken are those the parser took, and the rules applied through the
  // kept steps, built or taken, are the same rules.
  {
    pos = 0;
    calls = 0;
    char again = get();
    std::string read;
    const std::string base = size % 2 ? "c:\\pages\\" : "http://srv/a/b/";
    const TParsedSheet sheet = ReadStyleSheet(again, get, base, &read);
    if (again != stopped || read.size() != calls) abort();
    const auto rules = [](const TStyleList& list) {
      std::string out = std::to_string(list.SeqNo) + (list.HoverRuleSeen ? "h" : "-");
      list.ForEachRule([&](const std::string& key, const TProperties& rule) {
        out += key + "{";
        for (const PropValue& v : rule.Props) {
          out += std::to_string(v.index()) + ":";
          if (IsText(v)) out += TextOf(v);
          else if (IsNumber(v)) out += std::to_string(DoubleOf(v));
          out += ";";
        }
        out += "}";
      });
      return out;
    };
    const std::string direct = rules(styles);
    for (int round = 0; round < 2; ++round) {
      TStyleList kept;
      kept.BuildDefaultStyles("Arial", "Courier New", 8, 8, 238, true, 0xFF, 0xFF00, 0xFF0000, 0, 12);
      kept.ApplyKept("style\x01" + base + "\x01" + read, [&](TStyleList& list) { ApplyStyleSheet(list, sheet); });
      if (rules(kept) != direct) abort();
    }
  }

  TPropStack stack;
  auto root = std::make_unique<TProperties>();
  root->CopyDefaults(*styles.DefProp);
  stack.Add(std::move(root));
  const char* const tags[][4] = {{"div", "x", "", ""},  {"ul", "", "top", ""},   {"li", "y", "", ""},
                                 {"a", "", "", "link"}, {"span", "x", "id", ""}, {"p", "", "", ""}};
  for (const auto& t : tags) {
    auto p = std::make_unique<TProperties>();
    p->Inherit(*stack.Last());
    stack.Add(std::move(p));
    CascadeStyles(stack, stack.Count() - 1, styles, t[0], "", t[3], t[2], t[1], nullptr);
    TProperties& e = *stack.Last();
    TBoxArray box;
    e.GetBoxProperties(box);
    TMarginArray m;
    int autos;
    ConvertMarginArray(box, 640, 480, 16, 8, m, autos);
    PositionRec x, y;
    e.GetBackgroundPos(16, 8, x, y);
    bool pct;
    (void)e.GetTextIndent(pct);
    (void)e.GetLineHeight(18);
  }
  stack.Last()->Update(*stack[1], styles, stack, stack.Count() - 1);
  return 0;
}
