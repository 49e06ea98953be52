/*
 * Runs style sheets through the whole cascade and checks what elements end up with. The fixture
 * keeps a style list and a stack of open elements: Sheet adds rules to the list, Push opens an
 * element that inherits from the top of the stack and then takes the matching rules, and Pop
 * closes it. The order of these calls is therefore part of each test, as ancestors are whatever is
 * still open and rules count only for elements pushed after them. A few tests at the end use the
 * rule list and the properties without the stack.
 */
#include "html/style/style_properties.h"

#include "html/style/css_parser.h"

#include <gtest/gtest.h>

namespace {

TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// A document's style list with the default sheet and a property stack with
// its root entry, as the reader sets them up.
class Cascade : public ::testing::Test {
 protected:
  // The default styles must be built first, because the root entry copies DefProp. The root in
  // turn must be on the stack before any Push, which inherits from the last entry.
  void SetUp() override {
    styles.BuildDefaultStyles("Times New Roman", "Courier New", 10, 5, 238, true, Rgb(255, 0, 0), Rgb(128, 0, 128),
                              Rgb(0, 0, 255), Rgb(0, 0, 0), 12);
    auto root = std::make_unique<TProperties>();
    root->CopyDefaults(*styles.DefProp);
    stack.Add(std::move(root));
  }
  void Sheet(const std::string& css) { ParseStyleSheetText(styles, css, ""); }
  // Inherits before the element is added, while the parent is still the last entry, and cascades
  // afterwards, because CascadeStyles works on an element by its stack index. The stack owns the
  // element, so the returned reference must not be used after the matching Pop.
  TProperties& Push(const std::string& tag, const std::string& cls = "", const std::string& id = "",
                    const std::string& pseudo = "", const TProperties* style = nullptr) {
    auto p = std::make_unique<TProperties>();
    p->Inherit(*stack.Last());
    stack.Add(std::move(p));
    CascadeStyles(stack, stack.Count() - 1, styles, tag, "", pseudo, id, cls, style);
    return *stack.Last();
  }
  void Pop() { stack.Delete(stack.Count() - 1); }

