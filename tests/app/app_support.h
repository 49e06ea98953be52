// Helpers of the program-level tests: a private copy of the program folder
// (so that the users a test makes never reach the built course) and a
// driver that answers the sign-in dialogs while they run modally.
#pragma once
#include "app/forms.h"
#include "app/program.h"
#include "app/startup.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/forms/new_user_dialog.h"
#include "frame/forms/sign_in_dialog.h"
#include "support/testsupport.h"
#include "frame/forms/information_box.h"
#include "platform/paths.h"

#include <QApplication>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace app_test {

// Copies the program folder's course files into `to` (a folder with a
// trailing "/"): every file but the executable, "usr.t" and user folders.
inline void CopyProgramFolder(const std::string& from, const std::string& to) {
  const QDir src(QString::fromStdString(from));
  QDirIterator it(src.path(), QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString rel = src.relativeFilePath(file);
    const QString top = rel.section(QLatin1Char('/'), 0, 0);
    bool digits = !top.isEmpty();
    for (QChar c : top) digits = digits && c.isDigit();
    if (rel == QLatin1String("lexavo") || rel.compare(QLatin1String("usr.t"), Qt::CaseInsensitive) == 0 ||
        (digits && rel.contains(QLatin1Char('/'))))
      continue;
    const QString target = QString::fromStdString(to) + rel;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::copy(file, target);
  }
}

// Answers the sign-in while it runs: selects `name` in the user list and
// signs in, or creates the user first when the list does not have it; closes
// every message box that comes up on the way and keeps its text. Given
// several names, it goes on to the next after each answer of the new-user
// dialog (for a user that could not be made).
class SignInDriver : public QObject {
 public:
  explicit SignInDriver(const QString& name) : SignInDriver(std::vector<QString>{name}) {}
  explicit SignInDriver(std::vector<QString> names) : names_(std::move(names)) {
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(5);
  }
  std::vector<QString> boxes;  // texts of the message boxes closed
  int created = 0;             // times the new-user dialog was answered
  // Called once with each dialog before it is answered (to take its picture).
  std::function<void(QWidget*)> OnDialog;

 private:
  // Actions that open a modal dialog run outside the timer's own handler (a
  // timer does not fire again while its handler runs).
  void Later(std::function<void()> f) {
    pending_ = true;
    QTimer::singleShot(0, this, [this, f] {
      pending_ = false;
      f();
    });
  }
  void InForm9(const std::function<void()>& f) {
    if (!Form9->IsModal() || !Form9->isVisible()) return;
    inForm9_ = true;
    f();
    inForm9_ = false;
  }
  void Tick() {
    if (pending_) return;
    if (Form20 && Form20->IsModal() && Form20->isVisible()) {
      boxes.push_back(Form20->Label1->text());
      Form20->close();
      return;
    }
    if (Form10 && Form10->IsModal() && Form10->isVisible()) {
      Form10->Edit1->setText(Name());
      Seen(Form10);
      ++created;
      Later([] {
        if (Form10->IsModal() && Form10->isVisible()) Form10->K_OKClick();
      });
      return;
    }
    // The sign-in dialog is answered once at a time: while its action runs
    // (and the dialogs it opens are up) it is left alone.
    if (!inForm9_ && Form9 && Form9->IsModal() && Form9->isVisible() && !(Form10 && Form10->isVisible())) {
      Seen(Form9);
      const auto found = Form9->ComboBox1->findItems(Name(), Qt::MatchExactly);
      if (found.isEmpty()) {
        Later([this] { InForm9([] { Form9->Button1Click(); }); });
      } else {
        Form9->ComboBox1->setCurrentItem(found.front());
        Form9->ComboBox1Click();
        Later([this] { InForm9([] { Form9->K_OKClick(); }); });
      }
    }
  }
  void Seen(QWidget* w) {
    if (OnDialog && std::find(seen_.begin(), seen_.end(), w) == seen_.end()) {
      seen_.push_back(w);
      OnDialog(w);
    }
  }
  const QString& Name() const { return names_[std::min<size_t>(static_cast<size_t>(created), names_.size() - 1)]; }
  std::vector<QString> names_;
  QTimer timer_;
  std::vector<QWidget*> seen_;
  bool pending_ = false;
  bool inForm9_ = false;
};

// The program started on a copy of the demo course's program folder with
// a learner signed in (messages caught, the working folder given back).
// Start-up runs once per process: the forms are created once and live
// until this goes. Each test of such a program begins with
// StartTestAfresh, so that it finds the learner as sign-in left them,
// whichever tests ran before it.
struct ProgramOnCopy {
  explicit ProgramOnCopy(const QString& learner) {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) savedCwd = cwd;
    CopyProgramFolder(testing_support::ProgramDir(), folder.path());
    SetStartUpFolder(folder.path());
    {
      SignInDriver driver(learner);
      result = RunStartUp();
      advice = driver.boxes;
    }
    QApplication::processEvents();
    signedInUserDir = UserDir;
    if (!UserDir.empty()) {
      QFile f(QString::fromStdString(platform::Resolve(UserDir + "cw_info.txt")));
      if (f.open(QIODevice::ReadOnly)) signedInCatalogue = f.readAll();
    }
    signedInGrammarControl = GrammarControl;
  }
  // Puts back what the tests before may have changed: the learner's
  // records (in "cw_info.txt" and as read from it) and the grammar control
  // file read last, which the grammar screens build from. A test that needs
  // a control file reads it, as opening its exercise does.
  void StartTestAfresh() {
    GrammarControl = signedInGrammarControl;
    if (signedInUserDir.empty() || signedInCatalogue.isEmpty()) return;
    UserDir = signedInUserDir;
    QFile f(QString::fromStdString(platform::Resolve(UserDir + "cw_info.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(signedInCatalogue);
    f.close();
    LoadCatalogue();
  }
  ~ProgramOnCopy() {
    DestroyForms();
    if (!savedCwd.empty() && ::chdir(savedCwd.c_str()) != 0) {
    }
  }
  ProgramOnCopy(const ProgramOnCopy&) = delete;
  ProgramOnCopy& operator=(const ProgramOnCopy&) = delete;

  std::string savedCwd;
  testing_support::MessageCatcher catcher{true};
  testing_support::TempDir folder;
  int result = -1;              // what RunStartUp returned
  std::vector<QString> advice;  // the message boxes of the sign-in
  std::string signedInUserDir;
  QByteArray signedInCatalogue;  // "cw_info.txt" as sign-in left it
  TGrammarControl signedInGrammarControl;
};

}  // namespace app_test
