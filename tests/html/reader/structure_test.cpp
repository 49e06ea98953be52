// The builder's structures beyond single pages: link counting, nested
// tables, the column grid, plain texts, linked style sheets, character sets
// and the viewer's events.
#include "html/reader/cell_manager.h"
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "html/style/css_parser.h"
#include "support/testsupport.h"

#include "html/reader/reader_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using reader_test::Count;
using reader_test::Repeat;

std::string Tree(const std::string& html, const THtmlEvents& events = {}) {
  TTreeRecorder r;
  ReadHtmlDocument(html, r, events);
  return r.Dump();
}

TEST(BuilderStructure, ManyLinksAbove400) {
  for (int links : {400, 401}) {
    TTreeRecorder r;
    ReadHtmlDocument(Repeat("<a href=x.htm>x</a><a name=n>n</a>", links), r);
    EXPECT_EQ(r.ManyLinks(), links > 400) << links;
  }
}

TEST(BuilderStructure, TablesNestTenDeep) {
  // Eleven tables inside one another: the eleventh is not built, its cell's
  // text lands in the tenth table's cell; a later table at depth ten is.
  const std::string html =
      Repeat("<table><tr><td>", 11) + "deep</table><table><tr><td>later</table>" + Repeat("</table>", 10);
  const std::string tree = Tree(html);
  EXPECT_EQ(Count(tree, "table block depth="), 11u);
  EXPECT_EQ(Count(tree, "depth=10"), 2u);
  EXPECT_EQ(Count(tree, "depth=11"), 0u);
  EXPECT_NE(tree.find("\"deep\""), std::string::npos);
  EXPECT_NE(tree.find("\"later\""), std::string::npos);
}

TEST(BuilderStructure, CellGridStaysInBounds) {
  TCellManager grid(3);
  // A cell whose row lies past the grid: the rows before it are made.
  EXPECT_EQ(grid.FindColumn(4), 0);
  EXPECT_EQ(grid.RowCount(), 5);
  // A span past the grid is cut, never below 1; a full row takes no column.
  EXPECT_EQ(grid.MarkCell(0, 1, 5), 3);
  EXPECT_EQ(grid.FindColumn(0), -1);
  EXPECT_EQ(grid.MarkCell(0, 1, 2), 2);
  EXPECT_EQ(grid.MarkCell(1, 0, 0), 1);
  EXPECT_EQ(grid.Row(1), "xoo");
  // Huge spans are clamped; the grid stays within its size.
  TCellManager wide(1000);
  EXPECT_EQ(wide.MarkCell(0, 2000000000, 2000000000), 1000);
  EXPECT_LE(static_cast<size_t>(wide.RowCount()) * 1000, TCellManager::kMaxGridChars);
  EXPECT_EQ(wide.FindColumn(3), -1);
}

TEST(BuilderStructure, RowSpansTakeTheirPlacesAsTheRowsCome) {
  TCellManager grid(3);
  EXPECT_EQ(grid.MarkCell(0, 3, 1), 1);  // column 0 for three rows
  EXPECT_EQ(grid.MarkCell(0, 1, 1), 1);
  EXPECT_EQ(grid.MarkCell(0, 2, 2), 1);  // one column left in its own row
  // No row is made before a cell is looked for in it.
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FindColumn(1), 1);
  EXPECT_EQ(grid.Row(1), "xox");
  // Stops at the place taken from above in its own row, not in the next.
  EXPECT_EQ(grid.MarkCell(1, 2, 3), 1);
  EXPECT_EQ(grid.Row(1), "xxx");
  EXPECT_EQ(grid.FindColumn(2), -1);
  EXPECT_EQ(grid.Row(2), "xxx");
  EXPECT_EQ(grid.FindColumn(3), 0);
  EXPECT_EQ(grid.Row(3), "ooo");
  // Two cells side by side, each two rows high, fill the row below.
  TCellManager pair(2);
  pair.MarkCell(0, 2, 1);
  pair.MarkCell(0, 2, 1);
  EXPECT_EQ(pair.FindColumn(1), -1);
  // A span of thousands of rows in a short table makes only the rows read.
  TCellManager tall(2);
  tall.MarkCell(0, 32767, 1);
  EXPECT_EQ(tall.RowCount(), 1);
  EXPECT_EQ(tall.FindColumn(1), 1);
  EXPECT_EQ(tall.FindColumn(32766), 1);
  EXPECT_EQ(tall.Row(32766), "xo");
  EXPECT_EQ(tall.FindColumn(32767), 0);
}

