// The engine screen on the demo course, opened the learner's way (through
// OpenExercise), in a process of its own: the word list, the tabs, the
// questions and their sounds, the score records in "cw_info.txt" and the
// learner's recordings.
#include "app/dispatch.h"
#include "app/forms.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/app_support.h"
#include "frame/application.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/data/settings.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/word_sets.h"
#include "frame/forms/stat_form.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/random_source.h"
#include "frame/score.h"
#include "frame/sound/sound.h"
#include "lessons/engine/exercise_table.h"
#include "lessons/engine/engine_screen.h"
#include "lessons/sentences/zdania_form.h"
#include "lessons/voice/voice_fakes.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/picture.h"
#include "support/testsupport.h"

#include <cstdio>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

using testing_support::OutputDir;

void Save(QWidget* w, const char* name) { w->grab().save(QString::fromStdString(OutputDir() + name)); }

// A player that logs its plays and knows a wave file's length; it ends a
// play only when the test says so.
class EndPlayer : public TMediaPlayer {
 public:
  bool Open() override {
    Wait = false;
    open = platform::FileExists(FileName);
    length = 0;
    if (open)
      if (auto bytes = platform::ReadFileBytes(platform::Resolve(FileName))) length = std::max(0, WaveLengthMs(*bytes));
    return open;
  }
  void Play() override {
    const bool wait = Wait;
    Wait = false;
    if (!open && !Open()) return;
    playing = true;
    log.push_back(platform::ToSlashes(FileName) + (wait ? " (wait)" : ""));
  }
  void Stop() override { playing = false; }
  void Close() override {
    open = playing = false;
    length = 0;
  }
  bool IsOpen() const override { return open; }
  bool IsPlaying() const override { return playing; }
  int Length() const override { return open ? length : 0; }
  // The end of the play now running, as the player reports it.
  void End() {
    playing = false;
    if (OnNotify) OnNotify(TMPNotifyValue::nvSuccessful);
  }
  std::vector<std::string> log;
  bool open = false, playing = false;
  int length = 0;
};

// The same draws in every run: a fixed seed that no screen can reseed, so a
// failure shows up every time and not once in a while.
class FixedRandom : public TRandomSource {
 public:
  void Seed(uint64_t) override {}
  int Next(int range) override { return std::uniform_int_distribution<int>(0, range - 1)(gen_); }

 private:
  std::mt19937 gen_{20240611};
};

// A file name without its folder, in lower case.
std::string Base(const std::string& path) {
  std::string b = path.substr(path.find_last_of('/') + 1);
  for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return b;
}

void MoveMouse(QWidget* w, QPoint at) {
  QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A file of a program folder cut to its first half for the life of the
// object, then put back whole.
class CutFile {
 public:
  CutFile(const testing_support::TempDir& folder, std::string file)
      : folder_(folder), file_(std::move(file)), whole_(folder.Read(file_)) {
    folder_.Write(file_, whole_.substr(0, whole_.size() / 2));
  }
  ~CutFile() { folder_.Write(file_, whole_); }
  CutFile(const CutFile&) = delete;
  CutFile& operator=(const CutFile&) = delete;

 private:
  const testing_support::TempDir& folder_;
  std::string file_, whole_;
};

// A file of a program folder taken away for the life of the object (a word
// set whose own picture is missing shows "czysty_4.bmp").
class FileAway {
 public:
  FileAway(const testing_support::TempDir& folder, const std::string& file) : path_(folder.path() + file) {
    EXPECT_EQ(std::rename(path_.c_str(), (path_ + ".away").c_str()), 0) << path_;
  }
  ~FileAway() { std::rename((path_ + ".away").c_str(), path_.c_str()); }
  FileAway(const FileAway&) = delete;
  FileAway& operator=(const FileAway&) = delete;

 private:
  std::string path_;
};

// The box that names a course picture (its path as the screen gives it)
// which the loader refuses.
QString PictureBox(const std::string& path) {
  std::string error;
  EXPECT_TRUE(platform::LoadPicture(path, &error).isNull()) << path;
  return platform::CutLongRuns(platform::MessageText(error));
}

int CountOf(const std::vector<platform::Message>& messages, const QString& text) {
  return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const platform::Message& m) {
    return m.text == text && m.kind == platform::MessageKind::Error;
  }));
}

