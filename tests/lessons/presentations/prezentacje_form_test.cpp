#include "lessons/presentations/prezentacje_form.h"

#include "app/dispatch.h"
#include "frame/controls/image_controls.h"
#include "frame/data/catalogue.h"
#include "frame/navigation.h"
#include "frame/sound/sound_playback.h"
#include "lessons/screen_support.h"
#include "support/scripted_random.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

// The words of "kuchnia.txt" in file order. Items and widgets count from 1, so item k is kWords[k
// - 1].
const char* const kWords[] = {"fridge", "cooker", "sink", "cupboard", "table", "chair"};

// The helper members exist before SetUp() builds the form and outlive its deletion in TearDown(),
// so pauses the form makes come from `pauses` and find it still there when they go.
class PrezentacjeFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ts::LoadDemoCourseTables(); }
  void SetUp() override {
    ASSERT_TRUE(StartDemoCatalogue(user));
    SetPlayers(&main, &second);
    form = new TPrezentacje_Form;
    form->FormCreate();
    // The topic chooser test opens the screen through the program and expects this very form to
    // show, so the global has to point at it.
    Prezentacje_Form = form;
    // Tests that call OpenPresentation() bypass the chooser, so the id is set by hand. It carries
    // a "P_" that the file name passed to OpenPresentation() lacks.
    CurrentExerciseId = "P_kuchnia.txt";
  }
  void TearDown() override {
    form->close();
    Prezentacje_Form = nullptr;
    delete form;
    PlaybackScreens() = {};
    PlaybackMode.clear();
    // The players are members of the fixture and die with it; the global pointers must let go of
    // them first.
    SetPlayers(nullptr, nullptr);
    UserDir.clear();
  }
  void Shot(const char* name) { form->grab().save(QString::fromStdString(ts::OutputDir() + name)); }
  // A real click on the tab; m is the mode, 1 to 4, and also the index in Tabs.
  void Tab(int m) { QTest::mouseClick(form->Tabs[static_cast<size_t>(m)], Qt::LeftButton); }
  // The interface sounds and words played on the main player, by file name.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const std::string& l : main.log)
      if (l.rfind("play ", 0) == 0) out.push_back(l.substr(l.find_last_of("\\/") + 1));
    // Cuts each line after its last slash of either kind. With no slash find_last_of() gives npos,
    // npos + 1 wraps to 0, and the whole line stays.
    return out;
  }
  void Type(const std::string& text) {
    form->Edit1->setText(QString::fromStdString(text));
    QTest::keyClick(form->Edit1, Qt::Key_Return);
  }
  // The centre of item k's rectangle in picture coordinates.
  QPoint Centre(int k) const {
    // Item rectangles are relative to the picture. PictureMouseDown() takes such points as they
    // are, while WordDrop() wants form coordinates, so callers add PictureOrigin() for it.
    const TPresentationItem& i = form->Session().Item(k);
    return {i.Left + i.Width / 2, i.Top + i.Height / 2};
  }

  ts::TempDir user;
  ts::MessageCatcher messages;
  ts::ManualPauses pauses;
  ts::ScoreWindowCloser scores;
  ts::LogPlayer main, second;
  TPrezentacje_Form* form = nullptr;
};

