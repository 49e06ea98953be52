// The whole program walked as a learner walks it, on the course of the
// program folder named by LEXAVO_PROGRAM_DIR (the English, French and
// Russian demo courses each get a run): start-up and sign-in of a new
// learner, every exercise of every topic opened through the dispatch
// routine, given one answer (a typed letter, Enter and a click), painted and
// closed; every step of every introductory lesson likewise; the menus, the
// results screen with its tabs, and the exit through the main menu.
//
// tools/sanitize-walk.sh builds this program with AddressSanitizer and
// UndefinedBehaviorSanitizer and runs it on the three courses, so that every
// path the walk takes runs under them.
#include "app/dispatch.h"
#include "app/forms.h"
#include "app/main_form.h"
#include "app/podklad_form.h"
#include "app/app_support.h"
#include "frame/application.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/forms/question_form.h"
#include "frame/forms/stat_form.h"
#include "frame/forms/tform.h"
#include "frame/forms/wyniki_form.h"
#include "frame/globals.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <unistd.h>

namespace {

// Answers whatever window runs modally while the walk goes on: the score
// window is confirmed, the information box closed, a question answered with
// `Yes` (no while walking, yes for the exit), any other modal form closed.
class ModalAnswerer : public QObject {
 public:
  ModalAnswerer() {
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(5);
  }
  bool Yes = false;
  int answered = 0;

 private:
  void Tick() {
    for (TForm* f : CreateForms()) {
      if (!f || !f->IsModal() || !f->isVisible()) continue;
      ++answered;
      // Acting inside the timer's handler would run the form's modal
      // follow-ups inside it: act from the event loop instead.
      QTimer::singleShot(0, f, [this, f] {
        if (!f->IsModal() || !f->isVisible()) return;
        if (f == StatForm)
          StatForm->B_OKClick();
        else if (f == QuestionForm && Yes)
          QuestionForm->B_OKClick();
        else if (f == QuestionForm)
          QuestionForm->B_ZamknijClick();
        else
          f->close();
      });
      return;
    }
  }
  QTimer timer_;
};

// LEXAVO_WALK_PICTURES names a folder that gets a picture of every screen
// the walk opens, to look at by eye.
void Picture(TForm* screen) {
  static int n = 0;
  const char* dir = std::getenv("LEXAVO_WALK_PICTURES");
  if (!dir || !*dir) return;
  const QString name = QString::asprintf("%s/%03d_%s.png", dir, ++n, screen->metaObject()->className());
  screen->grab().save(name);
}

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The program's windows shown now, but for the main window and the
// background behind it.
std::vector<TForm*> ShownScreens() {
  std::vector<TForm*> out;
  for (TForm* f : CreateForms())
    if (f && f->isVisible() && f != Main_Form && !f->IsModal() && f != PodkladForm)
      out.push_back(f);
  return out;
}

// One answer, as a learner gives it without knowing the right one: a letter
// and Enter in whatever has the focus, and a click in the middle of the
// screen; then a paint of the whole screen.
void AnswerOnce(TForm* screen) {
  QWidget* focus = QApplication::focusWidget();
  QWidget* target = focus && focus->window() == screen ? focus : screen;
  QTest::keyClick(target, Qt::Key_A);
  Pump();
  if (!screen->isVisible()) return;
  QTest::keyClick(target, Qt::Key_Return);
  Pump();
  if (!screen->isVisible()) return;
  const QPoint mid(screen->width() / 2, screen->height() / 2);
  QWidget* under = screen->childAt(mid);
  QWidget* clicked = under ? under : screen;
  QTest::mouseClick(clicked, Qt::LeftButton, Qt::NoModifier, clicked->mapFrom(screen, mid));
  Pump();
  if (screen->isVisible()) screen->grab();
}


void CloseScreens(const std::vector<TForm*>& before) {
  for (TForm* f : ShownScreens())
    if (std::find(before.begin(), before.end(), f) == before.end()) {
      f->close();
      Pump();
    }
}

// Opens what `open` opens, answers each new screen once and closes them.
// Returns how many screens it opened.
template <class F>
int Visit(F&& open) {
  const std::vector<TForm*> before = ShownScreens();
  open();
  Pump();
  int opened = 0;
  for (TForm* f : ShownScreens()) {
    if (std::find(before.begin(), before.end(), f) != before.end()) continue;
    ++opened;
    Picture(f);
    AnswerOnce(f);
  }
  CloseScreens(before);
  return opened;
}

class ProgramWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) cwd_ = buf;
    app_test::CopyProgramFolder(testing_support::ProgramDir(), dir_.path());
  }
  void TearDown() override {
    DestroyForms();
    if (!cwd_.empty() && ::chdir(cwd_.c_str()) != 0) {
    }
  }
  testing_support::TempDir dir_;
  testing_support::MessageCatcher catcher_{false};
  std::string cwd_;
};