  TStyleList styles;
  TPropStack stack;
};

TEST_F(Cascade, DefaultSheet) {
  const TProperties& root = *stack[0];
  EXPECT_EQ(root.PropTag, "default");
  // The code page follows from the charset 238 given in SetUp.
  EXPECT_EQ(root.CodePage, 1250);
  EXPECT_EQ(TextOf(root.Props[FontFamily]), "Times New Roman");
  EXPECT_EQ(IntOf(root.Props[MarginLeft]), 10);
  EXPECT_EQ(IntOf(root.Props[MarginTop]), 5);
  // Keys of contextual rules put the subject first, then digits, then the ancestor, so this is the
  // rule for a P inside a PRE.
  ASSERT_NE(styles.Find("p 11pre"), nullptr);
  EXPECT_EQ(IntOf(styles.Find("p 11pre")->Props[MarginTop]), 0);
  EXPECT_EQ(IntOf(styles.Find("::link")->Props[Color]), Rgb(0, 0, 255) | PaletteBit);
  EXPECT_EQ(TextOf(styles.Find("::link")->Props[TextDecoration]), "underline");
  // The heading sizes follow the base size of 12 passed in SetUp: twice that for H1, two thirds
  // for H6.
  EXPECT_DOUBLE_EQ(DoubleOf(styles.Find("h1")->Props[FontSize]), 24);
  EXPECT_DOUBLE_EQ(DoubleOf(styles.Find("h6")->Props[FontSize]), 8);
  EXPECT_DOUBLE_EQ(DoubleOf(styles.Find("pre")->Props[FontSize]), 10);
  EXPECT_EQ(TextOf(styles.Find("textarea")->Props[FontFamily]), "Courier New");
  EXPECT_EQ(TextOf(styles.Find("select")->Props[FontFamily]), "Arial Unicode MS, Arial");
  // Groups are separate copies.
  EXPECT_NE(styles.Find("ul"), styles.Find("ol"));
  // Looking up a rule ignores letter case.
  EXPECT_EQ(styles.Find("UL"), styles.Find("ul"));
}

TEST_F(Cascade, ParagraphMarginsInsideAndOutsidePre) {
  Push("body");
  TProperties& p = Push("p");
  EXPECT_EQ(IntOf(p.Props[MarginTop]), AutoParagraphMargin);
  EXPECT_EQ(IntOf(p.Props[MarginBottom]), AutoParagraphMargin);
  Pop();
  Push("pre");
  TProperties& inPre = Push("p");
  // Only the top margin is changed by the contextual rule for PRE; the bottom one still comes from
  // the plain P rule, so both rules contribute to one element.
  EXPECT_EQ(IntOf(inPre.Props[MarginTop]), 0);
  EXPECT_EQ(IntOf(inPre.Props[MarginBottom]), AutoParagraphMargin);
}

TEST_F(Cascade, ClassRuleThenStyleAttribute) {
  Sheet("p {color: red} p.x {color: blue}");
  TColor red, blue, green;
  ParseColor("red", false, red);
  ParseColor("blue", false, blue);
  ParseColor("green", false, green);
  EXPECT_EQ(IntOf(Push("p", "x").Props[Color]), blue);
  Pop();
  EXPECT_EQ(IntOf(Push("p", "y").Props[Color]), red);
  Pop();
  TProperties style;
  ParseInlineStyle("color: green", style);
  TProperties& withStyle = Push("p", "x", "", "", &style);
  EXPECT_EQ(IntOf(withStyle.Props[Color]), green);
  // The element keeps a pointer to the style it was given, so that object has to outlive the stack
  // entry.
  EXPECT_EQ(withStyle.PropStyle, &style);
  // The flag marks the colour as set for this element rather than inherited, and GetExplicitColor
  // relies on that distinction.
  EXPECT_TRUE(withStyle.SetFlags[Color]);
  EXPECT_EQ(withStyle.GetExplicitColor(), green);
}

// One element collects values from several rules: p#top overrides the colour from #top, .c#top
// adds the weight, and the EM rule must leave no trace.
TEST_F(Cascade, IdAndPseudoRulesInOrder) {
  Sheet("#top {color: #010101} p#top {color: #020202} .c#top {font-weight: bold} em {font-style: normal}");
  TProperties& p = Push("p", "c", "top");
  EXPECT_EQ(IntOf(p.Props[Color]), Rgb(2, 2, 2) | PaletteBit);
  EXPECT_EQ(TextOf(p.Props[FontWeight]), "bold");
  EXPECT_EQ(p.PropID, "top");
  EXPECT_EQ(p.PropClass, "c");
}

// A STYLE element in the body adds rules after elements of the same kind
// were styled: the elements after it take the new rules, those before keep
// what they had.
TEST_F(Cascade, RulesAddedLaterReachLaterElements) {
  Sheet("p {color: #010101} .c {font-weight: bold}");
  Push("div");
  EXPECT_EQ(IntOf(Push("p", "c").Props[Color]), Rgb(1, 1, 1) | PaletteBit);
  Pop();
  Sheet("p {color: #020202} div p.c {font-style: italic} p.c {text-align: center}");
  TProperties& later = Push("p", "c");
  EXPECT_EQ(IntOf(later.Props[Color]), Rgb(2, 2, 2) | PaletteBit);
  // The new sheet says nothing about weight, so the value from the first sheet must survive: rules
  // for the same selector are merged, not replaced.
  EXPECT_EQ(TextOf(later.Props[FontWeight]), "bold");
  EXPECT_EQ(TextOf(later.Props[FontStyle]), "italic");
  EXPECT_EQ(TextOf(later.Props[TextAlign]), "center");
  Pop();
  Pop();
  // Outside the DIV the contextual rule does not apply.
  TProperties& outside = Push("p", "c");
  // "none" is the font style inherited from the default sheet, so it shows that no rule touched
  // it.
  EXPECT_EQ(TextOf(outside.Props[FontStyle]), "none");
  EXPECT_EQ(TextOf(outside.Props[TextAlign]), "center");
}

// Ids and classes reach their rules however a selector names them, also
// after elements with names no rule has were styled; a simple selector's
// names in any letter case.
TEST_F(Cascade, IdsAndClassesNamedByAnyKindOfSelector) {
  Sheet(
      "p {color: #010101} p#Top {color: #020202} .c#mid {color: #030303} #hov:hover {color: #050505} "
      "p.Warm {color: #060606} .cold:hover {color: #070707} div p.deep {color: #080808}");
  // The rows with a dot in the name, "x.y" and "a.b", must be taken as one unknown name and not be
  // split into parts of a selector. The rows with "mid" but no class, and those with "hov" or
  // "cold" but no hover state, check that a rule matching only in part is not applied.
  const struct {
    const char *cls, *id, *pseudo;
    TColor colour;
  } cases[] = {
      {"", "nobody", "", Rgb(1, 1, 1)}, {"", "top", "", Rgb(2, 2, 2)},       {"", "TOP", "", Rgb(2, 2, 2)},
      {"c", "mid", "", Rgb(3, 3, 3)},   {"", "mid", "", Rgb(1, 1, 1)},       {"", "hov", "hover", Rgb(5, 5, 5)},
      {"", "hov", "", Rgb(1, 1, 1)},    {"", "x.y", "", Rgb(1, 1, 1)},       {"warm", "", "", Rgb(6, 6, 6)},
      {"WARM", "", "", Rgb(6, 6, 6)},   {"cold", "", "hover", Rgb(7, 7, 7)}, {"cold", "", "", Rgb(1, 1, 1)},
      {"deep", "", "", Rgb(8, 8, 8)},   {"other", "", "", Rgb(1, 1, 1)},     {"a.b", "", "", Rgb(1, 1, 1)},
  };
  Push("div");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.cls + " " + c.pseudo);
    // Masking keeps the three colour bytes and drops PaletteBit, which the table leaves out.
    EXPECT_EQ(IntOf(Push("p", c.cls, c.id, c.pseudo).Props[Color]) & 0xFFFFFF, c.colour & 0xFFFFFF);
    Pop();
  }
}

