/*
 * Checks that a reported score is stored and shown, and that the spoken mark and its animated
 * character follow the result. The score tests build a small catalogue in a temporary folder and
 * read the records back from disk, so they test what was saved and not what is in memory. The mark
 * tests use silent players, a fixed random draw and placeholder sound files. The score and
 * animation windows are shared between tests, so each test disconnects its handlers and leaves
 * them closed.
 */
#include "frame/forms/score_report.h"
#include "frame/score.h"

#include "frame/forms/animka_form.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/forms/stat_form.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using testing_support::MessageCatcher;
using testing_support::TempDir;

namespace {

void PressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

class ScoreTest : public ::testing::Test {
 protected:
  // The control file must exist before BuildCatalogue reads it, and the path cache is cleared in
  // between so that lookups see the new folder. SaveCatalogue then writes the records that Stored
  // reads.
  void SetUp() override {
    ExeDir = ProgramDir = dir.path();
    DataDir = dir.path() + "On_CD\\";
    UserDir = dir.path() + "User\\";
    dir.Write("User/.keep", "");
    dir.Write("Sterujace/1_dom.txt",
              "Dom\r\n"
              "D=D_1=Dialog\r\n"
              "S=cw_zestawy\\cw_dom.bc3=Words\r\n"
              "R=S_dom=Listening\r\n");
    IntroLessonTable = TIntroLessonTable{};
    platform::ClearPathCache();
    BuildCatalogue();
    ASSERT_TRUE(SaveCatalogue());
  }
  void TearDown() override { platform::ClearPathCache(); }

  // The record of this id and code as it lies in "cw_info.txt" now.
  TExerciseInfo Stored(const std::string& id, int code) {
    // FindExercise counts from 1, so record 1 starts at byte 0 and record 3 at twice the record
    // size. The id and code must be in the catalogue, or the offset is meaningless.
    const int i = FindExercise(id, code);
    const std::string bytes = dir.Read("User/cw_info.txt");
    return DecodeExerciseInfo(reinterpret_cast<const uint8_t*>(bytes.data()) + (i - 1) * ExerciseInfoRecordSize);
  }

