/*
 * Checks how CSS text becomes rules and property values, from whole sheets, STYLE attributes and
 * single shorthand values. Sheet text goes into a TStyleList, where a rule is found by a key built
 * from its selector, and shorthands are spread over the separate properties that the tests read
 * back. The character-level parser shares one look-ahead character with its caller, so the tests
 * also check where it leaves the input. Relative image names are joined to the sheet's base, while
 * inline styles keep them as written.
 */
#include "html/style/css_parser.h"

#include "html/base/html_utils.h"
#include "html/style/style_properties.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// Red sits in the lowest byte: Rgb(255, 0, 0) is 0x0000FF and Rgb(0, 0, 255) is 0xFF0000.
TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// A missing rule gives a marker text of its own, so a failed comparison shows whether the key or
// the value was wrong.
std::string Text(const TStyleList& s, const std::string& key, int prop) {
  const TProperties* p = s.Find(key);
  return p ? TextOf(p->Props[static_cast<size_t>(prop)]) : std::string("<no rule>");
}

// GetStyle returns the same object that the list then gives as Style(), so the caller does not own
// it. Property names match in any case, and the value Bold is stored as bold.
TEST(GetStyle, ParsesTheStyleAttributeIntoTheList) {
  TAttributeList list;
  list.Add(std::make_unique<TAttribute>(attr_sy::Class, 0, "CLASS", "Note"));
  list.Add(std::make_unique<TAttribute>(attr_sy::Style, 0, "STYLE", "COLOR: Red; Font-Weight: Bold"));
  TProperties* style = GetStyle(list);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style, list.Style());
  EXPECT_EQ(TextOf(style->Props[FontWeight]), "bold");
  TColor red;
  ASSERT_TRUE(ParseColor("red", false, red));
  EXPECT_EQ(IntOf(style->Props[Color]), red);

  // The properties outlive the attributes until the next tag's GetStyle.
  list.Clear();
  EXPECT_EQ(list.Style(), style);
  // A tag without a STYLE attribute gives null. The pointer from the earlier tag is not used after
  // this call, because its properties last only until then.
  EXPECT_EQ(GetStyle(list), nullptr);
  list.Add(std::make_unique<TAttribute>(attr_sy::Style, 0, "STYLE", "font-style: italic"));
  TProperties* next = GetStyle(list);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(TextOf(next->Props[FontStyle]), "italic");
  EXPECT_EQ(list.Style(), next);
}