TEST_F(Cascade, InheritanceFromSpanAndDiv) {
  Sheet("span {margin-left: 7px; border-style: solid} div {margin-left: 9px; border-style: solid}");
  Push("span");
  TProperties& inSpan = Push("b");
  EXPECT_EQ(TextOf(inSpan.Props[MarginLeft]), "7px");
  EXPECT_EQ(TextOf(inSpan.Props[BorderStyle]), "solid");
  // An inherited value arrives without its flag, so it can still be told from one set by a rule.
  EXPECT_FALSE(inSpan.SetFlags[MarginLeft]);
  Pop();
  Pop();
  Push("div");
  TProperties& inDiv = Push("b");
  // Margins and borders pass through a SPAN but stop at a DIV. The two then look different when
  // unset: a margin holds the number NotSetValue, a border style is empty.
  EXPECT_EQ(IntOf(inDiv.Props[MarginLeft]), NotSetValue);
  EXPECT_TRUE(IsEmpty(inDiv.Props[BorderStyle]));
  // Font values are inherited from any parent.
  EXPECT_EQ(TextOf(inDiv.Props[FontFamily]), "Times New Roman");
}

TEST_F(Cascade, FontSizesResolveAgainstTheParent) {
  Sheet("div {font-size: 1.5em} span {font-size: medium}");
  TProperties& div = Push("div");
  // The chain is 12 * 1.5 = 18, then BIG gives 18 * 1.25 = 22.5. The SPAN inside ignores both,
  // since "medium" starts from the default size: 12 * 1.2 = 14.4.
  EXPECT_DOUBLE_EQ(DoubleOf(div.Props[FontSize]), 18);
  TProperties& big = Push("big");
  EXPECT_DOUBLE_EQ(DoubleOf(big.Props[FontSize]), 22.5);
  TProperties& span = Push("span");
  EXPECT_DOUBLE_EQ(DoubleOf(span.Props[FontSize]), 14.4);
  // Deep nesting saturates instead of overflowing.
  for (int i = 0; i < 60; ++i) Push("big");
  // Sixty steps of 1.25 from 14.4 would reach over nine million points without the limit.
  EXPECT_DOUBLE_EQ(DoubleOf(stack.Last()->Props[FontSize]), MaxFontPoints);
}