TEST_F(PrezentacjeFormTest, ReadingModeShowsTheWordsWithTranslationsAndReadsThemAll) {
  ASSERT_TRUE(form->OpenPresentation("kuchnia.txt"));
  EXPECT_TRUE(messages.messages.empty());
  ASSERT_EQ(form->Session().Count(), 6);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(form->Words[static_cast<size_t>(k)]->text().toStdString(), kWords[k - 1]);
    EXPECT_TRUE(form->Words[static_cast<size_t>(k)]->isVisible());
  }
  EXPECT_TRUE(form->Tabs[1]->Aktywny());
  EXPECT_FALSE(form->Tabs[2]->Aktywny());
  // "podmiany.txt" gives the cooker its own translation.
  form->WordHover(2);
  EXPECT_TRUE(form->lbl_Tlumacz->isVisible());
  EXPECT_EQ(form->lbl_Tlumacz->text(), QStringLiteral("kuchenka (gazowa)"));
  Shot("prezentacje_mode1.png");

  // "Czytaj wszystko": every word in turn, the current one blue.
  QTest::mouseClick(form->btn_prez_All, Qt::LeftButton);
  EXPECT_EQ(PlaybackMode, "Wyrazy");
  EXPECT_EQ(form->WordColour(1), clBlue);
  // Each notice ends word k - 1 and starts word k. Five notices bring the reading to word 6, and
  // the sixth, after the loop, ends it.
  for (int k = 2; k <= 6; ++k) {
    main.OnNotify(TMPNotifyValue::nvSuccessful);
    EXPECT_EQ(form->WordColour(k), clBlue) << k;
    EXPECT_EQ(form->WordColour(k - 1), clBlack) << k;
  }
  main.OnNotify(TMPNotifyValue::nvSuccessful);
  EXPECT_TRUE(PlaybackMode.empty());
  EXPECT_EQ(form->WordColour(6), clBlack);
  EXPECT_EQ(Played(), (std::vector<std::string>{"10014.wav", "10015.wav", "10016.wav", "10017.wav", "10009.wav",
                                                "10010.wav"}));

  // A click on the background stops the reading.
  QTest::mouseClick(form->btn_prez_All, Qt::LeftButton);
  // One notice moves the reading on to word 2, so that is the word the press below must turn black
  // again.
  main.OnNotify(TMPNotifyValue::nvSuccessful);
  PressLeft(form->img_tlo, QPoint(900, 600));
  EXPECT_TRUE(PlaybackMode.empty());
  EXPECT_EQ(form->WordColour(2), clBlack);
  // A notice that arrives after the stop must not start word 3, so the number of plays is compared
  // before and after it.
  const size_t plays = Played().size();
  main.OnNotify(TMPNotifyValue::nvSuccessful);
  EXPECT_EQ(Played().size(), plays);

  // A press on the overlap of table and chair reads the table, the earlier.
  form->PictureMouseDown(460, 400);
  EXPECT_EQ(Played().back(), "10009.wav");
  // Reading reports nothing, whatever happens.
  Tab(2);
  EXPECT_TRUE(scores.shown.empty());
}

TEST_F(PrezentacjeFormTest, DraggingDropsOnObjectsAndTheTabsReportOnce) {
  ASSERT_TRUE(form->OpenPresentation("kuchnia.txt"));
  {
    // The draws are used in pairs, each a swap of two positions counted from 0. Five swaps of 0
    // and 1 leave a single exchange, so items 1 and 2 change places. The block ends the script
    // right after the tab click.
    ts::ScriptedRandom r({0, 1, 0, 1, 0, 1, 0, 1, 0, 1});  // fridge and cooker exchanged
    Tab(2);
  }
  EXPECT_EQ(form->PresentationMode(), 2);
  EXPECT_EQ(ExerciseTypeCode, 62);
  EXPECT_EQ(form->Words[1]->text(), QStringLiteral("cooker"));
  EXPECT_EQ(form->Words[3]->pos(), TPrezentacje_Form::HomePlace(3));
  EXPECT_TRUE(form->img_Panel->isVisible());
  EXPECT_TRUE(form->Icons[1]->isVisible());
  Shot("prezentacje_mode2.png");

  const QPoint o = form->PictureOrigin();
  form->WordDragStart(1);
  form->WordDrop(1, o + Centre(3));  // the sink: wrong, home again
  EXPECT_EQ(form->Words[1]->pos(), TPrezentacje_Form::HomePlace(1));
  form->WordDragStart(1);
  form->WordDrop(1, o + Centre(1));  // item 1 now holds the cooker's rectangle
  const TPresentationItem& one = form->Session().Item(1);
  // A word that hits goes to the answer place of its item, not to the point where it was let go.
  EXPECT_EQ(form->Words[1]->pos(), o + QPoint(one.AnswerX, one.AnswerY));
  EXPECT_FALSE(form->Icons[1]->isVisible());
  EXPECT_EQ(Played(), (std::vector<std::string>{"No.wav", "Ok.wav"}));

  // The active tab again: the run so far is reported and the mode stays;
  // another tab then reports nothing more.
  Tab(2);
  ASSERT_EQ(scores.shown.size(), 1u);
  // One right answer over six items plus one error is 1 / 7 = 14.28 %, shown as 14.
  EXPECT_EQ(scores.shown[0], QStringLiteral("Wynik: 14 %"));  // 1 / (6 + 1)
  EXPECT_EQ(form->PresentationMode(), 2);
  // The word still lies where it landed: reporting a run neither restarts nor reshuffles it.
  EXPECT_EQ(form->Words[1]->pos(), o + QPoint(one.AnswerX, one.AnswerY));
  Tab(3);
  EXPECT_EQ(scores.shown.size(), 1u);
  // Back to dragging: the file's order again.
  Tab(2 - 1);
  Tab(2 + 0);
  EXPECT_EQ(scores.shown.size(), 1u);
}