// The records of a "cw_info.txt".
std::vector<TExerciseInfo> Records(const std::string& bytes) {
  std::vector<TExerciseInfo> out;
  for (size_t at = 0; at + ExerciseInfoRecordSize <= bytes.size(); at += ExerciseInfoRecordSize)
    out.push_back(DecodeExerciseInfo(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  return out;
}

class EngineScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    previousRandom = SetRandomSource(&random);
    program = new app_test::ProgramOnCopy(QStringLiteral("Ola"));
    catcher = &program->catcher;
    folder = &program->folder;
  }
  static void TearDownTestSuite() {
    delete program;
    SetRandomSource(previousRandom);
  }
  void SetUp() override {
    program->StartTestAfresh();
    SetPlayers(&mainPlayer, &player);
    ShowInfoBoxHook = [this](const std::string& text) { boxes.push_back(text); };
    // Every score window is closed as soon as it is up.
    scoreCloser = QObject::connect(StatForm, &TForm::shown, [this] {
      ++scores;
      QTimer::singleShot(0, [] { StatForm->B_OKClick(); });
    });
  }
  void TearDown() override {
    QObject::disconnect(scoreCloser);
    if (Form4) Form4->close();
    QApplication::processEvents();
    SetPlayers(nullptr, nullptr);
    ShowInfoBoxHook = nullptr;
  }

  void OpenWords() {
    SentenceSetFlag = 0;
    IntroLessonMode = 0;
    OpenExercise(kWords);
    ASSERT_TRUE(Form4->isVisible());
  }
  // The record of an exercise (the word set by default) with a type code,
  // as it lies in the file.
  TExerciseInfo Stored(int code, const std::string& id = kWords) {
    for (const TExerciseInfo& r : Records(folder->Read("1/cw_info.txt")))
      if (r.Id == id && r.TypeCode == code) return r;
    return {};
  }
  // Orders the sentence on the ordering screen by dragging, word by word,
  // each right word onto the place it belongs.
  static void OrderSentence() {
    const std::vector<std::string> model = SplitSentenceWords(ZdaniaForm->Ordering().CurrentSentence().sentence);
    for (size_t p = 0; p < model.size(); ++p) {
      const auto& words = ZdaniaForm->Ordering().Words();
      size_t d = p;
      while (d < words.size() && words[d] != model[p]) ++d;
      ASSERT_LT(d, words.size());
      if (d == p) continue;
      ZdaniaForm->Drag(false, static_cast<int>(d + 1));
      ZdaniaForm->Drop(false, static_cast<int>(p + 1));
    }
  }
  // Answers the choice question on screen, right or wrong.
  void Choose(bool right) {
    const TEngineQuestion& q = Form4->Session().Question();
    int place = q.rightChoice;
    if (!right)
      for (int i = 1; i <= 4; ++i)
        if (i != q.rightChoice && !q.choices[static_cast<size_t>(i)].empty()) place = i;
    Form4->CheckChosenAnswer(place);
  }
  // The word list's point of a row's area: x in the row's text or
  // microphone area.
  QPoint RowPoint(int row, int x) const { return QPoint(x, (row - 1) * Form4->RowHeight() + 4); }

  static inline const std::string kWords = "cw_zestawy\\cw_dom_slowka.bc3";
  static inline testing_support::TempDir* folder = nullptr;
  static inline testing_support::MessageCatcher* catcher = nullptr;
  static inline app_test::ProgramOnCopy* program = nullptr;
  static inline FixedRandom random;
  static inline TRandomSource* previousRandom = nullptr;
  EndPlayer player, mainPlayer;
  std::vector<std::string> boxes;
  int scores = 0;
  QMetaObject::Connection scoreCloser;
};