TEST_F(Cascade, ContextualRulesMatchAncestors) {
  Sheet("ul li {color: red} ol ul li {color: blue} div.box em {font-weight: bold}");
  TColor red, blue;
  ParseColor("red", false, red);
  ParseColor("blue", false, blue);
  Push("ul");
  EXPECT_EQ(IntOf(Push("li").Props[Color]), red);
  Pop();
  Pop();
  Push("ol");
  Push("div");  // passed over
  Push("ul");
  // Both list rules match here; the one naming more ancestors wins, and the DIV between OL and UL
  // does not break the match.
  EXPECT_EQ(IntOf(Push("li").Props[Color]), blue);
  Pop();
  Pop();
  Pop();
  Pop();
  Push("div", "box");
  // The P stands between the DIV and the EM, as an ancestor in a selector need not be the direct
  // parent.
  Push("p");
  EXPECT_EQ(TextOf(Push("em").Props[FontWeight]), "bold");
  Pop();
  Pop();
  Pop();
  Push("div", "other");
  EXPECT_NE(TextOf(Push("em").Props[FontWeight]), "bold");
}

TEST_F(Cascade, ContextualRulesKeepSourceOrderPastManyRules) {
  // 150 contextual rules for the same selector; the last one written wins.
  std::string css;
  // Rule numbers are text that starts at "10" in an empty list, so this many rules run past "99".
  // Compared as plain text, "100" would sort before "20" and an earlier rule could win.
  for (int i = 1; i <= 150; ++i) {
    char buf[64];
    snprintf(buf, sizeof buf, "div p {z-index: %d}\n", i);
    css += buf;
  }
  Sheet(css);
  Push("div");
  EXPECT_EQ(TextOf(Push("p").Props[ZIndex]), "150");
}

// Contextual rules: which one wins for an element under a chain of
// ancestors. Rules with more ancestors apply after those with fewer; rules
// of equal shape in source order; subjects that only begin with the tag
// ("pre", "p-x") never apply to it. `colour` is the expected "color" for
// the element, or -1 for none set by a rule.
struct ContextCase {
  const char* name;
  std::string sheet;
  std::vector<std::string> ancestors;  // tag or tag.class, outermost first
  std::string element;
  // Null means that no rule may set the colour. The test then checks the flag and not the value,
  // because an inherited colour is present in any case.
  const char* colour;
};

// GoogleTest finds this function through the type's namespace and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const ContextCase& c, std::ostream* os) { *os << c.name; }

// n includes the final rule, so ManyRules(120, "lime") writes 119 rules in two alternating colours
// and then the one that has to win.
std::string ManyRules(int n, const char* last) {
  std::string css;
  for (int i = 1; i < n; ++i) css += "div p {color: #0000" + std::string(i % 2 ? "10" : "20") + "}\n";
  return css + "div p {color: " + last + "}\n";
}

class ContextualCases : public Cascade, public ::testing::WithParamInterface<ContextCase> {};

TEST_P(ContextualCases, Colour) {
  const ContextCase& c = GetParam();
  Sheet(c.sheet);
  auto push = [&](const std::string& sel) -> TProperties& {
    const size_t dot = sel.find('.');
    // Without a dot, substr(0, npos) returns the whole text, so a plain tag needs no case of its
    // own.
    return Push(sel.substr(0, dot), dot == std::string::npos ? "" : sel.substr(dot + 1));
  };
  // Pushed from the outermost inwards and never popped, since each test gets a fresh fixture.
  for (const std::string& a : c.ancestors) push(a);
  const TProperties& el = push(c.element);
  if (!c.colour) {
    EXPECT_FALSE(el.SetFlags[Color]);
    return;
  }
  TColor want;
  ASSERT_TRUE(ParseColor(c.colour, false, want));
  EXPECT_EQ(IntOf(el.Props[Color]), want);
}