// Every demo presentation that shows question marks: a word let go on the
// question mark of its own object lands there, as on the object itself.
TEST_F(PrezentacjeFormTest, AWordDroppedOnItsQuestionMarkLands) {
  // The folder name is joined on directly, so ProgramDir has to end with a separator.
  const QDir dir(QString::fromStdString(ProgramDir + "Prezent"));
  int checked = 0;
  for (const QString& name : dir.entryList(QDir::Files)) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(form->OpenPresentation(name.toStdString()));
    // A click on the active tab reports the run instead of starting one. Going by tab 1 makes the
    // next click a real change of mode, whatever tab the previous presentation ended on.
    Tab(1);
    Tab(2);
    if (!form->Icons[1]->isVisible()) continue;  // no question marks
    for (int k = 1; k <= form->Session().Count(); ++k) {
      form->WordDragStart(k);
      // The shuffle is not scripted here and need not be: each word is dropped on the icon of its
      // own number, wherever that item's object now is.
      form->WordDrop(k, form->Icons[static_cast<size_t>(k)]->geometry().center());
      EXPECT_TRUE(form->Session().Item(k).Done) << "word " << k;
    }
    EXPECT_TRUE(form->Session().Finished());
    ++checked;
  }
  // Guards against a loop that checked nothing, as with a missing folder or presentations that all
  // hide their icons.
  EXPECT_GE(checked, 10);
}

// A word dragged with the mouse follows it centred and lands where it is
// let go.
TEST_F(PrezentacjeFormTest, AWordDraggedWithTheMouseLandsOnItsObject) {
  ASSERT_TRUE(form->OpenPresentation("kuchnia.txt"));
  {
    // Positions 1 and 2 are items 2 and 3. Item 6, the one dragged below, stays the chair.
    ts::ScriptedRandom r({1, 2, 1, 2, 1, 2, 1, 2, 1, 2});  // cooker and sink exchanged
    Tab(2);
  }
  QLabel* word = form->Words[6];
  auto send = [&](QEvent::Type type, QPoint formPoint, Qt::MouseButtons buttons) {
    // The word moves under the pointer during the drag, so its local point is worked out anew for
    // each event from the form point. sendEvent() returns after delivery, so the position can be
    // checked at once.
    const QPoint global = form->mapToGlobal(formPoint);
    QMouseEvent e(type, word->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(word, &e);
  };
  const QPoint target = form->PictureOrigin() + Centre(6);
  send(QEvent::MouseButtonPress, word->geometry().center(), Qt::LeftButton);
  send(QEvent::MouseMove, QPoint(500, 300), Qt::LeftButton);
  EXPECT_EQ(word->pos(), QPoint(500 - word->width() / 2, 300 - word->height() / 2));
  send(QEvent::MouseMove, target, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, target, Qt::NoButton);
  const TPresentationItem& chair = form->Session().Item(6);
  EXPECT_EQ(word->pos(), form->PictureOrigin() + QPoint(chair.AnswerX, chair.AnswerY));
  EXPECT_EQ(form->Session().DoneCount(), 1);
  EXPECT_TRUE(form->Session().Started());
}

TEST_F(PrezentacjeFormTest, WithoutRectanglesAndIconsEveryDropGoesHome) {
  ASSERT_TRUE(form->OpenPresentation("kuchnia_bez.txt"));
  Tab(2);
  const QPoint o = form->PictureOrigin();
  for (int k = 1; k <= 6; ++k) {
    const TPresentationItem& i = form->Session().Item(k);
    // Two drops for each word: the middle of its own rectangle, then a point 5 pixels inside its
    // answer place. Either would be a likely hit if the areas were switched on.
    for (QPoint p : {o + Centre(k), o + QPoint(i.AnswerX + 5, i.AnswerY + 5)}) {
      form->WordDragStart(k);
      form->WordDrop(k, p);
      EXPECT_EQ(form->Words[static_cast<size_t>(k)]->pos(), TPrezentacje_Form::HomePlace(k));
    }
    EXPECT_FALSE(form->Icons[static_cast<size_t>(k)]->isVisible());  // flag 4 off
  }
  // Six words with two drops each make 12 errors, and each error plays "No.wav" once.
  EXPECT_EQ(form->Session().ErrorCount(), 12);
  EXPECT_EQ(form->Session().DoneCount(), 0);
  EXPECT_EQ(Played(), std::vector<std::string>(12, "No.wav"));
}

TEST_F(PrezentacjeFormTest, BadFilesAreNamedAndAMissingOneDoesNotOpen) {
  EXPECT_FALSE(form->OpenPresentation("brak.txt"));
  EXPECT_FALSE(form->isVisible());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("brak.txt")));
  messages.messages.clear();

  ts::TempDir dir;
  const std::string saved = ProgramDir;
  // Holds just while the file is opened. It is set back before the checks because a failed ASSERT
  // leaves the test at once.
  ProgramDir = dir.path();
  dir.Write("Prezent/zle.txt",
            "Obrazek=nie_ma.jpg\r\nTlumaczenie=1\r\nWyrazy_pok=1\r\nObszary_a=1\r\nIkony_zap=1\r\nF5=\r\nF6=\r\n"
            "000009;=-;=-;=1;=2;=3;=4;=5;=6;=\r\n000010;=-;=-;=x;=2;=3;=4;=5;=6;=\r\n");
  EXPECT_TRUE(form->OpenPresentation("zle.txt"));
  ProgramDir = saved;
  EXPECT_EQ(form->Session().Count(), 1);
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("zle.txt, wiersz 9")));
  EXPECT_TRUE(messages.messages[1].text.contains(QStringLiteral("nie_ma.jpg")));
  EXPECT_TRUE(form->img_cwicz->Picture().isNull());
}