  TempDir dir;
  MessageCatcher catcher;
};

TEST_F(ScoreTest, RecordsAndSavesBeforeTheWindowWaitsThenReturnsWhenItCloses) {
  bool checked = false;
  // The window is a global that outlives the test, so it is created by whichever test needs it
  // first.
  if (!StatForm) {
    StatForm = new TStatForm;
    StatForm->FormCreate();
  }
  // This runs while ShowScore is still waiting, so finding the record on disk here proves that it
  // was saved before the wait began.
  auto c = QObject::connect(StatForm, &TForm::shown, [&] {
    const TExerciseInfo r = Stored("S_dom", 213);
    EXPECT_EQ(r.Attempts, 1);
    // 1 of 8 is 12.5 percent, and the fraction is dropped.
    EXPECT_EQ(r.LastPercent, 12);
    EXPECT_EQ(r.LastDate, TodayDateSerial());
    EXPECT_EQ(StatForm->Label1->text(), QString::fromUtf8("Poprawne: 1"));
    EXPECT_EQ(StatForm->Label2->text(), QString::fromUtf8("Błędne: 0"));
    EXPECT_EQ(StatForm->Label3->text(), QString::fromUtf8("Wynik: 12 %"));
    checked = true;
    // Queued, so that the click comes after the showing of the window is complete.
    QTimer::singleShot(0, [] { StatForm->B_OK->Click(); });
  });
  ShowScore("S_dom", 213, 1, 0, 8);
  // The handler refers to a local of this test, while the window lives on; left connected, it
  // would run in the next test with a dangling reference.
  QObject::disconnect(c);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(StatForm->isVisible());
  EXPECT_TRUE(StatForm->Image1->Picture().isNull());  // released on close
  // Another exercise's record stays untouched.
  EXPECT_EQ(Stored("D_1", 70).Attempts, 0);
}

TEST_F(ScoreTest, AZeroTotalStillCountsAnAttemptAndEscCloses) {
  if (!StatForm) StatForm = new TStatForm;
  auto c = QObject::connect(StatForm, &TForm::shown, [] {
    QTimer::singleShot(0, [] { PressKey(StatForm, Qt::Key_Escape); });
  });
  // With a divisor of 0 no percent can be computed; the result is stored as 0 and the attempt is
  // still counted.
  ShowScore("D_1", 70, 0, 0, 0);
  QObject::disconnect(c);
  EXPECT_EQ(Stored("D_1", 70).Attempts, 1);
  EXPECT_EQ(Stored("D_1", 70).LastPercent, 0);
  EXPECT_EQ(StatForm->Label3->text(), QString::fromUtf8("Wynik: 0 %"));
}

// More right answers than the divisor: the percent is shown and stored as it
// is, not cut to 100.
TEST_F(ScoreTest, APercentAbove100IsStoredAsTheWindowShowsIt) {
  if (!StatForm) StatForm = new TStatForm;
  auto c = QObject::connect(StatForm, &TForm::shown, [] { QTimer::singleShot(0, [] { StatForm->B_OK->Click(); }); });
  // 900 / 8 is 112.5, cut to 112.
  ShowScore("D_1", 73, 9, 0, 8);
  QObject::disconnect(c);
  EXPECT_EQ(StatForm->Label3->text(), QString::fromUtf8("Wynik: 112 %"));
  EXPECT_EQ(Stored("D_1", 73).LastPercent, 112);
  EXPECT_EQ(Stored("D_1", 73).Attempts, 1);
}

// A screen that reports again from a handler that runs while the learner
// still looks at the score of the same attempt does not count it twice.
TEST_F(ScoreTest, AReportWhileTheScoreWindowIsUpIsNotCountedAgain) {
  if (!StatForm) StatForm = new TStatForm;
  auto c = QObject::connect(StatForm, &TForm::shown, [] {
    QTimer::singleShot(0, [] {
      // This call runs inside the outer ShowScore. It has to return without waiting for the
      // window, because the click that closes the window comes after it.
      ShowScore("cw_zestawy\\cw_dom.bc3", 200, 3, 1, 4);
      StatForm->B_OK->Click();
    });
  });
  ShowScore("cw_zestawy\\cw_dom.bc3", 200, 3, 1, 4);
  QObject::disconnect(c);
  EXPECT_EQ(Stored("cw_zestawy\\cw_dom.bc3", 200).Attempts, 1);
  EXPECT_EQ(Stored("cw_zestawy\\cw_dom.bc3", 200).LastPercent, 75);

  // The next attempt counts again.
  c = QObject::connect(StatForm, &TForm::shown, [] { QTimer::singleShot(0, [] { StatForm->B_OK->Click(); }); });
  // The window has closed in between, so this report is a new attempt: the count goes from 1 to 2
  // and the percent from 75 to 100.
  ShowScore("cw_zestawy\\cw_dom.bc3", 200, 4, 0, 4);
  QObject::disconnect(c);
  EXPECT_EQ(Stored("cw_zestawy\\cw_dom.bc3", 200).Attempts, 2);
  EXPECT_EQ(Stored("cw_zestawy\\cw_dom.bc3", 200).LastPercent, 100);
}

// ---- The spoken mark -------------------------------------------------------

// A player that keeps what it is told to play; its plays never end.
class QuietPlayer : public TMediaPlayer {
 public:
  bool Open() override { return open = platform::FileExists(FileName); }
  // Does not open the file itself: a play without a successful Open before it leaves no trace in
  // the list.
  void Play() override {
    if (open) played.push_back(FileName);
  }
  void Stop() override {}
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  bool IsPlaying() const override { return false; }
  int Length() const override { return 0; }
  bool open = false;
  std::vector<std::string> played;
};

// Gives each test empty program folders, so a voice or picture exists only if the test writes it.
// Which file is chosen then depends on the counts, the screen kind and the files present.
class ResultMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlayers(&mainPlayer, &form5Player);
    ExeDir = ProgramDir = dir.path();
    ResultMarkVoiceCounts = {0, 1, 1, 1};
    AnimationFolders = {"", "niem", "lady"};
    saved = {VoiceOn, PictureOn, CorrectCount, WrongCount};
    savedCounts = ResultMarkVoiceCounts;
    savedFolders = AnimationFolders;
    savedKind = ScreenKindTag;
    // A constant draw makes the choice repeatable: the files used are those numbered 1, such as
    // "Bad_1w.wav".
    SetMarkRandom([](int) { return 1; });
    platform::ClearPathCache();
  }
  void TearDown() override {
    // The players are members of the fixture, so the globals must let go of them before they are
    // destroyed.
    SetPlayers(nullptr, nullptr);
    VoiceOn = saved[0], PictureOn = saved[1], CorrectCount = saved[2], WrongCount = saved[3];
    ScreenKindTag = savedKind;
    ResultMarkVoiceCounts = savedCounts;
    AnimationFolders = savedFolders;
    SetMarkRandom(nullptr);
    if (AnimkaForm) AnimkaForm->close();
    platform::ClearPathCache();
  }
  // Four bytes are enough, because QuietPlayer looks at whether the file exists and not at its
  // content.
  void WriteWave(const std::string& rel) { dir.Write(rel, "RIFF"); }
  TempDir dir;
  MessageCatcher catcher;
  QuietPlayer mainPlayer, form5Player;
  std::array<int, 4> saved{};
  std::string savedKind;
  std::array<int, 4> savedCounts{};
  std::array<std::string, 3> savedFolders;
};

