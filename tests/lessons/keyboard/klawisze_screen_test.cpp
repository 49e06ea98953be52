#include "app/dispatch.h"
#include "frame/data/course_items.h"
#include "frame/navigation.h"
#include "frame/score.h"
#include "lessons/intro_course_fixture.h"
#include "lessons/choice/c_def_form.h"
#include "lessons/keyboard/klawisze_form.h"
#include "lessons/screen_support.h"
#include "frame/controls/navi_panel.h"
#include "platform/codepage.h"
#include "support/scripted_random.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using intro_test::IntroCourse;
using testing_support::ManualPauses;
using testing_support::ScriptedRandom;

bool Logged(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// A key of the real keyboard at its place (X11 key code) with the key it
// types in the layout in use.
void PressAt(QWidget* w, unsigned scanCode, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, scanCode, 0, 0);
  QApplication::sendEvent(w, &e);
}

// Adds a lesson record for the test (its texts kept by the caller).
void AddRecord(const char* id, const std::string& content) {
  IntroTable.Items.resize(static_cast<size_t>(IntroTable.Count) + 1);
  IntroTable.Items.push_back({id, "Wpisz.=", content});
  ++IntroTable.Count;
}

}  // namespace

TEST_F(IntroCourse, KeyboardStepTypesChecksAndReportsWhenLeft) {
  ScriptedRandom random({0, 0, 0, 0, 0});
  ManualPauses pauses;
  ResetNavigationTabs(1);
  GoToScreen(1, 5);
  ASSERT_EQ(CurrentScreen, KlawiszeForm);
  EXPECT_EQ(ExerciseTypeCode, 60);
  EXPECT_EQ(KlawiszeForm->Words().size(), 6u);
  EXPECT_EQ(KlawiszeForm->Set().Total(), 5);
  EXPECT_TRUE(Logged(player->log, "play " + DataDir + "sample_wstep\\kl_1_1.wav"));
  EXPECT_FALSE(KlawiszeForm->KeyNamed("lbl_ros1")->isVisible());
  EXPECT_TRUE(KlawiszeForm->KeyNamed("lbl_q")->isVisible());

  // Delete and Enter on an empty word do nothing.
  QTest::keyClick(KlawiszeForm, Qt::Key_Delete);
  QTest::keyClick(KlawiszeForm, Qt::Key_Return);
  EXPECT_EQ(KlawiszeForm->Set().Typed(), "");
  EXPECT_FALSE(KlawiszeForm->Set().Answered());

  // HELLO typed on the real keyboard (a slip mended with Backspace).
  QTest::keyClicks(KlawiszeForm, "helx");
  QTest::keyClick(KlawiszeForm, Qt::Key_Backspace);
  QTest::mouseClick(KlawiszeForm->KeyNamed("lbl_l"), Qt::LeftButton);
  QTest::keyClick(KlawiszeForm, Qt::Key_O);
  EXPECT_EQ(KlawiszeForm->lbl_wyraz->text(), QStringLiteral("HELLO"));
  player->log.clear();
  QTest::keyClick(KlawiszeForm, Qt::Key_Enter);
  EXPECT_TRUE(KlawiszeForm->img_ok->isVisible());
  EXPECT_EQ(KlawiszeForm->lbl_ok->text(), QStringLiteral("Hello"));
  EXPECT_EQ(KlawiszeForm->lbl_ok2->text(), QString::fromUtf8(" - cześć"));
  EXPECT_TRUE(Logged(player->log, "play " + DataDir + "sample_wstep\\kl_1_1_ok.wav"));
  Shoot(KlawiszeForm, "keyboard_en.png");
  // The pause: input is ignored until it ends.
  ASSERT_TRUE(KlawiszeForm->Pausing());
  EXPECT_EQ(pauses.Running(), std::vector<int>{1500});
  QTest::keyClick(KlawiszeForm, Qt::Key_B);
  QTest::mouseClick(KlawiszeForm->KeyNamed("lbl_b"), Qt::LeftButton);
  QTest::keyClick(KlawiszeForm, Qt::Key_Return);
  EXPECT_EQ(KlawiszeForm->Set().Typed(), "HELLO");
  EXPECT_EQ(KlawiszeForm->Set().Position(), 1);
  pauses.End();
  EXPECT_FALSE(KlawiszeForm->Pausing());
  EXPECT_EQ(KlawiszeForm->Set().Position(), 2);
  EXPECT_EQ(KlawiszeForm->lbl_wyraz->text(), QString());
  EXPECT_FALSE(KlawiszeForm->img_ok->isVisible());

  // Lower case is typed as capitals; BY is not BYE.
  QTest::keyClicks(KlawiszeForm, "by");
  QTest::keyClick(KlawiszeForm, Qt::Key_Return);
  EXPECT_TRUE(KlawiszeForm->img_bad->isVisible());
  EXPECT_EQ(scores, 0);

  KlawiszeForm->lbl_exitClick();
  EXPECT_EQ(scores, 1);
  EXPECT_FALSE(KlawiszeForm->isVisible());
  TExerciseInfo r;
  ASSERT_TRUE(StoredRecord("kl_1", 60, r));
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastDate, TodayDateSerial());
  EXPECT_EQ(r.LastPercent, ScorePercent(60, 1, 1, 5));
  EXPECT_EQ(r.LastPercent, 20);
  EXPECT_TRUE(KlawiszeForm->Reported());
}

