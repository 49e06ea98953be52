#include "lessons/grammar/wpis_tab_form.h"

#include "lessons/screen_support.h"

#include "frame/controls/image_controls.h"
#include "frame/forms/animka_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The demo course's table, loaded as the dispatch loads it.
void LoadDemoTable(TCW_WpisTabForm& form) {
  form.FormCreate();
  CurrentExerciseId = "cw_grz\\tab.bc3";
  ExerciseTypeCode = 210;
  ReadGrammarControl(ExeDir + CurrentExerciseId);
  form.BuildAnswerTable(CurrentExerciseId);
}

class TableTypingScreen : public DemoScoreTest {
 protected:
  void SetUp() override {
    DemoScoreTest::SetUp();
    LoadDemoTable(form);
    form.show();
  }
  void ClickCell(TCellPos p) {
    QTest::mouseClick(form.img_tlo, Qt::LeftButton, {}, form.CellRect(p).center());
  }
  TCW_WpisTabForm form;
};

TEST_F(TableTypingScreen, TypedCheckedWithOneWrongCellWritesRecord210) {
  const TAnswerTable& t = form.Table();
  ASSERT_EQ(t.RowCount(), 4);
  ASSERT_EQ(t.AnswerCellCount(), 9);
  EXPECT_EQ(form.Sheet().CellWidth, 150);
  EXPECT_EQ(form.Sheet().CellHeight, 23);
  EXPECT_EQ(form.CurrentCell(), (TCellPos{1, 2}));
  EXPECT_TRUE(form.Edit1->isVisible());
  EXPECT_EQ(form.Edit1->pos(), form.CellRect({1, 2}).topLeft() + QPoint(1, 1));
  EXPECT_EQ(form.Edit1->maxLength(), 10);  // "Are you?"

  const char* typed[] = {"am", "'m  not", "Am I?", "are", "aren't", "Are you?", "is", "is not", "is he?"};
  for (const char* text : typed) {
    QTest::keyClicks(form.Edit1, text);
    QTest::keyClick(form.Edit1, text[0] == 'a' ? Qt::Key_Return : Qt::Key_Tab);
  }
  EXPECT_EQ(form.CurrentCell(), (TCellPos{1, 2}));  // wrapped
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("am"));
  EXPECT_EQ(t.Cell({1, 3}).Text, "'m  not");

  // Fixed cells beep; an answer cell takes the edit with its text.
  ClickCell({1, 1});
  ClickCell({0, 2});
  EXPECT_EQ(form.Beeps(), 2);
  ClickCell({3, 4});
  EXPECT_EQ(form.CurrentCell(), (TCellPos{3, 4}));
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("is he?"));

  form.btn_OKClick();
  EXPECT_EQ(Scores(), 1);
  EXPECT_EQ(CorrectCount, 8);
  EXPECT_EQ(WrongCount, 1);
  EXPECT_TRUE(t.Cell({3, 4}).Wrong());
  EXPECT_FALSE(form.Edit1->isVisible());
  EXPECT_FALSE(form.btn_OK->isVisible());
  EXPECT_EQ(form.lbl_opdowiedz->text(), QStringLiteral("Poprawne odpowiedzi:"));
  EXPECT_EQ(form.lbl_opdowiedz->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(form.img[static_cast<size_t>(k)]->isVisible()) << k;
  EXPECT_FALSE(form.img[4]->isVisible());
  EXPECT_EQ(form.RowSoundPath(2), DataDir + "Bsgram\\tab_2.wav");
  const TExerciseInfo r = Stored("cw_grz\\tab.bc3", 210);
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastDate, TodayDateSerial());
  EXPECT_EQ(r.LastPercent, 89);

  // The mouse over the "!" shows what the learner typed.
  QTest::mouseMove(form.img_tlo, form.MarkRect({3, 4}).center());
  EXPECT_TRUE(form.hintLabel->isVisible());
  EXPECT_EQ(form.hintLabel->text(), QStringLiteral("is he?"));
  form.grab().save(QString::fromStdString(testing_support::OutputDir() + "table_typing_checked.png"));
  QTest::mouseMove(form.img_tlo, QPoint(2, 2));
  EXPECT_FALSE(form.hintLabel->isVisible());

  // Clicks on the checked table change nothing; F5 explains the marks.
  ClickCell({1, 2});
  EXPECT_FALSE(form.Edit1->isVisible());
  catcher.messages.clear();
  QTest::keyClick(&form, Qt::Key_F5);
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_TRUE(catcher.messages[0].text.startsWith(QString::fromUtf8("Symbol \"!\" oznacza, że nie wpisano")));

  // Closing a started table gives the spoken mark of the counts.
  VoiceOn = 1;
  PictureOn = 0;
  TheAnimkaForm().l_Stat1->clear();
  form.close();
  EXPECT_TRUE(TheAnimkaForm().l_Stat1->text().endsWith(QStringLiteral(" 8")));
}

// Opened from another window that has the keyboard, the table takes it:
// the first answer cell has the focus, so "am" and Enter go into it.
class TableTypingFocus : public DemoScoreTest {};

// The screen with its showing handler at hand.
class ShownTable : public TCW_WpisTabForm {
 public:
  using TCW_WpisTabForm::FormShow;
};

TEST_F(TableTypingFocus, TheFirstAnswerCellHasTheKeyboardWhenTheTableShows) {
  QWidget menu;
  menu.show();
  menu.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
  ShownTable form;
  LoadDemoTable(form);
  form.show();
  form.raise();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("am"));
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("am"));
  // Where the window system leaves the keyboard with the opener when a
  // window shows, the table's own showing takes it back.
  menu.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
  form.FormShow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

TEST_F(TableTypingScreen, AllRightIsBlackPraiseAndAnUntouchedCloseIsQuiet) {
  VoiceOn = 1;
  PictureOn = 0;
  TheAnimkaForm().l_Stat1->clear();
  form.close();
  EXPECT_TRUE(TheAnimkaForm().l_Stat1->text().isEmpty());

  form.BuildAnswerTable(CurrentExerciseId);
  form.show();
  const char* typed[] = {"am", "am not", "Am I?", "are", "are not", "Are you?", "is", "isn't", "Is he?"};
  for (const char* text : typed) {
    QTest::keyClicks(form.Edit1, text);
    QTest::keyClick(form.Edit1, Qt::Key_Tab);
  }
  form.btn_OKClick();
  EXPECT_EQ(form.lbl_opdowiedz->text(), QStringLiteral("Bardzo dobrze!"));
  EXPECT_EQ(form.lbl_opdowiedz->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_EQ(Stored("cw_grz\\tab.bc3", 210).LastPercent, 100);
  VoiceOn = 0;
  form.close();
}

}  // namespace
