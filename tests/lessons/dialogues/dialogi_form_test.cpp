// The dialogue screen on the demo course's first dialogue, with a player
// that only logs, a clock that moves when waited on, and a capture device
// that records takes of a chosen length.
#include "lessons/dialogues/dialogi_form.h"

#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/sound/sound_playback.h"
#include "lessons/dialogues/dialogue_data.h"
#include "lessons/voice/voice_fakes.h"
#include "platform/paths.h"
#include "support/scripted_random.h"
#include "lessons/dialogues/step_player.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using testing_support::StepPlayer;

class StillClock : public TWaitClock {
 public:
  int64_t NowMs() override { return now; }
  void RunEventsFor(int64_t ms) override { now += ms; }
  int64_t now = 0;
};

struct Score {
  std::string id;
  int type, correct, wrong, total;
};

class DialogueScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string course = testing_support::ProgramDir();
    if (!platform::FileExists(course + "dialogi.txt")) GTEST_SKIP() << "no demo course";
    ExeDir = ProgramDir = course;
    DataDir = course + "On_CD\\";
    LangDir = "Lang_lum\\0\\";
    InstallLanguage = CourseLanguage = 1;
    platform::ClearPathCache();
    {
      // The shared button strips, as the program loads them at start-up.
      testing_support::MessageCatcher quiet;
      TForm5 f5;
      f5.FormCreate();
    }
    LoadDialogues();
    form = std::make_unique<TDialogi_Form>();
    form->FormCreate();
    // The learner's takes go to a folder of their own.
    ProgramDir = ExeDir = work.path();
    SetPlayers(&main, &second);
    SetWaitClock(&clock);
    PlaybackMode.clear();
    CurrentLine = 0;
    ShowInfoBoxHook = [this](const std::string& t) { messages.push_back(t); };
    form->ReportScore = [this](const std::string& id, int type, int c, int w, int total) {
      scores.push_back({id, type, c, w, total});
    };
    CurrentDialogue = 1;
    CurrentExerciseId = "D_1";
    ASSERT_TRUE(form->Load(DataDir + "Gfx\\Dial_tlo\\tlo_1.jpg"));
    form->show();
  }
  void TearDown() override {
    form.reset();
    PlaybackScreens() = {};
    SetPlayers(nullptr, nullptr);
    SetWaitClock(nullptr);
    ShowInfoBoxHook = nullptr;
    SetRandomSource(nullptr);
  }
  std::string Line(const std::string& sound) { return DataDir + "Dialogi\\" + sound + ".wav"; }
  void Shot(const std::string& name) { form->grab().save(QString::fromStdString(testing_support::OutputDir() + name)); }

  testing_support::TempDir work;
  StepPlayer main, second;
  StillClock clock;
  std::vector<std::string> messages;
  std::vector<Score> scores;
  std::unique_ptr<TDialogi_Form> form;
};

TEST_F(DialogueScreen, ListeningPlaysAllScrollingToEachLineAndRoles) {
  EXPECT_EQ(form->DialogueMode(), 1);
  EXPECT_EQ(ExerciseTypeCode, 70);
  EXPECT_TRUE(form->btn_play_C->isVisibleTo(form.get()));  // three roles
  Shot("dialogue_mode1.png");
  // A short paint box makes the later lines scroll into view.
  form->PaintBox1->resize(form->PaintBox1->width(), 60);
  form->LayoutDialogue();
  const int count = DialogueLines.Count;
  ASSERT_GE(count, 6);
  form->btn_playAll->click();
  EXPECT_EQ(PlaybackMode, "dialogi_All");
  for (int n = 1; n <= count; ++n) {
    EXPECT_EQ(main.Last(), Line(std::string(DialogueTable[1].SoundNames[static_cast<size_t>(n)]))) << n;
    EXPECT_EQ(form->ScrollBar1->value(), n == 1 ? 0 : form->LineScrollPos(n)) << n;
    EXPECT_EQ(CurrentLine, n);
    main.Finish();
  }
  EXPECT_GT(form->LineScrollPos(count), 0);
  EXPECT_EQ(PlaybackMode, "");
  // Role B starts at the first line of role 2.
  form->btn_play_B->click();
  EXPECT_EQ(PlaybackMode, "dialogi_B");
  int first = 1;
  while (DialogueTable[1].Roles[static_cast<size_t>(first)] != 2) ++first;
  EXPECT_EQ(CurrentLine, first);
  EXPECT_EQ(main.Last(), Line(std::string(DialogueTable[1].SoundNames[static_cast<size_t>(first)])));
  // Role C starts at the first line of role 3.
  form->btn_play_C->click();
  EXPECT_EQ(PlaybackMode, "dialogi_C");
  EXPECT_EQ(DialogueLines.Line[static_cast<size_t>(CurrentLine)].Role, 3);
  // A click on a line plays it; hovering shows its translation.
  form->PaintBox1->resize(form->PaintBox1->width(), 440);
  form->LayoutDialogue();
  form->PaintBoxPress(form->LineRect(2).center());
  EXPECT_EQ(PlaybackMode, "dialog");
  EXPECT_EQ(main.Last(), Line(std::string(DialogueTable[1].SoundNames[2])));
  form->PaintBoxMove(form->LineRect(3).center());
  EXPECT_TRUE(form->lbl_tlumacz->isVisibleTo(form.get()));

  // Dialogue 2 has roles 1 and 2 only: no role C button, and role 3 plays nothing.
  CurrentDialogue = 2;
  ASSERT_TRUE(form->Load(""));
  form->SetDialogueMode(1);
  EXPECT_FALSE(form->btn_play_C->isVisibleTo(form.get()));
  const size_t before = main.played.size();
  form->PlayRole(3);
  EXPECT_EQ(main.played.size(), before);
}

