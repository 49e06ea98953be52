/*
 * Works the gap text screen by mouse and keyboard, as a learner would, and reads back the stored
 * result. Open loads an exercise and shows the form; the tests then click gaps, type or choose
 * answers and press the check button, which scores the text once. Code 211 is the typing exercise
 * and 212 the one with a choice of alternatives. A lesson number of 1 gives the same screen its
 * lesson look.
 */
#include "lessons/grammar/wpisywanie_form.h"

#include "lessons/screen_support.h"
#include "support/scripted_random.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/text_catalogue.h"
#include "platform/codepage.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class GapScreen : public DemoScoreTest {
 protected:
  // The exercise id, type code, control data and text are all in place before the form shows. Code
  // 212 selects the choice mode and any other code typing; lesson 0 means the plain grammar look.
  void Open(const char* id, int code, int lesson = 0) {
    CurrentExerciseId = id;
    ExerciseTypeCode = code;
    ReadGrammarControl(ExeDir + id);
    form.LoadGapText(id, code == 212 ? TGapMode::Choice : TGapMode::Typing, lesson);
    form.show();
  }
  // Returns indexes into Words, so gaps[0] + 1 is the word right after the first gap, whatever
  // stands before it.
  std::vector<int> Gaps() const {
    std::vector<int> out;
    const auto& w = form.Text().Words();
    for (size_t i = 0; i < w.size(); ++i)
      if (w[i].Gap) out.push_back(static_cast<int>(i));
    return out;
  }
  // The words are drawn on DXRamka and are not widgets, so a click has to aim at the middle of the
  // word's rectangle there.
  void ClickWord(int word) { QTest::mouseClick(form.DXRamka, Qt::LeftButton, {}, form.WordRect(word).center()); }
  void Save(const char* name) { form.grab().save(QString::fromStdString(testing_support::OutputDir() + name)); }
  TCW_Wpisywanie1Form form;
};

TEST_F(GapScreen, TypedTextCheckedOnceWritesRecord211) {
  Open("cw_grz\\gap.bc3", 211);
  EXPECT_FALSE(form.LessonLook());
  EXPECT_FALSE(form.naviPanelLum41->isVisibleTo(&form));
  EXPECT_TRUE(form.btn_gramatyka->isVisibleTo(&form));
  EXPECT_EQ(form.lbl_exit->BitmapNormal(), 20);
  EXPECT_EQ(form.BackgroundPath(), DataDir + "cw_tla_g\\tlo_gram.bmp");
  const std::vector<int> gaps = Gaps();
  ASSERT_EQ(gaps.size(), 5u);
  // A reference, so the same name shows the state after the check further down.
  const auto& words = form.Text().Words();
  EXPECT_EQ(words[static_cast<size_t>(gaps[0] + 1)].Note, platform::UiBytes("imię"));
  // The punctuation belongs to the accepted answer, so the learner has to type it as well.
  EXPECT_EQ(words[static_cast<size_t>(gaps[2])].Alternatives[0], "London.");
  EXPECT_EQ(words[static_cast<size_t>(gaps[3])].Alternatives[0], "Yes,");
  // The sound spot plays its recording from the data folder.
  bool spot = false;
  for (const TGapBox& b : form.Boxes())
    if (b.kind == TGapBox::Spot) {
      spot = true;
      EXPECT_EQ(TCW_Wpisywanie1Form::SpotPath(b.Text), DataDir + "sample_wstep\\hello.wav");
      EXPECT_TRUE(platform::FileExists(TCW_Wpisywanie1Form::SpotPath(b.Text)));
    }
  EXPECT_TRUE(spot);

  ClickWord(gaps[0]);
  ASSERT_TRUE(form.Edit1->isVisible());
  QTest::keyClicks(form.Edit1, "'s");
  // Tab and Enter both move the edit to the next gap, so one click is enough to fill four gaps in
  // turn.
  QTest::keyClick(form.Edit1, Qt::Key_Tab);
  QTest::keyClicks(form.Edit1, "am from");
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  QTest::keyClicks(form.Edit1, "london.");
  QTest::keyClick(form.Edit1, Qt::Key_Tab);
  QTest::keyClicks(form.Edit1, " Yes, ");
  Save("gap_text_typed.png");
  // The fourth answer is still in the edit and not yet counted; the check takes it over, which is
  // why three answers turn out right although "london." fails on its small letter.
  EXPECT_EQ(form.Text().AnsweredCount(), 3);

  form.btn_sprawdzClick();
  EXPECT_EQ(Scores(), 1);
  EXPECT_FALSE(form.Edit1->isVisible());
  EXPECT_EQ(form.Text().RightCount(), 3);
  EXPECT_EQ(CorrectCount, 3);
  EXPECT_EQ(WrongCount, 2);
  EXPECT_EQ(words[static_cast<size_t>(gaps[2])].WrongAnswer, "london.");
  // The mouse over a corrected gap gives the learner's answer, over a word
  // with a note the note.
  QTest::mouseMove(form.DXRamka, form.WordRect(gaps[2]).center());
  EXPECT_EQ(form.DXRamka->toolTip(), QStringLiteral("london."));
  QTest::mouseMove(form.DXRamka, form.WordRect(gaps[0] + 1).center());
  EXPECT_EQ(form.DXRamka->toolTip(), QString::fromUtf8("imię"));
  EXPECT_EQ(form.lbl_opdowiedz->text(), QStringLiteral("Poprawne odpowiedzi:"));
  EXPECT_EQ(form.lbl_opdowiedz->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  Save("gap_text_checked.png");
  const TExerciseInfo r = Stored("cw_grz\\gap.bc3", 211);
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastDate, TodayDateSerial());
  // Three of five gaps are right, which is 60 percent. The fifth was left empty and counts as
  // wrong.
  EXPECT_EQ(r.LastPercent, 60);

  // Checked once per load; F5 and the result line explain the marks.
  form.btn_sprawdzClick();
  EXPECT_EQ(Scores(), 1);
  // The fifth gap was empty before the check, yet a click no longer opens the edit on it.
  ClickWord(gaps[4]);
  EXPECT_FALSE(form.Edit1->isVisible());
  catcher.messages.clear();
  QTest::keyClick(&form, Qt::Key_F5);
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0].text, platform::Ui(GetText(82)));
}

