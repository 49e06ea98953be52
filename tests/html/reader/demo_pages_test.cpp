// The demo course's pages: every textbook page of the three courses and the
// help page read without error, each into its golden tree
// (tests/html/reader/golden/; LEXAVO_UPDATE_GOLDEN=1 writes them anew).
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "platform/textfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct DemoPage {
  std::string program;  // "" for English, "-fr", "-ru"
  std::string rel;      // under the program folder
  int charset;          // the course's character set
};

std::string ProgramFolder(const std::string& suffix) {
  std::string dir = testing_support::ProgramDir();
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + suffix + "/";
}

std::string FileText(const std::string& path) {
  const auto bytes = platform::ReadFileBytes(path);
  if (!bytes) ADD_FAILURE() << "missing " << path;
  return bytes.value_or(std::string());
}

std::vector<DemoPage> Pages() {
  std::vector<DemoPage> pages;
  const std::pair<const char*, int> courses[] = {{"", 238}, {"-fr", 0}, {"-ru", 204}};
  for (const auto& [suffix, charset] : courses) {
    const QDir dir(QString::fromStdString(ProgramFolder(suffix) + "Podrecz"));
    for (const QString& f : dir.entryList({"*.htm"}, QDir::Files, QDir::Name))
      pages.push_back({suffix, "Podrecz/" + f.toStdString(), charset});
  }
  pages.push_back({"", "On_CD/Htm/Pomoc.htm", 238});
  return pages;
}

std::string GoldenName(const DemoPage& p) {
  std::string name = "en" + p.program + "_" + p.rel;
  for (char& c : name)
    if (c == '/') c = '_';
  return testing_support::SourceDir() + "/tests/html/reader/golden/" + name + ".txt";
}

TEST(DemoPages, EveryPageReadsIntoItsGoldenTree) {
  const std::vector<DemoPage> pages = Pages();
  ASSERT_GE(pages.size(), 13u);  // ten English pages, a French, a Russian one and the help page
  const bool update = qEnvironmentVariableIsSet("LEXAVO_UPDATE_GOLDEN");
  for (const DemoPage& p : pages) {
    SCOPED_TRACE(p.program + " " + p.rel);
    const std::string folder = ProgramFolder(p.program);
    const auto text = platform::ReadFileBytes(folder + p.rel);
    ASSERT_TRUE(text.has_value());
    THtmlEvents ev;
    const std::string pageFolder = folder + p.rel.substr(0, p.rel.find_last_of('/') + 1);
    ev.StyleSheet = StyleSheetsUnder(pageFolder);
    int sheets = 0;
    ev.Link = [&](const std::string& rel, const std::string&, const std::string&) { sheets += rel == "stylesheet"; };
    TTreeRecorder doc(p.charset);
    THtmlResults res;
    ASSERT_NO_THROW(res = ReadHtmlDocument(*text, doc, ev));
    EXPECT_FALSE(res.Title.isEmpty());
    std::string tree = "title " + res.Title.toStdString() + "\n" + doc.Dump();
    // The style sheet's folder differs between build trees; it stays out.
    const std::string golden = GoldenName(p);
    if (update) {
      QDir().mkpath(QString::fromStdString(golden.substr(0, golden.find_last_of('/'))));
      QFile f(QString::fromStdString(golden));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(tree.data(), static_cast<qint64>(tree.size()));
      continue;
    }
    const auto expected = platform::ReadFileBytes(golden);
    ASSERT_TRUE(expected.has_value()) << golden;
    EXPECT_EQ(tree, *expected);
  }
}

TEST(DemoPages, EveryChapterOfTheGrammarMenuHasItsPage) {
  const std::string en = ProgramFolder("");
  const auto list = platform::ReadFileBytes(en + "Sterujace/15_podrecznik.txt");
  ASSERT_TRUE(list.has_value());
  int chapters = 0;
  size_t at = 0;
  while ((at = list->find("H=", at)) != std::string::npos) {
    const size_t end = list->find('=', at + 2);
    ASSERT_NE(end, std::string::npos);
    const std::string page = list->substr(at + 2, end - at - 2);
    EXPECT_TRUE(platform::ReadFileBytes(en + "Podrecz/" + page).has_value()) << page;
    ++chapters;
    at = end;
  }
  EXPECT_EQ(chapters, 10);
}

TEST(DemoPages, TextbookPagesUseTheirStyleSheetAndCodePages) {
  const std::string en = ProgramFolder("");
  THtmlEvents ev;
  ev.StyleSheet = StyleSheetsUnder(en + "Podrecz/");
  TTreeRecorder doc;
  ReadHtmlDocument(FileText(en + "Podrecz/Po_to_be.htm"), doc, ev);
  const std::string tree = doc.Dump();
  // The linked sheet colours the heading; Polish letters come through.
  EXPECT_NE(tree.find("block h1 align=center"), std::string::npos) << tree;
  EXPECT_NE(tree.find("18pt"), std::string::npos) << tree;
  EXPECT_NE(tree.find("odmienia się nieregularnie"), std::string::npos) << tree;

  TTreeRecorder ru(204);
  ReadHtmlDocument(FileText(ProgramFolder("-ru") + "Podrecz/Po_byt.htm"), ru);
  EXPECT_NE(ru.Dump().find("Прошедшее время"), std::string::npos);
  EXPECT_NE(ru.Dump().find("(być)"), std::string::npos);
  TTreeRecorder fr(0);
  ReadHtmlDocument(FileText(ProgramFolder("-fr") + "Podrecz/Po_etre.htm"), fr);
  EXPECT_NE(fr.Dump().find("êtes"), std::string::npos);
  EXPECT_NE(fr.Dump().find("«\u00A0guillemets\u00A0»"), std::string::npos);
}

}  // namespace