TEST_F(EngineScreen, TheSetOpensOnItsWordListWhereHoverTranslatesAndAClickPlays) {
  OpenWords();
  EXPECT_EQ(ExerciseTypeCode, 200);
  EXPECT_EQ(CurrentKind, 0);
  EXPECT_TRUE(Form4->dxramka_mat->isVisible());
  EXPECT_FALSE(Form4->L_Polecenie->isVisible());
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Form4->zak[static_cast<size_t>(i)]->isVisible()) << i;
  ASSERT_GE(SelectedItems.Count, 8);

  MoveMouse(Form4->dxramka_mat, RowPoint(2, 110));
  EXPECT_TRUE(Form4->tlumacz_tlo->isVisible());
  const TCourseItem& second = CourseItemTable[ExerciseItemList[2]];
  EXPECT_EQ(Form4->lbl_tlumaczenie->text(), platform::Ui(second.Translation.str()));
  Save(Form4, "engine_word_list.png");
  MoveMouse(Form4->dxramka_mat, QPoint(600, 4));
  EXPECT_FALSE(Form4->tlumacz_tlo->isVisible());

  player.log.clear();
  QTest::mouseClick(Form4->dxramka_mat, Qt::LeftButton, {}, RowPoint(2, 110));
  ASSERT_EQ(player.log.size(), 1u);
  EXPECT_EQ(player.log[0], platform::ToSlashes(RecordingPath(ExerciseItemList[2])));
}

TEST_F(EngineScreen, TabsTwoToFiveAskKindsOneTwoFiveAndSix) {
  OpenWords();
  const int kinds[] = {0, 0, 1, 2, 5, 6};
  for (int tab = 2; tab <= 5; ++tab) {
    Form4->zakClick(tab);
    EXPECT_EQ(CurrentKind, kinds[tab]);
    EXPECT_EQ(ExerciseTypeCode, 199 + tab);
    ASSERT_TRUE(Form4->Session().Asking()) << tab;
    EXPECT_EQ(Form4->Session().Question().kind, kinds[tab]);
    const bool choice = tab <= 3;
    EXPECT_EQ(Form4->L_Odp[1]->isVisible(), choice) << tab;
    EXPECT_EQ(Form4->E_Wpisana->isVisible(), !choice) << tab;
  }
  Form4->zakClick(3);
  Save(Form4, "engine_choice_question.png");
  Choose(false);
  Save(Form4, "engine_feedback.png");
}

TEST_F(EngineScreen, AWrongTypedAnswerPlaysTheBuzzerAndThenTheAnswerWhileInputWaits) {
  OpenWords();
  // Some words of the set have no recording: the tab is drawn again until
  // the first question is one whose answer can be heard.
  Form4->zakClick(5);
  for (int guard = 0; guard < 50 && !platform::FileExists(Form4->Session().Question().answerSound); ++guard)
    Form4->zakClick(5);
  ASSERT_TRUE(platform::FileExists(Form4->Session().Question().answerSound));
  const std::string answer = platform::ToSlashes(Form4->Session().Question().answerSound);
  player.log.clear();
  Form4->E_Wpisana->setText(QStringLiteral("nonsense"));
  QTest::keyClick(Form4->E_Wpisana, Qt::Key_Return);
  ASSERT_TRUE(Form4->Session().Answered());
  ASSERT_EQ(player.log.size(), 1u);
  EXPECT_EQ(Base(player.log[0]), "zla.wav");
  EXPECT_TRUE(Form4->Waiting());
  const int pointer = Form4->Session().Pointer();
  Form4->B_OKClick();  // ignored while the buzzer plays
  EXPECT_EQ(Form4->Session().Pointer(), pointer);
  EXPECT_TRUE(Form4->img_bad->isVisible());

  player.End();
  ASSERT_EQ(player.log.size(), 2u);
  EXPECT_EQ(player.log[1], answer);
  EXPECT_FALSE(Form4->Waiting());
}

TEST_F(EngineScreen, FinishingKindTwoWritesItsRecordOnceAndLeavingByATabReportsOnce) {
  OpenWords();
  const int before = Stored(202).Attempts;
  Form4->zakClick(3);
  const int count = SelectedItems.Count;
  Choose(false);
  player.End();
  Form4->B_OKClick();
  int asked = 1;
  while (Form4->Session().Asking() && asked < 400) {
    Choose(true);
    Form4->B_OKClick();
    ++asked;
  }
  ASSERT_TRUE(Form4->Session().Finished());
  EXPECT_EQ(scores, 1);
  EXPECT_EQ(WrongCount, 1);
  // Each position owes RepetitionMode() right answers.
  EXPECT_EQ(CorrectCount, count * RepetitionMode());
  TExerciseInfo r = Stored(202);
  EXPECT_EQ(r.Attempts, before + 1);
  EXPECT_EQ(r.LastDate, TodayDateSerial());
  // What is owed in all is the set's size times the repetitions: one wrong
  // answer keeps the percent below 100.
  EXPECT_EQ(r.LastPercent, ScorePercent(202, CorrectCount, 1, count * RepetitionMode()));
  EXPECT_LT(r.LastPercent, 100);
  // A further B_OK, Enter or key writes nothing.
  Form4->B_OKClick();
  QTest::keyClick(Form4, Qt::Key_Return);
  QTest::keyClick(Form4, Qt::Key_1);
  EXPECT_EQ(scores, 1);
  EXPECT_EQ(Stored(202).Attempts, before + 1);

  // Three answers in kind 2, then tab 4: one report for 202, and kind 5
  // starts with zeroed counts.
  Form4->zakClick(3);
  for (int i = 0; i < 3; ++i) {
    Choose(i != 1);
    player.End();
    Form4->B_OKClick();
  }
  Form4->zakClick(4);
  EXPECT_EQ(scores, 2);
  r = Stored(202);
  EXPECT_EQ(r.Attempts, before + 2);
  EXPECT_EQ(r.LastPercent, ScorePercent(202, 2, 1, count * RepetitionMode()));
  EXPECT_EQ(CorrectCount, 0);
  EXPECT_EQ(WrongCount, 0);
  EXPECT_EQ(ExerciseTypeCode, 203);
}

