/*
 * Drives the voice comparison window with simulated mouse and key input and checks what it shows,
 * plays and leaves on disk. A fake capture device writes a real wave file when a take ends, two
 * logging players stand in for the sound output, and a hook gathers the info boxes. Tests open the
 * window on a model recording, and a press and release of the record button makes a take. The
 * program's folders, players and hook are globals, so they are swapped before the form is made and
 * put back after it is deleted.
 */
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "lessons/voice/recorder.h"
#include "lessons/voice/wav_viewer.h"
#include "lessons/voice/wav_wiev_form.h"
#include "lessons/voice/wav_writer.h"
#include "platform/codepage.h"
#include "support/testsupport.h"
#include "voice_fakes.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

// Deleting the form in TearDown, not in a destructor, means it goes while the device, players and
// temp folder it works with still exist.
class VoiceWindow : public ::testing::Test {
 protected:
  // The shared button strips are filled before this window is made, as at
  // start-up.
  static void SetUpTestSuite() {
    const std::string savedProgramDir = ::ProgramDir, savedLangDir = LangDir;
    ::ProgramDir = ts::ProgramDir();
    LangDir = "Lang_lum\\0\\";
    ts::MessageCatcher quiet;
    strips = new TForm5;
    // The two folders point at the test data only while this call runs; the strips themselves stay
    // until the whole suite ends.
    strips->FormCreate();
    ::ProgramDir = savedProgramDir;
    LangDir = savedLangDir;
  }
  static void TearDownTestSuite() { delete strips; }
  static inline TForm5* strips = nullptr;

  void SetUp() override {
    savedCwd = QDir::currentPath();
    // Takes are written to the window's WorkFolder, which the first test expects to be this
    // folder, so they land in the temp folder.
    QDir::setCurrent(QString::fromStdString(dir.path()));
    // TearDown reads these back by index, so both places must keep the same order.
    saved = {::ProgramDir, ExeDir, DataDir};
    ::ProgramDir = ExeDir = ts::ProgramDir();
    DataDir = ts::ProgramDir() + "On_CD\\";
    SetPlayers(&main, &second);
    ShowInfoBoxHook = [this](const std::string& text) { infoBoxes.push_back(text); };
    form = new TWavWievForm;
    form->FormCreate();
  }
  void TearDown() override {
    delete form;
    // The hook captured this fixture, and the players below are its members, so both must be unset
    // before the fixture is destroyed.
    ShowInfoBoxHook = nullptr;
    SetPlayers(nullptr, nullptr);
    ::ProgramDir = saved[0];
    ExeDir = saved[1];
    DataDir = saved[2];
    // Leaves the temp folder before it is removed, since Windows does not delete a process's
    // current folder.
    QDir::setCurrent(savedCwd);
  }
  std::string Model() const { return DataDir + "bsslow3\\D_00\\dd_000\\00001.wav"; }
  void Open() {
    form->PrepareComparison(Model());
    form->show();
  }
  // No waiting is needed between press and release: the length of the take comes from
  // device.lengthMs, 500 ms unless a test changes it.
  void Take() {
    QTest::mousePress(form->btn_nagraj, Qt::LeftButton);
    QTest::mouseRelease(form->btn_nagraj, Qt::LeftButton);
  }
  // How many pixels of the colour the window shows.
  int Count(QWidget* w, const QColor& c) {
    // The colour match is exact, so a blended or slightly different shade does not count.
    const QImage img = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c;
    return n;
  }
  void Shot(const char* name) { form->grab().save(QString::fromStdString(ts::OutputDir() + name)); }
  std::string TakeFile() const { return form->WorkFolder() + "temp1.wav"; }

  ts::TempDir dir;
  QString savedCwd;
  std::array<std::string, 3> saved;
  ts::FakeVoiceDevice device;
  ts::LogPlayer main, second;
  ts::MessageCatcher messages;
  std::vector<std::string> infoBoxes;
  TWavWievForm* form = nullptr;
};

// This literal is UTF-8; it goes through platform::UiBytes before being compared with the bytes
// the hook received.
const std::string kHold = "W trakcie nagrywania trzymaj cały czas wciśnięty lewy przycisk myszki!";

}  // namespace