// The sheet stands inside HTML comment marks, as in a STYLE element, and its rules are read all
// the same. Selectors separated by commas each get a rule of their own, with names in lower case,
// so H2 is found as h2.
TEST(ParseStyleSheet, RulesAndShorthands) {
  TStyleList s;
  ParseStyleSheetText(s,
                      "<!-- p { margin: 1px 2px }\n"
                      "h1, H2 { color: red }\n"
                      "ul li { list-style: square }\n"
                      "div { font: italic bold 12pt/14pt arial, helvetica }\n"
                      "span { font: normal 12pt arial }\n"
                      "td { border: 1px solid #ff0000 }\n"
                      "th { padding: 1px 2px 3px }\n"
                      "dt { border-left: thin dotted rgb(0, 0, 255) }\n"
                      "-->",
                      "");
  // Two values mean top and bottom, then right and left.
  EXPECT_EQ(Text(s, "p", MarginTop), "1px");
  EXPECT_EQ(Text(s, "p", MarginBottom), "1px");
  EXPECT_EQ(Text(s, "p", MarginLeft), "2px");
  EXPECT_EQ(Text(s, "p", MarginRight), "2px");
  TColor red;
  ParseColor("red", false, red);
  EXPECT_EQ(IntOf(s.Find("h1")->Props[Color]), red);
  EXPECT_EQ(IntOf(s.Find("h2")->Props[Color]), red);
  // A contextual rule is filed under its last element, with the ancestor after the number. The
  // three plain selectors before it used up no sequence number, so it still gets 10.
  EXPECT_EQ(Text(s, "li 110ul ", ListStyleType), "square");
  EXPECT_EQ(Text(s, "div", FontStyle), "italic");
  EXPECT_EQ(Text(s, "div", FontWeight), "bold");
  EXPECT_EQ(Text(s, "div", FontSize), "12pt");
  // The slash separates the size from the line height and is not part of the stored value.
  EXPECT_EQ(Text(s, "div", LineHeight), "14pt");
  EXPECT_EQ(Text(s, "div", FontFamily), "arial,helvetica");
  EXPECT_EQ(Text(s, "span", FontWeight), "normal");
  EXPECT_EQ(Text(s, "span", FontSize), "12pt");
  EXPECT_EQ(Text(s, "span", FontFamily), "arial");
  for (int side : {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth})
    EXPECT_EQ(Text(s, "td", side), "1px");
  EXPECT_EQ(Text(s, "td", BorderStyle), "solid");
  EXPECT_EQ(Text(s, "td", BorderLeftStyle), "solid");
  // Colours written as #ff0000 or rgb(0, 0, 255) are stored with PaletteBit set, so a comparison
  // with the bare Rgb value would fail.
  EXPECT_EQ(IntOf(s.Find("td")->Props[BorderColor]), Rgb(255, 0, 0) | PaletteBit);
  // Three values mean top, both sides, then bottom; left therefore repeats the 2px of right.
  EXPECT_EQ(Text(s, "th", PaddingTop), "1px");
  EXPECT_EQ(Text(s, "th", PaddingRight), "2px");
  EXPECT_EQ(Text(s, "th", PaddingLeft), "2px");
  EXPECT_EQ(Text(s, "th", PaddingBottom), "3px");
  EXPECT_EQ(Text(s, "dt", BorderLeftWidth), "thin");
  EXPECT_EQ(Text(s, "dt", BorderLeftStyle), "dotted");
  EXPECT_EQ(IntOf(s.Find("dt")->Props[BorderLeftColor]), Rgb(0, 0, 255) | PaletteBit);
}

// A key holds the last element, a space, the count of ancestors, the sequence number, and then the
// ancestors from the nearest outwards, each followed by a space. For "div ol li.x" that is 2 and
// 11, then ol and div. Extra spaces in the selector do not reach the key. Numbers start at 10, so
// three contextual rules leave SeqNo at 13.
TEST(ParseStyleSheet, ContextualKeysCountAndSequence) {
  TStyleList s;
  ParseStyleSheetText(s, "ul li {color: red} div  ol  li.x , a b {color: blue}", "");
  EXPECT_NE(s.Find("li 110ul "), nullptr);
  EXPECT_NE(s.Find("li.x 211ol div "), nullptr);
  EXPECT_NE(s.Find("b 112a "), nullptr);
  EXPECT_EQ(s.SeqNo, 13);
}

TEST(ParseStyleSheet, CommentsAtRulesAndOddSelectors) {
  TStyleList s;
  ParseStyleSheetText(s, "/* a */ p { color: blue } /* b */ /* c */", "");
  EXPECT_EQ(s.Count(), 1);
  // A "/" inside a comment does not end it; "*/" does.
  for (const char* sheet : {"/* a/b */ p{color:red}", "/* a*b/ */ p{color:red}", "/**/p{color:red}"}) {
    TStyleList u;
    ParseStyleSheetText(u, sheet, "");
    ASSERT_NE(u.Find("p"), nullptr) << sheet;
    TColor red;
    ParseColor("red", false, red);
    EXPECT_EQ(IntOf(u.Find("p")->Props[Color]), red) << sheet;
  }
  TStyleList t;
  ParseStyleSheetText(t,
                      "@import url(x.css); @media print { p { color: red } b { x: y } } p {color: red} "
                      "ul > li {font-weight: bold} q {font-family: 'Times New Roman'; quotes = none; bogus }",
                      "");
  // The three rules are p, ul and q. The b inside @media would make a fourth if that block were
  // read. The selector "ul > li" is filed under ul alone, and the malformed declarations in q do
  // not disturb its font.
  EXPECT_EQ(t.Count(), 3);
  EXPECT_NE(t.Find("p"), nullptr);
  EXPECT_EQ(Text(t, "ul", FontWeight), "bold");
  EXPECT_EQ(Text(t, "q", FontFamily), "times new roman");
}

