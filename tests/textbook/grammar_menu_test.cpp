/*
 * Checks the grammar menu from its list files up to the finished window. The first tests parse
 * lines, lay entries out with fixed text sizes and look up clicks, without any window. The later
 * ones create the form on the demo course, where FormCreate fills the global chapter and exercise
 * tables and the first paint records the rectangles that clicks and cursor changes depend on. A
 * form must therefore be painted before a press on it can find an entry. Opened exercises are
 * caught through OpenExerciseHook.
 */
#include "textbook/gramatyka_wybor.h"
#include "textbook/grammar_lists.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/demo_course.h"
#include "frame/forms/topic_lists.h"
#include "frame/forms/wyniki_form.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "platform/exception.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

// Every character 7 pixels wide, lines 16 high.
class FixedMeasurer : public TTextMeasurer {
 public:
  // The width counts bytes, which suits the plain ASCII titles used here: "Title" is 35 pixels
  // wide whatever fonts the machine has.
  int Width(const std::string& text) const override { return 7 * static_cast<int>(text.size()); }
  int Height() const override { return 16; }
};

// Halving this rounds down, so the right column begins at 277.
constexpr int kBox = 555;   // the exercise box's width
constexpr int kMark = 27;   // the marks' width

// The rows carry no rectangles yet; those come from RecordGrammarRects.
std::vector<TTopicRow> Entries(int n, const std::string& title = "Title") {
  std::vector<TTopicRow> rows;
  for (int i = 1; i <= n; ++i) rows.push_back({"G", "cw_grz\\g_" + std::to_string(i) + ".txt", title});
  return rows;
}

// ---- Reading the lists ------------------------------------------------------

TEST(GrammarLists, ALineSplitsAtItsFirstTwoEqualsSigns) {
  struct Case {
    const char* line;
    const char* group;
    const char* id;
    const char* title;
  };
  // Text before the first sign is the group, text up to the second is the id, and the rest is the
  // title with any further signs kept. With a single sign the id stays empty, and with none the
  // whole line is the title.
  const Case cases[] = {
      {"H=Po_to_be.htm=Czasownik to be", "H", "Po_to_be.htm", "Czasownik to be"},
      {"G=cw_grz\\a.txt=Tabela: a = b", "G", "cw_grz\\a.txt", "Tabela: a = b"},
      {"G=only one", "G", "", "only one"},
      {"G==no id", "G", "", "no id"},
      {"no sign at all", "", "", "no sign at all"},
      {"G=x=", "G", "x", ""},
  };
  for (const Case& c : cases) {
    const TTopicRow r = ParseGrammarLine(c.line);
    EXPECT_EQ(r.Group, c.group) << c.line;
    EXPECT_EQ(r.Id, c.id) << c.line;
    EXPECT_EQ(r.Title, c.title) << c.line;
  }
  // The title is decoded for the install language; the id is not.
  const int saved = InstallLanguage;
  InstallLanguage = 3;
  const TTopicRow r = ParseGrammarLine("G=cw_#e=La f#ete");
  // The language goes back before the checks, so no later test sees it changed.
  InstallLanguage = saved;
  EXPECT_EQ(r.Id, "cw_#e");
  EXPECT_EQ(r.Title, "La f\xEAte");
}

TEST(GrammarLists, TheHeaderIsSkippedAndEachListKeepsItsCapacity) {
  ts::TempDir dir;
  auto file = [](int n) {
    // The header is written in the form of a real entry, so it can be skipped only for being the
    // first line, not for how it looks.
    std::string text = "G=header=not an entry\r\n";
    for (int i = 1; i <= n; ++i) text += "G=id_" + std::to_string(i) + "=Entry " + std::to_string(i) + "\r\n";
    return text;
  };
  struct Case {
    int lines, capacity;
    size_t kept;
  };
  // Each capacity is tried exactly full and one line over. The surplus line is dropped from the
  // end without an error: 61 lines leave id_1 to id_60.
  const Case cases[] = {{60, GrammarExerciseCapacity, 60}, {61, GrammarExerciseCapacity, 60},
                        {20, GrammarChapterCapacity, 20},  {21, GrammarChapterCapacity, 20},
                        {0, GrammarExerciseCapacity, 0}};
  for (const Case& c : cases) {
    dir.Write("list.txt", file(c.lines));
    const auto rows = ReadGrammarList(dir.path() + "list.txt", c.capacity);
    ASSERT_EQ(rows.size(), c.kept) << c.lines;
    // An empty list has no front or back to look at, so the file with only a header stops at the
    // size check.
    if (c.kept) {
      EXPECT_EQ(rows.front().Id, "id_1");
      EXPECT_EQ(rows.back().Id, "id_" + std::to_string(c.kept));
    }
  }
  ts::ExpectErrorNaming<EInOutError>([&] { ReadGrammarList(dir.path() + "brak.txt", 60); }, "brak.txt");
}

