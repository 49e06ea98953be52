#include "frame/forms/wyniki_form.h"

#include "frame/data/catalogue.h"
#include "frame/controls/image_controls.h"
#include "frame/data/course_items.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/topic_rows.h"
#include "frame/forms/topic_lists.h"
#include "platform/codepage.h"
#include "frame/demo_course.h"
#include "platform/dialogs.h"
#include "platform/picture.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

namespace ts = testing_support;

namespace {

std::string Bytes(const char* utf8) { return platform::UiBytes(utf8); }

TEST(ResultsArithmetic, TopicRowPercentAndDetail) {
  struct Case {
    std::vector<TResultPair> pairs;
    int percent;
    std::string detail;
  } cases[] = {
      // A dialogue's four modes: only 73 and 74 divide.
      {{{70, 0}, {71, 0}, {73, 80}, {74, 60}}, 70,
       Bytes("Rozumienie, wynik 80 %\rDopasowywanie, wynik 60 %\r")},
      // One record: its percent, no detail.
      {{{208, 90}}, 90, ""},
      // Nothing that divides: the plain sum.
      {{{60, 40}, {200, 30}}, 70, ""},
      {{{200, 100}, {201, 50}, {202, 60}, {203, 70}, {204, 80}}, 90,
       Bytes("Rozpoznawanie, wynik 50 %\rTłumaczenie, wynik 60 %\rDyktando, wynik 70 %\rWpisywanie, wynik 80 %\r")},
      {{{205, 20}, {206, 40}, {207, 60}}, 60, Bytes("Tłumaczenia, wynik 40 %\rUstawianie, wynik 60 %\r")},
      // A type without a name keeps its line; 220 has none.
      {{{220, 50}, {213, 70}}, 60, "wynik 70 %\r"},
      {{}, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TopicRowPercent(c.pairs), c.percent) << c.detail;
    EXPECT_EQ(TopicRowDetail(c.pairs), c.detail);
  }
}

TEST(ResultsArithmetic, LessonPercentCountsOnlyExerciseSteps) {
  EXPECT_EQ(LessonPercent({{20, 100}, {48, 100}, {99, 100}}), 0);
  EXPECT_EQ(LessonDetail({{20, 100}, {48, 100}, {99, 100}}), "");
  EXPECT_EQ(LessonPercent({{20, 100}, {13, 50}, {15, 75}, {211, 80}}), 68);
  EXPECT_EQ(LessonPercent({{20, 100}, {18, 40}, {60, 70}, {212, 30}, {213, 90}}), 46);
  EXPECT_EQ(LessonDetail({{20, 100}, {13, 50}, {0, 0}, {212, 10}}),
            Bytes("Układanie zdań, wynik 50 %\rwynik 0 %\rWybór, wynik 10 %\r"));
}

// The program folder of a demo course built beside the English one.
std::string DemoCourseFolder(const std::string& name) {
  std::string dir = ts::ProgramDir();
  const std::string tail = "program/";
  if (dir.size() >= tail.size() && dir.compare(dir.size() - tail.size(), tail.size(), tail) == 0)
    dir.replace(dir.size() - tail.size(), tail.size(), name + "/");
  return dir;
}

// Every title of the demo courses fits, with its percent, before the bar of
// its row in the row's font: the topic lists' bar at 290 (text at 40), the
// grammar list's at 370 (text at 40) and, from entry 23, at 830 (text at
// 520). Three digits are the widest percent a row shows.
TEST(ResultsDemoTitles, EveryTitleAndItsPercentFitBeforeTheBar) {
  const QFontMetrics m(ResultsListFont());
  constexpr int kGap = 4;
  auto check = [&](const std::string& course, const std::string& file, const TTopicRow& row, int textX, int barX) {
    const QString shown = platform::Ui(row.Title) + QStringLiteral(", wynik 100 %");
    EXPECT_LE(textX + m.horizontalAdvance(shown), barX - kGap)
        << course << " " << file << ": " << shown.toStdString() << " (" << m.horizontalAdvance(shown) << " px)";
  };
  int titles = 0;
  for (const std::string course : {"program", "program-fr", "program-ru"}) {
    const std::string dir = DemoCourseFolder(course);
    for (int t = 1; t <= 15; ++t) {
      const std::string file = TopicControlFile(t);
      for (const TTopicRow& row : ReadTopicControlFile(dir + file, ResultsTopicCapacity)) {
        check(course, file, row, 40, 290);
        ++titles;
      }
    }
    const std::string grammar = "Sterujace\\16_gramatyka.txt";
    const std::vector<TTopicRow> rows = ReadTopicControlFile(dir + grammar, 60);
    for (size_t g = 0; g < rows.size(); ++g) {
      check(course, grammar, rows[g], g < 22 ? 40 : 520, g < 22 ? 370 : 830);
      ++titles;
    }
  }
  EXPECT_GT(titles, 100);
}

class WynikiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadDemoStripsAndTexts();
  }
  void SetUp() override {
    PointAtDemoCourse();
    UserDir = user.path() + "U\\";
    user.Write("U/.keep", "");
    savedLessons = IntroLessonTable;
    IntroLessonTable = TIntroLessonTable{};
    IntroLessonTable.Count = 2;
    auto& l1 = IntroLessonTable.Lessons[1];
    l1.StepCount = 3;
    l1.StepTypes[1] = 20, l1.StepIds[1] = "wd_1";
    l1.StepTypes[2] = 48, l1.StepIds[2] = "wt_1";
    l1.StepTypes[3] = 99, l1.StepIds[3] = "alf_1";
    auto& l2 = IntroLessonTable.Lessons[2];
    l2.StepCount = 2;
    l2.StepTypes[1] = 15, l2.StepIds[1] = "mc_2";
    l2.StepTypes[2] = 60, l2.StepIds[2] = "kl_2";
    BuildCatalogue();
    ASSERT_TRUE(SaveCatalogue());
    savedGrammar = GrammarExerciseEntries;
    OpenExerciseHook = [this](const std::string& id) { calls.push_back("open " + id + " " + std::to_string(SentenceSetFlag)); };
    ResetNavigationTabsHook = [this](int n) { calls.push_back("reset " + std::to_string(n)); };
    GoToScreenHook = [this](int n, int s) { calls.push_back("go " + std::to_string(n) + " " + std::to_string(s)); };
    form = new TWynikiForm;
    form->FormCreate();
  }
  void TearDown() override {
    OpenExerciseHook = nullptr;
    ResetNavigationTabsHook = nullptr;
    GoToScreenHook = nullptr;
    GrammarExerciseEntries = savedGrammar;
    IntroLessonTable = savedLessons;
    delete form;
    UserDir.clear();
  }

  int RowOf(const std::string& id) const {
    for (size_t k = 0; k < form->TopicRows.size(); ++k)
      if (form->TopicRows[k].Id == id) return static_cast<int>(k);
    return -1;
  }
  void Mouse(QWidget* w, QEvent::Type type, QPoint p) {
    QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  // A pixel of a list as painted now.
  QColor ListPixel(QWidget* list, int x, int y) { return list->grab().toImage().pixelColor(x, y); }
  static bool Green(const QColor& c) { return c.green() > c.red() + 30 && c.green() > c.blue() + 30; }

  ts::TempDir user;
  ts::MessageCatcher messages;
  TIntroLessonTable savedLessons;
  std::function<std::vector<TTopicRow>()> savedGrammar;
  TWynikiForm* form = nullptr;
  std::vector<std::string> calls;
};

