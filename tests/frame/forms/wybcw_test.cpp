/*
 * Checks the topic list from the bottom up: reading a control file into rows, placing them under
 * headings, finding the row at a point, and then the chooser form that joins these steps. Painting
 * records a rectangle in the rows and a press is looked up in those rectangles, so a test has to
 * grab the form before it clicks. A hook notes the id and the sentence flag of an opened exercise,
 * which lets the tests follow a click to its end.
 */
#include "frame/forms/wybcw_form.h"

#include "frame/data/catalogue.h"
#include "frame/controls/image_controls.h"
#include "frame/data/course_items.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/data/settings.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/topic_rows.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "frame/demo_course.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

std::vector<TTopicRow> Rows(std::initializer_list<const char*> groups) {
  std::vector<TTopicRow> rows;
  for (const char* g : groups) rows.push_back({g, std::string("id_") + g, "t"});
  return rows;
}

TEST(TopicRows, ReadsGroupIdAndTrimmedTitleAfterTheHeader) {
  ts::TempDir dir;
  // The first line is dropped even though it contains equals signs, and the blank line gives no
  // row, so six lines leave four rows. The first two equals signs split a line and later ones
  // belong to the title; fields that are absent come out empty.
  dir.Write("t.txt",
            "Header=not=a row\r\n"
            "D=D_1=  Dialog = with equals  \r\n"
            "\r\n"
            "Z=cw\\z.bc3=\r\n"
            "X=only\r\n"
            "lonely\r\n");
  const auto rows = ReadTopicControlFile(dir.path() + "t.txt", TopicChooserCapacity);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Group, "D");
  EXPECT_EQ(rows[0].Id, "D_1");
  EXPECT_EQ(rows[0].Title, "Dialog = with equals");
  EXPECT_EQ(rows[1].Id, "cw\\z.bc3");
  EXPECT_EQ(rows[1].Title, "");
  EXPECT_EQ(rows[2].Id, "only");
  EXPECT_EQ(rows[3].Group, "lonely");
  EXPECT_EQ(rows[3].Id, "");
  // The plain reader throws for a missing file; turning that into a message is left to the form,
  // as the last test shows.
  EXPECT_THROW(ReadTopicControlFile(dir.path() + "none.txt", 70), EInOutError);
}

// The chooser keeps 70 rows and the results screen 60; longer files are
// cut there, never written past the end.
TEST(TopicRows, EachScreenKeepsItsOwnCapacity) {
  ts::TempDir dir;
  std::string text = "Long\r\n";
  // Eighty rows exceed both capacities, and the last ids kept show that the cut drops the end of
  // the file.
  for (int i = 1; i <= 80; ++i) text += "S=id_" + std::to_string(i) + "=Row " + std::to_string(i) + "\r\n";
  dir.Write("long.txt", text);
  const auto chooser = ReadTopicControlFile(dir.path() + "long.txt", TopicChooserCapacity);
  const auto results = ReadTopicControlFile(dir.path() + "long.txt", ResultsTopicCapacity);
  ASSERT_EQ(chooser.size(), 70u);
  ASSERT_EQ(results.size(), 60u);
  EXPECT_EQ(chooser.back().Id, "id_70");
  EXPECT_EQ(results.back().Id, "id_60");
}

TEST(TopicRows, HeadingsAtEveryChangeOfGroup) {
  // D, D, P, D: three headings, the third one D's again.
  TTopicListLayout l = LayoutTopicList(Rows({"D", "D", "P", "D"}), 4, 16, 18);
  ASSERT_EQ(l.Headings.size(), 3u);
  EXPECT_EQ(l.Headings[0].TextId, 19);
  EXPECT_EQ(l.Headings[1].TextId, 20);
  EXPECT_EQ(l.Headings[2].TextId, 19);
  EXPECT_EQ(l.Headings[0].Y, 4);
  // The arguments act as a gap of 4 before a heading, a heading height of 16 and a row step of 18.
  // The first heading is at 4 and its rows at 20 and 38; the next free line is 56, so P's heading
  // goes to 60 and its row to 76, then D's to 98 and 114.
  EXPECT_EQ(l.RowY, (std::vector<int>{20, 38, 76, 114}));
  EXPECT_EQ(l.Headings[2].Y, 98);

  // A group without a heading of its own repeats the last one; before any
  // there is none.
  l = LayoutTopicList(Rows({"H", "T", "G", "K", "R", "S", "Z"}), 4, 18, 20);
  std::vector<int> ids;
  for (const auto& h : l.Headings) ids.push_back(h.TextId);
  // H comes first and has no heading text, so its entry holds 0, while G repeats T's 101. Both
  // still get an entry in Headings.
  EXPECT_EQ(ids, (std::vector<int>{0, 101, 101, 23, 24, 21, 22}));
}

TEST(TopicRows, OnlyPaintedRowsAreHitAndBoundsAreInclusive) {
  std::vector<TTopicRow> rows = Rows({"D", "P"});
  EXPECT_EQ(HitTopicRow(rows, 0, 0), -1);  // nothing recorded yet
  rows[0].SetRect(32, 20, 100, 16);
  rows[1].SetRect(32, 38, 100, 16);
  EXPECT_EQ(HitTopicRow(rows, 32, 20), 0);
  // The far corner still counts: 32 + 100 is 132 and 20 + 16 is 36.
  EXPECT_EQ(HitTopicRow(rows, 132, 36), 0);
  EXPECT_EQ(HitTopicRow(rows, 31, 25), -1);
  EXPECT_EQ(HitTopicRow(rows, 50, 37), -1);  // between the rows
  EXPECT_EQ(HitTopicRow(rows, 50, 38), 1);
  EXPECT_EQ(HitTopicRow(rows, 133, 40), -1);
}