TEST_F(EngineScreen, KeysChooseAndTheHiddenFourthPlaceDoesNothing) {
  OpenWords();
  Form4->zakClick(2);
  ASSERT_TRUE(Form4->Wyr[1]->isVisible());
  QTest::keyClick(Form4, Qt::Key_3);
  EXPECT_TRUE(Form4->Session().Answered());
  EXPECT_FALSE(Form4->Wyr[1]->isVisible());
}

TEST_F(EngineScreen, ALongMarkedQuestionIsDrawnInItsFrame) {
  OpenWords();
  Form4->zakClick(3);
  // The question on screen gets a long marked text for the picture.
  TCourseItem& it = CourseItemTable[Form4->Session().Question().item];
  const TCourseText saved = it.Text;
  it.Text = "My <grandmother> always keeps the <big blue> box of old family photographs under her bed.";
  Form4->zakClick(3);
  bool found = false;
  for (int guard = 0; guard < 100 && Form4->Session().Asking(); ++guard) {
    if (Form4->Session().Question().item == static_cast<int>(&it - &CourseItemTable.Items[0])) {
      found = true;
      break;
    }
    Choose(true);
    player.End();
    Form4->B_OKClick();
  }
  ASSERT_TRUE(found);
  EXPECT_TRUE(Form4->dxramka->isVisible());
  EXPECT_FALSE(Form4->L_Slowko->isVisible());
  const QImage shot = Form4->grab().toImage();
  shot.save(QString::fromStdString(OutputDir() + "engine_long_question.png"));
  // Blue runs are drawn.
  const QImage frame = Form4->dxramka->grab().toImage();
  bool blue = false;
  for (int y = 0; y < frame.height() && !blue; ++y)
    for (int x = 0; x < frame.width() && !blue; ++x) {
      const QColor c = frame.pixelColor(x, y);
      blue = c.blue() > 200 && c.red() < 60 && c.green() < 60;
    }
  EXPECT_TRUE(blue);
  it.Text = saved;
}

// The comment line after an answer: the translation and the note are
// Polish whatever the course's code page (here 1252, a French course's,
// which has no "ą"), and the learner's own comment is shown as it was typed.
TEST_F(EngineScreen, TheCommentLineShowsPolishAndTheLearnersCommentWhole) {
  testing_support::Kept<int> charset(CourseCharset);
  CourseCharset = 0;
  OpenWords();
  Form4->zakClick(4);  // kind 5: typing
  ASSERT_EQ(Form4->Session().Question().kind, 5);
  TCourseItem& it = CourseItemTable[Form4->Session().Question().item];
  const TCourseItem saved = it;
  it.Translation = "poci\xB9g";  // "pociąg" in 1250
  it.Field4 =
      "samoch\xF3"
      "d, \xB3\xF3\xBF"
      "ko";  // "samochód, łóżko"
  const auto edit = Form4->EditComment;
  Form4->EditComment = [](const std::string&) { return std::string(reinterpret_cast<const char*>(u8"xpociąg łóżko")); };
  Form4->K_Dodaj_KomentarzClick();
  Form4->EditComment = edit;
  Form4->E_Wpisana->setText(QStringLiteral("nonsense"));
  QTest::keyClick(Form4->E_Wpisana, Qt::Key_Return);
  ASSERT_TRUE(Form4->Session().Answered());
  EXPECT_TRUE(Form4->L_Kom->isVisible());
  EXPECT_EQ(Form4->L_Kom->text(), QStringLiteral("pociąg\nsamochód, łóżko\nxpociąg łóżko"));
  EXPECT_EQ(Form4->L_Slowko->text(), QStringLiteral("pociąg"));
  Save(Form4, "engine_comment_line.png");
  player.End();
  it = saved;
}