TEST_F(PrezentacjeFormTest, TheArrowsStepThroughThePresentationList) {
  ASSERT_TRUE(form->OpenPresentation("kuchnia.txt"));
  EXPECT_FALSE(form->btn_left->isVisible());
  EXPECT_FALSE(form->btn_right->isVisible());
  // PresentationIndex counts from 1, so "kuchnia_bez.txt" is number 2.
  form->PresentationList = {"kuchnia.txt", "kuchnia_bez.txt"};
  // Leaves the reading mode first, so that the step to the next presentation has to bring it back.
  form->TabClick(3);
  form->btn_rightClick();
  EXPECT_EQ(form->PresentationIndex, 2);
  EXPECT_EQ(form->PresentationMode(), 1);
  EXPECT_TRUE(form->Tabs[1]->Aktywny());
  EXPECT_FALSE(form->Tabs[3]->Aktywny());
  // Flag 3 is off in "kuchnia_bez.txt" and on in "kuchnia.txt", which shows that the file itself
  // was changed and not just the index.
  EXPECT_FALSE(form->Session().Data().Flags[3]);
  EXPECT_TRUE(form->btn_left->isVisible());
  EXPECT_FALSE(form->btn_right->isVisible());
  form->btn_rightClick();  // the last: nothing
  EXPECT_EQ(form->PresentationIndex, 2);
  form->btn_leftClick();
  EXPECT_EQ(form->PresentationIndex, 1);
  EXPECT_TRUE(form->Session().Data().Flags[3]);
  EXPECT_FALSE(form->btn_left->isVisible());
  EXPECT_TRUE(form->btn_right->isVisible());
}

