// The whole start-up on a 1024x768 screen whose system font is at 120 dpi,
// each run on a fresh copy of the demo course: the advice and the sign-in,
// and the ends of a start-up whose files are missing or damaged.
#include "app/forms.h"
#include "app/main_form.h"
#include "app/podklad_form.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/app_support.h"
#include "frame/application.h"
#include "frame/data/settings.h"
#include "frame/data/text_catalogue.h"
#include "frame/globals.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

const char* const kDpiAdvice = "Zalecamy aby czcionka w systemie była ustawiona jako";

struct StartRun {
  int rc = -1;
  std::vector<QString> messages;  // the plain message boxes, in order
  bool signInShown = false;
  size_t forms = 0;
  bool terminated = false;
};

class StartUpChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) cwd_ = buf;
    Fresh();
  }
  void TearDown() override { End(); }
  // Ends the run before, and gives the next one a new copy of the course.
  void Fresh() {
    End();
    dir_ = std::make_unique<testing_support::TempDir>();
    app_test::CopyProgramFolder(testing_support::ProgramDir(), dir_->path());
  }
  void End() {
    DestroyForms();
    ApplicationResetTerminate();
    if (!cwd_.empty() && ::chdir(cwd_.c_str()) != 0) {
    }
  }
  // Starts the program on the copy, signing in as a new learner should the
  // sign-in come up.
  StartRun Start(const char* picture = nullptr) {
    ApplicationResetTerminate();
    SetStartUpFolder(dir_->path());
    testing_support::MessageCatcher catcher(true);
    app_test::SignInDriver driver(QStringLiteral("Ala"));
    StartRun run;
    driver.OnDialog = [&](QWidget* w) {
      if (w != Form9) return;
      run.signInShown = true;
      if (picture) w->grab().save(QString::fromStdString(testing_support::OutputDir() + picture));
    };
    run.rc = RunStartUp();
    QApplication::processEvents();
    for (const auto& m : catcher.messages) run.messages.push_back(m.text);
    run.forms = CreateForms().size();
    run.terminated = ApplicationTerminated();
    return run;
  }
  void Remove(const std::string& rel) { ASSERT_TRUE(QFile::remove(QString::fromStdString(dir_->path() + rel))) << rel; }
  void Append(const std::string& rel, const std::string& bytes) { dir_->Write(rel, dir_->Read(rel) + bytes); }

  std::unique_ptr<testing_support::TempDir> dir_;
  std::string cwd_;
};

TEST_F(StartUpChecks, At120DpiTheAdviceComesOnceAndTheSignInFollows) {
  const platform::ScreenInfo screen = platform::PrimaryScreen();
  EXPECT_EQ(screen.width, 1024);  // the display's own pixels, not scaled ones
  EXPECT_EQ(screen.height, 768);
  EXPECT_EQ(screen.logicalDpi, 120);

  const StartRun run = Start("startup_120dpi_sign_in.png");
  ASSERT_EQ(run.rc, 0);
  EXPECT_TRUE(run.signInShown);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_TRUE(run.messages[0].startsWith(QString::fromUtf8(kDpiAdvice))) << run.messages[0].toStdString();
  EXPECT_FALSE(run.terminated);
  EXPECT_EQ(run.forms, 44u);
  ASSERT_TRUE(Main_Form->isVisible());
  EXPECT_EQ(Main_Form->size(), QSize(1024, 768));
  EXPECT_EQ(Main_Form->grab().size(), QSize(1024, 768));
  // The black window behind the sign-in covers the screen.
  EXPECT_EQ(PodkladForm->geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_EQ(HintHidePause(), 4000);
  Main_Form->grab().save(QString::fromStdString(testing_support::OutputDir() + "startup_120dpi_main_menu.png"));
}

// A start-up file that stops the loading: its one message, then the end,
// before any other window is made.
TEST_F(StartUpChecks, AStartUpDataErrorShowsOneMessageAndEnds) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* named;  // a part of the one message
  };
  const Case cases[] = {
      {"missing lum_40.ini", [&] { Remove("lum_40.ini"); },
       "Brak plików systemowych, proszę powtórzyć instalację programu!"},
      {"group line without \"=\"", [&] { Append("gga.txt", "bez znaku rownosci\r\n"); }, "gga.txt, line"},
      {"crossword count no number", [&] { dir_->Write("krzyzowki.txt", "***\r\nK_x\r\nabc\r\nTytul\r\n"); },
       "krzyzowki.txt, line 3"},
      {"missing rozumienie.txt", [&] { Remove("rozumienie.txt"); }, "rozumienie.txt"},
      // The file is named with the system's separators.
      {"missing teksty.txt", [&] { Remove("Lang_lum/0/teksty.txt"); }, "/Lang_lum/0/teksty.txt\""},
      {"catalogue line of raw bytes",
       [&] { Append("Lang_lum/0/teksty.txt", std::string("\x01\xff") + std::string(3000, '\xb3') + "=x=y\r\n"); },
       "'\\x01\\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    c.damage();
    const StartRun run = Start();
    EXPECT_EQ(run.rc, 1);
    EXPECT_FALSE(run.signInShown);
    EXPECT_TRUE(run.terminated);
    EXPECT_EQ(run.forms, 1u);  // the main window alone
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].contains(QString::fromUtf8(c.named))) << run.messages[0].toStdString();
    // No run of characters wider than a box may be: a file's name stays
    // whole, but the box breaks it after its slashes.
    for (const QString& word : run.messages[0].split(QRegularExpression(QStringLiteral("[ /]"))))
      EXPECT_LE(word.size(), platform::kMessageRunLimit + 1) << word.toStdString();
    EXPECT_FALSE(platform::FileExists(dir_->path() + "usr.t"));  // no learner was made
  }
}

