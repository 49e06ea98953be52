// Hostile pages: deep nesting, endless inline tags, huge texts and elements
// left open at the end all finish, with the structure held to the caps.
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "platform/textfile.h"
#include "support/testsupport.h"

#include <QDir>

#include "html/reader/reader_test_util.h"

#include <gtest/gtest.h>

namespace {

using reader_test::Count;
using reader_test::Repeat;

// Every page opens its tags 100000 times, holds one word, closes them all and ends with another
// word. The tree must keep both words while the number of nested blocks stays under the cap.
TEST(HostilePages, DeepNestingIsCapped) {
  struct Case {
    const char* open;
    const char* close;
    const char* block;  // what each level makes in the tree
  };
  // Where a level opens more than one tag, only one of its blocks is counted, so the limit is
  // checked for that kind of block and not for all blocks together.
  const Case cases[] = {
      {"<div>", "</div>", "block div"},
      {"<ul><li>", "</ul>", "list ul"},
      {"<blockquote>", "</blockquote>", "indent blockquote"},
      {"<center><address>", "</address></center>", "indent address"},
      {"<ol><li><dl><dd>", "</dl></ol>", "list ol"},
      {"<h1><div>", "</div></h1>", "block div"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    TTreeRecorder r;
    ReadHtmlDocument(Repeat(c.open, 100000) + "deep" + Repeat(c.close, 100000) + "after", r);
    const std::string tree = r.Dump();
    EXPECT_LE(Count(tree, c.block), static_cast<size_t>(kMaxNesting)) << c.open;
    // The lower bound catches a reader that would meet the cap by dropping nested blocks
    // altogether.
    EXPECT_GE(Count(tree, c.block), 10u) << c.open;
    EXPECT_NE(tree.find("\"deep\""), std::string::npos) << c.open;
    // Only the closing quote is matched, because "after" may share its text node with something
    // before it, while "deep" has to be a whole text.
    EXPECT_NE(tree.find("after\""), std::string::npos) << c.open;
  }
  // Forms within forms are read as forms side by side.
  TTreeRecorder forms;
  ReadHtmlDocument(Repeat("<center><form>", 100000) + "deep", forms);
  // An exact count: forms side by side do not nest, so the depth cap must not swallow any of them.
  EXPECT_EQ(Count(forms.Dump(), "block form"), 100000u);
  TTreeRecorder tables;
  // Tables have a cap of their own, and it must be reached exactly.
  ReadHtmlDocument(Repeat("<table><tr><td>", 100000) + "deep", tables);
  EXPECT_EQ(Count(tables.Dump(), "table block"), static_cast<size_t>(kMaxTableDepth));
}

TEST(HostilePages, EndlessInlineTags) {
  for (const char* tag : {"<b>", "<font size=+1>", "<a href=x>", "<span class=x>", "<sub>"}) {
    TTreeRecorder r;
    // The repeat count keeps each page near one megabyte whatever the tag's length: 1048576 / 3
    // gives 349525 copies of <b>, and 1048576 / 14 gives 74898 of the FONT tag.
    ReadHtmlDocument(Repeat(tag, (1 << 20) / std::string(tag).size()) + "end", r);
    EXPECT_NE(r.Dump().find("\"end\""), std::string::npos) << tag;
  }
}

TEST(HostilePages, TenMegabytesWithoutTags) {
  TTreeRecorder r;
  // The unit is 18 bytes long and is repeated 655360 times, which makes 11796480 bytes. Its double
  // space and its line end must each shrink to one space, and the byte F3 must arrive as "ó".
  ReadHtmlDocument(Repeat("word  &amp; w\xF3rd\r\n", 10 * 1024 * 1024 / 16), r);
  const std::string tree = r.Dump(40);
  // The text must not be split into a node for each line or word.
  EXPECT_LT(r.NodeCount(), 10);
  EXPECT_NE(tree.find("text \"word & wórd word & wórd word "), std::string::npos);
}

TEST(HostilePages, ElementsLeftOpenAtTheEnd) {
  struct Case {
    const char* html;
    // Part of the expected dump, or nullptr when the page must raise EParseError. "document" opens
    // every dump, so those rows only ask that reading ends normally.
    const char* expect;
  };
  const Case cases[] = {
      {"<pre>a\n  b", "text \"  b\""},
      {"<textarea>a\nb", "text \"b\""},
      {"<select><option>a<option>b", "option \"b\""},
      {"<table><tr><td>a<td>b", "text \"b\""},
      {"<table><caption>c", "text \"c\""},
      {"<ul><li>a<ol><li>b", "text \"b\""},
      {"<map name=m><area href=a.htm coords=1,2,3,4>", "document"},
      {"<script>var a = 1;", "document"},
      {"<style>p { color: red", "document"},
      {"<title>t", "document"},
      {"<a href=\"x", "document"},
      {"<p align='", "document"},
      {"&#", "text \"&#\""},
      {"<!DOCTYPE", nullptr},
      {"x<!-- open", nullptr},
  };
  for (const Case& c : cases) {
    TTreeRecorder r;
    if (!c.expect) {
      EXPECT_THROW(ReadHtmlDocument(c.html, r), EParseError) << c.html;
      // Without this the same page would be read again below, and its exception would end the
      // test.
      continue;
    }
    ReadHtmlDocument(c.html, r);
    EXPECT_NE(r.Dump().find(c.expect), std::string::npos) << c.html << "\n" << r.Dump();
  }
}

TEST(HostilePages, HugeSpansAndColumnsStayBounded) {
  TTreeRecorder r;
  ReadHtmlDocument(
      Repeat("<col span=100>", 20000) + "<tr><td colspan=99999999 rowspan=99999999>a" + Repeat("<tr><td>b", 1000), r);
  const std::string tree = r.Dump();
  EXPECT_EQ(Count(tree, "    col "), 0u);  // COL outside a table is skipped
  TTreeRecorder t;
  ReadHtmlDocument("<table>" + Repeat("<col span=100>", 20000) + "<tr><td colspan=99999999 rowspan=99999999>a" +
                       Repeat("<tr><td>b", 1000) + "</table>",
                   t);
  const std::string tt = t.Dump();
  // The COL tags ask for 20000 * 100 = 2000000 columns, and only the capped number is kept.
  EXPECT_EQ(Count(tt, "col width="), static_cast<size_t>(kMaxColumnSettings));
  // The column span is cut to 1000, while the row span is recorded as written.
  EXPECT_NE(tt.find("colspan=1000 rowspan=99999999"), std::string::npos);
  EXPECT_EQ(Count(tt, "text \"b\""), 1000u);
}

// Inputs the fuzzer found (fuzz/corpus/html_reader/crash-*, timeout-*),
// read with the fuzz target's include event: each finishes.
TEST(HostilePages, FuzzFindingsFinish) {
  const QDir dir(QString::fromStdString(testing_support::SourceDir() + "/fuzz/corpus/html_reader"));
  const QStringList found = dir.entryList({"crash-*", "timeout-*", "oom-*", "slow-*"}, QDir::Files);
  // A missing or empty folder would otherwise let the loop pass without reading anything.
  EXPECT_FALSE(found.isEmpty());
  for (const QString& name : found) {
    SCOPED_TRACE(name.toStdString());
    const auto text = platform::ReadFileBytes(dir.filePath(name).toStdString());
    ASSERT_TRUE(text.has_value());
    THtmlEvents ev;
    int includes = 0;
    // At most the first three calls return markup. The counter goes up before the parameters are
    // looked at, so a call without any uses up one of the three.
    ev.Include = [&](const std::string&, const std::vector<std::string>& params) {
      return ++includes < 4 && !params.empty() ? std::string("<b>in</b> &amp; <p>") : std::string();
    };
    TTreeRecorder r;
    // A parse error is as good an outcome as a tree; an exception of another type still fails the
    // test.
    try {
      ReadHtmlDocument(*text, r, ev);
    } catch (const EParseError&) {
    }
  }
}

}  // namespace
