// The demo courses' textbook as a learner finds it: every page can be
// reached from something the program offers, and the grammar menu shows
// its titles whole and its exit button where the menu puts it.
#include "textbook/gramatyka_wybor.h"
#include "textbook/grammar_lists.h"

#include "frame/controls/transparent_button.h"
#include "frame/data/topic_rows.h"
#include "frame/demo_course.h"
#include "frame/forms/topic_lists.h"
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "html/view/viewer.h"
#include "platform/codepage.h"
#include "platform/textfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <sstream>

namespace ts = testing_support;

namespace {

const char* const kCourses[] = {"", "-fr", "-ru"};

// ---- Ways into the textbook ---------------------------------------------------
//
// The textbook window opens on a page only from an exercise id beginning
// "Po_" (a row of a topic's control file, or of the grammar exercises, which
// the grammar menu and the results screen list) and from the help page; in
// the window a learner follows links. The grammar menu's chapters only list
// the textbook: a click on them opens nothing.

// Lower-case path under the program folder, "/" separated: the key of a page.
std::string Key(const QString& rel) { return QDir::cleanPath(rel).toLower().toStdString(); }

// What follows `prefix` on each line of a page's tree as the reader builds
// it ("link \"", "control ").
std::vector<std::string> TreeLines(const std::string& path, const std::string& prefix) {
  std::vector<std::string> out;
  const auto text = platform::ReadFileBytes(path);
  if (!text) return out;
  TTreeRecorder doc(238);
  ReadHtmlDocument(*text, doc);
  std::istringstream in(doc.Dump());
  std::string line;
  while (std::getline(in, line)) {
    const size_t at = line.find_first_not_of(' ');
    if (at != std::string::npos && line.compare(at, prefix.size(), prefix) == 0)
      out.push_back(line.substr(at + prefix.size()));
  }
  return out;
}

// The links of a page.
std::vector<std::string> LinksOf(const std::string& path) {
  std::vector<std::string> out;
  for (const std::string& rest : TreeLines(path, "link \""))
    if (rest.rfind('"') != std::string::npos) out.push_back(rest.substr(0, rest.rfind('"')));
  return out;
}

// The rows of a control file, none when it is missing.
std::vector<TTopicRow> RowsOf(const std::string& path, bool grammarList) {
  try {
    return grammarList ? ReadGrammarList(path, GrammarExerciseCapacity)
                       : ReadTopicControlFile(path, TopicChooserCapacity);
  } catch (const std::exception&) {
    return {};
  }
}

// The textbook pages of the program folder `folder` (keys under "podrecz/")
// that no way in reaches.
std::set<std::string> PagesWithoutAWayIn(const std::string& folder) {
  const QDir root(QDir(QString::fromStdString(folder)).absolutePath());
  std::map<std::string, QString> pages;  // key -> path under the folder as stored
  QDirIterator it(root.filePath("Podrecz"), {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString rel = root.relativeFilePath(it.next());
    pages[Key(rel)] = rel;
  }
  std::deque<QString> queue;  // paths under the folder
  auto open = [&](const QString& rel) { queue.push_back(rel); };
  std::vector<TTopicRow> rows;
  for (int topic = 1; topic <= 15; ++topic)
    for (TTopicRow& r : RowsOf(folder + TopicControlFile(topic), false)) rows.push_back(r);
  for (TTopicRow& r : RowsOf(folder + "Sterujace\\16_gramatyka.txt", true)) rows.push_back(r);
  for (const TTopicRow& r : rows)
    if (r.Id.compare(0, 3, "Po_") == 0) open("Podrecz/" + QString::fromStdString(r.Id));
  open("On_CD/Htm/Pomoc.htm");

  std::set<std::string> seen;
  while (!queue.empty()) {
    const QString rel = queue.front();
    queue.pop_front();
    if (!seen.insert(Key(rel)).second) continue;
    const QString stored = pages.count(Key(rel)) ? pages[Key(rel)] : rel;
    const QString pageFolder = QFileInfo(stored).path() + "/";
    for (const std::string& link : LinksOf(folder + stored.toStdString())) {
      const QString l = QString::fromStdString(link);
      const QString upper = l.toUpper();
      // Sounds play, programs and the catalogue open outside the window.
      if (upper.contains(".WAV") || upper.contains(".EXE") || l == "Katalog_index") continue;
      const QString file = l.section('#', 0, 0);
      if (file.isEmpty()) continue;
      if (pages.count(Key(pageFolder + file))) open(pageFolder + file);
    }
  }
  std::set<std::string> out;
  for (const auto& [key, rel] : pages)
    if (!seen.count(key)) out.insert(key);
  return out;
}

std::string Joined(const std::set<std::string>& s) {
  std::string out;
  for (const std::string& k : s) out += (out.empty() ? "" : ", ") + k;
  return out;
}

TEST(DemoTextbook, AWayInIsARowOfAnExerciseListTheHelpPageOrALinkFromAPageReached) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    std::set<std::string> unreached;
  };
  const std::string help = "On_CD/Htm/Pomoc.htm";
  const Case cases[] = {
      {"a chapter of the grammar menu only lists its page",
       {{"Sterujace/15_podrecznik.txt", "Podr\r\nH=Po_a.htm=A\r\n"}, {"Podrecz/Po_a.htm", "<p>a"}},
       {"podrecz/po_a.htm"}},
      {"a topic's row and a grammar exercise's row open their pages",
       {{"Sterujace/14_podroz.txt", "Podroze\r\nH=Po_a.htm=A\r\n"},
        {"Sterujace/16_gramatyka.txt", "Cw\r\nH=Po_b.htm=B\r\n"},
        {"Podrecz/Po_a.htm", "<p>a"},
        {"Podrecz/Po_b.htm", "<p>b"}},
       {}},
      {"an id must begin with Po_ as written",
       {{"Sterujace/14_podroz.txt", "Podroze\r\nH=po_a.htm=A\r\n"}, {"Podrecz/Po_a.htm", "<p>a"}},
       {"podrecz/po_a.htm"}},
      {"links lead on from the help page, across folders and past anchors",
       {{help.c_str(), "<a href=\"../../Podrecz/Po_a.htm\">a</a>"},
        {"Podrecz/Po_a.htm", "<a href=\"Sub/Po_b.htm#x\">b</a> <a href=\"po_a.wav\">sound</a>"},
        {"Podrecz/Sub/Po_b.htm", "<a href=\"../PO_C.HTM\">c</a>"},
        {"Podrecz/Po_c.htm", "<p>c"}},
       {}},
      {"a link from a page nobody reaches leads nowhere",
       {{"Podrecz/Po_a.htm", "<a href=\"Po_b.htm\">b</a>"}, {"Podrecz/Po_b.htm", "<p>b"}},
       {"podrecz/po_a.htm", "podrecz/po_b.htm"}},
  };
  for (const Case& c : cases) {
    ts::TempDir dir;
    for (const auto& [rel, text] : c.files) dir.Write(rel, text);
    EXPECT_EQ(PagesWithoutAWayIn(dir.path()), c.unreached) << c.name;
  }
}

