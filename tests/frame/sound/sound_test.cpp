/*
 * Drives the sound routines with two recording players and a clock that moves only when something
 * waits on it, so whole playback sequences run without an audio device and without real time. The
 * fixture installs these doubles and a temporary course folder. A test then sets PlaybackMode and
 * CurrentLine, and a call to Finish acts as the end of a sound, from which the playback code takes
 * its next step. The mode, the line table and the screen hooks are globals, so SetUp must reset
 * them before a test relies on them. The tests at the end use no doubles: they measure wave
 * headers built in memory and run the real player, once without an output and once against a
 * private sound server.
 */
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "frame/sound/sound_playback.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/pulse_server.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace ts = testing_support;
using ts::MessageCatcher;
using ts::TempDir;

namespace {

// A player that only records what it is told; the test ends its plays.
class FakePlayer : public TMediaPlayer {
 public:
  // Open drops the wait flag whether or not the file exists, so a Wait set before Open is gone
  // when Play records it. A missing file leaves no entry in opened.
  bool Open() override {
    Wait = false;
    open = platform::FileExists(FileName);
    if (open) opened.push_back(FileName);
    return open;
  }
  // The flag is recorded before the file is opened, so waits gains an entry even when the play
  // fails, while played lists only plays that started. A closed player is opened on demand.
  void Play() override {
    waits.push_back(Wait);
    Wait = false;
    if (!open && !Open()) return;
    playing = true;
    played.push_back(FileName);
  }
  // Neither Stop nor Close calls OnNotify; a test that wants the notification of an aborted play
  // sends it through Finish.
  void Stop() override {
    Wait = false;
    ++stops;
    playing = false;
  }
  void Close() override {
    Wait = false;
    ++closes;
    open = playing = false;
  }
  bool IsOpen() const override { return open; }
  bool IsPlaying() const override { return playing; }
  int Length() const override { return 0; }
  // Ends the current play as the real player's notification would.
  void Finish(TMPNotifyValue how = TMPNotifyValue::nvSuccessful) {
    // Cleared before the notification because the handler may start the next sound on this same
    // player; clearing it afterwards would mark that new play as ended.
    playing = false;
    if (OnNotify) OnNotify(how);
  }
  std::vector<std::string> opened, played;
  std::vector<bool> waits;
  int stops = 0, closes = 0;
  bool open = false, playing = false;
};

// A clock that moves only when Delay waits on it.
class FakeClock : public TWaitClock {
 public:
  int64_t NowMs() override { return now; }
  // Time jumps at once by the whole slice. The hook runs after both counters have moved, so a test
  // can change the mode between two slices of a wait, as a key press would.
  void RunEventsFor(int64_t ms) override {
    now += ms;
    waited += ms;
    if (onTick) onTick(now);
  }
  int64_t now = 1000;
  // Kept apart from now, so a test can move the clock to any start and still read the bare sum of
  // the pauses.
  int64_t waited = 0;
  std::function<void(int64_t)> onTick;
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::ProgramDir = ExeDir = dir.path();
    // The code under test builds paths with backslashes while the files below are written with
    // forward slashes, so a play succeeds only when platform::FileExists maps one form to the
    // other.
    DataDir = dir.path() + "On_CD\\";
    // Four bytes of content are enough, since the fake player asks only whether a file exists.
    // save_3.Wav is written with a capital W but played as save_3.wav, so the lookup must ignore
    // letter case too.
    for (const char* f : {"On_CD/Dialogi/L1.wav", "On_CD/Dialogi/L2.wav", "On_CD/Dialogi/L3.wav",
                          "On_CD/Dialogi/L4.wav", "On_CD/bsslow3/D_00/dd_000/00007.wav",
                          "On_CD/bsslow3/D_12/dd_123/12345.wav", "Wav/koniec.wav", "save_3.Wav"})
      dir.Write(f, "RIFF");
    SetPlayers(&main, &second);
    SetWaitClock(&clock);
    PlaybackMode.clear();
    DialogueLines = {};
    CurrentLine = 0;
    DialogueSource = 1;
    PlaybackScreens() = {};
    PlaybackScreens().RepaintDialogue = [this] {
      // Which line is highlighted at each repaint.
      int blue = 0;
      // Lines count from 1, so a recorded 0 means that no line was highlighted at that repaint. If
      // two lines were blue, the later one would be kept.
      for (int i = 1; i <= DialogueLines.Count; ++i)
        if (DialogueLines.Line[i].Colour == clBlue) blue = i;
      repaints.push_back(blue);
    };
  }
  void TearDown() override {
    // The players and the clock are members of the fixture and die after TearDown, so the globals
    // must let go of them here.
    SetPlayers(nullptr, nullptr);
    SetWaitClock(nullptr);
    PlaybackScreens() = {};
    PlaybackMode.clear();
  }
  void Lines(std::vector<std::pair<int, std::string>> roleText) {
    DialogueLines.Count = static_cast<int>(roleText.size());
    for (int i = 1; i <= DialogueLines.Count; ++i) {
      DialogueLines.Line[i].Role = roleText[i - 1].first;
      DialogueLines.Line[i].Text = roleText[i - 1].second;
      DialogueLines.Line[i].SoundName = "L" + std::to_string(i);
      DialogueLines.Line[i].ScrollPos = 10 * i;
    }
  }
  std::string Line(int n) const { return DataDir + "Dialogi\\L" + std::to_string(n) + ".wav"; }