// Where the number of ancestors or the class should decide, the losing rule is written last, so
// that source order alone would give the wrong colour. The names become parts of test names and
// must therefore be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cascade, ContextualCases,
    ::testing::Values(
        ContextCase{
            "MoreAncestorsWinOverLaterRule", "div ul li {color: red} ul li {color: blue}", {"div", "ul"}, "li", "red"},
        ContextCase{"FewerAncestorsWhenOnlyTheyMatch",
                    "div ul li {color: red} ul li {color: blue}",
                    {"ol", "ul"},
                    "li",
                    "blue"},
        ContextCase{"EqualShapeInSourceOrder",
                    "ul li {color: red} ol li {color: green} ul li {color: blue}",
                    {"ol", "ul"},
                    "li",
                    "blue"},
        ContextCase{"SourceOrderPastNinetyRules", ManyRules(120, "lime"), {"div"}, "p", "lime"},
        ContextCase{
            "SubjectWithClassAfterPlainSubject", "div p.x {color: red} div p {color: blue}", {"div"}, "p.x", "red"},
        ContextCase{
            "SubjectsThatOnlyBeginWithTheTag", "div pre {color: red} div p-x {color: blue}", {"div"}, "p", nullptr},
        ContextCase{"ClassSubject", "div .x {color: red} .x {color: blue}", {"div"}, "em.x", "red"},
        ContextCase{"AncestorClassMustMatch", "div.box em {color: red}", {"div.other"}, "em", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A contextual rule without a pseudo-class applies to every state of a link,
// not only to the link state.
TEST_F(Cascade, ContextualRuleColoursEveryLinkState) {
  Sheet("div a {color: green}");
  TColor green;
  ParseColor("green", false, green);
  Push("div");
  const TProperties& a = Push("a", "", "", "link");
  TFontInfoArray fi;
  a.GetFontInfo(fi);
  // The default sheet gives link states colours of their own, so green in every record shows that
  // the contextual rule overrides them all.
  for (const auto& r : fi.Ar) EXPECT_EQ(r.iColor, green);
}

TEST_F(Cascade, SelectorKeysOfElevenPiecesReadAsTen) {
  const auto pieces = SplitSelectorKey("k 1010j i h g f e d c b a");
  ASSERT_EQ(pieces.size(), 10u);
  EXPECT_EQ(pieces[0].tag, "k");
  EXPECT_EQ(pieces[1].tag, "j");
  // The split stops at ten pieces and the last one keeps the rest of the text, so the eleventh
  // name is not lost but stays attached to the tenth.
  EXPECT_EQ(pieces[9].tag, "b a");
  const auto p = SplitSelectorKey("a.x#y:hover 110div.c#d:e ");
  // The digits before "div" are no part of the tag, and the space at the end does not start a
  // third piece.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].tag, "a");
  EXPECT_EQ(p[0].cls, "x");
  EXPECT_EQ(p[0].id, "y");
  EXPECT_EQ(p[0].pseudo, "hover");
  EXPECT_EQ(p[1].tag, "div");
  EXPECT_EQ(p[1].cls, "c");
  EXPECT_EQ(p[1].id, "d");
  EXPECT_EQ(p[1].pseudo, "e");
}

TEST_F(Cascade, LinkStateFonts) {
  Sheet(":link {color: #00aa00} a:hover {font-weight: bold} ::hover {color: #ff0000} b {font-style: italic}");
  TProperties& a = Push("a", "", "", "link");
  ASSERT_TRUE(a.InLink);
  TFontInfoArray fi;
  a.GetFontInfo(fi);
  const TColor green = Rgb(0, 0xAA, 0) | PaletteBit;
  // The records hold one font per link state: 0 is the unvisited link, 1 visited, 2 hovered, and 3
  // hovered after a visit. The a:hover weight therefore shows up in 2 and 3 but not in 0.
  EXPECT_EQ(fi.Ar[0].iColor, green);
  EXPECT_TRUE(fi.Ar[0].iStyle & fsUnderline);
  // ":link" also coloured the visited state (no rule of its own) ...
  EXPECT_EQ(fi.Ar[1].iColor, green);
  // ... and the later "::hover" rule overrides it for hovering.
  EXPECT_EQ(fi.Ar[2].iColor, Rgb(255, 0, 0) | PaletteBit);
  EXPECT_TRUE(fi.Ar[2].iStyle & fsBold);
  EXPECT_FALSE(fi.Ar[0].iStyle & fsBold);
  EXPECT_TRUE(fi.Ar[3].iStyle & fsBold);
  EXPECT_EQ(stack.Count(), 2);  // the temporaries are gone
  // A child inside the link takes the link records and its own rules.
  TProperties& b = Push("b");
  ASSERT_TRUE(b.InLink);
  TFontInfoArray fb;
  b.GetFontInfo(fb);
  // The B rule has no pseudo-class, so its italic goes into every state, while the hover colour
  // taken over from the link remains in record 2.
  for (const auto& r : fb.Ar) EXPECT_TRUE(r.iStyle & fsItalic);
  EXPECT_EQ(fb.Ar[2].iColor, Rgb(255, 0, 0) | PaletteBit);
  EXPECT_TRUE(styles.HoverRuleSeen);
}

// Numeric weights are bold from 600 up: in a link's state records, in plain
// text and in an element inside a link.
struct WeightCase {
  const char* weight;
  bool bold;
};
class Weights : public Cascade, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(Weights, BoldFromSixHundredUp) {
  const WeightCase& c = GetParam();
  // The same weight is used twice because it takes two routes: the hover rule ends in a link
  // record, the EM rule in a plain font.
  Sheet(std::string("a:hover {font-weight: ") + c.weight + "} em {font-weight: " + c.weight + "}");
  TFontInfoArray link;
  Push("a", "", "", "link").GetFontInfo(link);
  EXPECT_EQ((link.Ar[2].iStyle & fsBold) != 0, c.bold);
  EXPECT_FALSE(link.Ar[0].iStyle & fsBold);
  Pop();
  EXPECT_EQ(Push("em").GetFont()->bold(), c.bold);
  Pop();
  // An element inside a link takes its own rule into every state record.
  Push("a", "", "", "link");
  TFontInfoArray inside;
  Push("em").GetFontInfo(inside);
  for (const auto& r : inside.Ar) EXPECT_EQ((r.iStyle & fsBold) != 0, c.bold);
}

// 599 and 600 lie on either side of the limit, so a comparison that is off by one fails.
INSTANTIATE_TEST_SUITE_P(Cascade, Weights,
                         ::testing::Values(WeightCase{"599", false}, WeightCase{"600", true}, WeightCase{"700", true},
                                           WeightCase{"bold", true}, WeightCase{"normal", false},
                                           WeightCase{"100", false}));

TEST_F(Cascade, AttributeDefaultsLoseToRules) {
  Sheet("td {text-align: right}");
  TProperties& td = Push("td");
  td.SetPropertyDefault(TextAlign, std::string("center"));
  td.SetPropertyDefault(piWidth, std::string("50"));
  td.SetPropertyDefault(piWidth, std::string("70"));
  EXPECT_EQ(TextOf(td.Props[TextAlign]), "right");
  // A default fills a value only while it is unset, so the first width stays and the second is
  // ignored. Attributes must therefore be applied after the cascade, as here.
  EXPECT_EQ(TextOf(td.Props[piWidth]), "50");
}

TEST_F(Cascade, UpdateRefillsUnsetValues) {
  Sheet("b {text-align: right} i {font-weight: bold}");
  TProperties& b = Push("b");
  auto child = std::make_unique<TProperties>();
  child->Inherit(b);
  stack.Add(std::move(child));
  CascadeStyles(stack, 2, styles, "i", "", "", "", "", nullptr);
  TProperties& i = *stack[2];
  EXPECT_EQ(TextOf(i.Props[TextAlign]), "right");
  // GetFont leaves a font stored in the element. Update has to drop it, or the element would go on
  // using one made from its old parent's values.
  i.GetFont();
  ASSERT_NE(i.TheFont, nullptr);
  // The B closes while I stays open: I now hangs from the root.
  i.Update(*stack[0], styles, stack, 2);
  EXPECT_EQ(i.TheFont, nullptr);
  EXPECT_EQ(TextOf(i.Props[FontWeight]), "bold");  // set by its own rule
  EXPECT_EQ(TextOf(i.Props[FontStyle]), "italic");
  EXPECT_EQ(TextOf(i.Props[TextAlign]), "left");  // taken again from the root
}

TEST(TStyleList, AddStylePropertyTable) {
  TStyleList s;
  // The order of these calls counts: "border-style" writes all four sides, so the left side must
  // be set after it to keep "none".
  s.AddStyleProperty("p", "border-style", "dashed");
  s.AddStyleProperty("p", "border-left-style", "none");
  s.AddStyleProperty("p", "border-color", "red");
  s.AddStyleProperty("p", "background-color", "nonsense");
  s.AddStyleProperty("p", "color", "nonsense");
  s.AddStyleProperty("p", "visibility", "hidden");
  s.AddStyleProperty("p", "text-transform", "uppercase");
  s.AddStyleProperty("p", "font-variant", "weird");
  s.AddStyleProperty("p", "no-such-property", "1");
  const TProperties& p = *s.Find("p");
  EXPECT_EQ(TextOf(p.Props[BorderStyle]), "dashed");
  EXPECT_EQ(TextOf(p.Props[BorderTopStyle]), "dashed");
  EXPECT_EQ(TextOf(p.Props[BorderLeftStyle]), "none");
  TColor red;
  ParseColor("red", false, red);
  EXPECT_EQ(IntOf(p.Props[BorderColor]), red);
  EXPECT_EQ(IntOf(p.Props[BorderBottomColor]), red);
  // Unparsable colours are treated differently: the background becomes ColorNone, while the text
  // colour below stays empty and can still be inherited.
  EXPECT_EQ(IntOf(p.Props[BackgroundColor]), ColorNone);
  EXPECT_TRUE(IsEmpty(p.Props[Color]));
  EXPECT_EQ(IntOf(p.Props[Visibility]), 1);
  EXPECT_EQ(IntOf(p.Props[TextTransform]), 1);
  EXPECT_TRUE(IsEmpty(p.Props[FontVariant]));
  // All the calls so far named the same selector and went into one rule, and the unknown property
  // added none.
  EXPECT_EQ(s.Count(), 1);
  // "a" rules also go to "::link".
  s.AddStyleProperty("a", "font-weight", "bold");
  ASSERT_NE(s.Find("::link"), nullptr);
  EXPECT_EQ(TextOf(s.Find("::link")->Props[FontWeight]), "bold");
  // A ":hover" selector sets the hover flag even with no link.
  EXPECT_FALSE(s.HoverRuleSeen);
  s.AddStyleProperty("div:hover", "color", "red");
  EXPECT_TRUE(s.HoverRuleSeen);
  // Inline styles store 0 for an unparsable colour.
  TProperties inl;
  inl.AssignCharValue(Color, "nonsense");
  // The second argument is what IntOf returns when no number is stored, so 0 here must really have
  // been written.
  EXPECT_EQ(IntOf(inl.Props[Color], -1), 0);
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  // Clear also restarts the numbering, so a list that is used again orders its rules like a new
  // one.
  EXPECT_EQ(s.NextSeqNo(), "10");
  EXPECT_EQ(s.NextSeqNo(), "11");
}

TEST(TProperties, NewAndInherited) {
  TProperties p;
  EXPECT_EQ(p.FontBG, ColorNone);
  EXPECT_EQ(IntOf(p.Props[MarginTop]), NotSetValue);
  EXPECT_EQ(IntOf(p.Props[piLeft]), NotSetValue);
  EXPECT_EQ(IntOf(p.Props[ZIndex], -1), 0);
  EXPECT_TRUE(IsEmpty(p.Props[FontFamily]));
  EXPECT_TRUE(IsEmpty(p.Props[Visibility]));
  EXPECT_EQ(PropertyIndexOf("page-break-inside"), PageBreakInside);
  // Property names are matched in lower case only, unlike the tags given to Find.
  EXPECT_EQ(PropertyIndexOf("Color"), -1);
  EXPECT_STREQ(PropertyName(piDisplay), "display");
  TProperties parent;
  parent.Props[VerticalAlign] = std::string("super");
  parent.Props[BackgroundColor] = std::int32_t(5);
  parent.EmSize = 17;
  parent.FontBG = 42;
  TProperties child;
  child.Inherit(parent);
  EXPECT_EQ(TextOf(child.Props[VerticalAlign]), "super");
  // The background colour itself is not inherited, but FontBG is, so text in the child still knows
  // the colour behind it.
  EXPECT_TRUE(IsEmpty(child.Props[BackgroundColor]));
  EXPECT_EQ(child.EmSize, 17);
  EXPECT_EQ(child.ExSize, 8);
  EXPECT_EQ(child.FontBG, 42);
}

}  // namespace