TEST(BuilderStructure, PlainTextLinesBecomePreformattedSections) {
  TTreeRecorder r;
  ReadPlainTextDocument("one  <b>\r\ntwo\n\rthree\rfour\n" + std::string(450, 'x'), r);
  // Long lines are flushed every 201 characters; the dump cuts them.
  const std::string cut = "      text \"" + std::string(54, 'x') + "...\n";
  EXPECT_EQ(r.Dump(60),
            "document\n"
            "  body default margins=10,10\n"
            "    pre\n"
            "      text \"one  <b>\" {10pt face=Courier New}\n"
            "    pre\n"
            "      text \"two\" {10pt face=Courier New}\n"
            "    pre\n"
            "      text \"three\" {10pt face=Courier New}\n"
            "    pre\n"
            "      text \"four\" {10pt face=Courier New}\n"
            "    pre\n" +
                cut + cut + "      text \"" + std::string(48, 'x') + "\" {10p...\n");
}

TEST(BuilderStructure, LinkedStyleSheetsAndMissingOnes) {
  testing_support::TempDir dir;
  dir.Write("css/Site.css", "p { color: #00ff00 }\r\n.big\t{ font-size: 20pt }");
  THtmlEvents ev;
  ev.StyleSheet = StyleSheetsUnder(dir.path());
  std::vector<std::string> links;
  ev.Link = [&](const std::string& rel, const std::string& rev, const std::string& href) {
    links.push_back(rel + "|" + rev + "|" + href);
  };
  const std::string tree = Tree(
      "<link rel=stylesheet href=\"CSS\\site.css\"><link rel=StyleSheet href=missing.css rev=x>"
      "<p class=big>green</p>",
      ev);
  EXPECT_NE(tree.find("text \"green\" {20pt color=00FF00}"), std::string::npos) << tree;
  EXPECT_EQ(links, (std::vector<std::string>{"stylesheet||CSS\\site.css", "StyleSheet|x|missing.css"}));
}

// A page offering alternative looks marks all but one sheet DISABLED: those
// are neither asked for nor applied, whichever way the reader gets sheets,
// and the host still hears of every LINK.
TEST(BuilderStructure, DisabledStyleSheetsAreLeftOut) {
  testing_support::TempDir dir;
  dir.Write("light.css", "p { color: #00ff00 }");
  dir.Write("dark.css", "p { color: #000000; font-size: 30pt } body { background-color: #000000 }");
  const char* const disabledForms[] = {"disabled", "DISABLED", "disabled=disabled", "Disabled=\"\""};
  for (bool parsed : {false, true}) {
    for (const char* form : disabledForms) {
      SCOPED_TRACE(std::string(form) + (parsed ? " (parsed sheets)" : " (sheet texts)"));
      std::vector<std::string> asked, links;
      THtmlEvents ev;
      const auto under = StyleSheetsUnder(dir.path());
      if (parsed)
        ev.ParsedStyleSheet = [&](const std::string& href) -> std::shared_ptr<const TParsedSheet> {
          asked.push_back(href);
          std::string text, base;
          if (!under(href, text, base)) return nullptr;
          return std::make_shared<TParsedSheet>(ParseStyleSheetRules(NormalizeSheetText(text), base));
        };
      else
        ev.StyleSheet = [&](const std::string& href, std::string& text, std::string& base) {
          asked.push_back(href);
          return under(href, text, base);
        };
      ev.Link = [&](const std::string& rel, const std::string&, const std::string& href) {
        links.push_back(rel + "|" + href);
      };
      const std::string tree = Tree("<link rel=stylesheet href=light.css><link rel=stylesheet href=dark.css " +
                                        std::string(form) + "><p>text</p>",
                                    ev);
      EXPECT_NE(tree.find("text \"text\" {color=00FF00}\n"), std::string::npos) << tree;
      EXPECT_EQ(tree.find("000000"), std::string::npos) << tree;
      EXPECT_EQ(asked, (std::vector<std::string>{"light.css"}));
      EXPECT_EQ(links, (std::vector<std::string>{"stylesheet|light.css", "stylesheet|dark.css"}));
    }
  }
  // The same sheet without the mark applies.
  THtmlEvents ev;
  ev.StyleSheet = StyleSheetsUnder(dir.path());
  EXPECT_NE(Tree("<link rel=stylesheet href=dark.css><p>text</p>", ev).find("text \"text\" {30pt"), std::string::npos);
}

