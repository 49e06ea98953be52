// The demo course's pages: every textbook page of the three courses and the
// help page read without error, each into its golden tree
// (tests/html/reader/golden/; LEXAVO_UPDATE_GOLDEN=1 writes them anew).
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "platform/textfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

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
  EXPECT_EQ(chapters, 11);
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

  // The French and Russian pages read in the textbook window's own
  // Central European default: each names its code page.
  TTreeRecorder ru(238);
  ReadHtmlDocument(FileText(ProgramFolder("-ru") + "Podrecz/Po_byt.htm"), ru);
  EXPECT_NE(ru.Dump().find("Прошедшее время"), std::string::npos);
  EXPECT_NE(ru.Dump().find("(być)"), std::string::npos);
  TTreeRecorder fr(238);
  ReadHtmlDocument(FileText(ProgramFolder("-fr") + "Podrecz/Po_etre.htm"), fr);
  EXPECT_NE(fr.Dump().find("êtes"), std::string::npos);
  EXPECT_NE(fr.Dump().find("«\u00A0guillemets\u00A0»"), std::string::npos);
}

}  // namespace

namespace {

// The links and anchors of one English page, as the recorder lists them.
struct PageLinks {
  std::vector<std::string> links;
  std::set<std::string> anchors;  // names and IDs, upper case as the viewer looks them up
};

PageLinks LinksOf(const std::string& folder, const std::string& name) {
  PageLinks out;
  const auto text = platform::ReadFileBytes(folder + name);
  if (!text) return out;
  THtmlEvents ev;
  ev.StyleSheet = StyleSheetsUnder(folder);
  TTreeRecorder doc(238);
  ReadHtmlDocument(*text, doc, ev);
  std::istringstream in(doc.Dump());
  std::string line;
  while (std::getline(in, line)) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) continue;
    const size_t q = line.find('"', at), e = line.rfind('"');
    if (q == std::string::npos || e <= q) continue;
    const std::string kind = line.substr(at, q - at), value = line.substr(q + 1, e - q - 1);
    if (kind == "link ") out.links.push_back(value);
    if (kind == "anchor " || kind == "id ") out.anchors.insert(QString::fromStdString(value).toUpper().toStdString());
  }
  return out;
}

// Every link of the English textbook pages that stays inside the textbook
// reaches an existing file, and its "#name" an anchor of that page; the
// long pages lead through their contents by anchors, to each other and to
// a picture shown on its own.
TEST(DemoPages, LinksReachTheirPagesAndAnchors) {
  const std::string folder = ProgramFolder("") + "Podrecz/";
  const QDir dir(QString::fromStdString(folder));
  std::map<std::string, PageLinks> pages;
  for (const QString& f : dir.entryList({"*.htm"}, QDir::Files, QDir::Name))
    pages[f.toStdString()] = LinksOf(folder, f.toStdString());
  // The supplements' sub-folder.
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    for (const QString& f : QDir(dir.filePath(sub)).entryList({"*.htm"}, QDir::Files, QDir::Name))
      pages[(sub + "/" + f).toStdString()] = LinksOf(folder, (sub + "/" + f).toStdString());
  ASSERT_TRUE(pages.count("Po_czasy.htm") && pages.count("Po_liczebniki.htm"));
  std::map<std::string, int> inPage, toOtherAnchor, toPicture;
  for (const auto& [name, page] : pages) {
    for (const std::string& link : page.links) {
      SCOPED_TRACE(name + " -> " + link);
      const std::string upper = QString::fromStdString(link).toUpper().toStdString();
      if (upper.find(".WAV") != std::string::npos || upper.find(".EXE") != std::string::npos) continue;
      // The course catalogue opens in the desktop's browser.
      if (link == "Katalog_index") continue;
      const size_t hash = link.find('#');
      const std::string anchor = hash == std::string::npos ? "" : link.substr(hash + 1);
      // Relative to the page's own folder, as a name under the textbook.
      const std::string pageFolder = name.substr(0, name.find_last_of('/') + 1);
      const std::string file =
          link.substr(0, hash).empty()
              ? std::string()
              : QDir::cleanPath(QString::fromStdString(pageFolder + link.substr(0, hash))).toStdString();
      if (file.empty()) {
        EXPECT_TRUE(page.anchors.count(QString::fromStdString(anchor).toUpper().toStdString()));
        ++inPage[name];
        continue;
      }
      ASSERT_TRUE(platform::ReadFileBytes(folder + file).has_value());
      const QString suffix = QFileInfo(QString::fromStdString(file)).suffix().toLower();
      if (suffix == "gif" || suffix == "png" || suffix == "jpg" || suffix == "bmp") ++toPicture[name];
      if (!anchor.empty()) {
        ASSERT_TRUE(pages.count(file));
        EXPECT_TRUE(pages[file].anchors.count(QString::fromStdString(anchor).toUpper().toStdString()));
        ++toOtherAnchor[name];
      }
    }
  }
  for (const char* page : {"Po_czasy.htm", "Po_liczebniki.htm"}) {
    SCOPED_TRACE(page);
    EXPECT_GE(inPage[page], 5);
    EXPECT_GE(toOtherAnchor[page], 2);
    EXPECT_EQ(toPicture[page], 1);
  }
}

}  // namespace
