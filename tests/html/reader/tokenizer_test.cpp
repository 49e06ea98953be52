// The tokenizer: symbol streams of small pages, character references,
// attribute values, comments and the two parse errors.
#include "html/reader/symbols.h"
#include "html/reader/tokenizer.h"
#include "html/style/fonts_values.h"
#include "html/style/style_properties.h"

#include <gtest/gtest.h>

namespace {

// One line per symbol stream: text runs in quotes (UTF-8), tags by number
// (H with its level), attributes in brackets as NAME=text/integer.
std::string Stream(const std::string& html, int charset = 238, bool utf8 = false) {
  // The tokenizer takes the page's character set from the properties on this stack, so the root
  // gets it before reading begins. With the default 238 a numeric reference to 185 comes out as ą
  // of cp1250; with 204 the same number gives №.
  TPropStack stack;
  auto root = std::make_unique<TProperties>();
  SetCharsetCodePage(*root, charset);
  if (utf8) SetUTF8(*root);
  stack.Add(std::move(root));
  THtmlTokenizer t;
  t.Props = &stack;
  t.Start(html);
  // NextChar comes once between Start and the first NextSymbol, so that the tokenizer has a
  // current character to work from.
  t.NextChar();
  std::string out;
  // The bound turns a tokenizer that keeps returning symbols without reaching Eof into a failed
  // comparison instead of an endless loop. A page with more than 1000 symbols would be cut here.
  for (int guard = 0; guard < 1000; ++guard) {
    t.NextSymbol();
    if (t.Sy == sy::Eof) break;
    if (!out.empty()) out += ' ';
    if (t.Sy == sy::Text) {
      out += '"' + t.Buffer.S().toStdString() + '"';
      continue;
    }
    out += std::to_string(t.Sy);
    if (t.Sy == sy::H || t.Sy == sy::EndH) out += ":" + std::to_string(t.HeaderLevel);
    for (int i = 0; i < t.Attributes.Count(); ++i) {
      const TAttribute* a = t.Attributes[i];
      // Text is the value as written and Value the integer read from it: 50% gives 50, +3 gives 3,
      // while 12px and plain words give 0.
      out += "[" + a->Name + "=" + a->Text + "/" + std::to_string(a->Value) + "]";
    }
  }
  return out;
}

// Unknown tags, and end tags without a symbol of their own such as that of LI, all read as 69. A
// heading level outside 1 to 6 becomes 0. Comments and the DOCTYPE leave no symbol and do not
// split the text run around them.
TEST(Tokenizer, SymbolStreams) {
  struct Case {
    const char* html;
    const char* symbols;
  };
  // A percent sign set apart from its number is joined to it, and a stray quoted string in a tag
  // drops the attributes after it. Integers past the 32-bit range stop at its ends while their
  // text stays whole. In text, a reference to a surrogate or to a number above 0x10FFFF becomes
  // U+FFFD; an unknown or empty reference stays as typed.
  const Case cases[] = {
      {"<H3 align=center>", "15:3[ALIGN=center/0]"},
      {"<H7>", "15:0"},
      {"<h6>x</H6>", "15:6 \"x\" 16:6"},
      {"<H1>", "15:1"},
      {"</H2>", "16:2"},
      {"</LI></BR></IMG><blink>", "69 69 69 69"},
      {"<br/>", "14"},
      {"<B></b><TABLE><TD></td></TABLE>", "6 7 75 77 78 76"},
      {"a < b", "\"a \" \"<\" \" b\""},
      {"<!DOCTYPE html>x<!-- x -- >y<!---->z", "\"xyz\""},
      {"<!--a--><!--b-->text", "\"text\""},
      {"a<!-- x --!>b", "\"ab\""},
      {"a  \r\n b\tc", "\"a b c\""},
      {"<p\talign=center\t>\tx\t", "4[ALIGN=center/0] \" x \""},
      {"<table border border=\"x\">", "75[BORDER=/1][BORDER=x/0]"},
      {"<td width=\"50%\" height=12px colspan=+3 rowspan=-2>",
       "77[WIDTH=50%/50][HEIGHT=12px/0][COLSPAN=+3/3][ROWSPAN=-2/-2]"},
      {"<td width=50 %>", "77[WIDTH=50%/50]"},
      {"<img alt='it''s' src=x>", "56[ALT=it/0]"},
      {"<img src=\"a\r\nb.gif\">", "56[SRC=ab.gif/0]"},
      {"<p \"x\" align=center>", "4"},
      {"<font data-x=1 face=Arial>", "116[DATA-X=1/1][FACE=Arial/0]"},
      {"&amp;&#38;|&AMP;|&#9;|&#7;|&euro;|&Auml;&auml;", "\"&&|&AMP;| |?|€|Ää\""},
      {"&#;|&#x;|& b|&nosuch;", "\"&#;|&#x;|& b|&nosuch;\""},
      {"&#185;&#x142;", "\"ą\xC5\x82\""},
      {"<a title=\"&euro &eacute x&#185;\">", "60[TITLE=&euro \xE9 x\xB9/0]"},
      {"<input value=\"9999999999999\" size=-99999999999>",
       "94[VALUE=9999999999999/2147483647][SIZE=-99999999999/-2147483648]"},
      {"&#x1F600;|&#1114112;|&#99999999999999;|&#xD800;", "\"\xF0\x9F\x98\x80|\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Stream(c.html), c.symbols) << c.html;
}

// The number 233 is é both as a code point and as a cp1250 byte, so the 185 case under charset 204
// is the one that shows the page's character set deciding.
TEST(Tokenizer, NumericReferencesBelow256AreCodePointsInUtf8Pages) {
  EXPECT_EQ(Stream("&#233;&#xE9;\xC3\xA9", 0, true), "\"\xC3\xA9\xC3\xA9\xC3\xA9\"");
  // In a cp1250 page the same reference is the byte 233 of the page.
  EXPECT_EQ(Stream("&#233;"), "\"\xC3\xA9\"");
  EXPECT_EQ(Stream("&#185;", 204), "\"№\"");  // byte 185 of cp1251
}

TEST(Tokenizer, ParseErrors) {
  try {
    Stream("text <!-- never closed");
    ADD_FAILURE() << "no error";
  } catch (const EParseError& e) {
    EXPECT_STREQ(e.what(), "Open Comment at End of HTML File");
  }
  try {
    // The literal is in two pieces because c and d are hex digits: in one piece they would be read
    // as part of the \x01 escape.
    Stream("ab\x01" "cd");
    ADD_FAILURE() << "no error";
  } catch (const EParseError& e) {
    EXPECT_STREQ(e.what(), "Not an HTML or Text document");
  }
  // A zero byte ends the document.
  EXPECT_EQ(Stream(std::string("ab\0<b>", 6)), "\"ab\"");
}

// Entity names are matched by case: Auml is 196, auml is 228, and AUML is not found.
TEST(Tokenizer, TagNamesAndTables) {
  EXPECT_EQ(EntityCount(), 252);
  int code = 0;
  EXPECT_TRUE(LookupEntity("Auml", code));
  EXPECT_EQ(code, 196);
  EXPECT_TRUE(LookupEntity("auml", code));
  EXPECT_EQ(code, 228);
  EXPECT_FALSE(LookupEntity("AUML", code));
  EXPECT_EQ(StartTagName(sy::BlockQuote), "blockquote");
  EXPECT_EQ(EndTagName(sy::EndCode), "code");
  // Zero means that the tag has no end symbol, which is why its end tag reads as 69 in
  // SymbolStreams.
  EXPECT_EQ(EndSymbolOf(sy::LI), 0);
  EXPECT_EQ(EndSymbolOf(sy::Label), sy::EndLabel);
  // VALUE stands twice; the first row answers. Shared numbers with tags.
  EXPECT_EQ(LookupAttribute("VALUE"), 95);
  EXPECT_EQ(LookupAttribute("TITLE"), 1);
  EXPECT_EQ(LookupAttribute("NOSUCH"), sy::UnknownAttr);
  // A tag name past 255 letters is cut and unknown.
  EXPECT_EQ(Stream("<" + std::string(300, 'B') + ">"), "69");
}

// The text returned by Include takes the directive's place and is tokenized like the page itself,
// so its B tags come out as symbols 6 and 7 between a and b. Parameters arrive as name=value with
// the quotes removed.
TEST(Tokenizer, IncludeDirectivesReadTheirText) {
  TPropStack stack;
  stack.Add(std::make_unique<TProperties>());
  THtmlTokenizer t;
  t.Props = &stack;
  std::string seen;
  t.Include = [&](const std::string& name, const std::vector<std::string>& params) {
    seen = name;
    for (const std::string& p : params) seen += "|" + p;
    return std::string("<b>in</b>");
  };
  t.Start("a<!--#insert file=\"x.htm\" n=5 -->b");
  t.NextChar();
  std::string out;
  for (t.NextSymbol(); t.Sy != sy::Eof; t.NextSymbol())
    out += t.Sy == sy::Text ? t.Buffer.S().toStdString() : "<" + std::to_string(t.Sy) + ">";
  EXPECT_EQ(seen, "insert|file=x.htm|n=5");
  EXPECT_EQ(out, "a<6>in<7>b");
}

}  // namespace
