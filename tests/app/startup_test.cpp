#include "app/forms.h"
#include "app/main_form.h"
#include "app/placeholder_forms.h"
#include "app/podklad_form.h"
#include "app/program.h"
#include "app/startup.h"
#include "frame/application.h"
#include "frame/globals.h"
#include "frame/question_form.h"
#include "frame/settings.h"
#include "platform/paths.h"
#include "support/testsupport.h"
#include "app_support.h"
#include "frame/users.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Start-up runs once per process: the forms are created once and live
// until the program ends.
class StartUp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) savedCwd = cwd;
    catcher = new testing_support::MessageCatcher(true);
    folder = new testing_support::TempDir;
    app_test::CopyProgramFolder(testing_support::ProgramDir(), folder->path());
    SetStartUpFolder(folder->path());
    {
      app_test::SignInDriver driver(QStringLiteral("Ala"));
      result = RunStartUp();
      advice = driver.boxes;
    }
    QApplication::processEvents();
  }
  static void TearDownTestSuite() {
    DestroyForms();
    delete catcher;
    delete folder;
    if (!savedCwd.empty() && ::chdir(savedCwd.c_str()) != 0) {
    }
  }
  static inline std::string savedCwd;
  static inline testing_support::MessageCatcher* catcher = nullptr;
  static inline int result = -1;
  static inline testing_support::TempDir* folder = nullptr;
  static inline std::vector<QString> advice;
};

TEST_F(StartUp, CreatesTheFortyFourFormsInOrder) {
  ASSERT_EQ(result, 0);
  const char* const expected[] = {
      "TMain_Form", "TPodkladForm", "TPodrecznik_Form", "TPrezentacje_Form", "TSzukaj_Form", "TForm20", "TForm3",
      "TForm5", "TForm4", "TForm6", "TForm25", "TForm27", "TForm8", "TCw3Form", "TForm50", "TRozumienieForm",
      "TForm10", "TForm9", "TDialogi_Form", "TCW_WpisTabForm", "TCW_Wpisywanie1Form", "TAlfabetForm",
      "TGramatykaWybor", "TQuestionForm", "TAlfabet2Form", "TAlfabet4Form", "TAnimkaForm", "TAlfabet3Form",
      "TAlfabet6Form", "TOpcjeForm", "TAlfabet5Form", "TWprow_Dialog_Form", "TWprow_Tekst_Form", "TC_MC_Form",
      "TC_DefForm", "TZdaniaForm", "TKlawiszeForm", "TWstepneForm", "TWybCwForm", "TWavWievForm",
      "TZdania_13Form", "TStatForm", "TWynikiForm", "TGramSmallForm"};
  const auto& forms = CreateForms();
  ASSERT_EQ(forms.size(), std::size(expected));
  for (size_t i = 0; i < forms.size(); ++i) EXPECT_STREQ(forms[i]->metaObject()->className(), expected[i]) << i;
  EXPECT_EQ(&CreateForms(), &forms);  // a second call creates nothing
  EXPECT_EQ(forms[0], Main_Form);
}

TEST_F(StartUp, MainWindowIsBorderless1024x768AndShowsItsBackground) {
  ASSERT_NE(Main_Form, nullptr);
  EXPECT_TRUE(Main_Form->isVisible());
  EXPECT_TRUE(Main_Form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(Main_Form->size(), QSize(1024, 768));
  EXPECT_EQ(Main_Form->windowTitle(), QStringLiteral("Lexavo"));
  EXPECT_EQ(Main_Form->pos(), QPoint(0, 0));  // centred on the 1024x768 screen
  EXPECT_TRUE(PodkladForm->isVisible());
  EXPECT_FALSE(PodkladForm->isEnabled());

  const QImage shot = Main_Form->grab().toImage();
  shot.save(QString::fromStdString(testing_support::OutputDir() + "main_window.png"));
  // The course's background is drawn, not an empty window.
  EXPECT_NE(shot.pixelColor(512, 400), Main_Form->palette().color(QPalette::Window));
}

TEST_F(StartUp, StartUpSettingsComeFromTheCourse) {
  EXPECT_EQ(platform::ToSlashes(ExeDir), platform::ToSlashes(folder->path()));
  EXPECT_EQ(DataDir, ExeDir + "On_CD\\");
  EXPECT_EQ(LangDir, "Lang_lum\\0\\");
  EXPECT_EQ(WorkDir, "");
  EXPECT_EQ(InterfaceCharset, 238);
  EXPECT_EQ(CourseLanguage, 1);
  EXPECT_EQ(TopicNames[1], testing_support::Cp1250("Podróże"));
  EXPECT_EQ(TopicNames[15], testing_support::Cp1250("Czas wolny i rozrywka"));
  // No start-up file was missing or malformed.
  for (const auto& m : catcher->messages) ADD_FAILURE() << m.text.toStdString();
}

TEST_F(StartUp, TheNewUserIsSignedInAndSeesTheAdviceOnce) {
  EXPECT_EQ(CurrentUserName, "Ala");
  EXPECT_EQ(UserDir, ExeDir + "1\\");
  EXPECT_EQ(folder->Read("usr.t"), "1=Ala\r\n");
  EXPECT_EQ(folder->Read("1/usr_ini.ini"), "1\r\n");
  EXPECT_FALSE(folder->Read("1/cw_info.txt").empty());
  ASSERT_EQ(advice.size(), 1u);
  EXPECT_TRUE(TForm20::IsFirstUseAdvice(advice[0]));
  EXPECT_FALSE(Form9->isVisible());
}

TEST_F(StartUp, ExitAsksAndOnlyYesEndsTheProgram) {
  ApplicationResetTerminate();
  auto answer = [](int tag) {
    QTimer::singleShot(0, [tag] {
      QuestionForm->Tag = tag;
      QuestionForm->SetModalResult(tag == 1 ? 1 : 2);
    });
  };
  answer(0);
  Main_Form->lbl_exitClick();
  EXPECT_FALSE(ApplicationTerminated());
  EXPECT_TRUE(Main_Form->isVisible());
  answer(1);
  Main_Form->lbl_exitClick();
  EXPECT_TRUE(ApplicationTerminated());
  ApplicationResetTerminate();
}

}  // namespace