TEST_F(WynikiTest, TopicTabShowsRecomputedRowsWithBarsDetailsAndClicks) {
  CurrentTopic = 1;
  RecordResult("D_1", 70, 0);
  RecordResult("D_1", 73, 80);
  RecordResult("D_1", 74, 60);
  RecordResult("K_podroz", 208, 100);
  form->HideResultsPanels();
  form->ShowResultsTab(2);
  ASSERT_TRUE(form->isVisible());
  EXPECT_TRUE(form->pb_cwiczenia1->isVisible());
  EXPECT_FALSE(form->pb_lekcje->isVisible());
  const int d = RowOf("D_1"), k = RowOf("K_podroz"), z = RowOf("cw_zestawy\\cw_podroz_zdania.bc3");
  ASSERT_GE(d, 0);
  ASSERT_GE(k, 0);
  ASSERT_GE(z, 0);
  EXPECT_EQ(TopicRowPercent(form->TopicPairs[static_cast<size_t>(d)]), 70);

  // The bar of the 100 % crossword is 100 pixels long, and stays in its frame.
  const QImage list = form->pb_cwiczenia1->grab().toImage();
  const int ky = form->TopicRows[static_cast<size_t>(k)].Top + 5;
  EXPECT_TRUE(Green(list.pixelColor(291, ky)));
  EXPECT_TRUE(Green(list.pixelColor(390, ky)));
  EXPECT_FALSE(Green(list.pixelColor(391, ky)));
  const int dy = form->TopicRows[static_cast<size_t>(d)].Top + 5;
  EXPECT_TRUE(Green(list.pixelColor(360, dy)));
  EXPECT_FALSE(Green(list.pixelColor(362, dy)));

  // Pointing: the dialogue's details; the crossword has one result and none.
  const TTopicRow& dr = form->TopicRows[static_cast<size_t>(d)];
  Mouse(form->pb_cwiczenia1, QEvent::MouseMove, QPoint(dr.Left + 5, dr.Top + 5));
  EXPECT_TRUE(form->lbl_zakladki->isVisible());
  EXPECT_EQ(form->lbl_zakladki->text(), QString::fromUtf8("Rozumienie, wynik 80 %\nDopasowywanie, wynik 60 %"));
  form->grab().save(QString::fromStdString(ts::OutputDir() + "wyniki_form_topics.png"));
  const TTopicRow& kr = form->TopicRows[static_cast<size_t>(k)];
  Mouse(form->pb_cwiczenia1, QEvent::MouseMove, QPoint(kr.Left + 5, kr.Top + 5));
  EXPECT_FALSE(form->lbl_zakladki->isVisible());
  Mouse(form->pb_cwiczenia1, QEvent::MouseMove, QPoint(600, 480));
  EXPECT_FALSE(form->lbl_zakladki->isVisible());

  const TTopicRow& zr = form->TopicRows[static_cast<size_t>(z)];
  Mouse(form->pb_cwiczenia1, QEvent::MouseButtonPress, QPoint(zr.Left + 5, zr.Top + 5));
  Mouse(form->pb_cwiczenia1, QEvent::MouseButtonPress, QPoint(kr.Left + 5, kr.Top + 5));
  Mouse(form->pb_cwiczenia1, QEvent::MouseButtonPress, QPoint(600, 480));
  EXPECT_EQ(calls, (std::vector<std::string>{"open cw_zestawy\\cw_podroz_zdania.bc3 1", "open K_podroz 0"}));

  // Another topic by its label; a result recorded meanwhile shows on return.
  form->TopicLabelClick(14);
  EXPECT_EQ(CurrentTopic, 14);
  EXPECT_EQ(RowOf("D_1"), -1);
  RecordResult("D_14", 73, 40);
  form->ShowResultsTab(2);
  EXPECT_EQ(CurrentTopic, 14);
  ASSERT_GE(RowOf("D_14"), 0);
  EXPECT_EQ(TopicRowPercent(form->TopicPairs[static_cast<size_t>(RowOf("D_14"))]), 20);  // 40 over modes 73 and 74
  form->close();
  EXPECT_TRUE(form->img_tlo->Picture().isNull());
}