TEST(ParseStyleSheet, StopsAtTheEndTagAndHandsItBack) {
  const std::string page = "p {color: red}\r\n</style><p>after";
  // The parser expects the first character already read in `ch` and fetches the rest through
  // `get`. On return `ch` holds the character it stopped at, so `pos` is one past the "<" and the
  // caller can go on with the end tag without stepping back.
  size_t pos = 0;
  const std::function<char()> get = [&]() -> char { return pos < page.size() ? page[pos++] : EofChar; };
  char ch = get();
  TStyleList s;
  ParseStyleSheet(s, ch, get, "");
  EXPECT_EQ(ch, '<');
  EXPECT_EQ(page.substr(pos), "/style><p>after");
  EXPECT_NE(s.Find("p"), nullptr);
}

// Sheets still open at the end of the input end there, whatever is open.
TEST(ParseStyleSheet, OpenSheetsEndAtTheEndOfInput) {
  const char* inputs[] = {"p {color: red",
                          "p {color:",
                          "p {",
                          "p",
                          "@media { p {",
                          "@import",
                          "/* open comment",
                          "p {color: red} /",
                          "a, b, {",
                          "p { font: 'open quote",
                          "{{{{",
                          "}}}}",
                          "-->",
                          "<!--"};
  for (const char* in : inputs) {
    TStyleList s;
    // Every request is counted, including those after the end, where `get` goes on returning
    // EofChar. For "p {" with its 3 characters at most 12 calls pass, so a parser that keeps
    // reading long after the end is caught.
    size_t pos = 0, calls = 0;
    const std::string text = in;
    const std::function<char()> get = [&]() -> char {
      ++calls;
      return pos < text.size() ? text[pos++] : EofChar;
    };
    char ch = get();
    ParseStyleSheet(s, ch, get, "");
    EXPECT_EQ(ch, EofChar) << in;
    EXPECT_LT(calls, text.size() + 10) << in;
  }
}

// With a drive path as base, the slashes of a relative name become backslashes: a/b.gif gives
// c:\pages\a\b.gif. A name that already starts with a drive is left alone.
TEST(ParseStyleSheet, UrlsResolvedAgainstTheBase) {
  TStyleList s;
  ParseStyleSheetText(s,
                      "body {background: url(x.gif) no-repeat fixed}\n"
                      "ul {list-style: url(a/b.gif) square}\n"
                      "p {background-image: url('img/y.png')}\n"
                      "h1 {background: #fff url(c:\\abs.gif) repeat-y 0 0}",
                      "c:\\pages\\");
  EXPECT_EQ(Text(s, "body", BackgroundImage), "url(c:\\pages\\x.gif)");
  EXPECT_EQ(Text(s, "body", BackgroundRepeat), "no-repeat");
  EXPECT_EQ(Text(s, "body", BackgroundAttachment), "fixed");
  EXPECT_EQ(Text(s, "ul", ListStyleImage), "url(c:\\pages\\a\\b.gif)");
  EXPECT_EQ(Text(s, "ul", ListStyleType), "square");
  EXPECT_EQ(Text(s, "p", BackgroundImage), "url(c:\\pages\\img\\y.png)");
  EXPECT_EQ(Text(s, "h1", BackgroundImage), "url(c:\\abs.gif)");
  EXPECT_EQ(Text(s, "h1", BackgroundPosition), "0 0");
  // The short form #fff doubles each digit, giving 255 for all three parts.
  EXPECT_EQ(IntOf(s.Find("h1")->Props[BackgroundColor]), Rgb(255, 255, 255) | PaletteBit);

  // With a web address as base the forward slashes stay, and ".." removes one folder: ../i/x.gif
  // under a/b/ becomes a/i/x.gif. A full address ignores the base.
  TStyleList w;
  ParseStyleSheetText(w, "p {background: url(../i/x.gif)} b {background-image: url(http://o/y.gif)}",
                      "http://srv/a/b/");
  EXPECT_EQ(Text(w, "p", BackgroundImage), "url(http://srv/a/i/x.gif)");
  EXPECT_EQ(Text(w, "b", BackgroundImage), "url(http://o/y.gif)");
}