TEST_F(VoiceWindow, OpensWithTheModelAloneOnTheCourseBackground) {
  Open();
  // The temp path's closing separator is cut off and a backslash put in its place.
  EXPECT_EQ(form->WorkFolder(), dir.path().substr(0, dir.path().size() - 1) + "\\");
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(form->Img_tlo->Picture().isNull()) << "Gfx\\analizator.bmp";
  EXPECT_TRUE(form->Wiev1->isVisible());
  EXPECT_FALSE(form->Wiev2->isVisible());
  EXPECT_FALSE(form->btn_odtworz->isVisible());
  EXPECT_FALSE(form->FOM_Cb2->isVisible());
  EXPECT_FALSE(form->Wiev1->Krzywa());
  // The model's outline is drawn: some column leaves the middle line.
  bool loud = false;
  // Silence is 128 and column 0 is not used, so a maximum over 140 in columns 1 to 419 can only
  // come from real sound.
  for (int i = 1; i < 420; ++i) loud |= form->Wiev1->Columns().Pairs[i].Max > 140;
  EXPECT_TRUE(loud);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(form->btn_nagraj->toolTip(), "Nagraj");
  EXPECT_EQ(form->FOM_Cb1->toolTip(), QString::fromUtf8("Pokaż średnią"));
}

TEST_F(VoiceWindow, ATakeShorterThan200MsIsRefusedWithTheHoldMessage) {
  Open();
  device.lengthMs = 150;
  QTest::mousePress(form->btn_nagraj, Qt::LeftButton);
  // Red microphone while the take runs, the 10-second limit armed.
  const QImage held = form->btn_nagraj->Picture();
  EXPECT_EQ(held.pixelColor(10, 28), QColor(0xC0, 0x39, 0x2B));
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_TRUE(IsMciRecording());
  QTest::mouseRelease(form->btn_nagraj, Qt::LeftButton);
  EXPECT_FALSE(form->Timer1->isActive());
  EXPECT_EQ(infoBoxes, (std::vector<std::string>{platform::UiBytes(kHold)}));
  EXPECT_FALSE(form->Recorded());
  EXPECT_FALSE(form->Wiev2->isVisible());
  EXPECT_FALSE(form->btn_odtworz->isVisible());
  // Nothing of the take was played.
  for (const std::string& op : second.log) EXPECT_EQ(op.find("temp1"), std::string::npos) << op;
}

TEST_F(VoiceWindow, ATakeOf500MsIsShownAndPlayed) {
  Open();
  Take();
  EXPECT_TRUE(infoBoxes.empty());
  EXPECT_TRUE(form->Recorded());
  EXPECT_TRUE(form->Wiev2->isVisible());
  EXPECT_TRUE(form->btn_odtworz->isVisible());
  EXPECT_TRUE(form->FOM_Cb2->isVisible());
  EXPECT_EQ(device.opens, 1);
  EXPECT_EQ(device.closes, 1);
  ASSERT_FALSE(second.log.empty());
  EXPECT_EQ(second.log.back(), "play " + TakeFile());
  // The take's outline (the fake's 300 Hz tone) is on the lower viewer.
  EXPECT_GT(form->Wiev2->Columns().Pairs[210].Max, 200);
  Shot("voice_comparison.png");
  // Playing it again, and the model.
  second.log.clear();
  form->btn_odtworzClick();
  // The close matters: a LogPlayer still open on another file would log "play" without a new
  // "open".
  EXPECT_EQ(second.log, (std::vector<std::string>{"stop", "close", "open " + TakeFile(), "play " + TakeFile()}));
  second.log.clear();
  form->btn_oryginalClick();
  EXPECT_EQ(second.log, (std::vector<std::string>{"stop", "close", "open " + Model(), "play " + Model()}));
}

TEST_F(VoiceWindow, AFailedTakeNeverPassesForTheOldOne) {
  Open();
  Take();
  ASSERT_TRUE(form->Recorded());
  // From here Open returns no take, so the file left by the first take must disappear without a
  // new one replacing it.
  device.failAt = ts::FakeVoiceDevice::Step::Open;
  messages.messages.clear();
  Take();
  // The device's own error, not the advice to hold the button.
  EXPECT_TRUE(infoBoxes.empty());
  // The named recorder shows nothing itself, so this one message comes from the window reporting
  // the failed step.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            QString::fromStdString(ts::FakeVoiceDevice::ErrorOf(ts::FakeVoiceDevice::Step::Open)));
  EXPECT_FALSE(form->Recorded());
  EXPECT_FALSE(platform::FileExists(TakeFile()));
  // The play button no longer plays the old take.
  second.log.clear();
  form->btn_odtworzClick();
  for (const std::string& op : second.log) EXPECT_EQ(op.find("play"), std::string::npos) << op;
}