TEST(DemoTextbook, EveryPageOfEachCourseHasAWayIn) {
  for (const char* course : kCourses) {
    const std::string folder = ts::CourseProgramDir(course);
    ASSERT_TRUE(QDir(QString::fromStdString(folder + "Podrecz")).exists()) << folder;
    EXPECT_EQ(Joined(PagesWithoutAWayIn(folder)), "") << "course" << course;
  }
}

// ---- Self-check forms -------------------------------------------------------------
//
// No screen of the program takes a form's submission: a button or picture
// that submits would do nothing when pressed. The pages give their answers
// on the page instead; one form still shows every kind of control.

// The controls of a page as the reader lists them ("input type=... ",
// "select ...", "textarea ...").
std::vector<std::string> ControlsOf(const std::string& path) { return TreeLines(path, "control "); }

TEST(DemoTextbook, NoPageOffersASubmissionAndOneFormShowsEveryControl) {
  int pages = 0;
  for (const char* course : kCourses) {
    const QDir root(QDir(QString::fromStdString(ts::CourseProgramDir(course))).absolutePath());
    QDirIterator it(root.path(), {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const std::string path = it.next().toStdString();
      ++pages;
      for (const std::string& control : ControlsOf(path)) {
        EXPECT_EQ(control.find("type=\"submit\""), std::string::npos) << path << ": " << control;
        EXPECT_EQ(control.find("type=\"image\""), std::string::npos) << path << ": " << control;
      }
    }
  }
  EXPECT_GT(pages, 0);
  const std::vector<std::string> all = ControlsOf(ts::CourseProgramDir("") + "Podrecz/Po_present_continuous.htm");
  auto has = [&](const std::string& start, const std::string& inside = "") {
    for (const std::string& c : all)
      if (c.compare(0, start.size(), start) == 0 && c.find(inside) != std::string::npos) return true;
    return false;
  };
  for (const char* kind :
       {"input type=\"text\"", "input type=\"radio\"", "input type=\"checkbox\"", "input type=\"reset\"", "textarea"})
    EXPECT_TRUE(has(kind)) << kind;
  EXPECT_TRUE(has("select", " multiple")) << "a list box";
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& c) {
    return c.compare(0, 6, "select") == 0 && c.find(" multiple") == std::string::npos;
  })) << "a drop-down list";
}