TEST_F(IntroCourse, KeyboardListOfThreeOneLetterWordsEnds) {
  static std::string content;
  content = "k1=c1=A=a=A=k2=c2=B=b=B=k3=c3=C=c=C=";
  const TIntroTable saved = IntroTable;
  AddRecord("kl_three", content);
  CurrentExerciseId = "kl_three";
  ExerciseTypeCode = 60;
  ScriptedRandom random({0, 0, 0});
  ManualPauses pauses;
  ASSERT_TRUE(KlawiszeForm->LoadKeyboardItems("kl_three"));
  EXPECT_EQ(KlawiszeForm->Set().Total(), 3);
  for (int i = 0; i < 3; ++i) {
    const std::string answer = KlawiszeForm->Set().Current().Answer;
    KlawiszeForm->KeyClick(answer[0] - 'A' + 1);
    KlawiszeForm->KeyClick(KeyEnterTag);
    EXPECT_TRUE(KlawiszeForm->img_ok->isVisible());
    EXPECT_EQ(KlawiszeForm->lbl_ok2->text(), QString());  // one letter: no translation
    if (i < 2) pauses.End();
  }
  EXPECT_TRUE(KlawiszeForm->Set().Finished());
  EXPECT_FALSE(KlawiszeForm->Pausing());
  EXPECT_TRUE(pauses.Running().empty());  // no pause after the last word
  EXPECT_EQ(scores, 1);
  EXPECT_TRUE(KlawiszeForm->btn_nastepne->isVisible());
  KlawiszeForm->lbl_exitClick();  // reported already
  EXPECT_EQ(scores, 1);

  // An unknown id: a message, and the screen keeps its words.
  catcher->messages.clear();
  EXPECT_FALSE(KlawiszeForm->LoadKeyboardItems("kl_none"));
  ASSERT_EQ(catcher->messages.size(), 1u);
  EXPECT_TRUE(catcher->messages[0].text.contains(QStringLiteral("Klaw")));
  EXPECT_EQ(KlawiszeForm->Words().size(), 3u);
  IntroTable = saved;
}

TEST_F(IntroCourse, RussianKeyboardTypesByThePlaceOfTheKey) {
  const int savedCourse = CourseLanguage, savedInstall = InstallLanguage, savedCharset = CourseCharset;
  CourseLanguage = InstallLanguage = 6;
  CourseCharset = 204;
  static std::string content;
  // "#j#a" would be escapes; the answer is written in code page 1251 bytes.
  content = "k1=c1=" + platform::FromUnicode(QString::fromUtf8("ЙА"), 1251) + "=ja=" +
            platform::FromUnicode(QString::fromUtf8("йа"), 1251) + "=";
  const TIntroTable saved = IntroTable;
  AddRecord("kl_ru", content);
  CurrentExerciseId = "kl_ru";
  ExerciseTypeCode = 60;
  ScriptedRandom random({0});
  ASSERT_TRUE(KlawiszeForm->LoadKeyboardItems("kl_ru"));
  EXPECT_FALSE(KlawiszeForm->KeyNamed("lbl_a")->isVisible());
  EXPECT_TRUE(KlawiszeForm->KeyNamed("lbl_ros33")->isVisible());
  EXPECT_EQ(KlawiszeForm->KeyNamed("lbl_ros2")->text(), QString::fromUtf8("Й"));
  // Q and F on a PC keyboard, whatever layout the system uses.
  PressAt(KlawiszeForm, 24, Qt::Key_Q);
  PressAt(KlawiszeForm, 41, 0x0430);
  EXPECT_EQ(KlawiszeForm->lbl_wyraz->text(), QString::fromUtf8("ЙА"));
  Shoot(KlawiszeForm, "keyboard_ru.png");
  PressAt(KlawiszeForm, 36, Qt::Key_Return);
  EXPECT_TRUE(KlawiszeForm->img_ok->isVisible());
  EXPECT_EQ(scores, 1);
  KlawiszeForm->close();
  IntroTable = saved;
  CourseLanguage = savedCourse;
  InstallLanguage = savedInstall;
  CourseCharset = savedCharset;
}

TEST_F(IntroCourse, KeyboardStartedSetReportsBeforeTheTabStripMovesOn) {
  // Five words, then the five exchanges of the definitions step.
  ScriptedRandom random({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ResetNavigationTabs(1);
  GoToScreen(1, 5);
  ASSERT_EQ(CurrentScreen, KlawiszeForm);
  KlawiszeForm->KeyClick(8);  // H: the set is started
  KlawiszeForm->naviPanelLum41->SelectTab(6);
  KlawiszeForm->naviPanelLum41->Wybrano_Zakladke(KlawiszeForm->naviPanelLum41);
  EXPECT_EQ(scores, 1);
  EXPECT_EQ(CurrentScreen, C_DefForm);
  EXPECT_FALSE(KlawiszeForm->isVisible());
  TExerciseInfo r;
  ASSERT_TRUE(StoredRecord("kl_1", 60, r));
  EXPECT_EQ(r.LastPercent, 0);
  C_DefForm->close();
}