TEST_F(DialogueScreen, OwnRecordingsAndTheTranslatingMode) {
  testing_support::FakeVoiceDevice device;
  form->TabClick(2);
  EXPECT_EQ(ExerciseTypeCode, 71);
  device.lengthMs = 299;
  form->RecordPress(3);
  form->RecordRelease(3);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(form->VoiceIsOwn(3));
  device.lengthMs = 300;
  form->RecordPress(3);
  form->RecordRelease(3);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(form->VoiceIsOwn(3));
  EXPECT_EQ(DialogueLines.Line[3].SoundName, "save_3.wav");
  form->VoiceToggle(3);
  EXPECT_FALSE(form->VoiceIsOwn(3));
  EXPECT_EQ(DialogueLines.Line[3].SoundName, std::string(DialogueTable[1].SoundNames[3]));
  form->VoiceToggle(3);
  EXPECT_TRUE(form->VoiceIsOwn(3));
  // A failed take never makes a line own; the device's error is shown, not
  // the advice on the take's length.
  device.failAt = testing_support::FakeVoiceDevice::Step::Save;
  {
    testing_support::MessageCatcher errors;
    form->RecordPress(4);
    form->RecordRelease(4);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].text,
              QString::fromStdString(testing_support::FakeVoiceDevice::ErrorOf(device.failAt)));
  }
  EXPECT_FALSE(form->VoiceIsOwn(4));
  EXPECT_EQ(messages.size(), 1u);
  device.failAt = testing_support::FakeVoiceDevice::Step::None;
  form->PaintBoxPress(form->LineRect(3).center());
  EXPECT_EQ(main.Last(), work.path() + "save_3.wav");
  Shot("dialogue_mode2.png");

  // Mode 3 shows line 3 in Polish; with the own take chosen, a click plays
  // it and then the narrator.
  testing_support::ScriptedRandom draws({2});
  form->TabClick(3);
  EXPECT_EQ(form->TranslatedLine(), 3);
  EXPECT_FALSE(form->VoiceIsOwn(3));  // leaving a mode goes back to the narrator
  form->VoiceToggle(3);
  form->PaintBoxPress(form->LineRect(3).center());
  EXPECT_EQ(PlaybackMode, "PotemLektor:" + std::string(DialogueTable[1].SoundNames[3]));
  EXPECT_EQ(main.Last(), work.path() + "save_3.wav");
  main.Finish();
  EXPECT_EQ(main.Last(), Line(std::string(DialogueTable[1].SoundNames[3])));
  Shot("dialogue_mode3.png");

  // Another dialogue drops the own takes.
  CurrentDialogue = 2;
  ASSERT_TRUE(form->Load(""));
  form->TabClick(2);
  form->VoiceToggle(3);
  EXPECT_FALSE(form->VoiceIsOwn(3));
}

TEST_F(DialogueScreen, FindingLinesScoresOnceWithOneWrongClick) {
  form->TabClick(4);
  EXPECT_EQ(ExerciseTypeCode, 73);
  const TFindLinesRound& round = form->FindRound();
  const int hidden = round.HiddenAtStart();
  EXPECT_EQ(hidden, DialogueLines.Count / 3);
  EXPECT_EQ(PlaybackMode, "NIC");
  EXPECT_EQ(main.Last(), Line(std::string(DialogueTable[1].SoundNames[static_cast<size_t>(round.Current())])));
  Shot("dialogue_mode4.png");
  // The active tab again, before any answer: nothing is reported.
  form->TabClick(4);
  EXPECT_TRUE(scores.empty());
  form->PaintBoxPress(QPoint(-50, -50));
  bool wrongDone = false;
  while (!round.Finished()) {
    const int target = round.Current();
    if (!wrongDone) {
      for (int n = 1; n <= DialogueLines.Count; ++n)
        if (n != target && round.IsHidden(n)) {
          form->PaintBoxPress(form->LineRect(n).center());
          wrongDone = true;
          break;
        }
    }
    form->PaintBoxPress(form->LineRect(target).center());
  }
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].id, "D_1");
  EXPECT_EQ(scores[0].type, 73);
  EXPECT_EQ(scores[0].correct, hidden);
  EXPECT_EQ(scores[0].wrong, wrongDone ? 1 : 0);
  EXPECT_EQ(scores[0].total, hidden);
  EXPECT_TRUE(form->btn_nastepne->isVisibleTo(form.get()));
  form->btn_exitClick();
  EXPECT_EQ(scores.size(), 1u);  // finished: nothing more on leaving
}