TEST_F(VoiceWindow, TheTenSecondLimitEndsTheTakeAsAReleaseWould) {
  Open();
  QTest::mousePress(form->btn_nagraj, Qt::LeftButton);
  // Calling the timer's handler directly spares the test the real wait.
  form->Timer1Timer();
  EXPECT_FALSE(IsMciRecording());
  EXPECT_TRUE(form->Recorded());
  EXPECT_TRUE(form->Wiev2->isVisible());
  // The late release ends nothing more.
  QTest::mouseRelease(form->btn_nagraj, Qt::LeftButton);
  EXPECT_EQ(device.opens, 1);
  // The release after the limit finds the recorder idle, so no second file is saved.
  EXPECT_EQ(device.saved.size(), 1u);
  EXPECT_TRUE(infoBoxes.empty());
  // The right button neither starts nor ends a take.
  QTest::mousePress(form->btn_nagraj, Qt::RightButton);
  QTest::mouseRelease(form->btn_nagraj, Qt::RightButton);
  EXPECT_EQ(device.opens, 1);
}

TEST_F(VoiceWindow, TheSwitchesToggleTheMeanCurves) {
  Open();
  Take();
  const QColor red(Qt::red);
  // A baseline of zero means that the red counted later belongs to the curves alone.
  EXPECT_EQ(Count(form, red), 0);
  QTest::mouseClick(form->FOM_Cb1, Qt::LeftButton);
  EXPECT_TRUE(form->FOM_Cb1->Aktywny());
  EXPECT_TRUE(form->Wiev1->Krzywa());
  const int one = Count(form, red);
  EXPECT_GT(one, 0);
  QTest::mouseClick(form->FOM_Cb2, Qt::LeftButton);
  EXPECT_TRUE(form->Wiev2->Krzywa());
  EXPECT_GT(Count(form, red), one);
  Shot("voice_comparison_means.png");
  QTest::mouseClick(form->FOM_Cb1, Qt::LeftButton);
  QTest::mouseClick(form->FOM_Cb2, Qt::LeftButton);
  EXPECT_FALSE(form->Wiev1->Krzywa());
  EXPECT_FALSE(form->FOM_Cb2->Aktywny());
  EXPECT_EQ(Count(form, red), 0);
}

TEST_F(VoiceWindow, EscStopsTheSharedPlayerAndCloses) {
  Open();
  form->btn_oryginalClick();
  // Without a playing model, the stop checked below would prove little.
  ASSERT_TRUE(second.playing);
  second.log.clear();
  QTest::keyClick(form, Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(second.log, (std::vector<std::string>{"stop", "close"}));
  EXPECT_TRUE(form->Img_tlo->Picture().isNull());
}

TEST_F(VoiceWindow, TheTitleStripDragsTheWindow) {
  Open();
  const QPoint start = form->pos();
  QTest::mousePress(form->lbl_drag, Qt::LeftButton, {}, QPoint(100, 20));
  // A move has no button of its own, so the held left button goes in the second set. From (100,
  // 20) to (130, 35) is the shift of (30, 15) expected below.
  QMouseEvent move(QEvent::MouseMove, QPointF(130, 35), form->lbl_drag->mapToGlobal(QPointF(130, 35)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(form->lbl_drag, &move);
  QTest::mouseRelease(form->lbl_drag, Qt::LeftButton, {}, QPoint(130, 35));
  EXPECT_EQ(form->pos(), start + QPoint(30, 15));
}

TEST_F(VoiceWindow, ShowVoiceComparisonIsModalAndTheExitButtonSaysGoodbye) {
  // ShowVoiceComparison takes no form, so the global has to point at this one, and it is cleared
  // again before TearDown deletes the form.
  WavWievForm = form;
  bool seen = false;
  // Queued before the modal call, which blocks: the lambda runs inside its event loop, and its
  // click on the exit button lets the call return.
  QTimer::singleShot(0, [&] {
    seen = form->isVisible() && form->IsModal();
    form->btn_exit->Click();
  });
  ShowVoiceComparison(Model());
  WavWievForm = nullptr;
  EXPECT_TRUE(seen);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->ModelFile(), Model());
  ASSERT_FALSE(main.log.empty());
  // The goodbye goes to the main player, while the model and the takes play on the second.
  EXPECT_EQ(main.log.back(), "play " + ::ProgramDir + "Wav\\koniec.wav");
}