// ---- The form on the demo course ------------------------------------------

class WybCwTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadDemoStripsAndTexts();
    ReadGroupNames();
  }
  void SetUp() override {
    // When this fails the test body is skipped but TearDown still runs; form is then null, which
    // delete accepts.
    ASSERT_TRUE(StartDemoCatalogue(user));
    OpenExerciseHook = [this](const std::string& id) {
      opened.push_back(id);
      flags.push_back(SentenceSetFlag);
      EXPECT_EQ(IntroLessonMode, 0);
    };
    // Set to 1 so that the check in the hook proves the form has cleared it before the exercise
    // opens.
    IntroLessonMode = 1;
    form = new TWybCwForm;
    form->FormCreate();
  }
  void TearDown() override {
    // The hook captures this fixture and must not outlive it.
    OpenExerciseHook = nullptr;
    delete form;
    UserDir.clear();
  }

  // The list's row k by its id.
  int RowOf(const std::string& id) const {
    for (size_t k = 0; k < form->Rows.size(); ++k)
      if (form->Rows[k].Id == id) return static_cast<int>(k);
    return -1;
  }
  void Press(QWidget* w, QPoint p) { PressLeft(w, p); }
  // Needs a painted list, since it reads the recorded rectangle. The index is not checked, so
  // callers first make sure that RowOf did not return -1.
  QPoint Inside(int k) const {
    const TTopicRow& r = form->Rows[static_cast<size_t>(k)];
    return {r.Left + 3, r.Top + r.Height / 2};
  }

  ts::TempDir user;
  ts::MessageCatcher messages;
  TWybCwForm* form = nullptr;
  // Filled in step with flags: entry n of both belongs to the same opened exercise.
  std::vector<std::string> opened;
  std::vector<int> flags;
};

TEST_F(WybCwTest, OpensOnTopicOneAndAClickedRowOpensItsExercise) {
  // Any topic but 1 would do; showing the form has to set it back.
  CurrentTopic = 7;
  form->move(40, 30);
  form->show();
  EXPECT_EQ(form->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());  // centred
  EXPECT_EQ(CurrentTopic, 1);
  ASSERT_EQ(form->Rows.size(), 9u);  // "Sterujace\14_podroz.txt"
  EXPECT_FALSE(form->img_dzial->Picture().isNull());
  EXPECT_FALSE(form->img_tlo->Picture().isNull());
  form->grab();  // the first paint records the rectangles
  ASSERT_TRUE(form->Rows[0].Recorded);

  const int z = RowOf("cw_zestawy\\cw_podroz_zdania.bc3");
  const int d = RowOf("D_1");
  ASSERT_GE(z, 0);
  ASSERT_GE(d, 0);
  Press(form->panel_PaintBox1, Inside(z));
  Press(form->panel_PaintBox1, Inside(d));
  // Between two rows: the gap under a row's text.
  const TTopicRow& r = form->Rows[static_cast<size_t>(d)];
  // The bottom edge is inclusive, so Top + Height would still hit the row and one pixel more is
  // the first miss. The expected list of two ids confirms that nothing opened.
  Press(form->panel_PaintBox1, QPoint(r.Left + 3, r.Top + r.Height + 1));
  EXPECT_EQ(opened, (std::vector<std::string>{"cw_zestawy\\cw_podroz_zdania.bc3", "D_1"}));
  // The sentence set is pressed first, so the 0 for D_1 also shows that its flag does not linger.
  EXPECT_EQ(flags, (std::vector<int>{1, 0}));

  form->close();
  EXPECT_TRUE(form->img_tlo->Picture().isNull());
}

TEST_F(WybCwTest, ADoneExerciseGetsTheDoneMarkInAnyMode) {
  form->show();
  const int d = RowOf("D_1");
  ASSERT_GE(d, 0);
  // Grabs anew on every call, so a result recorded in between is painted. The row's Top counts
  // from the paint box, hence the box's position is added to reach the pixel in the form's
  // picture.
  auto markPixel = [&] {
    const QImage shot = form->grab().toImage();
    const TTopicRow& r = form->Rows[static_cast<size_t>(d)];
    return shot.pixelColor(form->panel_PaintBox1->pos() + QPoint(8, r.Top + 14));
  };
  const QColor before = markPixel();
  // Mode 73 of the dialogue, not the dialogue's own code.
  RecordResult("D_1", 73, 80);
  EXPECT_TRUE(WasDone("D_1"));
  const QColor after = markPixel();
  EXPECT_NE(before, after);
  EXPECT_EQ(after, QColor(0x4C, 0x9A, 0x2A));

  // The screenshot of the chooser with one exercise done.
  form->grab().save(QString::fromStdString(ts::OutputDir() + "wybcw_form.png"));
}

TEST_F(WybCwTest, TopicLabelsReadTheirControlFilesAndAMissingFileIsReported) {
  form->show();
  // Leaves rows in the list, so that the failed read below has something to clear.
  form->TopicLabelClick(14);
  EXPECT_EQ(CurrentTopic, 14);
  ASSERT_FALSE(form->Rows.empty());
  EXPECT_NE(RowOf("D_14"), -1);  // "Sterujace\1_dom.txt"

  form->ReadTopicControlFile(ProgramDir + "Sterujace\\brak.txt");
  EXPECT_TRUE(form->Rows.empty());
  // Exactly one message is expected, and the assertion also guards the index on the next line.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("brak.txt")));
  form->grab();  // an empty list paints nothing
  EXPECT_TRUE(opened.empty());
}

}  // namespace
