/*
 * Exercises the small score windows and the animated character as a user would meet them: a form
 * is created, given its numbers or text, shown, and closed by a key or its button. The mark window
 * takes its input from global counts and a screen kind, so the fixture saves these before a test
 * and puts them back afterwards. Closing matters as much as showing, because pictures must be
 * dropped and timers stopped then. The character test replaces the random draws with a fixed queue
 * so that the chosen frames can be predicted.
 */
#include "frame/forms/stat_form.h"

#include "frame/forms/animka_form.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/forms/result_mark.h"
#include "frame/forms/button_strips.h"
#include "frame/forms/answer_popup.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/score.h"
#include "frame/sound/sound.h"
#include "frame/data/text_catalogue.h"
#include "platform/codepage.h"
#include "frame/demo_course.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

namespace ts = testing_support;

namespace {

// sendEvent delivers straight to the widget and returns once it is handled, so a test can check
// the result at once without keyboard focus or an event loop.
void PressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

class ScoreWindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadDemoStripsAndTexts();
  }
  void SetUp() override {
    PointAtDemoCourse();
    // TearDown restores by index, so the order here must match the order there.
    saved = {VoiceOn, PictureOn, CorrectCount, WrongCount};
    savedKind = ScreenKindTag;
    VoiceOn = 0;
  }
  void TearDown() override {
    VoiceOn = saved[0], PictureOn = saved[1], CorrectCount = saved[2], WrongCount = saved[3];
    ScreenKindTag = savedKind;
    // The character test's draw function refers to a deque local to that test, so it must not stay
    // installed for later ones.
    SetMarkRandom(nullptr);
  }
  ts::MessageCatcher messages;
  std::array<int, 4> saved{};
  std::string savedKind;
};

TEST_F(ScoreWindowsTest, ScoreWindowShowsItsPictureAndReleasesItOnClose) {
  TStatForm f;
  f.FormCreate();
  // Three right and one wrong out of four give the 75 percent.
  f.SetCounts(3, 1, 75);
  f.show();
  EXPECT_FALSE(f.Image1->Picture().isNull());
  EXPECT_EQ(f.B_OK->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(f.B_OK->toolTip(), QString::fromUtf8("Wyjście"));
  f.grab().save(QString::fromStdString(ts::OutputDir() + "stat_form.png"));
  f.B_OK->Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(f.Image1->Picture().isNull());
}

TEST_F(ScoreWindowsTest, AnswerPopupTakesTheCourseCodePageAndClosesOnEnter) {
  TForm6 f;
  f.FormCreate();
  EXPECT_EQ(f.windowTitle(), platform::Ui(GetText(88)));
  // The fixture does not save CourseCharset, so the test restores it itself. It does so before
  // reading the label, which shows that SetAnswer converts the bytes at once.
  const int savedCharset = CourseCharset;
  CourseCharset = 204;
  f.SetAnswer("\xcf\xf0\xe8\xe2\xe5\xf2");  // "Привет" in code page 1251
  CourseCharset = savedCharset;
  EXPECT_EQ(f.L_Odp->text(), QString::fromUtf8("Привет"));
  f.show();
  PressKey(&f, Qt::Key_Return);
  EXPECT_FALSE(f.isVisible());
  f.show();
  f.B_OK->Click();
  EXPECT_FALSE(f.isVisible());
}

TEST_F(ScoreWindowsTest, MarkWindowPicksItsPictureAndShowsThePercentByScreenKind) {
  struct Case {
    std::string kind;
    double p;
    const char* picture;
  } cases[] = {{"", 80, "ok.bmp"},         {"", 39.9, "ok_nie.bmp"},     {"krzyz", 40, "ok_krz.bmp"},
               {"rozum", 90, "ok_krz.bmp"}, {"prez", 100, "ok_kob.bmp"},  {"krzyz", 10, "ok_nie.bmp"}};
  // A poor percent outranks the screen kind: krzyz gets its own picture at 40 but ok_nie.bmp at
  // 10. The limit lies between 39.9 and 40.
  for (const Case& c : cases) EXPECT_EQ(TForm25::MarkPicture(c.kind, c.p), c.picture) << c.kind << " " << c.p;
  // Hands back its argument in place of a random number, which fixes the file names expected
  // below.
  auto top = [](int k) { return k; };
  EXPECT_EQ(TForm25::MarkVoice("", 40, top), ProgramDir + "Wav\\Pl\\Bad_10.wav");
  EXPECT_EQ(TForm25::MarkVoice("", 41, top), ProgramDir + "Wav\\Pl\\Pok_8.wav");
  EXPECT_EQ(TForm25::MarkVoice("", 71, top), ProgramDir + "Wav\\Pl\\Ok_15.wav");
  EXPECT_EQ(TForm25::MarkVoice("prez", 100, top), ProgramDir + "Wav\\pl\\ok_15.wav");

  TForm25 f;
  f.FormCreate();
  // A crossword shows no percent, except a poor one.
  ScreenKindTag = "krzyz";
  // One of four is 25 percent, poor enough to be shown even for krzyz; the 75 percent set further
  // down is hidden when the same form is shown again.
  CorrectCount = 1, WrongCount = 3;
  f.show();
  EXPECT_TRUE(f.L_Stat3->isVisibleTo(&f));
  EXPECT_EQ(f.L_Stat3->text(), QStringLiteral("25 %"));
  EXPECT_TRUE(f.Timer1->isActive());
  EXPECT_FALSE(f.Image1->Picture().isNull());
  PressKey(&f, Qt::Key_Escape);
  EXPECT_FALSE(f.Timer1->isActive());
  EXPECT_TRUE(f.Image1->Picture().isNull());
  CorrectCount = 3, WrongCount = 1;
  f.show();
  EXPECT_FALSE(f.L_Stat3->isVisibleTo(&f));
  f.B_OK->Click();
  EXPECT_FALSE(f.isVisible());
}

// The character's timer: the lower face every time, frame (b div 2) + 1;
// the upper face only on two draws in five.
TEST_F(ScoreWindowsTest, CharacterFramesFollowTheDraws) {
  TAnimkaForm& f = TheAnimkaForm();
  f.LoadAnimation("Kot");
  ASSERT_TRUE(messages.messages.empty());
  std::deque<int> draws;
  // A tick takes three draws from the front, so the queue must hold three values before
  // Timer1Timer is called; front() on an empty deque is undefined.
  SetMarkRandom([&](int) {
    const int v = draws.front();
    draws.pop_front();
    return v;
  });
  // a, b + 1, c + 1
  draws = {2, 5, 3};  // b 4 -> dn 3; c 2: the upper face stays
  f.Timer1Timer();
  EXPECT_EQ(f.img_dn->Picture(), f.dn[3]->Picture());
  EXPECT_TRUE(f.img_up->Picture().isNull());
  draws = {2, 2, 4};  // b 1 -> dn 1; c 3: up frame 2
  f.Timer1Timer();
  EXPECT_EQ(f.img_dn->Picture(), f.dn[1]->Picture());
  EXPECT_EQ(f.img_up->Picture(), f.up[2]->Picture());
  // If the two upper frames were alike, the check before this one could not tell which was chosen.
  EXPECT_NE(f.up[2]->Picture(), f.up[1]->Picture());

  // The end of the mark's sound closes a loaded, visible character.
  f.show();
  f.grab().save(QString::fromStdString(ts::OutputDir() + "animka_form.png"));
  f.CloseAnimation();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Loaded, 0);
}

}  // namespace