TEST_F(ProgramWalk, EveryScreenOpensTakesAnAnswerAndCloses) {
  ApplicationResetTerminate();
  SetStartUpFolder(dir_.path());
  int rc = -1;
  {
    app_test::SignInDriver driver(QStringLiteral("Walker"));
    rc = RunStartUp();
    Pump();
  }
  ASSERT_EQ(rc, 0);
  ASSERT_TRUE(Main_Form->isVisible());
  ModalAnswerer answerer;

  // Every exercise of the catalogue, through the dispatch routine.
  std::set<std::string> ids;
  int screens = 0;
  for (int i = 1; i <= ExerciseInfoTable.Count; ++i) {
    const std::string id = ExerciseInfoTable.Items[static_cast<size_t>(i)].Id;
    if (id.empty() || !ids.insert(id).second) continue;
    screens += Visit([&] { OpenExercise(id); });
  }
  EXPECT_GT(ids.size(), 0u);
  EXPECT_GT(screens, 0);
  int steps = 0;

  // Every step of every introductory lesson.
  for (int lesson = 1; lesson <= IntroLessonTable.Count; ++lesson) {
    const int count = IntroLessonTable.Lessons[static_cast<size_t>(lesson)].StepCount;
    for (int step = 1; step <= count; ++step)
      steps += Visit([&] {
        ResetNavigationTabs(lesson);
        GoToScreen(lesson, step);
      });
  }

  std::printf("walk: %zu exercises opened %d screens; %d lessons, %d step screens\n", ids.size(), screens,
              IntroLessonTable.Count, steps);

  // The menus of the main window and the results screen's tabs.
  Visit([] { Main_Form->btn_wstepneClick(); });
  Visit([] { Main_Form->btn_gramatykaClick(); });
  Visit([] { Main_Form->btn_cwiczeniaClick(); });
  Visit([] { Main_Form->lbl_pomocClick(); });
  Visit([] { Main_Form->lbl_opcjeClick(); });
  Visit([] {
    Main_Form->btn_wynikiClick();
    for (int tab = 1; tab <= 3; ++tab) {
      WynikiForm->HideResultsPanels();
      WynikiForm->ShowResultsTab(tab);
      WynikiForm->grab();
    }
  });

  // The exit asks first; answered yes, the program ends and keeps the
  // learner's catalogue.
  answerer.Yes = true;
  Main_Form->lbl_exitClick();
  Pump();
  EXPECT_TRUE(ApplicationTerminated());
  EXPECT_FALSE(dir_.Read("1/cw_info.txt").empty());
  // Every picture the screens load is in the course: none was named as
  // missing or damaged on the way.
  for (const auto& m : catcher_.messages) {
    std::printf("message: %s\n", m.text.toUtf8().constData());
    EXPECT_FALSE(m.text.startsWith(QString::fromUtf8("Nie można otworzyć obrazka")) ||
                 m.text.startsWith(QString::fromUtf8("Obrazek jest uszkodzony")))
        << m.text.toStdString();
  }
}

}  // namespace