TEST_F(GapScreen, ChosenTextWritesRecord212) {
  // The script has to be in force before Open, because the alternatives are already shuffled when
  // the first panel appears. The draws 1, 0 and 2 put the right ones at places 2, 1 and 3, and no
  // draw repeats the place before it.
  testing_support::ScriptedRandom draws({1, 0, 2});
  Open("cw_grz\\gap2.bc3", 212);
  const std::vector<int> gaps = Gaps();
  ASSERT_EQ(gaps.size(), 3u);
  ClickWord(gaps[0]);
  ASSERT_TRUE(form.Panel1->isVisible());
  EXPECT_EQ(form.panel[1]->text(), QStringLiteral("are"));
  EXPECT_EQ(form.panel[2]->text(), QStringLiteral("is"));
  EXPECT_EQ(form.panel[3]->text(), QStringLiteral("am"));
  // Panels are numbered from 1, and with three alternatives the fourth stays hidden.
  EXPECT_FALSE(form.panel[4]->isVisibleTo(form.Panel1));
  Save("gap_choice_panel.png");
  QTest::mouseClick(form.panel[2], Qt::LeftButton);
  // One click on an alternative both closes the panel and writes the word into the gap.
  EXPECT_FALSE(form.Panel1->isVisible());
  EXPECT_EQ(form.Text().Words()[static_cast<size_t>(gaps[0])].Text, "is");
  ClickWord(gaps[1]);
  QTest::mouseClick(form.panel[2], Qt::LeftButton);  // "has": wrong
  ClickWord(gaps[2]);
  EXPECT_EQ(form.panel[3]->text(), QStringLiteral("live"));
  QTest::mouseClick(form.panel[3], Qt::LeftButton);
  Save("gap_choice_before_check.png");
  form.btn_sprawdzClick();
  EXPECT_EQ(form.Text().RightCount(), 2);
  Save("gap_choice_checked.png");
  const TExerciseInfo r = Stored("cw_grz\\gap2.bc3", 212);
  EXPECT_EQ(r.Attempts, 1);
  // Two of three is 66.7 percent, stored rounded as 67.
  EXPECT_EQ(r.LastPercent, 67);
}

TEST_F(GapScreen, LessonLookAllRight) {
  // The last argument turns on the lesson look, which swaps the grammar button for the lesson
  // picture and navigation panel and uses another exit picture and background.
  Open("cw_spis_wprow\\cw_grz\\cwicz_1.bc3", 211, 1);
  EXPECT_TRUE(form.LessonLook());
  EXPECT_TRUE(form.naviPanelLum41->isVisibleTo(&form));
  EXPECT_TRUE(form.img_lekcja->isVisibleTo(&form));
  EXPECT_FALSE(form.btn_gramatyka->isVisibleTo(&form));
  EXPECT_EQ(form.lbl_exit->BitmapNormal(), 18);
  EXPECT_EQ(form.BackgroundPath(), DataDir + "gfx\\Wprow_tlo\\WprowWpis_cwicz.bmp");
  const std::vector<int> gaps = Gaps();
  ASSERT_EQ(gaps.size(), 2u);
  ClickWord(gaps[0]);
  QTest::keyClicks(form.Edit1, "is");
  QTest::keyClick(form.Edit1, Qt::Key_Tab);
  QTest::keyClicks(form.Edit1, "'m");
  Save("gap_text_lesson.png");
  // "'m" is still in the edit when the check starts. It has to be taken over first, or the second
  // gap would be empty and the praise would not appear.
  form.btn_sprawdzClick();
  EXPECT_EQ(form.lbl_opdowiedz->text(), QStringLiteral("Bardzo dobrze!"));
  EXPECT_EQ(form.lbl_opdowiedz->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  Save("gap_text_lesson_checked.png");
}

}  // namespace