TEST(BuilderStructure, CharacterSets) {
  // META names the page's code page; the text after it is read in it.
  EXPECT_NE(Tree("<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">\xCF\xF0\xE8")
                .find("text \"При\"\n"),
            std::string::npos);
  EXPECT_NE(
      Tree("<meta http-equiv=content-type content=\"text/html; charset=UTF-8\">\xC5\xBC&#243;").find("text \"żó\"\n"),
      std::string::npos);
  // The UTF-8 mark.
  EXPECT_NE(Tree("\xEF\xBB\xBFz\xC5\x82y").find("text \"zły\" {cp=65001}"), std::string::npos);
  // FONT CHARSET, and the table's first matching row.
  EXPECT_NE(Tree("<font charset=greek>\xE1</font>").find("text \"α\" {cp=1253}"), std::string::npos);
  EXPECT_EQ(CharsetFromName("ISO-8859-15"), 0);
  EXPECT_EQ(CharsetFromName("iso-8859-2"), 31);
  EXPECT_EQ(CharsetFromName("x-unknown"), -1);
}

TEST(BuilderStructure, JapaneseTextsBecomeShiftJis) {
  // "あ" is 0x2422 in JIS X 0208, 0x82A0 in Shift-JIS, A4 A2 in EUC-JP.
  EXPECT_EQ(EucJpToShiftJis("a\xA4\xA2z"), "a\x82\xA0z");
  EXPECT_EQ(Iso2022JpToShiftJis("a\x1B$B\x24\x22\x1B(Bz"), "a\x82\xA0z");
}

TEST(BuilderStructure, EventsAndResults) {
  THtmlEvents ev;
  std::vector<std::string> calls;
  ev.Sound = [&](const std::string& src, int loop, bool) {
    calls.push_back("sound " + src + " " + std::to_string(loop));
  };
  ev.Meta = [&](const std::string& e, const std::string& n, const std::string& c) {
    calls.push_back("meta " + e + "|" + n + "|" + c);
  };
  ev.Script = [&](const std::string& name, const std::string& lang, const std::string& text) {
    calls.push_back("script " + name + "|" + lang + "|" + text);
  };
  TTreeRecorder r;
  const THtmlResults res = ReadHtmlDocument(
      "<title>A &amp; B</title><base href=\"http://x/\" target=main><meta name=author content=me>"
      "<bgsound src=a.wav><bgsound src=b.wav loop=3>"
      "<p>x<script language=js name=s>if (a<b) {}\nend</SCRIPT>y",
      r, ev);
  EXPECT_EQ(res.Title, QStringLiteral("A & B"));
  EXPECT_EQ(res.BaseUrl, "http://x/");
  EXPECT_EQ(res.BaseTarget, "main");
  EXPECT_EQ(calls, (std::vector<std::string>{"meta |author|me", "sound a.wav 1", "sound b.wav 3",
                                             "script s|js|if (a<b) {}\r\nend"}));
  EXPECT_NE(r.Dump().find("text \"x\"\n        text \"y\""), std::string::npos) << r.Dump();
}

TEST(BuilderStructure, ProgressEvery4096Characters) {
  THtmlEvents ev;
  std::vector<int> seen;
  ev.Progress = [&](int percent) { seen.push_back(percent); };
  TTreeRecorder r;
  ReadHtmlDocument(Repeat("<p>some text</p>\n", 4096), r, ev);  // 69,632 characters
  ASSERT_EQ(seen.size(), 17u);
  EXPECT_EQ(seen.front(), 4);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_LE(seen.back(), 75);
}

TEST(BuilderStructure, InlineStackCapKeepsStylesOfTheParent) {
  // Past the cap the tags take their parent's style and their end tags pop
  // nothing, so the text after a few end tags stays bold.
  const std::string tree = Tree(Repeat("<b>", 1000) + "x" + Repeat("</b>", 10) + "y" + Repeat("</b>", 1000) + "z");
  EXPECT_NE(tree.find("text \"x\" {b}\n      text \"y\" {b}\n      text \"z\"\n"), std::string::npos) << tree;
}

}  // namespace
