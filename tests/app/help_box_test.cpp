// The program's message box as the screens reach it, and what a learner can
// still do around it: the results screen's "?" shows its help text there and
// the screen stays on its topic when the box closes; the full-help link of a
// box over the new-user dialog opens a help window that takes the pointer.
#include "app/dispatch.h"
#include "app/placeholder_forms.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/catalogue.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/topic_rows.h"
#include "frame/data/users.h"
#include "frame/demo_course.h"
#include "frame/forms/new_user_dialog.h"
#include "frame/forms/topic_lists.h"
#include "frame/forms/wyniki_form.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "platform/codepage.h"
#include "support/testsupport.h"
#include "frame/forms/information_box.h"
#include "textbook/podrecznik_form.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace ts = testing_support;

namespace {

// Counts the pointer's moves that reach a widget.
class MoveCounter : public QObject {
 public:
  int moves = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) ++moves;
    return false;
  }
};

// Moves the pointer as the window system does, to a point of a widget.
void PointAt(QWidget* w, QPoint p) {
  QCursor::setPos(w->mapToGlobal(p));
  QApplication::processEvents();
}

class HelpBox : public ::testing::Test {
 protected:
  // The folders go back as they were: start-up, run later in this process,
  // takes its own from an empty start.
  static void SetUpTestSuite() {
    saved = {ExeDir, ProgramDir, DataDir, LangDir};
    LoadDemoStripsAndTexts();
  }
  static void TearDownTestSuite() { std::tie(ExeDir, ProgramDir, DataDir, LangDir) = saved; }
  void SetUp() override {
    PointAtDemoCourse();
    UserDir = user.path() + "U\\";
    user.Write("U/.keep", "");
    BuildCatalogue();
    ASSERT_TRUE(SaveCatalogue());
    savedUsers = UserTable;
    Form20 = new TForm20;
    Form20->FormCreate();
    Form10 = new TForm10;
    Form10->FormCreate();
    Podrecznik_Form = new TPodrecznik_Form;
    Podrecznik_Form->FormCreate();
    WynikiForm = new TWynikiForm;
    WynikiForm->FormCreate();
    InstallDispatch();
  }
  void TearDown() override {
    for (TForm** f : {reinterpret_cast<TForm**>(&Form20), reinterpret_cast<TForm**>(&Form10),
                      reinterpret_cast<TForm**>(&Podrecznik_Form), reinterpret_cast<TForm**>(&WynikiForm)}) {
      delete *f;
      *f = nullptr;
    }
    OpenExerciseHook = nullptr;
    GoToScreenHook = nullptr;
    ResetNavigationTabsHook = nullptr;
    ShowInfoBoxHook = nullptr;
    ShowInformation = nullptr;
    TForm20::OpenHelpPage = nullptr;
    UserTable = savedUsers;
    UserDir.clear();
  }

  // Runs `steps` one after another from the event loop, each once its
  // condition holds, while the dialogs they open run modally; gives up after
  // a few thousand turns so that a dialog left open cannot hang the test.
  struct Step {
    std::function<bool()> ready;
    std::function<void()> run;
  };
  void Drive(std::vector<Step> steps, const std::function<void()>& start) {
    size_t next = 0;
    int turns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (++turns > 4000) {
        timer.stop();
        for (TForm* f :
             {static_cast<TForm*>(Form20), static_cast<TForm*>(Form10), static_cast<TForm*>(Podrecznik_Form)})
          f->close();
        ADD_FAILURE() << "step " << next << " never came";
        return;
      }
      if (next < steps.size() && steps[next].ready()) {
        ++next;
        // A step that opens a modal dialog runs outside the timer's handler.
        QTimer::singleShot(0, steps[next - 1].run);
      }
    });
    timer.start(2);
    start();
    timer.stop();
    EXPECT_EQ(next, steps.size());
  }

  static inline std::tuple<std::string, std::string, std::string, std::string> saved;
  ts::TempDir user;
  ts::MessageCatcher messages;
  TUserTable savedUsers;
};