// Every demo topic as the learner sees it: no row's text runs into its bar.
TEST_F(WynikiTest, NoDemoTopicRowRunsIntoItsBar) {
  // Three digits everywhere, the widest a row shows.
  for (int i = 1; i <= ExerciseInfoTable.Count; ++i) {
    TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(i)];
    r.LastPercent = r.Id.rfind("D_", 0) == 0 ? 112 : 100;
  }
  form->HideResultsPanels();
  for (int t = 1; t <= 15; ++t) {
    CurrentTopic = t;
    form->ShowResultsTab(2);
    const QImage shot = form->grab().toImage();
    shot.save(QString::fromStdString(ts::OutputDir() + "wyniki_topic_" + std::to_string(t) + ".png"));
    const QPoint at = form->pb_cwiczenia1->pos();
    ASSERT_FALSE(form->TopicRows.empty()) << t;
    for (const TTopicRow& row : form->TopicRows)
      for (int y = row.Top; y < row.Top + 20; ++y)
        for (int x = 286; x < 290; ++x)
          EXPECT_GT(qGray(shot.pixel(at.x() + x, at.y() + y)), 160) << "topic " << t << " " << row.Id << " at " << x << "," << y;
  }
  form->close();
}

// The pointer as the window system moves it: only what the widgets under it
// hear reaches the form.
TEST_F(WynikiTest, TheDetailLabelFollowsThePointerAndHidesWhenItLeavesTheList) {
  CurrentTopic = 1;
  RecordResult("D_1", 73, 80);
  RecordResult("D_1", 74, 60);
  form->HideResultsPanels();
  form->ShowResultsTab(2);
  form->pb_cwiczenia1->grab();
  QApplication::processEvents();
  auto pointAt = [this](QWidget* w, QPoint p) {
    QCursor::setPos(w->mapToGlobal(p));
    QApplication::processEvents();
  };
  const int d = RowOf("D_1");
  ASSERT_GE(d, 0);
  const TTopicRow& row = form->TopicRows[static_cast<size_t>(d)];
  QLabel* label = form->lbl_zakladki;

  pointAt(form->pb_cwiczenia1, QPoint(row.Left + 5, row.Top + 5));
  ASSERT_TRUE(label->isVisible());
  // Onto the label: the list beneath still hears the pointer, so the label
  // never stays over the row it covers.
  const QPoint onLabel = label->geometry().center();
  pointAt(form, onLabel);
  EXPECT_TRUE(!label->isVisible() || !label->geometry().contains(onLabel));

  // Off the list onto the background: the label hides.
  pointAt(form->pb_cwiczenia1, QPoint(row.Left + 5, row.Top + 5));
  ASSERT_TRUE(label->isVisible());
  pointAt(form, QPoint(315, 690));
  EXPECT_EQ(QApplication::widgetAt(form->mapToGlobal(QPoint(315, 690))), form->img_bg);
  EXPECT_FALSE(label->isVisible());

  // The lesson tab's label, left through the side of the list.
  RecordResult("mc_2", 15, 50);
  RecordResult("kl_2", 60, 75);
  form->HideResultsPanels();
  form->ShowResultsTab(1);
  form->pb_lekcje->grab();
  pointAt(form->pb_lekcje, QPoint(5, form->Lessons[1].Top + 5));
  ASSERT_TRUE(form->lbl_zakladki_wstepne->isVisible());
  pointAt(form, QPoint(30, form->pb_lekcje->y() + form->Lessons[1].Top + 5));
  EXPECT_FALSE(form->lbl_zakladki_wstepne->isVisible());
  form->close();
}

