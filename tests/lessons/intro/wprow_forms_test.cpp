// The lesson menu, the lesson dialogue and the lesson text on the demo
// course, with a player that only logs.
#include "lessons/intro/wprow_forms.h"

#include "lessons/intro/intro_content.h"
#include "platform/textfile.h"

#include "frame/controls/image_controls.h"
#include "frame/data/course_items.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/sound/sound_playback.h"
#include "platform/paths.h"
#include "lessons/dialogues/step_player.h"
#include "support/testsupport.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::StepPlayer;

// Fixture that points the program's globals at the demo course and puts the logging players in
// place. The players are members of the fixture, so the global player pointers must be dropped in
// TearDown, before the members are destroyed.
class IntroScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string course = testing_support::ProgramDir();
    // Skipping here ends SetUp and the test body does not run, but TearDown still does, so it may
    // only undo things that are harmless to undo twice.
    if (!platform::FileExists(course + "wstepne.txt")) GTEST_SKIP() << "no demo course";
    ExeDir = ProgramDir = course;
    DataDir = course + "On_CD\\";
    LangDir = "Lang_lum\\0\\";
    InstallLanguage = CourseLanguage = 1;
    // Comes after the directory globals change and before the first load, so that no path found
    // for an earlier test's directories is used again.
    platform::ClearPathCache();
    {
      testing_support::MessageCatcher quiet;
      LoadTextCatalogue();
    }
    {
      // The shared button strips, as the program loads them at start-up.
      testing_support::MessageCatcher quiet;
      // The form lives only for this block; the screens need just what FormCreate leaves in the
      // shared strips.
      TForm5 f5;
      f5.FormCreate();
    }
    ReadLessonIndex();
    ReadIntroRecords();
    SetPlayers(&main, &second);
    // Both are globals that an earlier test's playback may have left set.
    PlaybackMode.clear();
    CurrentLine = 0;
  }
  void TearDown() override {
    PlaybackScreens() = {};
    SetPlayers(nullptr, nullptr);
    // A test's hooks capture its local variables by reference, and those are gone by now; a hook
    // left in place would write to dead memory on the next navigation.
    GoToScreenHook = nullptr;
    ResetNavigationTabsHook = nullptr;
  }
  void Shot(QWidget* w, const std::string& name) {
    w->grab().save(QString::fromStdString(testing_support::OutputDir() + name));
  }
  StepPlayer main, second;
};

// The lesson count is raised to 9, one more than the tiles, to show that the menu stops at eight
// instead of reaching past its last tile.
TEST_F(IntroScreens, MenuShowsAtMostEightTilesAndOpensALesson) {
  TWstepneForm menu;
  const TIntroLessonTable saved = IntroLessonTable;
  IntroLessonTable.Count = 9;
  menu.show();
  int shown = 0;
  // Tiles are counted from 1, and each visible one adds 1 because a bool converts to 0 or 1.
  for (int k = 1; k <= 8; ++k) shown += menu.Fom[static_cast<size_t>(k)]->isVisible();
  EXPECT_EQ(shown, 8);
  IntroLessonTable = saved;
  // Closing and showing again makes the menu set its tiles anew from the restored count.
  menu.close();
  menu.show();
  shown = 0;
  for (int k = 1; k <= 8; ++k) shown += menu.Fom[static_cast<size_t>(k)]->isVisible();
  EXPECT_EQ(shown, IntroLessonTable.Count);
  std::vector<std::pair<int, int>> opened;
  int reset = 0;
  GoToScreenHook = [&](int lesson, int step) { opened.push_back({lesson, step}); };
  ResetNavigationTabsHook = [&](int lesson) { reset = lesson; };
  // A tile first has to reset the tabs for its lesson and then open it at step 1, so tile 2 gives
  // reset 2 and the pair (2, 1).
  menu.TileClick(2);
  EXPECT_EQ(reset, 2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::make_pair(2, 1));
  menu.TileEnter(1);
  EXPECT_EQ(menu.InfoText, GetText(102));
  EXPECT_NE(menu.InfoText.find("<OBCE>"), std::string::npos);
  EXPECT_TRUE(menu.pb_info->isVisible());
  Shot(&menu, "intro_menu.png");
  menu.TileLeave();
  EXPECT_FALSE(menu.pb_info->isVisible());
}