TEST_F(DialogueScreen, UnfinishedScoredModeReportsOnceOnLeaving) {
  form->TabClick(4);
  form->PaintBoxPress(form->LineRect(form->FindRound().Current()).center());
  // The active tab reports the run so far and keeps the mode; another tab
  // and the exit then report nothing more.
  form->TabClick(4);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].correct, 1);
  EXPECT_EQ(ExerciseTypeCode, 73);
  form->TabClick(1);
  EXPECT_EQ(scores.size(), 1u);
  form->btn_exitClick();
  EXPECT_EQ(scores.size(), 1u);
}

TEST_F(DialogueScreen, FillingGapsByDragging) {
  form->TabClick(5);
  EXPECT_EQ(ExerciseTypeCode, 74);
  const int gaps = form->GapCount();
  ASSERT_GT(gaps, 1);
  ASSERT_LE(gaps, 20);
  // Lines of 3, 4, 11 and 21 words get 0, 1, 2 and 3 gaps.
  std::vector<int> perLine(DialogueLines.Count + 1, 0);
  for (int k = 1; k <= gaps; ++k) ++perLine[static_cast<size_t>(form->GapLine(k))];
  EXPECT_EQ(std::vector<int>(perLine.begin() + 1, perLine.begin() + 5), (std::vector<int>{0, 1, 2, 3}));
  Shot("dialogue_mode5.png");
  // Label 1 on gap 2 is wrong and goes home.
  form->DropLabel(1, form->GapRect(2).center());
  EXPECT_EQ(form->Wrong(), 1);
  for (int k = 1; k <= gaps; ++k) {
    EXPECT_TRUE(form->WordLabel(k)->isVisibleTo(form.get()));
    form->DropLabel(k, form->GapRect(k).center());
    EXPECT_EQ(form->GapRect(k).left(), -9999);
  }
  for (int n = 1; n <= DialogueLines.Count; ++n)
    EXPECT_EQ(DialogueLines.Line[static_cast<size_t>(n)].Text.find("<!!TU>"), std::string::npos);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].type, 74);
  EXPECT_EQ(scores[0].correct, gaps);
  EXPECT_EQ(scores[0].wrong, 1);
  EXPECT_EQ(scores[0].total, gaps);
  Shot("dialogue_mode5_done.png");
}

TEST_F(DialogueScreen, PrintingAndADialogueThatIsNotThere) {
  form->btn_printClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(testing_support::Cp1250("nie jest jeszcze dostępne")), std::string::npos);
  QString printed;
  form->PrintHtml = [&](const QString& html) {
    printed = html;
    return platform::TPrintOutcome{false, "", {platform::TPrintFailure::PrinterMissing, "Biuro", ""}};
  };
  form->btn_printClick();
  // The reason the print failed.
  EXPECT_EQ(messages.back(), testing_support::Cp1250("Nie udało się wydrukować dialogu. Drukarka „Biuro” nie jest "
                                                     "zainstalowana. Sprawdź drukarki w ustawieniach systemu."));
  EXPECT_TRUE(printed.contains(QStringLiteral("Tytuł dialogu: </B>At the airport")));
  form->PrintHtml = [](const QString&) { return platform::TPrintOutcome{true, "", {}}; };
  form->btn_printClick();
  EXPECT_EQ(messages.back(), testing_support::Cp1250("Dane zostały wysłane na drukarkę."));
  // No printer in the system: the PDF written instead is named.
  form->PrintHtml = [](const QString&) { return platform::TPrintOutcome{true, "/home/uczen/wydruk_1.pdf", {}}; };
  form->btn_printClick();
  EXPECT_EQ(messages.back(), testing_support::Cp1250("Wydruk zapisano w pliku PDF: /home/uczen/wydruk_1.pdf"));
  messages.clear();
  CurrentDialogue = DialogueCount + 1;
  EXPECT_FALSE(form->Load(""));
  EXPECT_EQ(messages.size(), 1u);
  CurrentDialogue = 0;
  EXPECT_FALSE(form->Load(""));
}

}  // namespace