// ---- Layout and hits ------------------------------------------------------------

TEST(GrammarLists, EntriesFromTwentyThreeStandInTheRightColumnFromTheTop) {
  const auto places = LayoutGrammarExercises(Entries(30), kBox, kMark, FixedMeasurer(), nullptr);
  ASSERT_EQ(places.size(), 30u);
  for (int k = 0; k < 30; ++k) {
    const TGrammarPlace& p = places[static_cast<size_t>(k)];
    // Indexes count from 0, so 22 is entry 23. Its row number starts again from 0: entry 24 stands
    // at 18 in the right column, level with entry 2.
    const bool right = k >= 22;
    EXPECT_EQ(p.MarkX, right ? kBox / 2 : 0) << k;
    EXPECT_EQ(p.Y, 18 * (right ? k - 22 : k)) << k;
    EXPECT_EQ(p.MarkY, p.Y + 1) << k;
    // Titles start 32 pixels into their column, at 32 on the left and 309 on the right.
    EXPECT_EQ(p.TextX, p.MarkX + kMark + 5) << k;
    EXPECT_EQ(p.Text, "Title");
    EXPECT_FALSE(p.Done);
  }
  EXPECT_EQ(places[22].Y, 0);  // entry 23 starts the right column at the top
}

TEST(GrammarLists, AClickOnTheTitleOrJustPastItOpensAndOneOnTheMarkDoesNot) {
  std::vector<TTopicRow> rows = Entries(30);
  EXPECT_EQ(HitTopicRow(rows, 40, 5), -1);  // nothing recorded before the first paint
  // Hits are looked up in the rows and not in the layout, so the places have to be copied over
  // first.
  RecordGrammarRects(rows, LayoutGrammarExercises(rows, kBox, kMark, FixedMeasurer(), nullptr));
  const int title = 5 * 7;
  struct Case {
    int x, y, hit;
  };
  const int r = kBox / 2;  // the right column
  const Case cases[] = {
      {0, 5, -1},                               // the mark of entry 1
      {kMark + 4, 5, -1},                       // between the mark and the title
      {kMark + 5, 0, 0},                        // the title's top left corner
      {kMark + 5 + title, 16, 0},               // the end of the title, bottom edge
      {kMark + 5 + title + 2 + kMark, 8, 0},    // 2 pixels and a mark's width further
      {kMark + 5 + title + 2 + kMark + 1, 8, -1},
      {40, 17, -1},                             // between entries 1 and 2
      {40, 18, 1},
      {40, 21 * 18 + 3, 21},                    // entry 22, the left column's last
      {r + 3, 3, -1},                           // the mark of entry 23
      {r + kMark + 5, 3, 22},
      {r + kMark + 5 + title + 2 + kMark, 7 * 18, 29},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTopicRow(rows, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(GrammarLists, LongTitlesAreCutToTheirColumn) {
  // Eighty characters need 560 pixels, more than the whole box, so both columns have to cut.
  std::vector<TTopicRow> rows = Entries(30, std::string(80, 'x'));
  const auto places = LayoutGrammarExercises(rows, kBox, kMark, FixedMeasurer(), nullptr);
  for (size_t k = 0; k < places.size(); ++k) {
    const TGrammarPlace& p = places[k];
    const int columnEnd = k < 22 ? kBox / 2 : kBox;
    // The width includes the extra 2 + 27 pixels that react to clicks. On the left 30 characters
    // fit, dots included: 32 + 210 + 29 = 271, below 277, while one more would reach 278.
    EXPECT_LT(p.Left + p.Width, columnEnd) << k;  // inclusive bounds stay off the next column
    EXPECT_GE(p.Left + p.Width, columnEnd - 7 - 3) << k;  // and little room is wasted
    EXPECT_EQ(p.Text.substr(p.Text.size() - 3), "...") << k;
  }
  // A click on the right column's mark never reaches the left entry.
  RecordGrammarRects(rows, places);
  EXPECT_EQ(HitTopicRow(rows, kBox / 2, 5), -1);
  // The last pixel of the left column belongs to no entry either, as the cut title's area ends
  // before it.
  EXPECT_EQ(HitTopicRow(rows, kBox / 2 - 1, 5), -1);

  // Chapters stand right-aligned 5 pixels from the edge; a long one is cut
  // so that it starts inside the box.
  const std::vector<TTopicRow> chapters = {{"H", "Po_a.htm", "Short"}, {"H", "Po_b.htm", std::string(60, 'y')}};
  const auto c = LayoutGrammarChapters(chapters, 224, FixedMeasurer());
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].TextX, 224 - 35 - 5);
  EXPECT_EQ(c[0].Y, 0);
  EXPECT_EQ(c[1].Y, 18);
  EXPECT_EQ(c[0].Left, c[0].TextX);
  // A chapter's width is that of its text alone; the extra room that exercises get beyond the
  // title is absent here.
  EXPECT_EQ(c[0].Width, 35);
  EXPECT_GE(c[1].TextX, 0);
  EXPECT_EQ(c[1].TextX + c[1].Width, 224 - 5);
  EXPECT_EQ(c[1].Text.substr(c[1].Text.size() - 3), "...");
}

// ---- The menu on the demo course ---------------------------------------------

class GrammarMenuTest : public ::testing::Test {
 protected:
  // The strips and texts are loaded once for the whole suite, before any form is made.
  static void SetUpTestSuite() { LoadDemoStripsAndTexts(); }
  void SetUp() override {
    ASSERT_TRUE(StartDemoCatalogue(user));
    // The hook stands in for opening an exercise and notes the id. It also checks that the menu
    // has already set IntroLessonMode back to 0, which is why the mode is set to 1 below.
    OpenExerciseHook = [this](const std::string& id) {
      opened.push_back(id);
      EXPECT_EQ(IntroLessonMode, 0);
    };
    IntroLessonMode = 1;
    form = new TGramatykaWybor;
    // This reads the lists into the global tables, so the catalogue has to be running by now.
    form->FormCreate();
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture and must not outlive it.
    OpenExerciseHook = nullptr;
    delete form;
    UserDir.clear();
  }
  // Gives -1 for an unknown id, so callers check the result before using it as an index.
  int RowOf(const std::string& id) const {
    for (size_t k = 0; k < GrammarExerciseTable.size(); ++k)
      if (GrammarExerciseTable[k].Id == id) return static_cast<int>(k);
    return -1;
  }
  void Press(QWidget* w, QPoint p) { PressLeft(w, p); }
  void Move(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The event is handled before sendEvent returns, so the new cursor can be checked straight
    // away.
    QCoreApplication::sendEvent(w, &e);
  }

  ts::TempDir user;
  ts::MessageCatcher messages;
  TGramatykaWybor* form = nullptr;
  std::vector<std::string> opened;
};

TEST_F(GrammarMenuTest, ListsTheCourseAndOpensAClickedExercise) {
  ASSERT_EQ(GrammarChapterTable.size(), 11u);
  // The test below indexes entry 25 directly and needs it to exist, hence the assert.
  ASSERT_GE(GrammarExerciseTable.size(), 30u);
  EXPECT_EQ(GrammarChapterTable[0].Id.substr(0, 3), "Po_");
  EXPECT_TRUE(messages.messages.empty());
  // The results screen's grammar tab lists the same exercises.
  ASSERT_TRUE(GrammarExerciseEntries);
  EXPECT_EQ(GrammarExerciseEntries().size(), GrammarExerciseTable.size());

  form->show();
  EXPECT_EQ(form->size(), QSize(1024, 768));
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(form->img_tlo->Picture().isNull());
  EXPECT_FALSE(form->panel_lbl_info->isVisible());
  EXPECT_FALSE(form->lbl_exit->toolTip().isEmpty());
  // The exit label stays inside the window.
  EXPECT_TRUE(form->rect().contains(form->lbl_exit->geometry()));
  form->grab();  // the first paint records the rectangles
  // The flag drops once the rectangles have been recorded, so later paints need not record them
  // again.
  EXPECT_FALSE(form->RecordExercises);
  ASSERT_TRUE(GrammarExerciseTable[0].Recorded);
  ASSERT_TRUE(GrammarChapterTable[0].Recorded);

  const int table = RowOf("cw_grz\\tabele\\cw_grz_have_got.txt");
  // Index 25 is the fourth entry of the right column, which begins at index 22.
  const int right = 25;
  ASSERT_GE(table, 0);
  const TTopicRow& t = GrammarExerciseTable[static_cast<size_t>(table)];
  const TTopicRow& r = GrammarExerciseTable[static_cast<size_t>(right)];
  EXPECT_GE(r.Left, form->cwiczenia_pb1->width() / 2);
  Press(form->cwiczenia_pb1, QPoint(t.Left + 2, t.Top + 4));
  Press(form->cwiczenia_pb1, QPoint(4, t.Top + 4));  // its mark
  // The far corner still counts as a hit because the bounds are inclusive.
  Press(form->cwiczenia_pb1, QPoint(r.Left + r.Width, r.Top + r.Height));
  // Three presses give two openings, since the one on the mark finds no entry.
  EXPECT_EQ(opened, (std::vector<std::string>{t.Id, r.Id}));

  // The hand over an entry, the arrow elsewhere; chapters only point.
  Move(form->cwiczenia_pb1, QPoint(t.Left + 2, t.Top + 4));
  EXPECT_EQ(form->cwiczenia_pb1->cursor().shape(), Qt::PointingHandCursor);
  Move(form->cwiczenia_pb1, QPoint(4, t.Top + 4));
  EXPECT_EQ(form->cwiczenia_pb1->cursor().shape(), Qt::ArrowCursor);
  const TTopicRow& c = GrammarChapterTable[0];
  // The info panel is shown by hand so that the next move can be seen to hide it; the background
  // is tried the same way further down.
  form->panel_lbl_info->show();
  Move(form->Podrecznik_pb, QPoint(c.Left + 2, c.Top + 4));
  EXPECT_EQ(form->Podrecznik_pb->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(form->panel_lbl_info->isVisible());
  Press(form->Podrecznik_pb, QPoint(c.Left + 2, c.Top + 4));
  // The count is unchanged after the press on a chapter: it opens no exercise.
  EXPECT_EQ(opened.size(), 2u);
  form->panel_lbl_info->show();
  Move(form->img_tlo, QPoint(20, 700));
  EXPECT_FALSE(form->panel_lbl_info->isVisible());

  form->lbl_exit->Click();
  EXPECT_FALSE(form->isVisible());
  // Closing also lets go of the background picture.
  EXPECT_TRUE(form->img_tlo->Picture().isNull());
}

TEST_F(GrammarMenuTest, ARecordedResultShowsTheDoneMarkAtTheNextPaint) {
  form->show();
  form->grab();
  const int k = RowOf("cw_grz\\teksty\\cw_grz_articles.txt");
  ASSERT_GE(k, 0);
  // Each call paints the form anew and reads one pixel, so it shows the state of the results at
  // that moment. The row's recorded top is relative to the exercise box, whose own position in the
  // form is added.
  auto markPixel = [&] {
    const QImage shot = form->grab().toImage();
    const TTopicRow& r = GrammarExerciseTable[static_cast<size_t>(k)];
    // Inside the mark's box, clear of the tick (the mark stands 1 pixel
    // below the row's top).
    return shot.pixelColor(form->cwiczenia_pb1->pos() + QPoint(8, r.Top + 1 + 4));
  };
  const QColor done(0x4C, 0x9A, 0x2A);
  EXPECT_NE(markPixel(), done);
  // The second result belongs to a different row, so the pixel checked next depends on the first
  // one.
  RecordResult("cw_grz\\teksty\\cw_grz_articles.txt", 212, 100);
  RecordResult("cw_grz\\tabele\\cw_grz_to_be.txt", 210, 60);
  // Nothing asks the form to reload between recording and this grab, so painting itself has to
  // look up the results.
  EXPECT_EQ(markPixel(), done);

  // The screenshot of the menu with done and not-done marks.
  form->grab().save(QString::fromStdString(ts::OutputDir() + "gramatyka_wybor.png"));
}

TEST_F(GrammarMenuTest, ResultsOpenOnTheGrammarTab) {
  form->show();
  form->btn_wyniki->Click();
  // The results form is shared and not owned by this test, so it is closed here and not deleted.
  TWynikiForm& w = TheWynikiForm();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.LastTab, 3);
  // The results list takes its rows from the menu's exercises, so the two sizes must agree.
  EXPECT_EQ(w.Grammar.size(), GrammarExerciseTable.size());
  w.close();
  form->close();
}

TEST_F(GrammarMenuTest, AMissingListIsNamedAndTheMenuOpensWithoutIt) {
  const std::string saved = ProgramDir;
  ts::TempDir dir;
  // Only the chapter list exists in this folder. Its first line is the header, which leaves one
  // chapter.
  dir.Write("Sterujace/15_podrecznik.txt", "Chapters\r\nH=Po_a.htm=A\r\n");
  ProgramDir = dir.path();
  // A second form beside the fixture's own fills the same global tables, so from here on they
  // describe this one.
  TGramatykaWybor other;
  other.FormCreate();
  // Restored before the assert below, which would leave the test early if it failed.
  ProgramDir = saved;
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("16_gramatyka.txt")));
  EXPECT_EQ(GrammarChapterTable.size(), 1u);
  EXPECT_TRUE(GrammarExerciseTable.empty());
  other.show();
  other.grab();  // an empty list paints nothing and records nothing
  EXPECT_FALSE(other.RecordExercises);
  // The point lies where the first entry's title would be; with an empty table the press must find
  // nothing and open nothing.
  Press(other.cwiczenia_pb1, QPoint(40, 5));
  EXPECT_TRUE(opened.empty());
  other.close();
}

}  // namespace