TEST_F(EngineScreen, RecordingOnTheWordListAndOnAQuestionPage) {
  testing_support::FakeVoiceDevice device;
  OpenWords();
  // Press and release on row 3's microphone: the take is played at once.
  device.lengthMs = 500;
  player.log.clear();
  QTest::mousePress(Form4->dxramka_mat, Qt::LeftButton, {}, RowPoint(3, 10));
  EXPECT_TRUE(IsRecording());
  EXPECT_TRUE(Form4->Timer1->isActive());
  QTest::mouseRelease(Form4->dxramka_mat, Qt::LeftButton, {}, RowPoint(3, 10));
  EXPECT_FALSE(IsRecording());
  EXPECT_FALSE(Form4->Timer1->isActive());
  EXPECT_TRUE(Form4->img_glosnik2->isVisible());
  // The own take's speaker lies on row 3 between the microphone and the
  // model's speaker (from x 70), covering neither.
  const QRect own = Form4->img_glosnik2->geometry().translated(-Form4->dxramka_mat->pos());
  EXPECT_LT(own.right(), 70);
  EXPECT_GE(own.left(), 22);
  EXPECT_TRUE(own.contains(QPoint(own.center().x(), RowPoint(3, 10).y())));
  ASSERT_FALSE(player.log.empty());
  EXPECT_EQ(Base(player.log.back()), "tmp1.wav");
  EXPECT_TRUE(boxes.empty());

  // On a question page the release does nothing: the 15 s timer stops it.
  Form4->zakClick(2);
  ASSERT_TRUE(Form4->K_nag_a->isVisible());
  QTest::mousePress(Form4->K_nag_a, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(Form4->K_nag_a, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(IsRecording());
  EXPECT_TRUE(Form4->Timer1->isActive());
  EXPECT_EQ(Form4->Timer1->interval(), 15000);
  Form4->Timer1Timer();
  EXPECT_FALSE(IsRecording());

  // A take of 150 ms is refused with text 54 and nothing is played.
  device.lengthMs = 150;
  player.log.clear();
  Form4->StartItemRecording();
  Form4->StopItemRecording();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], GetText(54));
  EXPECT_TRUE(player.log.empty());
}

TEST_F(EngineScreen, ASentenceSetOrdersItsSentencesFromTabTwoAndWritesRecord207) {
  const std::string id = "cw_zestawy\\cw_dom_zdania.bc3";
  SentenceSetFlag = 1;
  IntroLessonMode = 0;
  OpenExercise(id);
  ASSERT_TRUE(Form4->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 205);
  EXPECT_TRUE(Form4->zak[3]->isVisible());
  EXPECT_FALSE(Form4->zak[4]->isVisible());
  const int before = Stored(207, id).Attempts;

  Form4->zakClick(2);
  ASSERT_TRUE(ZdaniaForm->isVisible());
  EXPECT_FALSE(Form4->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 207);
  EXPECT_EQ(ZdaniaForm->Ordering().Count(), 6);
  ZdaniaForm->grab();  // lays the words out

  // Mid-drag: the dragged word follows the pointer, grey in its place.
  const QRect r = ZdaniaForm->WordRects()[0];
  QTest::mousePress(ZdaniaForm->pb_tresc, Qt::LeftButton, {}, r.center());
  QMouseEvent move(QEvent::MouseMove, QPointF(ZdaniaForm->WordRects()[2].center()), QPointF(), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ZdaniaForm->pb_tresc, &move);
  EXPECT_TRUE(ZdaniaForm->MLabel1->isVisible());
  Save(ZdaniaForm, "ordering_mid_drag.png");
  QTest::mouseRelease(ZdaniaForm->pb_tresc, Qt::LeftButton, {}, ZdaniaForm->WordRects()[2].center());
  EXPECT_FALSE(ZdaniaForm->MLabel1->isVisible());

  for (int guard = 0; guard < 20 && !ZdaniaForm->Ordering().Finished(); ++guard) {
    OrderSentence();
    ZdaniaForm->btn_sprawdzClick();
    ASSERT_TRUE(ZdaniaForm->Ordering().LastRight());
    if (guard == 0) Save(ZdaniaForm, "ordering_checked.png");
    if (!ZdaniaForm->Ordering().Finished()) ZdaniaForm->btn_sprawdzClick();
  }
  ASSERT_TRUE(ZdaniaForm->Ordering().Finished());
  EXPECT_EQ(scores, 1);
  const TExerciseInfo r207 = Stored(207, id);
  EXPECT_EQ(r207.Attempts, before + 1);
  EXPECT_EQ(r207.LastPercent, 100);
  ZdaniaForm->btn_sprawdzClick();  // nothing more
  EXPECT_EQ(scores, 1);
  ZdaniaForm->close();
  SentenceSetFlag = 0;
}

