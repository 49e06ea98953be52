#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "lessons/voice/recorder.h"
#include "lessons/voice/wav_writer.h"
#include "support/testsupport.h"
#include "voice_fakes.h"

#include <gtest/gtest.h>

namespace ts = testing_support;
using Step = ts::FakeVoiceDevice::Step;

namespace {

class Recorders : public ::testing::Test {
 protected:
  void SetUp() override {
    savedWorkDir = WorkDir;
    WorkDir = dir.path();
    SetPlayers(&main, &second);
  }
  void TearDown() override {
    SetPlayers(nullptr, nullptr);
    WorkDir = savedWorkDir;
  }
  // A stale take of 500 ms under `name`, which no failed take may leave
  // standing.
  void Stale(const std::string& name) {
    ASSERT_TRUE(WavWriter::Write(dir.path() + name, TWaveFormat{}, std::string(22050, '\0')));
  }

  ts::TempDir dir;
  ts::FakeVoiceDevice device;
  ts::LogPlayer main, second;
  ts::MessageCatcher messages;
  std::string savedWorkDir;
};

}  // namespace

TEST_F(Recorders, FixedNameTakeOpensOnceAndSavesTmp1InTheWorkFolder) {
  device.lengthMs = 300;
  StartRecording();
  EXPECT_TRUE(IsRecording());
  StartRecording();  // a second start while recording does nothing
  second.open = true;
  StopRecording();
  EXPECT_FALSE(IsRecording());
  EXPECT_EQ(device.opens, 1);
  EXPECT_EQ(device.closes, 1);
  EXPECT_EQ(device.saved, (std::vector<std::string>{dir.path() + "tmp1.Wav"}));
  EXPECT_EQ(RecordingLengthMs(dir.path() + "tmp1.Wav"), 300);
  // The second player was closed before the save; the main one left alone.
  EXPECT_EQ(second.log, (std::vector<std::string>{"close"}));
  EXPECT_TRUE(main.log.empty());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Recorders, NamedTakeKeepsItsDeviceOnASecondStartAndSavesUnderTheName) {
  StartMciRecording();
  StartMciRecording();
  EXPECT_TRUE(IsMciRecording());
  StopMciRecording(dir.path() + "temp1");
  EXPECT_FALSE(IsMciRecording());
  EXPECT_EQ(device.opens, 1);
  EXPECT_EQ(device.closes, 1);
  EXPECT_EQ(device.saved, (std::vector<std::string>{dir.path() + "temp1.Wav"}));
  EXPECT_EQ(RecordingLengthMs(dir.path() + "temp1.wav"), 500);
  // The named recorder does not touch the players.
  EXPECT_TRUE(second.log.empty());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Recorders, StopWhileIdleWritesAndShowsNothing) {
  Stale("save_3.Wav");
  StopRecording();
  StopMciRecording(dir.path() + "save_3");
  EXPECT_EQ(device.opens, 0);
  EXPECT_TRUE(device.saved.empty());
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_TRUE(second.log.empty());
  EXPECT_FALSE(platform::FileExists(dir.path() + "tmp1.Wav"));
  // Another take's file is not the idle stop's business.
  EXPECT_EQ(RecordingLengthMs(dir.path() + "save_3.Wav"), 500);
}

TEST_F(Recorders, AFailedStepLeavesNoFileAndOnlyTheFixedNameFaceSaysSo) {
  struct Case {
    Step step;
    const char* name;
    bool fileStays;  // a take that fails only at the close is saved whole
  };
  const Case cases[] = {{Step::Open, "Open", false},
                        {Step::Record, "Record", false},
                        {Step::Save, "Save", false},
                        {Step::Close, "Close", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    device.failAt = k.step;
    device.opens = device.closes = 0;
    messages.messages.clear();
    Stale("tmp1.Wav");
    Stale("temp1.Wav");

    StartRecording();
    StopRecording();
    EXPECT_EQ(platform::FileExists(dir.path() + "tmp1.Wav"), k.fileStays);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The device's sentence alone: no step name in English after it.
    EXPECT_EQ(messages.messages[0].text, QString::fromStdString(ts::FakeVoiceDevice::ErrorOf(k.step)));
    EXPECT_FALSE(IsRecording());

    StartMciRecording();
    StopMciRecording(dir.path() + "temp1");
    EXPECT_EQ(platform::FileExists(dir.path() + "temp1.Wav"), k.fileStays);
    EXPECT_EQ(messages.messages.size(), 1u) << "the named recorder is silent";
    EXPECT_EQ(LastMciError(), ts::FakeVoiceDevice::ErrorOf(k.step));
    EXPECT_FALSE(IsMciRecording());
    // Its caller, finding no take, shows the failed step the same way.
    EXPECT_TRUE(ReportLastTakeError());
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, messages.messages[0].text);
    // Every device opened was closed.
    EXPECT_EQ(device.opens, device.closes);
  }
  // A take that went well leaves nothing to show.
  device.failAt = Step::None;
  StartMciRecording();
  StopMciRecording(dir.path() + "temp1");
  EXPECT_FALSE(ReportLastTakeError());
}

TEST_F(Recorders, AStaleTakeIsGoneAsSoonAsANewTakeStarts) {
  Stale("tmp1.Wav");
  StartRecording();
  EXPECT_FALSE(platform::FileExists(dir.path() + "tmp1.Wav"));
  StopRecording();
  EXPECT_EQ(RecordingLengthMs(dir.path() + "tmp1.Wav"), 500);
}