  TempDir dir;
  FakePlayer main, second;
  FakeClock clock;
  MessageCatcher messages;
  std::vector<int> repaints;
};

}  // namespace

// In mode B the lines of role 2 are heard and those of role 1 are only highlighted, for a time
// that depends on their length.
TEST_F(SoundTest, RoleBHighlightsTheOtherRolesLinesThenPlaysItsOwnAndEndsAfterTheLast) {
  Lines({{2, "Hi!"}, {1, "Hello"}, {1, "Fine"}, {2, "Good."}});
  PlaybackMode = "dialogi_B";
  CurrentLine = 1;
  DialogueLines.Line[1].Colour = clBlue;
  PlayDialogueLine("L1");

  main.Finish();
  // Lines 2 and 3 were highlighted in turn, 75 ms per character, then line 4 played.
  EXPECT_EQ(clock.waited, 75 * (5 + 4));
  // No 0 appears between the numbers, so no repaint shows a moment without a highlighted line.
  EXPECT_EQ(repaints, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(main.played, (std::vector<std::string>{Line(1), Line(4)}));
  EXPECT_EQ(CurrentLine, 4);
  EXPECT_EQ(DialogueLines.Line[4].Colour, clBlue);
  EXPECT_EQ(DialogueLines.Line[2].Colour, clBlack);
  EXPECT_EQ(PlaybackMode, "dialogi_B");

  main.Finish();
  EXPECT_EQ(PlaybackMode, "");
  EXPECT_EQ(main.played.size(), 2u);
}

TEST_F(SoundTest, RoleSequenceStopsAtOnceWhenTheModeChangesDuringAHighlight) {
  Lines({{2, "Hi!"}, {1, "Hello there"}, {2, "Bye"}});
  PlaybackMode = "dialogi_B";
  CurrentLine = 1;
  // The learner presses stop 300 ms into the highlight of line 2.
  const int64_t start = clock.now;
  clock.onTick = [&](int64_t now) {
    if (now - start >= 300) PlaybackMode.clear();
  };
  main.Finish();
  EXPECT_EQ(clock.waited, 300);
  EXPECT_EQ(DialogueLines.Line[2].Colour, clBlack);
  EXPECT_EQ(CurrentLine, 2);
  EXPECT_TRUE(main.played.empty()) << "line 3 is not played";
}

TEST_F(SoundTest, ARoleModeStartedAtTheLastLineEndsAtTheNextEndWithoutSteppingPastTheLines) {
  Lines({{1, "One"}, {2, "Two"}});
  PlaybackMode = "dialogi_A";
  // Already the last of two lines, so the end of this sound has no line to move on to.
  CurrentLine = 2;
  main.Finish();
  EXPECT_EQ(PlaybackMode, "");
  EXPECT_EQ(CurrentLine, 2);
  EXPECT_TRUE(main.played.empty());

  // The same with a full table of 25 lines: nothing runs past line 25.
  std::vector<std::pair<int, std::string>> full(kMaxDialogueLines, {1, "x"});
  Lines(full);
  PlaybackMode = "dialogi_C";
  // The count now equals the size of the table. A step taken before the check against the count
  // would leave CurrentLine at 26.
  CurrentLine = kMaxDialogueLines;
  main.Finish();
  EXPECT_EQ(PlaybackMode, "");
  EXPECT_EQ(CurrentLine, kMaxDialogueLines);
}

TEST_F(SoundTest, AllLinesPlayInTurnScrollingTheScreenAndOnlySuccessfulEndsStep) {
  Lines({{1, "a"}, {2, "b"}, {1, "c"}});
  std::vector<int> scrolls;
  PlaybackScreens().SetDialogueScroll = [&](int p) { scrolls.push_back(p); };
  PlaybackMode = "dialogi_All";
  CurrentLine = 1;
  main.Finish(TMPNotifyValue::nvAborted);  // a click closed the player: no step
  EXPECT_EQ(CurrentLine, 1);
  main.Finish();
  main.Finish();
  EXPECT_EQ(main.played, (std::vector<std::string>{Line(2), Line(3)}));
  EXPECT_EQ(scrolls, (std::vector<int>{20, 30}));
  main.Finish();
  EXPECT_EQ(PlaybackMode, "");
  EXPECT_EQ(DialogueLines.Line[3].Colour, clBlack);
}

TEST_F(SoundTest, IntroductoryDialogueTakesItsOwnLineList) {
  DialogueSource = 0;
  // With source 0 the count must come from the IntroLineCount hook. Were it read from this empty
  // table, the sequence would end without playing anything.
  DialogueLines.Count = 0;
  PlaybackScreens().IntroLineCount = [] { return 2; };
  PlaybackScreens().IntroLineSound = [](int n) { return "L" + std::to_string(n + 2); };
  int introRepaints = 0;
  PlaybackScreens().RepaintIntroDialogue = [&] { ++introRepaints; };
  PlaybackMode = "dialogi_All";
  CurrentLine = 1;
  main.Finish();
  EXPECT_EQ(main.played, std::vector<std::string>{Line(4)});
  main.Finish();
  EXPECT_EQ(PlaybackMode, "");
  EXPECT_EQ(introRepaints, 2);
}

TEST_F(SoundTest, OwnRecordingThenTheNarrator) {
  Lines({{1, "a"}, {2, "b"}, {1, "c"}});
  // The part after the colon names the narrator's sound, which follows once the learner's own
  // recording has ended.
  PlaybackMode = "PotemLektor:L3";
  CurrentLine = 3;
  DialogueLines.Line[3].Colour = clBlue;
  // A name beginning with save_ is looked up in the program folder, not in Dialogi, and is used as
  // it stands.
  PlayDialogueLine("save_3.wav");
  EXPECT_EQ(main.played, (std::vector<std::string>{::ProgramDir + "save_3.wav"})) << "no .wav added to save_ names";
  main.Finish();
  EXPECT_EQ(clock.waited, 200);
  // After the 200 ms pause the mode becomes that of a single line, so the next end clears the
  // highlight and closes the player instead of stepping on.
  EXPECT_EQ(PlaybackMode, "dialog");
  EXPECT_EQ(main.played.back(), Line(3));
  main.Finish();
  EXPECT_EQ(PlaybackMode, "");
  EXPECT_EQ(DialogueLines.Line[3].Colour, clBlack);
  EXPECT_FALSE(main.IsOpen());

  // A stop during the pause before the narrator ends it there.
  PlaybackMode = "PotemLektor:L3";
  clock.onTick = [](int64_t) { PlaybackMode.clear(); };
  // The earlier plays are still in the list, so the check compares sizes rather than asking for an
  // empty list.
  const size_t before = main.played.size();
  main.Finish();
  EXPECT_EQ(main.played.size(), before);
}

TEST_F(SoundTest, PresentationWordsPlayInTurnColouringTheirLabels) {
  std::vector<std::pair<int, TColor>> colours;
  PlaybackScreens().WordCount = [] { return 2; };
  PlaybackScreens().WordSound = [](int i) { return i == 1 ? "00007" : "12345"; };
  PlaybackScreens().SetWordColour = [&](int i, TColor c) { colours.emplace_back(i, c); };
  PlaybackMode = "Wyrazy";
  // Word 1 counts as sounding already, so the first end moves to word 2 and only that word is
  // played.
  PresentationWordIndex = 1;
  main.Finish();
  EXPECT_EQ(main.played, (std::vector<std::string>{DataDir + "bsslow3\\D_12\\dd_123\\12345.wav"}));
  main.Finish();
  EXPECT_EQ(PlaybackMode, "");
  // The order matters: the new label turns blue before the old one goes back to black, and the
  // last label is reset when the sequence ends.
  EXPECT_EQ(colours, (std::vector<std::pair<int, TColor>>{{2, clBlue}, {1, clBlack}, {2, clBlack}}));
}

TEST_F(SoundTest, PathsOfWordsItemsAndDialogueLines) {
  // The folders come from the first two and the first three digits of the five-digit name.
  EXPECT_EQ(WordAudioFolder("12345"), "D_12\\dd_123\\");
  // The number is trimmed and padded to five digits, so 7 becomes 00007 and lands in D_00 and
  // dd_000. A second argument of 1 picks the learner's recordings folder and keeps the name
  // unpadded.
  EXPECT_EQ(RecordingPathOf(" 7 ", 0), DataDir + "bsslow3\\D_00\\dd_000\\00007.wav");
  EXPECT_EQ(RecordingPathOf("", 0), "");
  // Zero means no recording, just as an empty text does, so it must not turn into 00000.wav.
  EXPECT_EQ(RecordingPathOf("0", 0), "");
  EXPECT_EQ(RecordingPathOf("moje.wav", 1), ExeDir + "Nagrania\\moje.wav");
  EXPECT_EQ(RecordingPathOf("  ", 1), "");
  CourseItemTable.Count = 2;
  // Items are numbered from 1, so two of them need three slots and slot 0 stays unused.
  CourseItemTable.Items.assign(3, TCourseItem{});
  CourseItemTable[1].Recording = "7";
  CourseItemTable[2].Recording = "moje.wav";
  CourseItemTable[2].OwnRecording = 1;
  EXPECT_EQ(RecordingPath(1), DataDir + "bsslow3\\D_00\\dd_000\\00007.wav");
  EXPECT_EQ(RecordingPath(2), ExeDir + "Nagrania\\moje.wav");
  EXPECT_EQ(RecordingPath(3), "");
  // This table is global and SetUp does not reset it, so the test has to empty it for those that
  // follow.
  CourseItemTable = {};

  PlayWordAudio("00007", true);
  ASSERT_EQ(main.played.size(), 1u);
  EXPECT_EQ(main.waits.back(), false) << "the wait flag never reaches the play";

  PlayDialogueLine("brak");
  PlayWordAudio("99999", false);
  // The missing file is named whole, in the system's separators.
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[0].text, platform::Ui("Nie ma pliku: " + dir.path() + "On_CD/Dialogi/brak.wav"));
  EXPECT_EQ(messages.messages[1].text,
            platform::Ui("Nie ma pliku: " + dir.path() + "On_CD/bsslow3/D_99/dd_999/99999.wav"));
  EXPECT_EQ(main.played.size(), 1u);
}