TEST_F(IntroScreens, LessonDialoguePlaysLinesAndShowsTranslations) {
  TWprow_Dialog_Form form;
  form.FormCreate();
  form.show();
  form.LoadIntroDialogue("wd_1");
  ASSERT_EQ(form.Lines().size(), 5u);
  EXPECT_EQ(form.Lines()[0].Sound, "wd_1_1");
  EXPECT_FALSE(form.Instruction().empty());
  // An id without a record keeps what the screen had.
  form.LoadIntroDialogue("no_such_id");
  EXPECT_EQ(form.Lines().size(), 5u);
  form.btn_playAllClick();
  EXPECT_EQ(DialogueSource, 0);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(main.Last(), DataDir + "Dialogi\\wd_1_" + std::to_string(n) + ".wav");
    EXPECT_EQ(CurrentLine, n);
    // Finishing a sound is what starts the next line, so the next turn of the loop finds line n +
    // 1 playing. After the fifth there is no next line and the playback mode goes back to empty.
    main.Finish();
  }
  EXPECT_EQ(PlaybackMode, "");
  form.PbPress(form.LineRect(3).center());
  EXPECT_EQ(main.Last(), DataDir + "Dialogi\\wd_1_3.wav");
  EXPECT_EQ(PlaybackMode, "dialog");
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(DialogueLines.Line[static_cast<size_t>(n)].Colour, n == 3 ? clBlue : clBlack) << n;
  form.PbMove(form.LineRect(2).center());
  EXPECT_TRUE(form.lbl_tlumacz->isVisible());
  EXPECT_EQ(form.lbl_tlumacz->text(), QString::fromUtf8("Cześć, Kate! Jestem Mark. Miło cię poznać."));
  Shot(&form, "intro_dialogue.png");
  form.PbMove(QPoint(890, 400));
  EXPECT_FALSE(form.lbl_tlumacz->isVisible());
  // A tab opens that step of the lesson.
  int step = 0;
  // The hook captures a local and TearDown does not clear this one, so the test empties it itself
  // at the end.
  OpenLessonStep = [&](int s) { step = s; };
  form.TabSelected(2);
  EXPECT_EQ(step, 2);
  OpenLessonStep = nullptr;
}

TEST_F(IntroScreens, LessonTextDrawsTagsAndPlaysHotSpots) {
  TWprow_Tekst_Form form;
  form.FormCreate();
  form.show();
  form.LoadIntroText("wt_1");
  ASSERT_FALSE(form.TextLines().empty());
  const TIntroTextLayout& l = form.Layout();
  // A fatal check, because the code below reads HotSpots[0].
  ASSERT_GE(l.HotSpots.size(), 5u);
  EXPECT_EQ(l.HotSpots[0].SoundFile, "good_morning.wav");
  bool bold = false, polish = false;
  for (const TTextRun& r : l.Runs) {
    bold |= r.Style.Bold;
    polish |= r.Style.Polish;
  }
  EXPECT_TRUE(bold);
  EXPECT_TRUE(polish);
  // The middle of the spot is pressed, so the test does not depend on whether its edges count as
  // inside.
  const THotSpot h = l.HotSpots[0];
  form.PbPress(QPoint((h.Left + h.Right) / 2, (h.Top + h.Bottom) / 2));
  EXPECT_EQ(main.Last(), DataDir + "sample_wstep\\good_morning.wav");
  Shot(&form, "intro_text.png");
  // A text whose file is missing keeps the lines it had.
  const auto before = form.TextLines();
  form.LoadIntroText("no_such_id");
  EXPECT_EQ(form.TextLines(), before);
}