TEST_F(EngineScreen, TabThreeOfASentenceSetAsksAndWithoutSecondTranslationsReportsAtOnce) {
  const std::string id = "cw_zestawy\\cw_podroz_zdania.bc3";
  SentenceSetFlag = 1;
  OpenExercise(id);
  // "Tłumaczenie": the Polish sentence is asked.
  Form4->zakClick(3);
  EXPECT_EQ(CurrentKind, 14);
  EXPECT_EQ(ExerciseTypeCode, 206);
  ASSERT_TRUE(Form4->Session().Asking());
  EXPECT_FALSE(Form4->Session().Question().shown.empty());
  EXPECT_EQ(scores, 0);
  Save(Form4, "engine_sentence_translation.png");

  // A set whose sentences have no second translation has nothing to ask:
  // the score goes at once, with no answer.
  Form4->zakClick(1);
  std::vector<TCourseText> kept;
  for (int i = 1; i <= SelectedItems.Count; ++i) {
    TCourseItem& it = CourseItemTable[ExerciseItemList[static_cast<size_t>(i)]];
    kept.push_back(it.AltTranslation);
    it.AltTranslation = "";
  }
  const int before = Stored(206, id).Attempts;
  Form4->zakClick(3);
  EXPECT_FALSE(Form4->Session().Asking());
  EXPECT_EQ(scores, 1);
  EXPECT_EQ(Stored(206, id).Attempts, before + 1);
  EXPECT_EQ(CorrectCount + WrongCount, 0);
  // The score was given: a further Enter or tab 1 reports nothing more.
  QTest::keyClick(Form4, Qt::Key_Return);
  Form4->zakClick(1);
  EXPECT_EQ(scores, 1);
  EXPECT_EQ(ExerciseTypeCode, 205);
  for (int i = 1; i <= SelectedItems.Count; ++i)
    CourseItemTable[ExerciseItemList[static_cast<size_t>(i)]].AltTranslation = kept[static_cast<size_t>(i - 1)];
  SentenceSetFlag = 0;
}

TEST_F(EngineScreen, LessonStepThirteenOrdersItsSentencesAndWritesRecord13) {
  ResetNavigationTabs(1);
  const TIntroLesson& lesson = IntroLessonTable.Lessons[1];
  int step = 0;
  for (int s = 1; s <= lesson.StepCount; ++s)
    if (lesson.StepTypes[static_cast<size_t>(s)] == 13) step = s;
  ASSERT_GT(step, 0);
  const std::string id = lesson.StepIds[static_cast<size_t>(step)];
  const int before = Stored(13, id).Attempts;
  mainPlayer.log.clear();
  GoToScreen(1, step);
  ASSERT_TRUE(ZdaniaForm->isVisible());
  EXPECT_TRUE(ZdaniaForm->IntroLesson());
  EXPECT_EQ(ZdaniaForm->Ordering().Count(), 4);
  ASSERT_FALSE(mainPlayer.log.empty());
  EXPECT_NE(mainPlayer.log.back().find("zdania_wstep/"), std::string::npos);
  ZdaniaForm->grab();
  for (int guard = 0; guard < 20 && !ZdaniaForm->Ordering().Finished(); ++guard) {
    OrderSentence();
    ZdaniaForm->btn_sprawdzClick();
    if (!ZdaniaForm->Ordering().Finished()) ZdaniaForm->btn_sprawdzClick();
  }
  ASSERT_TRUE(ZdaniaForm->Ordering().Finished());
  EXPECT_EQ(Stored(13, id).Attempts, before + 1);
  Save(ZdaniaForm, "ordering_lesson_done.png");
  ZdaniaForm->close();
  IntroLessonMode = 0;
  CurrentScreen = nullptr;
}