TEST_F(SoundTest, InterfaceSoundsCloseBothPlayersAndAMissingOneIsSkipped) {
  second.FileName = DataDir + "Dialogi\\L1.wav";
  // Opened first, so that the check below can tell a player that was closed from one that was
  // never open.
  second.Open();
  PlayUISound("koniec");
  EXPECT_EQ(main.played, (std::vector<std::string>{::ProgramDir + "Wav\\koniec.wav"}));
  EXPECT_FALSE(second.IsOpen());
  EXPECT_NO_THROW(PlayUISound("brak"));
  EXPECT_EQ(main.played.size(), 1u);
  EXPECT_TRUE(messages.messages.empty());

  // PlayFile uses the second player and passes over an empty or missing name silently: the single
  // message counted further down belongs to PlaySample.
  PlayFile("", true);
  PlayFile(DataDir + "Dialogi\\none.wav", true);
  EXPECT_TRUE(second.played.empty());
  PlayFile(DataDir + "Dialogi\\L2.wav", true);
  EXPECT_EQ(second.played, std::vector<std::string>{Line(2)});
  // Here the flag does arrive, unlike with word audio, so it must be set with no Open between it
  // and the play.
  EXPECT_EQ(second.waits.back(), true);

  PlaySample(DataDir + "none.wav");
  ASSERT_EQ(messages.messages.size(), 1u);
  // PlaySample shows the bare path, without the words that the other routines put before it.
  EXPECT_EQ(messages.messages[0].text, platform::Ui(dir.path() + "On_CD/none.wav"));
}