// One form is followed through four marks, so each step also shows that nothing is left over from
// the one before. 1 right and 2 wrong give 100 / 3, shown as 33 %.
TEST_F(ResultMarkTest, TheFemaleVoiceWinsAndTheLabelsFollowTheScreenKind) {
  VoiceOn = 1;
  CorrectCount = 1, WrongCount = 2;
  ScreenKindTag = "";
  WriteWave("Wav/Pl/Bad_1m.wav");
  WriteWave("Wav/Pl/Bad_1w.wav");
  ShowResultMark();
  TAnimkaForm& f = TheAnimkaForm();
  EXPECT_EQ(f.MarkGender, "w");
  ASSERT_EQ(form5Player.played.size(), 1u);
  EXPECT_EQ(form5Player.played[0], ProgramDir + "Wav\\Pl\\Bad_1w.wav");
  EXPECT_TRUE(f.L_Stat3->isVisibleTo(&f));
  EXPECT_EQ(f.L_Stat3->text(), QStringLiteral("33 %"));

  // After a presentation: no percent, and the praise voice.
  ScreenKindTag = "prez";
  WriteWave("Wav/pl/ok_1m.wav");
  ShowResultMark();
  // The counts are still 1 and 2, so the screen kind alone turns the low mark into praise. Just
  // the male file exists for it, hence "m".
  EXPECT_EQ(f.MarkGender, "m");
  EXPECT_FALSE(f.L_Stat3->isVisibleTo(&f));
  EXPECT_EQ(f.L_Stat3->text(), QStringLiteral("100 %"));

  // Without a voice file nothing is chosen.
  ScreenKindTag = "";
  CorrectCount = 2, WrongCount = 1;  // 66 %: the middle band, which has no file
  ShowResultMark();
  EXPECT_EQ(f.MarkGender, "");
  // Still the two plays from the low mark and the praise.
  EXPECT_EQ(form5Player.played.size(), 2u);

  // With the voice off nothing plays.
  VoiceOn = 0;
  // 0 of 1 right falls in the low band, which has voice files, so the silence comes from VoiceOn
  // alone.
  CorrectCount = 0;
  ShowResultMark();
  EXPECT_EQ(form5Player.played.size(), 2u);
}

// The voice file ending in "w" leads to the folder "lady", the third entry of AnimationFolders.
// Only that folder gets pictures, so a wrong choice would raise messages and fail the last check.
TEST_F(ResultMarkTest, TheCharacterOfTheVoicesGenderIsShownAndClosesOnEsc) {
  VoiceOn = 1, PictureOn = 1;
  CorrectCount = 5, WrongCount = 0;
  ScreenKindTag = "";
  WriteWave("Wav/Pl/Ok_1w.wav");
  QImage frame(20, 10, QImage::Format_RGB32);
  frame.fill(Qt::red);
  ASSERT_TRUE(frame.save(QString::fromStdString(dir.path() + "full.bmp"), "BMP"));
  for (const char* name : {"full", "up_1", "up_2", "up_3", "dn_1", "dn_2", "dn_3"})
    dir.Write(std::string("Anim/lady/") + name + ".bmp", dir.Read("full.bmp"));
  TAnimkaForm& f = TheAnimkaForm();
  bool shown = false;
  auto c = QObject::connect(&f, &TForm::shown, [&] {
    shown = true;
    EXPECT_EQ(f.Loaded, 1);
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_EQ(f.img_up->pos(), QPoint(131, 79));
    EXPECT_EQ(f.img_dn->pos(), QPoint(135, 126));
    // Called by hand, so that a frame is drawn without waiting for the timer.
    f.Timer1Timer();
    EXPECT_FALSE(f.img_dn->Picture().isNull());
    QTimer::singleShot(0, [&] { PressKey(&f, Qt::Key_Escape); });
  });
  ShowResultAnimation();
  QObject::disconnect(c);
  EXPECT_TRUE(shown);
  // Closing has to undo the loading and stop the timer, as the form is kept for the next mark.
  EXPECT_EQ(f.Loaded, 0);
  EXPECT_FALSE(f.Timer1->isActive());
  EXPECT_TRUE(catcher.messages.empty());
}