TEST_F(PrezentacjeFormTest, FromTheTopicChooserTypingAndListeningWriteTheirRecords) {
  InstallDispatch();
  TWybCwForm chooser;
  chooser.FormCreate();
  ASSERT_TRUE(ts::OpenFromTopicChooser(chooser, 14, "P_kuchnia.txt"));
  ASSERT_TRUE(form->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 60);

  // Typing: two wrong answers, a skip with Tab, a jump by an icon.
  Tab(3);
  // The type codes do not follow the tabs: tabs 1 to 4 give 60, 62, 63 and 61.
  EXPECT_EQ(ExerciseTypeCode, 63);
  ASSERT_TRUE(form->Edit1->isVisible());
  EXPECT_EQ(form->Session().TypingItem(), 1);
  Shot("prezentacje_mode3.png");
  // The capital letter alone makes this answer wrong. Together with "fridg" it gives the two
  // errors in the score below; the skip with Tab adds none.
  Type("Fridge");
  Type("fridg");
  EXPECT_TRUE(form->Edit1->text().isEmpty());
  QTest::keyClick(form->Edit1, Qt::Key_Tab);
  EXPECT_EQ(form->Session().TypingItem(), 2);
  form->IconClick(5);
  EXPECT_EQ(form->Session().TypingItem(), 5);
  EXPECT_EQ(form->Edit1->pos(), form->PictureOrigin() + QPoint(240, 525 + 4));
  Type("table");
  EXPECT_TRUE(form->Words[5]->isVisible());
  EXPECT_FALSE(form->Icons[5]->isVisible());
  EXPECT_EQ(form->Session().TypingItem(), 6);
  // After item 6 the typing goes round to item 1. Item 5 is done already, so item 4 comes last.
  for (int k : {6, 1, 2, 3, 4}) {
    ASSERT_EQ(form->Session().TypingItem(), k);
    Type(kWords[k - 1]);
  }
  ASSERT_EQ(scores.shown.size(), 1u);
  EXPECT_EQ(scores.shown[0], QStringLiteral("Wynik: 75 %"));  // 6 / (6 + 2)
  // These totals are not the run's six items and two errors. They add up to 10 here, and again
  // after the listening run.
  EXPECT_EQ(CorrectCount, 5);
  EXPECT_EQ(WrongCount, 5);
  EXPECT_EQ(ScreenKindTag, "prez");
  const TExerciseInfo typing = ts::StoredRecord(user, "P_kuchnia.txt", 63);
  EXPECT_EQ(typing.Attempts, 1);
  EXPECT_EQ(typing.LastPercent, 75);
  EXPECT_EQ(typing.LastDate, TodayDateSerial());
  QTest::keyClick(form->Edit1, Qt::Key_Tab);  // after the end: nothing, at once

  // Listening without an error: icons with the pause, then picture hits.
  Tab(4);
  EXPECT_EQ(scores.shown.size(), 1u);  // the finished run does not report again
  EXPECT_EQ(ExerciseTypeCode, 61);
  EXPECT_TRUE(form->Sluch_start->isVisible());
  QTest::mouseClick(form->Sluch_start, Qt::LeftButton);
  EXPECT_TRUE(form->Sluch_Nast->isVisible());
  main.log.clear();
  int k = form->Session().ListeningItem();
  form->IconClick(k);
  EXPECT_EQ(pauses.Running(), std::vector<int>{150});
  const int next = form->Session().Order()[1];
  form->IconClick(next);  // during the pause: ignored
  // The icon pressed was the right one for the next word, so it is the pause that blocks it. The
  // 100 % below shows it was not counted as an error either.
  EXPECT_EQ(form->Session().DoneCount(), 1);
  pauses.End();
  EXPECT_EQ(form->Session().ListeningItem(), next);
  Shot("prezentacje_mode4.png");
  // One word is done, five remain. Picture hits move on without a pause to end, since nothing in
  // this loop calls End().
  for (int i = 2; i <= 6; ++i) {
    k = form->Session().ListeningItem();
    // Inside the item's rectangle, outside every earlier one.
    const TPresentationItem& item = form->Session().Item(k);
    // Where rectangles overlap the earlier item gets the press, as with table and chair, so a
    // point near the lower right corner is used instead of the centre.
    form->PictureMouseDown(item.Left + item.Width - 2, item.Top + item.Height - 2);
  }
  ASSERT_EQ(scores.shown.size(), 2u);
  EXPECT_EQ(scores.shown[1], QStringLiteral("Wynik: 100 %"));
  EXPECT_EQ(CorrectCount, 10);
  EXPECT_EQ(WrongCount, 0);
  const TExerciseInfo listening = ts::StoredRecord(user, "P_kuchnia.txt", 61);
  EXPECT_EQ(listening.Attempts, 1);
  EXPECT_EQ(listening.LastPercent, 100);
  EXPECT_EQ(listening.LastDate, TodayDateSerial());
  EXPECT_TRUE(form->Sluch_start->isVisible());
  EXPECT_FALSE(form->Sluch_Nast->isVisible());
  // The finished run takes no more answers and leaving reports nothing.
  form->PictureMouseDown(Centre(1).x(), Centre(1).y());
  form->ExitClick();
  EXPECT_EQ(scores.shown.size(), 2u);
  EXPECT_FALSE(form->isVisible());
  chooser.close();
}

}  // namespace
