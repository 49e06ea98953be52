#include "lessons/crossword/cw3_form.h"

#include "lessons/screen_support.h"
#include "support/scripted_random.h"

#include "frame/application.h"
#include "frame/controls/image_controls.h"
#include "platform/codepage.h"

#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

class CrosswordScreen : public DemoScoreTest {
 protected:
  void SetUp() override {
    DemoScoreTest::SetUp();
    form.FormCreate();
    CurrentExerciseId = "K_demo";
    ExerciseTypeCode = 208;
  }
  void Open() {
    form.LoadCrossword("demo");
    form.show();
  }
  void TypeInto(int row, const char* keys) {
    QTest::mouseClick(form.Line[static_cast<size_t>(row)], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClicks(form.Edit_Krz, keys);
  }
  void Save(const char* name) {
    form.grab().save(QString::fromStdString(testing_support::OutputDir() + name));
  }
  TCw3Form form;
};

TEST_F(CrosswordScreen, SolvedWithAWrongWordAndAHintWritesRecord208) {
  testing_support::ScriptedRandom draws({0, 0, 0, 0});  // every hint at position 2
  Open();
  ASSERT_EQ(form.Game().WordCount(), 6);
  EXPECT_TRUE(form.Line[6]->isVisible());
  EXPECT_FALSE(form.Line[7]->isVisible());
  EXPECT_EQ(form.Opis[6]->text(), QString::fromUtf8("6. pomarańcza"));
  // The key cells stand in one column and spell a word.
  std::string key;
  for (int k = 1; k <= 6; ++k) {
    const TCrosswordRow& r = form.Game().Row(k);
    EXPECT_EQ(form.Line[k]->x() + 21 * (r.Key - 1), 360) << k;
    key += r.Answer[static_cast<size_t>(r.Key - 1)];
  }
  EXPECT_EQ(key, "WINTER");

  TypeInto(1, "water");
  EXPECT_TRUE(form.Game().Row(1).Solved);
  EXPECT_EQ(form.Game().CurrentRow(), 2);
  EXPECT_TRUE(form.Edit_Krz->isVisible());
  EXPECT_EQ(form.Edit_Krz->pos(), form.Line[2]->pos() + QPoint(1, 1));
  QTest::keyClicks(form.Edit_Krz, "1x?");  // a digit and a mark never reach the cells
  EXPECT_EQ(form.Game().CurrentColumn(), 2);
  QTest::keyClick(form.Edit_Krz, Qt::Key_Backspace);
  QTest::keyClicks(form.Edit_Krz, "iy");
  EXPECT_EQ(form.Game().Errors(), 1);
  QTest::keyClicks(form.Edit_Krz, "in");
  EXPECT_TRUE(form.Game().Row(2).Solved);

  form.button2Click();
  EXPECT_EQ(form.Game().Row(3).Cells.substr(0, 2), " E");
  EXPECT_EQ(form.Game().Row(2).Hints, 0);  // a word of two letters
  Save("crossword_hints.png");

  TypeInto(3, "lmon");  // the hint letter's cell is passed over
  EXPECT_TRUE(form.Game().Row(3).Solved);
  QTest::keyClicks(form.Edit_Krz, "ta");
  QTest::keyClicks(form.Edit_Krz, "bead");
  EXPECT_EQ(Scores(), 0);
  QTest::keyClicks(form.Edit_Krz, "oange");
  EXPECT_TRUE(form.Game().Finished());
  EXPECT_EQ(Scores(), 1);
  EXPECT_EQ(ScreenKindTag, "krzyz");
  EXPECT_EQ(CorrectCount, 6);
  EXPECT_EQ(WrongCount, 1);
  EXPECT_FALSE(form.button2->isVisible());
  Save("crossword_solved.png");

  const TExerciseInfo r = Stored("K_demo", 208);
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastDate, TodayDateSerial());
  EXPECT_EQ(r.LastPercent, 75);  // 6 of 6 + 2 against
  // Leaving a finished crossword reports nothing more.
  form.btn_exitClick();
  EXPECT_EQ(Scores(), 1);
}

TEST_F(CrosswordScreen, LeavingHalfWayReportsOnceAndAnUnknownNameSaysSo) {
  Open();
  form.btn_exitClick();
  EXPECT_EQ(Scores(), 0);  // not started
  Open();
  TypeInto(1, "water");
  TypeInto(4, "tex");
  form.btn_exitClick();
  EXPECT_EQ(Scores(), 1);
  const TExerciseInfo r = Stored("K_demo", 208);
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastPercent, 14);  // 1 right, 6 - 1 + 1 wrong

  catcher.messages.clear();
  form.LoadCrossword("nothing");
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0].text, QStringLiteral("Nie odnaleziono krzyzowki o podanej nazwie!"));
  EXPECT_EQ(form.Game().WordCount(), 0);
  EXPECT_FALSE(form.Line[1]->isVisible());

  // Alt+F4 on the crossword ends the program.
  ApplicationResetTerminate();
  QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
  EXPECT_TRUE(ApplicationTerminated());
  ApplicationResetTerminate();
}

TEST_F(CrosswordScreen, HintButtonGoesAfterThreeHints) {
  testing_support::ScriptedRandom draws(std::vector<int>(14, 0));  // 5, 5 and 4 open rows
  Open();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(form.button2->isVisible());
    QTest::mouseClick(form.button2, Qt::LeftButton);
  }
  EXPECT_FALSE(form.button2->isVisible());
  EXPECT_EQ(form.Game().HintsUsed(), 3);
  EXPECT_EQ(draws.Left(), 0u);
}

}  // namespace

namespace {

// A Cyrillic crossword typed in lower case on a Russian install.
TEST_F(CrosswordScreen, CyrillicLettersAreTypedInTheCoursePage) {
  const TCrosswordTable saved = CrosswordTable;
  const int savedCharset = CourseCharset, savedLanguage = InstallLanguage;
  CourseCharset = 204;
  InstallLanguage = 6;
  static const std::string answer = platform::FromUnicode(QString::fromUtf8("ЁЖ-ДОМ"), 1251);
  static const std::string clue = "dom";
  TCrosswordTable t;
  t.Count = 1;
  t.Items.resize(2);
  t.Items[1].Name = "ru";
  t.Items[1].WordCount = 1;
  t.Items[1].Words[1] = {300, 120, 1, answer, clue};
  CrosswordTable = t;
  form.LoadCrossword("ru");
  form.show();
  QTest::mouseClick(form.Line[1], Qt::LeftButton, {}, QPoint(5, 5));
  for (QChar ch : QString::fromUtf8("ёж-дом")) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(form.Edit_Krz, &key);
  }
  EXPECT_TRUE(form.Game().Finished());
  EXPECT_EQ(Scores(), 1);
  CrosswordTable = saved;
  CourseCharset = savedCharset;
  InstallLanguage = savedLanguage;
}

}  // namespace