// A lesson text's lines end at CR, at LF and at CR LF alike: a file with
// old line ends shows each line on its own, and a text of more lines than
// the screen keeps shows its first 200, whatever its line ends.
TEST_F(IntroScreens, LessonTextLinesEndAtCrAtLfAndAtCrLf) {
  // The temporary course must hold the text under the file name that record "wt_1" gives, so the
  // name is looked up in the loaded table, whose items count from 1.
  std::string file;
  for (int i = 1; i <= IntroTable.Count; ++i)
    if (IntroTable.Items[static_cast<size_t>(i)].Id == "wt_1")
      file = std::string(IntroTable.Items[static_cast<size_t>(i)].Content);
  ASSERT_FALSE(file.empty());
  // `count` numbered lines "L1".."L<count>", each closed by `end`.
  auto numbered = [](int count, const std::string& end) {
    std::pair<std::string, std::vector<std::string>> out;
    for (int i = 1; i <= count; ++i) {
      out.first += "L" + std::to_string(i) + end;
      if (i <= kMaxIntroTextLines) out.second.push_back("L" + std::to_string(i));
    }
    return out;
  };
  // One case far over the limit, one a single line over it with two-byte line ends, and one
  // exactly at it.
  const auto crs = numbered(260, "\r"), crlfs = numbered(201, "\r\n"), exact = numbered(200, "\r");
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // In the mixed case CR LF closes the second line as one end, the CR after it closes an empty
  // line, and the final LF adds no fifth line. The byte \xF1 must come through unconverted.
  const Case cases[] = {
      {"mixed line ends",
       "Good morning.\rDzie\xF1 dobry.\r\n\rThe end\n",
       {"Good morning.", "Dzie\xF1 dobry.", "", "The end"}},
      {"260 lines ended by a lone CR", crs.first, crs.second},
      {"201 lines ended by CR LF", crlfs.first, crlfs.second},
      {"200 lines ended by a lone CR", exact.first, exact.second},
  };
  // Pins the limit to a plain number, since the expected lists were cut by the same constant the
  // screen uses.
  ASSERT_EQ(crs.second.size(), 200u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.Write("Teksty/" + file, c.bytes);
    testing_support::Kept<std::string> keptProgramDir(ProgramDir);
    ProgramDir = dir.path();
    // Each case has a new directory but the same file name, so a remembered path could lead to the
    // previous case's file.
    platform::ClearPathCache();
    // A failed load keeps the old lines, so each case takes a new form; a shared one could pass on
    // lines from the case before.
    TWprow_Tekst_Form form;
    form.FormCreate();
    form.show();
    form.LoadIntroText("wt_1");
    EXPECT_EQ(form.TextLines(), c.lines);
  }
}

// The lesson texts of the three demo courses: every tag stands apart from
// its words, so the screen draws none of them as text.
TEST(IntroTexts, DemoTextsDrawNoMarkup) {
  const std::string english = testing_support::ProgramDir();
  const std::string tail = "program/";
  // The sizes are unsigned: with a shorter path the subtraction below would wrap round to a huge
  // length.
  ASSERT_GE(english.size(), tail.size());
  // Cuts "program/" off the end, so "/x/program/" leaves "/x/", to which each course's directory
  // is then added.
  const std::string base = english.substr(0, english.size() - tail.size());
  int files = 0;
  for (const char* course : {"program/", "program-fr/", "program-ru/"}) {
    const QDir dir(QString::fromStdString(base + course + "Teksty"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
      SCOPED_TRACE(std::string(course) + name.toStdString());
      const auto lines = platform::ReadLines(dir.filePath(name).toStdString());
      ASSERT_TRUE(lines.has_value());
      ++files;
      // Eight pixels a byte whatever the style is enough here, as the test reads the runs' text
      // and not their places.
      const TIntroTextLayout l =
          LayoutIntroText(*lines, 900, 16, 16, [](std::string_view t, const TTextStyle&) { return 8 * int(t.size()); });
      ASSERT_FALSE(l.Runs.empty());
      for (const TTextRun& r : l.Runs) {
        EXPECT_EQ(r.Text.find('<'), std::string::npos) << r.Text;
        EXPECT_EQ(r.Text.find('['), std::string::npos) << r.Text;
      }
    }
  }
  // A missing directory simply lists no files, so without this count the test could pass having
  // read nothing.
  EXPECT_GE(files, 5);
}

}  // namespace