TEST_F(SoundTest, TheSecondPlayersEndClosesTheAnimatedCharacterAfterAPause) {
  bool shown = true;
  int closed = 0;
  PlaybackScreens().AnimationShown = [&] { return shown; };
  PlaybackScreens().CloseAnimation = [&] { ++closed; };
  // An aborted end leaves the animated character on screen; only a successful one closes it, after
  // 500 ms.
  second.Finish(TMPNotifyValue::nvAborted);
  EXPECT_EQ(closed, 0);
  second.Finish();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(clock.waited, 500);
  shown = false;
  second.Finish();
  EXPECT_EQ(closed, 1);
}

TEST_F(SoundTest, DelayWaitsTheWholeTimeAcrossA32BitWrapOfTheTickCount) {
  // The second start passes the largest signed 32-bit number after 10 ms and the third passes the
  // unsigned one. An end time kept in 32 bits would wrap there: 0xFFFFFFFF - 10 + 100 becomes 89,
  // which already lies in the past.
  for (int64_t start : {int64_t{1000}, int64_t{0x7FFFFFFF} - 10, int64_t{0xFFFFFFFF} - 10}) {
    clock.now = start;
    clock.waited = 0;
    Delay(100);
    EXPECT_EQ(clock.waited, 100) << start;
  }
  clock.waited = 0;
  // A negative time returns without a single slice.
  Delay(-5);
  EXPECT_EQ(clock.waited, 0);
}

