// Linked sheets kept between pages: a page that links the sheets an earlier
// page linked reads exactly as it would have read alone; a sheet changed on
// disk is read again; a page's own STYLE rules apply on top of kept sheets
// and do not reach the next page.
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "html/style/style_dump.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Read {
  std::string tree;    // the document with its styles
  std::string styles;  // every rule of the page's style list
};

// A page read as the viewer reads it: linked sheets from their files through
// the kept sheets, or (`asText`) handed over as text, as a host does.
Read ReadPage(const std::string& folder, const std::string& html, bool asText = false) {
  THtmlEvents ev;
  if (asText) ev.StyleSheet = StyleSheetsUnder(folder);
  else ev.ParsedStyleSheet = [folder](const std::string& href) { return ParsedStyleSheetFile(folder + href); };
  TTreeRecorder r;
  ReadHtmlDocument(html, r, ev);
  return {r.Dump(), style_dump::Dump(r.Styles())};
}

// The same page with nothing kept from earlier pages, as each page was read
// before sheets were kept.
Read ReadAlone(const std::string& folder, const std::string& html) {
  TStyleList::ForgetKeptSteps();
  THtmlEvents ev;
  ev.StyleSheet = StyleSheetsUnder(folder);
  TTreeRecorder r;
  ReadHtmlDocument(html, r, ev);
  TStyleList::ForgetKeptSteps();
  return {r.Dump(), style_dump::Dump(r.Styles())};
}

const char* const kSite =
    "p { color: #ff0000; margin: 4px 8px } a:link { color: #00aa00 } ul li { font-size: 14pt }\n"
    ".note { background: #eeeeee url(img/n.gif) } h1 { font: italic bold 20pt arial }";
const char* const kPrint = "p { font-size: 9pt } :visited { color: #654321 } li em { color: #0000ff }";
const char* const kBody =
    "<body><h1>Title</h1><p class=note>One <a href=x.htm>link</a></p><ul><li>item <em>stress</em></ul>"
    "<p>Two</p></body>";

// Pages one after another that share sheets in different company: each
// reads as it would alone, and from the second page on the sheets' rules
// are taken, not built again.
TEST(KeptSheets, APageWithKeptSheetsReadsAsItWouldAlone) {
  testing_support::TempDir dir;
  dir.Write("site.css", kSite);
  dir.Write("print.css", kPrint);
  const std::string site = "<link rel=stylesheet href=site.css>", print = "<link rel=stylesheet href=print.css>";
  const std::string own = "<style>p.note { color: #0000ff } li { margin-left: 2em }</style>";
  const std::vector<std::string> pages = {
      site + kBody,
      site + kBody,  // the same page again
      site + print + kBody,
      print + site + kBody,
      own + site + kBody,  // the same sheet after the page's own rules
      site + own + kBody,
      site + "<body link=#ff00ff vlink=#00ffff>" + site + kBody,  // a sheet after the BODY's link colours
      site + print + kBody,
  };
  std::vector<Read> alone;
  for (const std::string& page : pages) alone.push_back(ReadAlone(dir.path(), page));
  const long before = TStyleList::KeptStepsTaken();
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(pages[i]);
    const Read kept = ReadPage(dir.path(), pages[i]);
    EXPECT_EQ(kept.tree, alone[i].tree);
    EXPECT_EQ(kept.styles, alone[i].styles);
  }
  EXPECT_GE(TStyleList::KeptStepsTaken() - before, 10);
  // What the sheets give, to know that they were read at all.
  EXPECT_NE(alone[0].tree.find("text \"Two\" {color=0000FF}"), std::string::npos) << alone[0].tree;
  EXPECT_NE(alone[2].tree.find("text \"Two\" {9pt color=0000FF}"), std::string::npos) << alone[2].tree;
}

void SetModified(const std::string& path, const QDateTime& when) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// A sheet written again between two pages is read again, however it was
// written: the page after it has the new rules.
TEST(KeptSheets, ASheetChangedOnDiskIsReadAgain) {
  testing_support::TempDir dir;
  const std::string page = "<link rel=stylesheet href=s.css><p>x</p>";
  const QDateTime when = QDateTime::currentDateTime().addSecs(-100);
  const struct {
    const char* how;
    const char* sheet;
    const char* shows;
  } steps[] = {
      {"first", "p { color: #ff0000 }", "{color=0000FF}"},
      {"the same text again", "p { color: #ff0000 }", "{color=0000FF}"},
      {"a longer text, the same time", "p { color: #00ff00; }", "{color=00FF00}"},
      {"the same size, later", "p { color: #0000ff; }", "{color=FF0000}"},
      {"the same size and time, a new file put in its place", "p { color: #ffff00; }", "{color=00FFFF}"},
  };
  int n = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.how);
    if (std::string(s.how).find("new file") != std::string::npos) {
      dir.Write("new.css", s.sheet);
      SetModified(dir.path() + "new.css", when.addSecs(n));
      ASSERT_EQ(std::rename((dir.path() + "new.css").c_str(), (dir.path() + "s.css").c_str()), 0);
    } else {
      dir.Write("s.css", s.sheet);
      if (std::string(s.how).find("later") != std::string::npos) ++n;
      SetModified(dir.path() + "s.css", when.addSecs(n));
    }
    for (bool asText : {false, true}) {
      const std::string tree = ReadPage(dir.path(), page, asText).tree;
      EXPECT_NE(tree.find("text \"x\" " + std::string(s.shows)), std::string::npos) << asText << tree;
    }
  }
}

// A page's own STYLE after kept sheets wins where it names the same
// property, keeps the sheets' other values, and leaves the next page with
// the same sheets untouched.
TEST(KeptSheets, APagesOwnStyleAfterKeptSheetsWins) {
  testing_support::TempDir dir;
  dir.Write("site.css", "p { color: #ff0000; font-size: 20pt } a:link { color: #00aa00 }");
  const std::string link = "<link rel=stylesheet href=site.css>";
  const struct {
    std::string page;
    const char* shows;
  } pages[] = {
      {link + "<p>x</p>", "{20pt color=0000FF}"},
      {link + "<style>p { color: #0000ff }</style><p>x</p>", "{20pt color=FF0000}"},
      {link + "<style>p { color: #0000ff }</style><p>x</p>", "{20pt color=FF0000}"},
      {link + "<style>p { font-size: 8pt }</style><p>x</p>", "{8pt color=0000FF}"},
      {link + "<p style=\"color: #00ff00\">x</p>", "{20pt color=00FF00}"},
      // A STYLE before the sheet loses to it.
      {"<style>p { color: #0000ff }</style>" + link + "<p>x</p>", "{20pt color=0000FF}"},
      {link + "<p>x</p>", "{20pt color=0000FF}"},
      // A rule of the sheet that the page's STYLE changes is changed for
      // that page only.
      {link + "<style>a:link { color: #123456 }</style><a href=y.htm>x</a>", "{u color=563412}"},
      {link + "<a href=y.htm>x</a>", "{u color=00AA00}"},
  };
  std::vector<std::string> alone;
  for (const auto& p : pages) alone.push_back(ReadAlone(dir.path(), p.page).tree);
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(pages); ++i) {
      SCOPED_TRACE(pages[i].page);
      const std::string tree = ReadPage(dir.path(), pages[i].page).tree;
      EXPECT_NE(tree.find("text \"x\" " + std::string(pages[i].shows)), std::string::npos) << tree;
      EXPECT_EQ(tree, alone[i]);
    }
}

}  // namespace
