// The document builder: golden trees of small pages, as the recording
// implementation writes them.
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"

#include <gtest/gtest.h>

namespace {

// The recorder is local, so nothing carries over from one page to the next. ReadHtmlDocument fills
// it while reading, and Dump may only follow once that call has returned, since it writes out what
// was recorded up to then. With the second argument left out, the page is read with a default
// THtmlEvents, which is how the golden table below uses it.
std::string Tree(const std::string& html, const THtmlEvents& events = {}) {
  TTreeRecorder r;
  ReadHtmlDocument(html, r, events);
  return r.Dump();
}

// Each page is compared as one whole string, so a change to the wording, indent or order that Dump
// writes breaks rows here even when the reader builds the same document. Several rows fix how
// broken nesting is repaired: a closing CENTER also ends the DIV left open inside it, so "out"
// lands beside the block. Loose words between TR and TD move in front of the table. A BODY tag
// that comes after text no longer changes the margins.
TEST(Builder, GoldenTrees) {
  // Both members are C strings, so a page with a zero byte cannot be written as a row: it would be
  // cut there when Tree takes it as a std::string.
  struct Case {
    // An ordinary literal, where \n is one real byte. That matters for the "@" numbers in the
    // tree, which for tags such as BR, IMG and INPUT are the zero-based byte offset of the tag in
    // this string. In "<p>one<br>two" three bytes of tag and three of text come first, hence
    // "break @6". Changing anything ahead of such a tag means counting its offset again.
    const char* html;
    // A raw literal that starts right after the opening bracket and ends with a line feed, just as
    // Dump writes it, with two spaces for each level. Escapes are not resolved here: "one\x0D\x0A"
    // in the TEXTAREA row is the recorder's spelled-out form of a CR LF pair, which the reader
    // made from a single \n in the page. Anchors, maps, ids, forms and inline marks follow the
    // nodes at the left margin.
    const char* tree;
  };
  // Many rows carry numbers that are limited or derived. Margins of 999 and -5 come out as 200 and
  // 0. Colours are written blue first, so red is 0000FF and blue FF0000. Font size +2 counts from
  // the default 3 and gives size 5, 18pt; with BASEFONT 5, -1 gives size 4, 14pt; +9 stops at
  // 36pt. List items count on from the last number: start=5 gives 5, value=9 gives 9, and the next
  // item is 10. Three columns come from the COL tags, and colspan=5 is recorded as 3.
  const Case cases[] = {
    {"<p><p><p>text",
     R"(document
  body default margins=10,10
    block p
      section
        text "text"
)"},
    {"<b>bold <i>both</b> italic</i>",
     R"(document
  body default margins=10,10
    section
      text "bold " {b}
      text "both" {b i}
      text " italic" {i}
)"},
    {"<p>one<br>two",
     R"(document
  body default margins=10,10
    block p
      section
        text "one"
        break @6
      section
        text "two"
)"},
    {"x<body bgcolor=red marginwidth=999>y",
     R"(document
  body default margins=10,10
    section
      text "x"
      text "y"
)"},
    {"<body marginwidth=999 topmargin=-5 text=blue link=green>y",
     R"(document
  body body margins=200,0
    section
      text "y" {color=FF0000}
)"},
    {"<font size=\"+2\">a</font><font size=\"+9\">b</font><basefont size=5><font size=-1>c</font>",
     R"(document
  body default margins=10,10
    section
      text "a" {18pt}
      text "b" {36pt}
      text "c" {14pt}
)"},
    {"<pre>  a  b  \nc<br>\nd</pre>after",
     R"(document
  body default margins=10,10
    block pre
      pre
        text "  a  b  " {10pt face=Courier New}
      pre
        text "c" {10pt face=Courier New}
      pre
        text "d" {10pt face=Courier New}
    section
      text "after"
)"},
    {"<pre><font size=1>1</font><font size=2>2</font><font size=3>3</font><font size=4>4</font>"
     "<font size=5>5</font><font size=6>6</font><font size=7>7</font></pre>",
     R"(document
  body default margins=10,10
    block pre
      pre
        text "1" {7pt face=Courier New}
        text "2" {8pt face=Courier New}
        text "3" {10pt face=Courier New}
        text "4" {face=Courier New}
        text "5" {15pt face=Courier New}
        text "6" {20pt face=Courier New}
        text "7" {30pt face=Courier New}
)"},
    {"<center><div>in</center>out",
     R"(document
  body default margins=10,10
    block div align=center
      section
        text "in"
    section
      text "out"
)"},
    {"<table><td>x</table>",
     R"(document
  body default margins=10,10
    table block depth=1
      table
        row
          td
            section
              text "x"
)"},
    {"<table> <tr> words <td>x</table>",
     R"(document
  body default margins=10,10
    section
      text " words "
    table block depth=1
      table
        row
          td
            section
              text "x"
)"},
    {"<table><tr><th>h<td>d</table>",
     R"(document
  body default margins=10,10
    table block depth=1
      table
        row
          th align=center
            section
              text "h" {b}
          td
            section
              text "d"
)"},
    {"<ol start=5><li>a<li value=9>b<li>c</ol>",
     R"(document
  body default margins=10,10
    list ol
      item li n=5 type=1 level=1 kind=37
        section
          text "a"
      item li n=9 type=1 level=1 kind=37
        section
          text "b"
      item li n=10 type=1 level=1 kind=37
        section
          text "c"
)"},
    {"<ul type=none><li>a</ul><ul plain><li>b</ul>",
     R"(document
  body default margins=10,10
    list ul
      item li n=1 type=1 level=1 kind=40 plain
        section
          text "a"
    list ul
      item li n=1 type=1 level=1 kind=40 plain
        section
          text "b"
)"},
    {"<ul></ul>",
     R"(document
  body default margins=10,10
    list ul
)"},
    {"<select name=s><option>a<option selected value=2>b<input name=i>",
     R"(document
  body default margins=10,10
    section
      control select name="s" @0
        option "a"
        option "b" selected "SELECTED=" "VALUE=2"
      control input name="i" @50
)"},
    {"<textarea name=t>one\ntwo &amp; <b></textarea>after",
     R"(document
  body default margins=10,10
    section
      control textarea name="t" @0
        text "one\x0D\x0A"
        text "two & <b>"
      text "after"
)"},
    {"<dl><dt>term<dd>definition</dl><blockquote>quoted</blockquote><address>addr</address>",
     R"(document
  body default margins=10,10
    indent dl
      item dt n=1 type=1 level=0 kind=46
        section
          text "term"
      item dd n=2 type=1 level=0 kind=46
        section
          text "definition"
    indent blockquote
      section
        text "quoted"
    indent address
      section
        text "addr" {i}
)"},
    {"<table><col width=40 align=center><col span=2 width=30% valign=top><tr><td colspan=5>a<td>b<tr><td rowspan=2>c<td>d</table>",
     R"(document
  body default margins=10,10
    table block depth=1
      table
        col width=40 align=center
        col width=30.0% valign=1
        col width=30.0% valign=1
        row
          td align=center colspan=3
            section
              text "a"
          td
            section
              text "b"
        row
          td align=center rowspan=2
            section
              text "c"
          td valign=1
            section
              text "d"
)"},
    {"<table><caption align=bottom>cap</caption><tr><td>x</table>",
     R"(document
  body default margins=10,10
    table and caption below
      table block depth=1
        table
          row
            td
              section
                text "x"
      caption caption align=center
        section
          text "cap"
)"},
    {"<h1>Title <i>it</i></h1><h2><center>c</h2>",
     R"(document
  body default margins=10,10
    block h1
      section
        text "Title " {b 24pt}
        text "it" {b i 24pt}
    block h2 align=center
      section
        text "c" {b 18pt}
)"},
    {"<a href=x.htm target=_top tabindex=3>go</a> <a name=\"#Mark\">m</a> <a href=y.wav>s</a>",
     R"(document
  body default margins=10,10
    section
      link "x.htm" target="_top" tab=3
      text "go" {u color=FF0000}
      end link
      text " "
      text "m"
      text " "
      link "y.wav"
      text "s" {u color=FF0000}
      end link
anchor "MARK"
)"},
    {"<hr width=50% noshade><img src=a.png width=10 class=k><page><panel>",
     R"(document
  body default margins=10,10
    rule width="50%" noshade
    section
      img src="a.png" width="10" class="k" .k @22
    page
    section
      panel @60
)"},
    {"<nobr>a<wbr>b</nobr>",
     R"(document
  body default margins=10,10
    section
      text "a" nobr
      char " " @7
      text "b" nobr
)"},
    {"<map name=m><area href=a.htm coords=0,0,10,10><area href=b.htm shape=circle coords=5,5,5></map>",
     R"(document
  body default margins=10,10
map "M" "a.htm" "b.htm"
)"},
    {"<div id=box class=note style=\"color: red\">styled</div>",
     R"(document
  body default margins=10,10
    block div .note #box
      section
        text "styled" {color=0000FF}
id "box" @11
)"},
    {"<form action=a><input type=text name=x></form><form action=b><input type=submit></form>",
     R"(document
  body default margins=10,10
    block form
      section
        control input type="text" name="x" form=5 @15
    block form
      section
        control input type="submit" form=9 @61
form 5 action="a"
form 9 action="b"
)"},
    {"<span style=\"border: 1px solid red\">framed</span>",
     R"(document
  body default margins=10,10
    section
      text "framed"
inline start span @0
inline end span @48
)"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run shows all rows that changed. The
  // page is added to the message because the loop gives no row number. The left side is a
  // std::string, so the characters are compared and not the pointers.
  for (const Case& c : cases) EXPECT_EQ(Tree(c.html), c.tree) << c.html;
}

}  // namespace