TEST(WaveLength, FromTheHeaderAndRefusedWhenMalformed) {
  // The size written in the header and the number of bytes present are separate arguments, so a
  // test can build a file that was cut off.
  auto wave = [](uint32_t byteRate, uint32_t dataSize, size_t dataPresent) {
    std::string b = "RIFF____WAVEfmt ";
    auto u32 = [&](uint32_t v) {
      // RIFF numbers are stored with the lowest byte first.
      for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    u32(16);
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    b += std::string("\x01\x00\x01\x00", 4);
    u32(byteRate / 2);
    u32(byteRate);
    b += std::string("\x02\x00\x10\x00", 4);
    b += "data";
    u32(dataSize);
    b += std::string(dataPresent, '\0');
    return b;
  };
  // 13230 bytes at 44100 bytes a second make 300 ms.
  EXPECT_EQ(WaveLengthMs(wave(44100, 44100 * 3 / 10, 44100 * 3 / 10)), 300);
  // The header promises 10 seconds, but 4410 bytes last only 100 ms.
  EXPECT_EQ(WaveLengthMs(wave(44100, 441000, 4410)), 100) << "a cut-off file counts what is there";
  // A byte rate of zero would be a divisor of zero, so the length is refused with -1.
  EXPECT_EQ(WaveLengthMs(wave(0, 100, 100)), -1);
  EXPECT_EQ(WaveLengthMs("RIFF"), -1);
  // Thirty bytes end inside the format block, before the data block begins.
  EXPECT_EQ(WaveLengthMs(wave(44100, 10, 10).substr(0, 30)), -1);
  EXPECT_EQ(WaveLengthMs(std::string("RIFF____WAVEdata\x10\x00\x00\x00", 20)), -1) << "data before format";
}

// The real player where this machine has no audio output (as in CI): a play
// ends at once with a successful end, so sequences step on; a play with the
// wait flag returns.
TEST(QtPlayer, WithoutAnOutputDeviceAPlayEndsAtOnce) {
  if (AudioOutputAvailable()) GTEST_SKIP() << "an audio output is present";
  const std::string wav = ts::ProgramDir() + "Wav\\koniec.wav";
  if (!platform::FileExists(wav)) GTEST_SKIP() << "demo course not built";
  auto p = MakeQtMediaPlayer();
  std::vector<TMPNotifyValue> ends;
  p->OnNotify = [&](TMPNotifyValue v) { ends.push_back(v); };
  p->FileName = wav;
  ASSERT_TRUE(p->Open());
  EXPECT_GT(p->Length(), 0);
  p->Wait = true;
  p->Play();
  EXPECT_FALSE(p->IsPlaying());
  // The end is reported through the event loop, so the count below is right only after the pending
  // events have run.
  QCoreApplication::processEvents();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], TMPNotifyValue::nvSuccessful);

  // A play replaced by a newer one before its end is reported reports as
  // superseded, so it does not step a sequence.
  ends.clear();
  p->Play();
  p->Close();
  p->FileName = wav;
  // Played straight after Close with no Open between, so Play has to open the file itself. The
  // first play's report is still waiting at this point.
  p->Play();
  QCoreApplication::processEvents();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0], TMPNotifyValue::nvSuperseded);
  EXPECT_EQ(ends[1], TMPNotifyValue::nvSuccessful);

  p->FileName = ts::ProgramDir() + "Wav\\none.wav";
  EXPECT_FALSE(p->Open());
}

