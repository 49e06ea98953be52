#include "lessons/comprehension/rozumienie_form.h"

#include "app/dispatch.h"
#include "frame/controls/image_controls.h"
#include "frame/data/catalogue.h"
#include "frame/navigation.h"
#include "lessons/screen_support.h"
#include "support/scripted_random.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

class RozumienieFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ts::LoadDemoCourseTables(); }
  void SetUp() override {
    ASSERT_TRUE(StartDemoCatalogue(user));
    SetPlayers(&main, &second);
    form = new TRozumienieForm;
    form->FormCreate();
    RozumienieForm = form;
    CurrentExerciseId = "S_demo";
    ExerciseTypeCode = 213;
  }
  void TearDown() override {
    form->close();
    RozumienieForm = nullptr;
    delete form;
    SetPlayers(nullptr, nullptr);
    UserDir.clear();
  }
  // Opens "S_demo" with the right answer first in every question (each
  // exchange is of answers 2 and 3).
  void OpenDemo() {
    ts::ScriptedRandom r({1, 2, 1, 2, 1, 2, 1, 2});
    ASSERT_TRUE(form->OpenComprehension("demo"));
  }
  void Key(int key) { QTest::keyClick(form, static_cast<Qt::Key>(key)); }
  void Shot(const char* name) { form->grab().save(QString::fromStdString(ts::OutputDir() + name)); }
  bool Played(const std::string& sound) const {
    for (const std::string& l : second.log)
      if (l.find("play ") == 0 && l.find(sound) != std::string::npos) return true;
    return false;
  }

  ts::TempDir user;
  ts::MessageCatcher messages;
  ts::ManualPauses pauses;
  ts::ScoreWindowCloser scores;
  ts::LogPlayer main, second;
  TRozumienieForm* form = nullptr;
};

TEST_F(RozumienieFormTest, AQuestionBeforeAndAfterAWrongAnswerWhichShowsOnlyAfterThePause) {
  OpenDemo();
  ASSERT_TRUE(form->isVisible());
  EXPECT_EQ(form->ComprehensionFolder, DataDir + "Rozumienie\\demo\\");
  EXPECT_TRUE(Played("demo_1.wav"));
  EXPECT_EQ(form->Label1->text(), QString::fromUtf8("Czajnik stoi na kuchence."));
  EXPECT_EQ(form->Label1->Tag, 1);
  EXPECT_EQ(form->Label2->Tag, 0);
  EXPECT_FALSE(form->lbl_polskie->isVisible());
  Shot("rozumienie_question.png");

  Key(Qt::Key_3);  // wrong: nothing shows until the pause has ended
  EXPECT_EQ(pauses.Running(), std::vector<int>{1500});
  EXPECT_TRUE(form->Label1->isVisible());
  EXPECT_FALSE(form->img_bad->isVisible());
  form->AnswerClick(1);  // ignored: already answered
  Key(Qt::Key_Return);   // no next button yet
  pauses.End();
  EXPECT_TRUE(form->img_bad->isVisible());
  EXPECT_FALSE(form->img_ok->isVisible());
  EXPECT_FALSE(form->Label1->isVisible());
  EXPECT_TRUE(form->lbl_polskie->isVisible());
  EXPECT_EQ(form->lbl_polskie->x(), 328);
  EXPECT_EQ(form->lbl_polskie->text(), QString::fromUtf8("Czajnik stoi na kuchence."));
  EXPECT_EQ(form->lbl_angielskie2->text(), QStringLiteral("The kettle is on the cooker."));
  EXPECT_TRUE(form->btn_next->isVisible());
  Shot("rozumienie_answered.png");
  EXPECT_EQ(form->Session().RightCount(), 0);
  EXPECT_EQ(form->Session().WrongCount(), 1);

  // A right answer shows at once.
  Key(Qt::Key_Return);
  EXPECT_TRUE(Played("demo_2.wav"));
  form->AnswerClick(1);
  EXPECT_TRUE(form->img_ok->isVisible());
  EXPECT_EQ(form->lbl_polskie->x(), 158);
  form->AnswerClick(2);
  EXPECT_EQ(form->Session().RightCount(), 1);
  // The play button plays the sample again from the start.
  second.log.clear();
  QTest::mouseClick(form->btn_play, Qt::LeftButton);
  EXPECT_EQ(second.log, (std::vector<std::string>{"stop", "close", "open " + form->ComprehensionFolder + "Sample\\demo_2.wav",
                                                  "play " + form->ComprehensionFolder + "Sample\\demo_2.wav"}));
  EXPECT_EQ(form->Session().WrongCount(), 1);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(RozumienieFormTest, LeavingReportsOnlyAStartedRunWithTheFullQuestionCount) {
  OpenDemo();
  form->btn_exitClick();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(scores.shown.empty());
  EXPECT_EQ(ts::StoredRecord(user, "S_demo", 213).Attempts, 0);

  OpenDemo();
  form->AnswerClick(1);
  form->btn_exitClick();
  ASSERT_EQ(scores.shown.size(), 1u);
  EXPECT_EQ(scores.shown[0], QStringLiteral("Wynik: 25 %"));  // 1 of 4
}

TEST_F(RozumienieFormTest, ANameWithoutQuestionsIsReportedAndTheScreenStaysClosed) {
  EXPECT_FALSE(form->OpenComprehension("brak"));
  EXPECT_FALSE(form->isVisible());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("brak")));
}

TEST_F(RozumienieFormTest, FromTheTopicChooserThreeOfFourRightRecords75Percent) {
  InstallDispatch();
  TWybCwForm chooser;
  chooser.FormCreate();
  {
    ts::ScriptedRandom r({1, 2, 1, 2, 1, 2, 1, 2});
    ASSERT_TRUE(ts::OpenFromTopicChooser(chooser, 14, "S_demo"));
  }
  ASSERT_TRUE(form->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 213);
  for (int q = 1; q <= 4; ++q) {
    Key(q == 2 ? Qt::Key_2 : Qt::Key_1);
    pauses.End();
    Key(Qt::Key_Return);
  }
  ASSERT_EQ(scores.shown.size(), 1u);
  EXPECT_EQ(scores.shown[0], QStringLiteral("Wynik: 75 %"));
  const TExerciseInfo r = ts::StoredRecord(user, "S_demo", 213);
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastPercent, 75);
  EXPECT_EQ(r.LastDate, TodayDateSerial());
  EXPECT_EQ(CorrectCount, 3);
  EXPECT_EQ(WrongCount, 1);
  EXPECT_EQ(ScreenKindTag, "rozum");
  // Leaving after the report reports nothing more.
  form->btn_exitClick();
  EXPECT_EQ(scores.shown.size(), 1u);
  chooser.close();
}

}  // namespace