TEST_F(ResultMarkTest, AMissingCharacterPictureIsNamedWithItsPath) {
  TAnimkaForm& f = TheAnimkaForm();
  f.LoadAnimation("nikt");
  ASSERT_FALSE(catcher.messages.empty());
  EXPECT_TRUE(catcher.messages[0].text.startsWith(QStringLiteral("Brak pliku animacji:")));
  EXPECT_TRUE(catcher.messages[0].text.endsWith(QStringLiteral("full.bmp")));
  // Loaded becomes 1 even though the pictures are missing.
  EXPECT_EQ(f.Loaded, 1);
  // No window was opened here, so no close resets the flag of the shared form.
  f.Loaded = 0;
}

// The character's pictures that fail are named by the animation's own
// message, with the system's separators, one box each and never the picture
// loader's box: a folder that is not there names its seven pictures in
// order; a frame cut or missing in a whole folder names that frame alone.
TEST_F(ResultMarkTest, TheCharactersPicturesThatFailAreNamedByTheirOwnMessageOnly) {
  QImage picture(20, 10, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(dir.path() + "whole.bmp"), "BMP"));
  const std::string whole = dir.Read("whole.bmp");
  struct Case {
    const char* name;
    const char* folder;
    // Names in cut get a damaged file, names in missing get none; both kinds must lead to the same
    // message.
    std::vector<const char*> cut, missing;
    std::vector<const char*> named;  // in the order of the boxes
  };
  const Case cases[] = {
      {"no such character", "nikt", {}, {}, {"full", "up_1", "dn_1", "up_2", "dn_2", "up_3", "dn_3"}},
      {"a frame cut", "lady", {"up_2"}, {}, {"up_2"}},
      {"two frames cut", "lady", {"up_1", "dn_3"}, {}, {"up_1", "dn_3"}},
      {"a frame missing", "lady", {}, {"dn_2"}, {"dn_2"}},
      {"a whole character", "lady", {}, {}, {}},
  };
  TAnimkaForm& f = TheAnimkaForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All seven files are rewritten for each case, which repairs what the case before cut or
    // removed.
    for (const char* name : {"full", "up_1", "up_2", "up_3", "dn_1", "dn_2", "dn_3"})
      dir.Write(std::string("Anim/lady/") + name + ".bmp", whole);
    // A BMP file's headers take 54 bytes, so 40 bytes end inside them and the picture cannot be
    // decoded.
    for (const char* name : c.cut) dir.Write(std::string("Anim/lady/") + name + ".bmp", whole.substr(0, 40));
    for (const char* name : c.missing)
      ASSERT_TRUE(QFile::remove(QString::fromStdString(dir.path() + "Anim/lady/" + name + ".bmp")));
    // Files have been written and removed since the last lookup, so remembered paths may be out of
    // date.
    platform::ClearPathCache();
    catcher.messages.clear();
    f.LoadAnimation(c.folder);
    // Asserted before the loop, which indexes both lists with the same number. The whole character
    // expects no box at all.
    ASSERT_EQ(catcher.messages.size(), c.named.size());
    for (size_t i = 0; i < c.named.size(); ++i) {
      // Built with backslashes as the frame does, then passed through ToSlashes and CutLongRuns,
      // so that the expected text matches the box whatever the length of the temporary path.
      const std::string path = ExeDir + "Anim\\" + c.folder + "\\" + c.named[i] + ".bmp";
      EXPECT_EQ(catcher.messages[i].text, platform::CutLongRuns(QStringLiteral("Brak pliku animacji:") +
                                                                QString::fromStdString(platform::ToSlashes(path))));
      EXPECT_EQ(catcher.messages[i].kind, platform::MessageKind::Error);
    }
    EXPECT_EQ(f.Loaded, 1);
    f.Loaded = 0;
  }
}

}  // namespace