// ---- the real device path ---------------------------------------------------
//
// A private PulseAudio server with a null sink stands in for a sound card.
// The player is tried in a child run of this program (Qt Multimedia looks for
// devices once per process), which plays a demo sound and waits for its end.

using ts::RunEventsUntil;

TEST(NullSink, DemoSoundPlaysThroughAPulseAudioNullSinkAndEnds) {
  // The variable marks the child process and keeps it from starting a server and a child of its
  // own.
  if (qEnvironmentVariableIsSet("LEXAVO_NULL_SINK_CHILD")) GTEST_SKIP() << "child run";
  const std::string wav = ts::ProgramDir() + "Wav\\koniec.wav";
  if (!platform::FileExists(wav)) GTEST_SKIP() << "demo course not built";
  ts::PrivatePulseServer server;
  if (!server.Failure().isEmpty()) GTEST_SKIP() << server.Failure().toStdString();

  QProcessEnvironment cenv = server.Environment();
  cenv.insert("LEXAVO_NULL_SINK_CHILD", "1");
  std::string out;
  int exitCode = -1;
  ASSERT_TRUE(ts::RunChildTests(cenv, "NullSink.ChildPlays*", out, exitCode)) << out;
  EXPECT_EQ(exitCode, 0) << out;
  // An exit code of 0 is not enough, because a child whose test was skipped also returns it. The
  // count of passed tests shows that the child really played.
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

TEST(NullSink, ChildPlaysTheDemoSoundAndSeesItsEnd) {
  if (!qEnvironmentVariableIsSet("LEXAVO_NULL_SINK_CHILD")) GTEST_SKIP() << "run by the test above";
  // The device may appear only after events have run, so the child waits up to ten seconds for it.
  ASSERT_TRUE(RunEventsUntil([] { return AudioOutputAvailable(); }, 10000)) << "the null sink is an output";
  auto p = MakeQtMediaPlayer();
  std::vector<TMPNotifyValue> ends;
  p->OnNotify = [&](TMPNotifyValue v) { ends.push_back(v); };
  p->FileName = ts::ProgramDir() + "Wav\\koniec.wav";
  ASSERT_TRUE(p->Open());
  p->Play();
  // While it plays, the server has a stream from us.
  bool streamSeen = false;
  const bool ended = RunEventsUntil(
      [&] {
        // The server is asked only until a stream has been seen, which saves starting pactl again
        // at later polls.
        if (!streamSeen) {
          QProcess pactl;
          pactl.start("pactl", {"list", "short", "sink-inputs"});
          pactl.waitForFinished(5000);
          streamSeen = !pactl.readAllStandardOutput().trimmed().isEmpty();
        }
        return !ends.empty();
      },
      60000);
  // Must stop the test on failure, since ends[0] below needs at least one entry.
  ASSERT_TRUE(ended);
  EXPECT_TRUE(streamSeen) << "the sound went to the server";
  EXPECT_EQ(ends[0], TMPNotifyValue::nvSuccessful);
  EXPECT_FALSE(p->IsPlaying());
}