TEST_F(WynikiTest, LessonTabCountsExerciseStepsAndOpensTheLesson) {
  RecordResult("wd_1", 20, 100);
  RecordResult("mc_2", 15, 50);
  RecordResult("kl_2", 60, 75);
  form->move(40, 30);
  form->show();
  EXPECT_EQ(form->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());  // centred
  form->HideResultsPanels();
  form->ShowResultsTab(1);
  ASSERT_EQ(form->Lessons.size(), 2u);
  EXPECT_EQ(form->Lessons[0].Percent, 0);  // only dialogue, text and alphabet
  EXPECT_EQ(form->Lessons[1].Percent, 62);
  form->pb_lekcje->grab();
  const TLessonScore& l2 = form->Lessons[1];
  Mouse(form->pb_lekcje, QEvent::MouseMove, QPoint(5, l2.Top + 5));
  EXPECT_TRUE(form->lbl_zakladki_wstepne->isVisible());
  EXPECT_EQ(form->lbl_zakladki_wstepne->text(), QString::fromUtf8("Wybór odpowiedzi, wynik 50 %\nKlawiatura, wynik 75 %"));
  Mouse(form->pb_lekcje, QEvent::MouseButtonPress, QPoint(5, l2.Top + 5));
  Mouse(form->pb_lekcje, QEvent::MouseButtonPress, QPoint(5, 300));
  EXPECT_EQ(calls, (std::vector<std::string>{"reset 2", "go 2 1"}));
}