// The stored name need not match the file's spelling: the sheet's part is put in lower case with a
// backslash, while the base keeps its own form. platform::Resolve then finds the real file despite
// the different case and separator.
TEST(ParseStyleSheet, ResolvedNamesOpenThroughThePathResolver) {
  testing_support::TempDir dir;
  dir.Write("Podrecz/Img/Tlo.GIF", "GIF89a");
  TStyleList s;
  ParseStyleSheetText(s, "body {background: URL(Img/TLO.gif)}", dir.path() + "Podrecz/");
  TProperties p;
  p.Copy(*s.Find("body"));
  std::string name;
  ASSERT_TRUE(p.GetBackgroundImage(name));
  EXPECT_EQ(name, dir.path() + "Podrecz/img\\tlo.gif");
  EXPECT_EQ(platform::Resolve(name), dir.path() + "Podrecz/Img/Tlo.GIF");
}

// No base is passed here, so url(a/b.gif) keeps its slash and stays relative. Four margin values
// run top, right, bottom, left, which makes left 4px. The empty and broken declarations at the end
// leave the values before them in place.
TEST(ParseInlineStyle, DeclarationsWithoutSelectors) {
  TProperties p;
  ParseInlineStyle(
      "COLOR: Red; Font-Weight: Bold; margin: 1px 2px 3px 4px; background: url(x.gif) "
      "no-repeat; list-style: url(a/b.gif); font-family: 'Arial'; junk; = ; :;",
      p);
  TColor red;
  ParseColor("red", false, red);
  EXPECT_EQ(IntOf(p.Props[Color]), red);
  EXPECT_EQ(TextOf(p.Props[FontWeight]), "bold");
  EXPECT_EQ(TextOf(p.Props[MarginLeft]), "4px");
  EXPECT_EQ(TextOf(p.Props[BackgroundImage]), "url(x.gif)");
  EXPECT_EQ(TextOf(p.Props[BackgroundRepeat]), "no-repeat");
  EXPECT_EQ(TextOf(p.Props[ListStyleImage]), "url(a/b.gif)");
  EXPECT_EQ(TextOf(p.Props[FontFamily]), "arial");
}

// The second argument limits the number of pieces: with 4, the words 5 and 6 are dropped. Spaces
// after a comma vanish, so a font list stays one piece, but a space before the comma starts a new
// piece that begins with it. A slash also starts a piece and stays on it, and quoted words stay
// together with their quotes.
TEST(SplitShorthandValue, WordsQuotesAndSlashes) {
  EXPECT_EQ(SplitShorthandValue("  a   b ,  c ", 7), (std::vector<std::string>{"a", "b", ",c"}));
  EXPECT_EQ(SplitShorthandValue("12pt/14pt arial, helvetica", 7),
            (std::vector<std::string>{"12pt", "/14pt", "arial,helvetica"}));
  EXPECT_EQ(SplitShorthandValue("bold 'times new roman'", 7), (std::vector<std::string>{"bold", "'times new roman'"}));
  EXPECT_EQ(SplitShorthandValue("1 2 3 4 5 6", 4), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_TRUE(SplitShorthandValue("", 4).empty());
}

}  // namespace
