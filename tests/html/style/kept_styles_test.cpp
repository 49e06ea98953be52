// Kept style steps: a list that reaches a state an earlier list was in takes
// what that list had after the same step, and must end up exactly as if it
// had built the rules itself; changes a list makes afterwards stay its own.
#include "html/style/css_parser.h"
#include "html/style/style_properties.h"
#include "html/style/style_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using style_dump::Dump;
using style_dump::PropsText;

TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

void Defaults(TStyleList& styles) {
  styles.BuildDefaultStyles("Times New Roman", "Courier New", 10, 5, 238, true, Rgb(255, 0, 0), Rgb(128, 0, 128),
                            Rgb(0, 0, 255), Rgb(0, 0, 0), 12);
}

// What the cascade gives a few elements, one inside the other, and the
// four fonts of a link among them.
std::string Cascaded(TStyleList& styles) {
  struct El {
    const char *tag, *cls, *id, *pseudo;
  } const path[] = {{"div", "box", "", ""},   {"ul", "", "", ""},    {"li", "x", "", ""},
                    {"p", "note", "top", ""}, {"a", "", "", "link"}, {"em", "", "", ""}};
  TPropStack stack;
  auto root = std::make_unique<TProperties>();
  root->CopyDefaults(*styles.DefProp);
  stack.Add(std::move(root));
  std::string out;
  for (const El& e : path) {
    auto p = std::make_unique<TProperties>();
    p->Inherit(*stack.Last());
    stack.Add(std::move(p));
    CascadeStyles(stack, stack.Count() - 1, styles, e.tag, "", e.pseudo, e.id, e.cls, nullptr);
    const TProperties& el = *stack.Last();
    out += std::string(e.tag) + PropsText(el) + "\n";
    if (el.FIArray)
      for (const ThtFontInfo& f : el.FIArray->Ar)
        out += "  font " + f.iName + " " + std::to_string(f.iSize) + " " + std::to_string(f.iStyle) + " " +
               std::to_string(f.iColor) + " " + std::to_string(f.ibgColor) + "\n";
  }
  return out;
}

const char* const kSheetA =
    "p { color: #ff0000; margin: 1px 2px } a:link { color: #00ff00 } ul li { font-size: 14pt }\n"
    ".note { background: #eeeeee url(x.gif) no-repeat } div.box p:hover { color: blue }\n"
    "h1, h2 { font: italic bold 12pt/14pt arial } #top { border: 1px solid #123456 }";
const char* const kSheetB =
    "p { font-size: 20pt } :link { color: #123456 } :visited { color: #654321 } a { text-decoration: none }\n"
    "li.x em { color: red } div p.note { margin-left: 3em }";
const char* const kStyle = "p.note { color: #0000ff } a:hover { color: #ff00ff } default { font-size: 9pt }";

std::shared_ptr<const TParsedSheet> Parsed(const char* css, const std::string& base = "/pages/") {
  return std::make_shared<const TParsedSheet>(ParseStyleSheetRules(css, base));
}

TEST(KeptStyles, ASecondListGetsExactlyWhatTheFirstBuilt) {
  const auto a = Parsed(kSheetA), b = Parsed(kSheetB), style = Parsed(kStyle, "");
  using Sheets = std::vector<std::shared_ptr<const TParsedSheet>>;
  const struct {
    const char* name;
    Sheets sheets;
  } cases[] = {
      {"one sheet", {a}},
      {"two sheets", {a, b}},
      // The same sheets the other way round build other rules.
      {"two sheets reversed", {b, a}},
      // The same sheet after other rules than before.
      {"a page's rules, then a sheet", {style, a}},
      {"a sheet, then a page's rules", {a, style}},
  };
  // As each list built its rules before anything was kept.
  std::vector<std::string> dumps, cascaded;
  for (const auto& c : cases) {
    TStyleList::ForgetKeptSteps();
    TStyleList reference;
    Defaults(reference);
    for (const auto& s : c.sheets) ApplyStyleSheet(reference, *s);
    dumps.push_back(Dump(reference));
    cascaded.push_back(Cascaded(reference));
  }
  // The cases one after another, each taking what the cases before kept.
  TStyleList::ForgetKeptSteps();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    TStyleList first, second;
    Defaults(first);
    for (const auto& s : c.sheets) ApplyStyleSheet(first, s);
    const long before = TStyleList::KeptStepsTaken();
    Defaults(second);
    for (const auto& s : c.sheets) ApplyStyleSheet(second, s);
    // The second list built nothing itself.
    EXPECT_EQ(TStyleList::KeptStepsTaken() - before, static_cast<long>(c.sheets.size()) + 1);

    EXPECT_EQ(Dump(first), dumps[i]);
    EXPECT_EQ(Dump(second), dumps[i]);
    EXPECT_EQ(Cascaded(second), cascaded[i]);
    EXPECT_EQ(Cascaded(first), cascaded[i]);
  }
}