TEST_F(EngineScreen, ATakeOnTheOrderingScreenIsStoppedOnReleaseAtFifteenSecondsAndOnLeaving) {
  testing_support::FakeVoiceDevice device;
  SentenceSetFlag = 1;
  OpenExercise("cw_zestawy\\cw_dom_zdania.bc3");
  Form4->zakClick(2);
  ASSERT_TRUE(ZdaniaForm->isVisible());

  player.log.clear();
  ZdaniaForm->K_NagrajDown();
  EXPECT_TRUE(IsRecording());
  EXPECT_EQ(ZdaniaForm->Timer1->interval(), 15000);
  ZdaniaForm->K_NagrajUp();
  EXPECT_FALSE(IsRecording());
  ASSERT_FALSE(player.log.empty());
  EXPECT_EQ(Base(player.log.back()), "tmp1.wav");

  ZdaniaForm->K_NagrajDown();
  ZdaniaForm->Timer1Timer();
  EXPECT_FALSE(IsRecording());

  device.lengthMs = 150;
  ZdaniaForm->K_NagrajDown();
  ZdaniaForm->close();
  EXPECT_FALSE(IsRecording());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], GetText(54));
  // The engine's own take is free again.
  Form4->show();
  Form4->StartItemRecording();
  EXPECT_TRUE(IsRecording());
  Form4->Timer1Timer();
  SentenceSetFlag = 0;
}

// A picture of the word screen that cannot be loaded (the set's background,
// a tab's picture, plain or chosen, the translation strip) is named once as
// the screen opens, never again at its tabs; the screen asks all the same.
// The next opening names it once more, and once the file is whole again it
// shows without a box.
TEST_F(EngineScreen, APictureThatFailsIsNamedOnceAtEachOpeningAndNotAtTheTabs) {
  const std::string lang = platform::ToSlashes(LangDir);
  struct Case {
    const char* name;
    std::string file;  // in the program folder
    std::string path;  // as the screen names it
  };
  const Case cases[] = {
      {"the set's background", "On_CD/cw_tla/czysty_4.bmp", DataDir + "cw_tla\\czysty_4.bmp"},
      {"a tab", lang + "gfx/slow_3.bmp", ProgramDir + LangDir + "Gfx\\slow_3.bmp"},
      {"a tab chosen", lang + "gfx/slow_4a.bmp", ProgramDir + LangDir + "Gfx\\slow_4a.bmp"},
      {"the translation strip", lang + "gfx/slowka_tlum.bmp", ProgramDir + LangDir + "Gfx\\slowka_tlum.bmp"},
  };
  // The set's own picture is taken away for the test: its background is
  // then "czysty_4.bmp".
  const std::string set = "cw_zestawy\\cw_czas_slowka.bc3";
  FileAway away(*folder, "On_CD/cw_tla/czas.jpg");
  auto open = [&] {
    SentenceSetFlag = 0;
    IntroLessonMode = 0;
    OpenExercise(set);
    ASSERT_TRUE(Form4->isVisible());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString box;
    {
      CutFile cut(*folder, c.file);
      box = PictureBox(c.path);
      const int before = CountOf(catcher->messages, box);
      open();
      EXPECT_EQ(CountOf(catcher->messages, box), before + 1);
      for (int tab : {2, 3, 4, 5, 1, 4, 3}) {
        Form4->zakClick(tab);
        EXPECT_EQ(CountOf(catcher->messages, box), before + 1) << "tab " << tab;
      }
      EXPECT_TRUE(Form4->Session().Asking());
      EXPECT_TRUE(Form4->L_Odp[1]->isVisible());
      // Without a background the window's own colour lies under the page.
      const QImage shot = Form4->grab().toImage();
      shot.save(QString::fromStdString(OutputDir() + "engine_picture_cut_" + std::to_string(&c - cases) + ".png"));
      EXPECT_EQ(shot.pixelColor(900, 600), Form4->Image1->Picture().isNull()
                                               ? Form4->palette().color(QPalette::Window)
                                               : Form4->Image1->Picture().pixelColor(900, 600));
      Form4->close();
      open();
      Form4->zakClick(2);
      EXPECT_EQ(CountOf(catcher->messages, box), before + 2);
      Form4->close();
    }
    const size_t messages = catcher->messages.size();
    open();
    for (int tab : {2, 3, 4, 5, 1}) Form4->zakClick(tab);
    EXPECT_EQ(catcher->messages.size(), messages);
    EXPECT_FALSE(Form4->Image1->Picture().isNull());
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(Form4->zak[static_cast<size_t>(i)]->Picture().isNull()) << i;
    Form4->close();
  }
}