// ---- Pictures on the pages ----------------------------------------------------------

// The pictures drawn for the course leave magenta where they are to be see-
// through; a page that shows a picture without asking for that (TRANSP on a
// bitmap) shows the magenta.
TEST(DemoTextbook, NoPageShowsThePicturesTransparentColour) {
  int pages = 0;
  for (const char* course : kCourses) {
    const QDir root(QDir(QString::fromStdString(ts::CourseProgramDir(course))).absolutePath());
    QDirIterator it(root.path(), {"*.htm"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const std::string path = it.next().toStdString();
      THTMLViewer viewer;
      viewer.SetCharSet(238);  // as the textbook window reads them
      viewer.resize(993, 613);
      ASSERT_EQ(viewer.LoadHtmlFile(path), "") << path;
      // The whole page at once.
      viewer.resize(993, std::min(viewer.DocHeight() + 20, 8000));
      const QImage shot = viewer.grab().toImage().convertToFormat(QImage::Format_RGB32);
      ++pages;
      int magenta = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) magenta += (shot.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
      EXPECT_EQ(magenta, 0) << path;
    }
  }
  EXPECT_GT(pages, 20);
}

// ---- The grammar menu -----------------------------------------------------------

// The menu's lists measured in the font they are painted in.
class MenuFont : public TTextMeasurer {
 public:
  explicit MenuFont(bool bold) : m_(GrammarListFont(bold)) {}
  int Width(const std::string& text) const override { return m_.horizontalAdvance(platform::Ui(text)); }
  int Height() const override { return m_.height(); }

 private:
  QFontMetrics m_;
};

TEST(DemoTextbook, GrammarMenuTitlesFitTheirColumns) {
  for (const char* course : kCourses) {
    const std::string folder = ts::CourseProgramDir(course);
    const auto chapters = ReadGrammarList(folder + "Sterujace\\15_podrecznik.txt", GrammarChapterCapacity);
    const auto exercises = ReadGrammarList(folder + "Sterujace\\16_gramatyka.txt", GrammarExerciseCapacity);
    // The boxes the menu paints its lists in.
    const auto placedChapters = LayoutGrammarChapters(chapters, 224, MenuFont(true));
    const auto placedExercises =
        LayoutGrammarExercises(exercises, 555, DoneMark(true).width(), MenuFont(false), nullptr);
    for (size_t k = 0; k < chapters.size(); ++k)
      EXPECT_EQ(placedChapters[k].Text, chapters[k].Title) << "course" << course;
    for (size_t k = 0; k < exercises.size(); ++k)
      EXPECT_EQ(placedExercises[k].Text, exercises[k].Title) << "course" << course;
  }
}

TEST(DemoTextbook, TheGrammarMenuKeepsItsExitButtonInItsPlace) {
  LoadDemoStripsAndTexts();
  ts::MessageCatcher quiet;
  TGramatykaWybor menu;
  menu.FormCreate();
  menu.show();
  // Its picture fits between its place and the window's corner, so that
  // the button stands clear of the window's edges.
  EXPECT_EQ(menu.lbl_exit->pos(), QPoint(988, 745));
  EXPECT_TRUE(menu.rect().contains(menu.lbl_exit->geometry()));
  menu.grab().save(QString::fromStdString(ts::OutputDir() + "demo_grammar_menu.png"));
  menu.close();
}

}  // namespace