TEST_F(WynikiTest, GrammarTabStartsItsSecondColumnAtEntry23) {
  GrammarExerciseEntries = [] {
    std::vector<TTopicRow> rows;
    for (int i = 1; i <= 25; ++i)
      rows.push_back({"G", "cw_grz\\g_" + std::to_string(i) + ".txt", Bytes("Ćwiczenie ") + std::to_string(i)});
    return rows;
  };
  form->show();
  form->HideResultsPanels();
  form->ShowResultsTab(3);
  ASSERT_EQ(form->Grammar.size(), 25u);
  form->pb_gramatyka->grab();
  const TTopicRow& e22 = form->Grammar[21].Entry;
  const TTopicRow& e23 = form->Grammar[22].Entry;
  EXPECT_EQ(e22.Left, 0);
  EXPECT_EQ(e23.Left, form->pb_gramatyka->width() / 2);
  EXPECT_EQ(e23.Top, 0);
  Mouse(form->pb_gramatyka, QEvent::MouseButtonPress, QPoint(e23.Left + 50, e23.Top + 5));
  EXPECT_EQ(calls, (std::vector<std::string>{"open cw_grz\\g_23.txt 0"}));

  // The demo course's own grammar list, with one result.
  GrammarExerciseEntries = savedGrammar;
  form->ShowResultsTab(3);
  ASSERT_FALSE(form->Grammar.empty());
  RecordResult(form->Grammar[0].Entry.Id, 210, 80);
  form->ShowResultsTab(3);
  EXPECT_EQ(form->Grammar[0].Percent, 80);
  form->grab().save(QString::fromStdString(ts::OutputDir() + "wyniki_form_grammar.png"));
}

// A missing control file is reported once: the message box's return
// activates the screen, which recomputes the tab and would report it again.
TEST_F(WynikiTest, AMissingTopicFileIsReportedOnceAndShowsAnEmptyList) {
  ts::TempDir empty;
  ProgramDir = empty.path();
  form->ShowResultsTab(2);
  form->ShowResultsTab(2);
  EXPECT_TRUE(form->TopicRows.empty());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("14_podroz.txt")));
  form->pb_cwiczenia1->grab();

  // Readable again: a later failure is reported anew.
  ProgramDir = ts::ProgramDir();
  form->ShowResultsTab(2);
  EXPECT_FALSE(form->TopicRows.empty());
  ProgramDir = empty.path();
  form->ShowResultsTab(2);
  EXPECT_EQ(messages.messages.size(), 2u);
}

// A tab's picture that cannot be loaded is named once in an opening of the
// results screen: not again when the learner comes back to its tab, nor when
// the screen is activated again as the box closes (which shows the tab
// anew). The next opening names it once more.
TEST_F(WynikiTest, ATabPictureThatFailsIsNamedOnceInAnOpening) {
  ts::TempDir data;
  for (const char* name : {"wyniki.bmp", "wyniki_1.jpg", "wyniki_2.jpg", "wyniki_3.jpg"}) {
    QFile demo(QString::fromStdString(ts::ProgramDir() + "On_CD/Gfx/" + name));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly)) << name;
    data.Write(std::string("Gfx/") + name, demo.readAll().toStdString());
  }
  data.Write("Gfx/wyniki_2.jpg", data.Read("Gfx/wyniki_2.jpg").substr(0, 20));
  DataDir = data.path();
  const std::string picture = DataDir + "Gfx\\wyniki_2.jpg";
  std::string error;
  ASSERT_TRUE(platform::LoadPicture(picture, &error).isNull());
  const QString box = platform::CutLongRuns(platform::MessageText(error));
  auto named = [&] {
    return std::count_if(messages.messages.begin(), messages.messages.end(),
                         [&](const platform::Message& m) { return m.text == box; });
  };
  form->show();
  for (int tab : {2, 1, 2, 3, 2, 2}) form->ShowResultsTab(tab);
  form->activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(form->isActiveWindow());
  QEvent activated(QEvent::ActivationChange);
  QApplication::sendEvent(form, &activated);
  EXPECT_EQ(named(), 1);
  EXPECT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(form->img_bg->Picture().isNull());
  form->close();
  form->show();
  form->ShowResultsTab(1);
  EXPECT_FALSE(form->img_bg->Picture().isNull());
  form->ShowResultsTab(2);
  form->ShowResultsTab(2);
  EXPECT_EQ(named(), 2);
  form->close();
}

}  // namespace