// A course picture that cannot be loaded at start-up is named in one error
// box (the file with the system's separators, and what is wrong), and the
// start goes on: the main menu comes up without the picture.
TEST_F(StartUpChecks, AMissingOrCutPictureIsNamedOnceAndTheStartGoesOn) {
  auto cut = [&](const std::string& rel) {
    const std::string bytes = dir_->Read(rel);
    dir_->Write(rel, bytes.substr(0, bytes.size() / 2));
  };
  auto pipe = [&](const std::string& rel) {
    Remove(rel);
    dir_->MakePipe(rel);
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* named;  // the end of the file's name in the message
    const char* why;    // the start of the message
  };
  const Case cases[] = {
      {"Main.bmp missing", [&] { Remove("On_CD/Gfx/Main.bmp"); }, "/Gfx/Main.bmp", "Nie można otworzyć obrazka: "},
      {"Main.bmp cut", [&] { cut("On_CD/Gfx/Main.bmp"); }, "/Gfx/Main.bmp", "Obrazek jest uszkodzony albo niepełny: "},
      {"icon strip cut", [&] { cut("Ikony/Anuluj.bmp"); }, "/Ikony/Anuluj.bmp",
       "Obrazek jest uszkodzony albo niepełny: "},
      // A named pipe is not waited on: it is a file that cannot be opened.
      {"icon strip a pipe", [&] { pipe("Ikony/Anuluj.bmp"); }, "/Ikony/Anuluj.bmp", "Nie można otworzyć obrazka: "},
      {"Main.bmp a pipe", [&] { pipe("On_CD/Gfx/Main.bmp"); }, "/Gfx/Main.bmp", "Nie można otworzyć obrazka: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    c.damage();
    StartRun run;
    {
      testing_support::HangGuard guard(std::string("the start-up with ") + c.what, 120);
      run = Start();
    }
    ASSERT_EQ(run.rc, 0);
    EXPECT_TRUE(run.signInShown);
    EXPECT_FALSE(run.terminated);
    EXPECT_EQ(run.forms, 44u);
    EXPECT_TRUE(Main_Form->isVisible());
    // The picture's message, once, beside the advice of the 120 dpi screen
    // (the icon strips are loaded before the screen is checked).
    std::vector<QString> others;
    for (const QString& m : run.messages)
      if (!m.startsWith(QString::fromUtf8(kDpiAdvice))) others.push_back(m);
    EXPECT_EQ(run.messages.size(), 2u);
    ASSERT_EQ(others.size(), 1u);
    const QString& m = others[0];
    EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.why))) << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromUtf8(c.named))) << m.toStdString();
    EXPECT_FALSE(m.contains(QLatin1Char('\\'))) << m.toStdString();
    Main_Form->grab().save(QString::fromStdString(testing_support::OutputDir() + "startup_picture_" +
                                                  std::string(c.what).substr(0, 4) + std::to_string(&c - cases) +
                                                  ".png"));
  }
}

TEST_F(StartUpChecks, AGroupLineShortOfItsEqualsLoadsTheRestOfStartUp) {
  Append("gga.txt", "99=1=x=Grupa bez folderu\r\n");
  const StartRun run = Start();
  ASSERT_EQ(run.rc, 0);
  EXPECT_TRUE(run.signInShown);
  ASSERT_EQ(run.messages.size(), 1u);  // the advice of the 120 dpi screen alone
  EXPECT_TRUE(run.messages[0].startsWith(QString::fromUtf8(kDpiAdvice)));
  std::string name = "unchanged";
  GroupName(99, name);
  EXPECT_EQ(name, "");
  EXPECT_GE(GroupNameTable.Count, 6);
  EXPECT_FALSE(GetText(1).empty());  // the last loader ran
  EXPECT_EQ(run.forms, 44u);
}

}  // namespace