// A record button's picture that cannot be loaded is named as the ordering
// screen opens, never at a press or a release: the takes go on.
TEST_F(EngineScreen, TheOrderingScreensRecordButtonNamesAPictureThatFailsAtTheOpeningOnly) {
  testing_support::FakeVoiceDevice device;
  const std::string lang = platform::ToSlashes(LangDir);
  auto open = [] {
    SentenceSetFlag = 1;
    OpenExercise("cw_zestawy\\cw_dom_zdania.bc3");
    Form4->zakClick(2);
    ASSERT_TRUE(ZdaniaForm->isVisible());
  };
  for (const char* name : {"k_nagraj.bmp", "k_nagrajb.bmp"}) {
    SCOPED_TRACE(name);
    CutFile cut(*folder, lang + "gfx/" + name);
    const QString box = PictureBox(ProgramDir + LangDir + "gfx\\" + name);
    const int before = CountOf(catcher->messages, box);
    open();
    EXPECT_EQ(CountOf(catcher->messages, box), before + 1);
    for (int take = 0; take < 3; ++take) {
      player.log.clear();
      ZdaniaForm->K_NagrajDown();
      EXPECT_TRUE(IsRecording());
      ZdaniaForm->K_NagrajUp();
      EXPECT_FALSE(IsRecording());
      ASSERT_FALSE(player.log.empty());
      EXPECT_EQ(Base(player.log.back()), "tmp1.wav");
    }
    EXPECT_EQ(CountOf(catcher->messages, box), before + 1);
    EXPECT_TRUE(boxes.empty());
    ZdaniaForm->close();
    open();
    EXPECT_EQ(CountOf(catcher->messages, box), before + 2);
    ZdaniaForm->close();
  }
  SentenceSetFlag = 0;
}

// Tab 2 of a sentence set hands the engine's background over to the ordering
// screen as it is: the picture of the set, or, when that failed (named once
// as the engine opened), the topic's picture, with no second box.
TEST_F(EngineScreen, TheOrderingScreenTakesTheEnginesBackgroundWithoutReadingItAgain) {
  // The set's own picture is taken away: it shows "czysty_4.bmp".
  const std::string set = "cw_zestawy\\cw_podroz_zdania.bc3";
  FileAway away(*folder, "On_CD/cw_tla/podroz.jpg");
  const std::string background = DataDir + "cw_tla\\czysty_4.bmp";
  auto open = [&] {
    SentenceSetFlag = 1;
    OpenExercise(set);
    ASSERT_TRUE(Form4->isVisible());
  };
  open();
  Form4->zakClick(2);
  ASSERT_TRUE(ZdaniaForm->isVisible());
  EXPECT_EQ(ZdaniaForm->Image1->Picture(), platform::LoadPicture(background));
  ZdaniaForm->close();
  {
    CutFile cut(*folder, "On_CD/cw_tla/czysty_4.bmp");
    const QString box = PictureBox(background);
    const int before = CountOf(catcher->messages, box);
    const size_t messages = catcher->messages.size();
    open();
    EXPECT_EQ(catcher->messages.size(), messages + 1);
    EXPECT_EQ(CountOf(catcher->messages, box), before + 1);
    Form4->zakClick(2);
    ASSERT_TRUE(ZdaniaForm->isVisible());
    EXPECT_EQ(catcher->messages.size(), messages + 1);
    EXPECT_EQ(ZdaniaForm->Image1->Picture(),
              platform::LoadPicture(ProgramDir + LangDir + "Gfx\\dzial_cw_" + std::to_string(CurrentTopic) + ".bmp"));
    EXPECT_FALSE(ZdaniaForm->Image1->Picture().isNull());
    ZdaniaForm->close();
  }
  SentenceSetFlag = 0;
}

}  // namespace