TEST_F(HelpBox, TheResultsHelpOpensTheMessageBoxAndTheTopicStaysWhenItCloses) {
  // The topic chooser opens the tab of exercises on its own topic.
  CurrentTopic = 5;
  WynikiForm->HideResultsPanels();
  WynikiForm->ShowResultsTab(2);
  QApplication::processEvents();
  const std::vector<TTopicRow> topic5 = ReadTopicControlFile(ProgramDir + TopicControlFile(5), ResultsTopicCapacity);
  auto showsTopic5 = [&] {
    EXPECT_EQ(CurrentTopic, 5);
    ASSERT_EQ(WynikiForm->TopicRows.size(), topic5.size());
    for (size_t k = 0; k < topic5.size(); ++k) EXPECT_EQ(WynikiForm->TopicRows[k].Id, topic5[k].Id);
  };
  ASSERT_TRUE(WynikiForm->isVisible());
  showsTopic5();

  QString boxText;
  bool boxModal = false;
  Drive({{[] { return Form20->isVisible(); },
          [&] {
            boxText = Form20->Label1->text();
            boxModal = Form20->IsModal();
            Form20->B_OKClick();
          }}},
        [] { WynikiForm->btn_helpClick(); });
  EXPECT_TRUE(boxModal);
  EXPECT_EQ(boxText, platform::Ui(GetText(120)));
  EXPECT_TRUE(messages.messages.empty());

  // Back on the results screen: it is activated again and recomputes.
  WynikiForm->activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(WynikiForm->isActiveWindow());
  showsTopic5();
  WynikiForm->grab().save(QString::fromStdString(ts::OutputDir() + "wyniki_after_help.png"));
  WynikiForm->close();
}

TEST_F(HelpBox, TheHelpPageOpenedFromABoxOverTheNewUserDialogTakesThePointer) {
  // The list of learners is read from a file of the test's own, whatever an
  // earlier test left read (a damaged list refuses every new name).
  const std::string exeDir = ExeDir;
  ExeDir = user.path();
  user.Write("usr.t", "1=Ala\r\n");
  LoadUserList();
  ExeDir = exeDir;
  ASSERT_EQ(UserTable.Count, 1);
  ASSERT_TRUE(UserListDamage().empty());
  MoveCounter onExit, onDialog;
  QString boxText;
  int movesBefore = -1;
  Drive({{[] { return Form10->IsModal() && Form10->isVisible(); },
          [] {
            Form10->Edit1->setText(QStringLiteral("ALA"));
            Form10->K_OKClick();
          }},
         {[] { return Form20->IsModal() && Form20->isVisible(); },
          [&] {
            boxText = Form20->Label1->text();
            Form20->lbl_pomocClick();
          }},
         {[] { return Podrecznik_Form->isVisible() && !Form20->isVisible(); },
          [&] {
            // Only a window that takes input hears the pointer move over it.
            TTransparentButton* exit = Podrecznik_Form->btn_exit;
            exit->installEventFilter(&onExit);
            PointAt(exit, QPoint(3, 3));
            PointAt(exit, QPoint(6, 5));
            movesBefore = onExit.moves;
            Podrecznik_Form->grab().save(QString::fromStdString(ts::OutputDir() + "help_over_new_user.png"));
            Podrecznik_Form->btn_exitClick();
          }},
         {[] { return !Podrecznik_Form->isVisible() && Form10->isVisible(); },
          [&] {
            // The dialog beneath takes the pointer again.
            Form10->B_Zamknij->installEventFilter(&onDialog);
            PointAt(Form10->B_Zamknij, QPoint(3, 3));
            PointAt(Form10->B_Zamknij, QPoint(6, 5));
            Form10->close();
          }}},
        [] { Form10->ShowModal(); });
  EXPECT_EQ(boxText, QString::fromUtf8("Użytkownik o takim imieniu już istnieje. Wpisz inne imię."));
  EXPECT_GT(movesBefore, 0);
  EXPECT_GT(onDialog.moves, 0);
  EXPECT_EQ(Podrecznik_Form->windowModality(), Qt::NonModal);  // a plain window again
  EXPECT_EQ(TextbookHistory.Count(), 1);
  EXPECT_EQ(TextbookHistory.Entry(1), DataDir + "Htm\\Pomoc.htm");
  EXPECT_TRUE(Podrecznik_Form->HelpLook());
  EXPECT_EQ(UserTable.Count, 1);
}

}  // namespace
