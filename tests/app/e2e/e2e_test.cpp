// The road of one exercise, on the demo course, in a process of its own: a
// new learner signs in, opens the topic chooser, dispatches an exercise,
// reports 3 correct answers of 4, and finds the result in "cw_info.txt", in
// the chooser and on the results screen; then the program starts again and
// the same learner signs in and finds the same.
#include "app/dispatch.h"
#include "app/forms.h"
#include "app/main_form.h"
#include "app/placeholder_forms.h"
#include "lessons/engine/engine_screen.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/app_support.h"
#include "frame/application.h"
#include "frame/data/catalogue.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound_playback.h"
#include "frame/forms/score_report.h"
#include "frame/forms/stat_form.h"
#include "frame/data/users.h"
#include "frame/forms/wybcw_form.h"
#include "frame/forms/wyniki_form.h"
#include "frame/controls/transparent_button.h"
#include "platform/codepage.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QImage>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testing_support::OutputDir;

void Save(QWidget* w, const char* name) {
  w->grab().save(QString::fromStdString(OutputDir() + name));
}

// The records of a "cw_info.txt".
std::vector<TExerciseInfo> ReadCatalogueFile(const std::string& bytes) {
  std::vector<TExerciseInfo> out;
  for (size_t at = 0; at + ExerciseInfoRecordSize <= bytes.size(); at += ExerciseInfoRecordSize)
    out.push_back(DecodeExerciseInfo(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  return out;
}

// Signs in (creating the user when needed) and returns the driver's record.
struct StartResult {
  int rc = -1;
  int created = 0;
  std::vector<QString> boxes;
};

StartResult Start(const std::string& folder, const QString& name, const char* pictures) {
  ApplicationResetTerminate();
  SetStartUpFolder(folder);
  app_test::SignInDriver driver(name);
  if (pictures)
    driver.OnDialog = [pictures](QWidget* w) {
      Save(w, (std::string("e2e_") + pictures + (w == Form9 ? "_signin.png" : "_new_user.png")).c_str());
    };
  StartResult r;
  r.rc = RunStartUp();
  r.created = driver.created;
  r.boxes = driver.boxes;
  QApplication::processEvents();
  return r;
}

// The first row of the chooser's open topic whose id is `id`.
const TTopicRow* RowOf(const std::string& id) {
  for (const auto& row : WybCwForm->Rows)
    if (row.Id == id) return &row;
  return nullptr;
}

// Whether the chooser draws the done mark in front of a row.
bool ChooserShowsDone(const TTopicRow& row) {
  const QImage list = WybCwForm->panel_PaintBox1->grab().toImage();
  const QImage& mark = DoneMark(true);
  const QImage& notDone = DoneMark(false);
  int same = 0, sameNot = 0, total = 0;
  for (int y = 0; y < mark.height() && y + row.Top + 1 < list.height(); ++y)
    for (int x = 0; x < mark.width() && x < list.width(); ++x) {
      ++total;
      const QRgb p = list.pixel(x, row.Top + 1 + y);
      same += p == mark.pixel(x, y);
      if (y < notDone.height() && x < notDone.width()) sameNot += p == notDone.pixel(x, y);
    }
  return total > 0 && same > sameNot;
}

// The results screen's row of an exercise on the topic tab shows `percent`.
void CheckResultsRow(const std::string& id, int percent) {
  EXPECT_EQ(WynikiForm->LastTab, 2);
  ASSERT_EQ(WynikiForm->TopicRows.size(), WynikiForm->TopicPairs.size());
  bool found = false;
  for (size_t i = 0; i < WynikiForm->TopicRows.size(); ++i) {
    if (WynikiForm->TopicRows[i].Id != id) continue;
    found = true;
    // One result per mode of the word set; the engine's mode holds the score.
    int withScore = 0;
    for (const TResultPair& p : WynikiForm->TopicPairs[i]) {
      if (p.TypeCode == 200) EXPECT_EQ(p.Percent, percent);
      withScore += p.Percent != 0;
    }
    EXPECT_EQ(withScore, 1);
  }
  EXPECT_TRUE(found) << id;
}

class EndToEnd : public ::testing::Test {
 protected:
  void TearDown() override {
    DestroyForms();
    if (!cwd_.empty() && ::chdir(cwd_.c_str()) != 0) {
    }
  }
  void SetUp() override {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) cwd_ = buf;
    app_test::CopyProgramFolder(testing_support::ProgramDir(), dir_.path());
  }
  testing_support::TempDir dir_;
  testing_support::MessageCatcher catcher_{true};
  std::string cwd_;
};

TEST_F(EndToEnd, NewLearnerFinishesAnExerciseAndFindsTheResultAfterSigningInAgain) {
  // Sign in as a new user "Ala".
  const StartResult first = Start(dir_.path(), QStringLiteral("Ala"), "first");
  ASSERT_EQ(first.rc, 0);
  EXPECT_EQ(first.created, 1);
  ASSERT_EQ(first.boxes.size(), 1u);  // the first-use advice
  EXPECT_TRUE(TForm20::IsFirstUseAdvice(first.boxes[0]));
  EXPECT_EQ(CurrentUserName, "Ala");
  EXPECT_EQ(UserDir, ExeDir + "1\\");
  EXPECT_EQ(dir_.Read("usr.t"), "1=Ala\r\n");
  ASSERT_TRUE(Main_Form->isVisible());
  Save(Main_Form, "e2e_main_menu.png");

  // The topic chooser opens on topic 1; the word set of the topic is
  // dispatched to the word and sentence engine.
  Main_Form->btn_cwiczeniaClick();
  ASSERT_TRUE(WybCwForm->isVisible());
  EXPECT_EQ(CurrentTopic, 1);
  WybCwForm->panel_PaintBox1->grab();  // the first paint records the rows' rectangles
  const TTopicRow* row = nullptr;
  for (const auto& r : WybCwForm->Rows)
    if (r.Group == "S") {
      row = &r;
      break;
    }
  ASSERT_NE(row, nullptr);
  const std::string id = row->Id;
  EXPECT_FALSE(ChooserShowsDone(*row));
  Save(WybCwForm, "e2e_topic_chooser_before.png");
  WybCwForm->panel_PaintBox1MouseDown(row->Left + 2, row->Top + 2);
  EXPECT_EQ(CurrentExerciseId, id);
  EXPECT_EQ(ExerciseTypeCode, 200);
  EXPECT_EQ(IntroLessonMode, 0);
  ASSERT_TRUE(Form4->isVisible());

  // The screen reports 3 correct of 4; the score window shows them.
  const std::string before = dir_.Read("1/cw_info.txt");
  const std::vector<TExerciseInfo> oldRecords = ReadCatalogueFile(before);
  ASSERT_FALSE(oldRecords.empty());
  QString shown;
  QMetaObject::Connection c = QObject::connect(StatForm, &TForm::shown, [&] {
    QTimer::singleShot(0, [&] {
      shown = StatForm->Label1->text() + "|" + StatForm->Label2->text() + "|" + StatForm->Label3->text();
      Save(StatForm, "e2e_score_window.png");
      StatForm->B_OKClick();
    });
  });
  ShowScore(CurrentExerciseId, ExerciseTypeCode, 3, 1, 4);
  QObject::disconnect(c);
  EXPECT_EQ(shown, QString::fromUtf8("Poprawne: 3|Błędne: 1|Wynik: 75 %"));

  // "cw_info.txt" changed for exactly that record.
  const std::string after = dir_.Read("1/cw_info.txt");
  ASSERT_EQ(after.size(), before.size());
  const std::vector<TExerciseInfo> newRecords = ReadCatalogueFile(after);
  int changed = 0;
  for (size_t i = 0; i < newRecords.size(); ++i) {
    if (newRecords[i].Raw == oldRecords[i].Raw) continue;
    ++changed;
    EXPECT_EQ(newRecords[i].Id, id);
    EXPECT_EQ(newRecords[i].TypeCode, 200);
    EXPECT_EQ(newRecords[i].Attempts, 1);
    EXPECT_EQ(newRecords[i].LastDate, TodayDateSerial());
    EXPECT_EQ(newRecords[i].LastPercent, 75);
    EXPECT_EQ(oldRecords[i].Attempts, 0);
  }
  EXPECT_EQ(changed, 1);

  // The chooser marks the exercise done.
  Form4->close();
  WybCwForm->TopicLabelClick(1);
  WybCwForm->panel_PaintBox1->grab();
  row = RowOf(id);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(WasDone(id));
  EXPECT_TRUE(ChooserShowsDone(*row));
  Save(WybCwForm, "e2e_topic_chooser_after.png");

  // The results screen, tab 2, lists the row with its percent.
  WybCwForm->btn_wynikiClick();
  ASSERT_TRUE(WynikiForm->isVisible());
  CheckResultsRow(id, 75);
  Save(WynikiForm, "e2e_results.png");

  // The program starts again; "Ala" signs in from the list.
  DestroyForms();
  const StartResult second = Start(dir_.path(), QStringLiteral("Ala"), "second");
  ASSERT_EQ(second.rc, 0);
  EXPECT_EQ(second.created, 0);
  EXPECT_TRUE(second.boxes.empty());  // the advice only once
  EXPECT_EQ(dir_.Read("usr.t"), "1=Ala\r\n");
  EXPECT_EQ(dir_.Read("1/cw_info.txt"), after);
  const int at = FindExercise(id, 200);
  ASSERT_GE(at, 1);
  EXPECT_EQ(ExerciseInfoTable.Items[static_cast<size_t>(at)].Attempts, 1);
  EXPECT_EQ(ExerciseInfoTable.Items[static_cast<size_t>(at)].LastPercent, 75);
  Main_Form->btn_cwiczeniaClick();
  WybCwForm->panel_PaintBox1->grab();
  row = RowOf(id);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(ChooserShowsDone(*row));
  WybCwForm->btn_wynikiClick();
  CheckResultsRow(id, 75);
  for (const auto& m : catcher_.messages) ADD_FAILURE() << m.text.toStdString();
}


// A dialogue from the topic chooser: the finding mode finished with one
// wrong click writes record 73, the gap mode finished writes 74, each with
// one attempt today.
TEST_F(EndToEnd, DialogueFromTheTopicChooserWritesItsTwoScoredModes) {
  const StartResult first = Start(dir_.path(), QStringLiteral("Ola"), nullptr);
  ASSERT_EQ(first.rc, 0);
  Main_Form->btn_cwiczeniaClick();
  ASSERT_TRUE(WybCwForm->isVisible());
  WybCwForm->panel_PaintBox1->grab();
  const TTopicRow* row = nullptr;
  for (const auto& r : WybCwForm->Rows)
    if (r.Id.rfind("D_", 0) == 0) {
      row = &r;
      break;
    }
  ASSERT_NE(row, nullptr);
  const std::string id = row->Id;
  WybCwForm->panel_PaintBox1MouseDown(row->Left + 2, row->Top + 2);
  ASSERT_TRUE(Dialogi_Form->isVisible());
  EXPECT_EQ(CurrentExerciseId, id);
  EXPECT_EQ(ExerciseTypeCode, 70);
  QMetaObject::Connection c = QObject::connect(StatForm, &TForm::shown, [&] {
    QTimer::singleShot(0, [&] { StatForm->B_OKClick(); });
  });

  Dialogi_Form->TabClick(4);
  const TFindLinesRound& round = Dialogi_Form->FindRound();
  ASSERT_GT(round.HiddenAtStart(), 1);
  bool wrong = false;
  while (!round.Finished()) {
    const int target = round.Current();
    for (int n = 1; !wrong && n <= DialogueLines.Count; ++n)
      if (n != target && round.IsHidden(n)) {
        Dialogi_Form->PaintBoxPress(Dialogi_Form->LineRect(n).center());
        wrong = true;
      }
    Dialogi_Form->PaintBoxPress(Dialogi_Form->LineRect(target).center());
  }
  Dialogi_Form->TabClick(5);
  const int gaps = Dialogi_Form->GapCount();
  ASSERT_GT(gaps, 0);
  for (int k = 1; k <= gaps; ++k) Dialogi_Form->DropLabel(k, Dialogi_Form->GapRect(k).center());
  QObject::disconnect(c);
  Dialogi_Form->btn_exitClick();

  for (int type : {73, 74}) {
    const int at = FindExercise(id, type);
    ASSERT_GE(at, 1) << type;
    const auto& rec = ExerciseInfoTable.Items[static_cast<size_t>(at)];
    EXPECT_EQ(rec.Attempts, 1) << type;
    EXPECT_EQ(rec.LastDate, TodayDateSerial()) << type;
  }
  const std::vector<TExerciseInfo> onDisk = ReadCatalogueFile(dir_.Read("1/cw_info.txt"));
  int written = 0;
  for (const TExerciseInfo& r : onDisk)
    if (r.Id == id && (r.TypeCode == 73 || r.TypeCode == 74) && r.Attempts == 1) ++written;
  EXPECT_EQ(written, 2);
  for (const auto& m : catcher_.messages) ADD_FAILURE() << m.text.toStdString();
}

// A user list damaged on its second line: the start says which line, the
// sign-in lists the users read, a new user is refused with the reason and
// changes nothing, and the user of the third line signs into her own folder.
TEST_F(EndToEnd, ADamagedUserListLosesNoLearnerAndLendsNoFolder) {
  const std::string list = "1=Ala\r\nX=zly wiersz\r\n2=Ola\r\n";
  dir_.Write("usr.t", list);
  dir_.Write("usr.t.tmp0badcafe", "1=Ala\r\n");  // a save of the list killed part-way
  dir_.Write("2/cw_info.txt", "");                // Ola's folder
  dir_.Write("2/usr_ini.ini", "1\r\n");
  dir_.Write("2/usr_ini.ini.tmp12345678", "0");
  ApplicationResetTerminate();
  SetStartUpFolder(dir_.path());
  app_test::SignInDriver driver({QStringLiteral("Ewa"), QStringLiteral("Ola")});
  QStringList listed;
  driver.OnDialog = [&](QWidget* w) {
    if (w != Form9) return;
    for (int i = 0; i < Form9->ComboBox1->count(); ++i) listed << Form9->ComboBox1->item(i)->text();
    Save(Form9, "e2e_damaged_list_signin.png");
  };
  ASSERT_EQ(RunStartUp(), 0);
  QApplication::processEvents();

  ASSERT_EQ(catcher_.messages.size(), 1u);
  EXPECT_TRUE(catcher_.messages[0].text.contains(QStringLiteral("usr.t, line 2: 'X' is not a valid integer value")))
      << catcher_.messages[0].text.toStdString();
  EXPECT_EQ(listed, (QStringList{QStringLiteral("Ala"), QStringLiteral("Ola")}));
  EXPECT_EQ(driver.created, 1);
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_TRUE(driver.boxes[0].contains(QStringLiteral("usr.t, line 2"))) << driver.boxes[0].toStdString();
  EXPECT_EQ(dir_.Read("usr.t"), list);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir_.path() + "3")));
  EXPECT_EQ(CurrentUserName, "Ola");
  EXPECT_EQ(UserDir, ExeDir + "2\\");
  EXPECT_EQ(dir_.Read("2/usr_ini.ini"), "1\r\n");
  EXPECT_TRUE(Main_Form->isVisible());
  // The temporaries of killed saves are gone, beside the list and in Ola's folder.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir_.path() + "usr.t.tmp0badcafe")));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir_.path() + "2/usr_ini.ini.tmp12345678")));
}

}  // namespace