TEST(KeptStyles, OtherDefaultsAreBuiltForThemselves) {
  TStyleList::ForgetKeptSteps();
  TStyleList a, b;
  Defaults(a);
  b.BuildDefaultStyles("Arial", "Courier New", 10, 5, 238, false, Rgb(255, 0, 0), Rgb(128, 0, 128), Rgb(0, 0, 255),
                       Rgb(0, 0, 0), 14);
  EXPECT_EQ(TextOf(a.DefProp->Props[FontFamily]), "Times New Roman");
  EXPECT_EQ(TextOf(b.DefProp->Props[FontFamily]), "Arial");
  EXPECT_DOUBLE_EQ(DoubleOf(b.DefProp->Props[FontSize]), 14);
  EXPECT_EQ(TextOf(b.Find("::link")->Props[TextDecoration]), "none");
  // The point size that relative sizes start from follows the list just
  // built, taken or not.
  Defaults(a);
  EXPECT_DOUBLE_EQ(DefPointSize, 12);
}

// A list that changes a rule it shares with kept states and other lists
// (the reader does so for a BODY's link colours) changes its own copy: the
// next list that takes the same state sees none of it, and the changing list
// sees all of it, in its rules and in what the cascade gives.
TEST(KeptStyles, AChangeToASharedRuleStaysInItsList) {
  TStyleList::ForgetKeptSteps();
  const auto a = Parsed(kSheetA);
  TStyleList reference;
  Defaults(reference);
  ApplyStyleSheet(reference, *a);
  const std::string referenceDump = Dump(reference);
  TStyleList::ForgetKeptSteps();

  TStyleList changed;
  Defaults(changed);
  ApplyStyleSheet(changed, a);
  // The colours of an LI in an OL and of a P in it.
  const auto colours = [](TStyleList& styles) {
    TPropStack stack;
    auto root = std::make_unique<TProperties>();
    root->CopyDefaults(*styles.DefProp);
    stack.Add(std::move(root));
    for (const char* tag : {"ol", "li", "p"}) {
      auto p = std::make_unique<TProperties>();
      p->Inherit(*stack.Last());
      stack.Add(std::move(p));
      CascadeStyles(stack, stack.Count() - 1, styles, tag, "", "", "", "", nullptr);
    }
    return std::make_pair(IntOf(stack[2]->Props[Color]), IntOf(stack[3]->Props[Color]));
  };
  // The cascade has worked out which rules these meet before the change.
  EXPECT_EQ(colours(changed), std::make_pair(Rgb(0, 0, 0), Rgb(255, 0, 0) | PaletteBit));
  changed.AddStyleProperty("p", "color", "#0000ff");
  EXPECT_EQ(colours(changed).second, Rgb(0, 0, 255) | PaletteBit);
  // A rule still shared after the list has its own store.
  changed.AddStyleProperty("ol", "color", "#00ff00");
  EXPECT_EQ(colours(changed).first, Rgb(0, 255, 0) | PaletteBit);
  changed.AddStyleProperty(":link", "color", "#00ff00");  // also the hovered and visited states
  changed.AddStyleProperty("default", "color", "#ff00ff");
  changed.AddStyleProperty("li 150ol ", "color", "#00ffff");  // "ol li", added to a taken state
  EXPECT_EQ(colours(changed), std::make_pair(Rgb(0, 255, 255) | PaletteBit, Rgb(0, 0, 255) | PaletteBit));

  TStyleList taken;
  Defaults(taken);
  ApplyStyleSheet(taken, a);
  EXPECT_EQ(Dump(taken), referenceDump);
  EXPECT_EQ(colours(taken), std::make_pair(Rgb(0, 0, 0), Rgb(255, 0, 0) | PaletteBit));

  EXPECT_EQ(IntOf(changed.Find("::hover")->Props[Color]), Rgb(0, 255, 0) | PaletteBit);
  EXPECT_EQ(IntOf(changed.DefProp->Props[Color]), Rgb(255, 0, 255) | PaletteBit);
  EXPECT_EQ(IntOf(taken.Find("::hover")->Props[Color]), Rgb(255, 0, 0) | PaletteBit);
  EXPECT_EQ(IntOf(taken.DefProp->Props[Color]), Rgb(0, 0, 0));
}

// A list changed outside the kept steps holds no kept state: what it builds
// next is its own, and no later list takes it.
TEST(KeptStyles, AListChangedOutsideTheStepsKeepsNothing) {
  TStyleList::ForgetKeptSteps();
  const auto a = Parsed(kSheetA);
  TStyleList linked;  // a BODY's link colour before the sheet
  Defaults(linked);
  linked.AddStyleProperty(":link", "color", "#00ff00");
  ApplyStyleSheet(linked, a);

  TStyleList plain;
  Defaults(plain);
  const long before = TStyleList::KeptStepsTaken();
  ApplyStyleSheet(plain, a);
  EXPECT_EQ(TStyleList::KeptStepsTaken(), before);
  EXPECT_EQ(IntOf(plain.Find("::visited")->Props[Color]), Rgb(128, 0, 128) | PaletteBit);
  EXPECT_EQ(IntOf(linked.Find("::visited")->Props[Color]), Rgb(0, 255, 0) | PaletteBit);

  // A field set from outside makes the state another one too.
  TStyleList numbered;
  Defaults(numbered);
  numbered.SeqNo = 40;
  ApplyStyleSheet(numbered, a);
  EXPECT_NE(numbered.Find("li 140ul "), nullptr) << Dump(numbered);
}

}  // namespace
