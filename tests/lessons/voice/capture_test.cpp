// The named recorder on a real capture device: a private PulseAudio server
// whose microphone hears what is played into its null sink. The take runs
// in a child run of this program (Qt Multimedia looks for devices once per
// process) while a 440 Hz tone plays; the tone must be found in the file.
#include "frame/globals.h"
#include "lessons/voice/recorder.h"
#include "lessons/voice/wav_writer.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/pulse_server.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

constexpr double kPi = 3.14159265358979;

// The energy of one frequency in the samples (Goertzel), per sample.
double PowerAt(const std::vector<double>& x, double rate, double freq) {
  // w is how far the wave turns in one sample, in radians: 440 Hz at 44100 samples a second gives
  // about 0.063.
  const double w = 2 * kPi * freq / rate, coeff = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (double v : x) {
    const double s0 = v + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // The last two states are enough for the power, whatever the phase. x must not be empty. The
  // figure for a steady tone still grows with the length, so compare only figures taken from the
  // same samples.
  return (s1 * s1 + s2 * s2 - coeff * s1 * s2) / static_cast<double>(x.size());
}

uint32_t Field(const std::string& b, size_t at, int size) {
  uint32_t v = 0;
  // WAV numbers are stored low byte first, so the bytes are taken from the last down: 44 AC gives
  // 0xAC44 = 44100. The cast keeps bytes above 7F from being extended with their sign. The caller
  // checks that the bytes are there.
  for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace

TEST(CaptureDevice, ANamedTakeHearsATonePlayedIntoTheSoundServer) {
  if (qEnvironmentVariableIsSet("LEXAVO_CAPTURE_CHILD")) GTEST_SKIP() << "child run";
  if (QStandardPaths::findExecutable("paplay").isEmpty()) GTEST_SKIP() << "no paplay";
  ts::PrivatePulseServer server(true);
  if (!server.Failure().isEmpty()) GTEST_SKIP() << server.Failure().toStdString();
  ts::TempDir dir;
  QProcessEnvironment env = server.Environment();
  // The variable both marks the child run and tells it where to leave the take.
  env.insert("LEXAVO_CAPTURE_CHILD", QString::fromStdString(dir.path()));
  std::string out;
  int exitCode = -1;
  ASSERT_TRUE(ts::RunChildTests(env, "CaptureDevice.Child*", out, exitCode)) << out;
  EXPECT_EQ(exitCode, 0) << out;
  // A skipped test also ends with exit code 0, so the count is checked too. The filter matches
  // both Child tests, but the other one skips itself without its own variable.
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;

  // The take, read back: long enough, loud enough, and at 440 Hz.
  const auto bytes = platform::ReadFileBytes(dir.path() + "temp1.Wav");
  ASSERT_TRUE(bytes) << out;
  // The fields below are read at the fixed places of a plain 44-byte WAV header, and the samples
  // are taken to start right after it.
  ASSERT_GE(bytes->size(), 44u);
  const uint32_t rate = Field(*bytes, 24, 4), channels = Field(*bytes, 22, 2), bits = Field(*bytes, 34, 2);
  ASSERT_EQ(bits, 16u);
  ASSERT_GE(channels, 1u);
  EXPECT_GE(RecordingLengthMs(dir.path() + "temp1.Wav"), 1000);
  std::vector<double> x;
  // Steps over whole frames but reads the first channel only: 2 bytes a step in mono, 4 in stereo.
  for (size_t at = 44; at + 2 * channels <= bytes->size(); at += 2 * channels)
    x.push_back(static_cast<int16_t>(Field(*bytes, at, 2)) / 32768.0);
  double energy = 0;
  for (double v : x) energy += v * v;
  // The tone's peak of 16000 / 32768 is 0.49, an RMS of about 0.35 if heard at full level
  // throughout. The limit of 0.05 leaves room for silence around it and a lower level.
  const double rms = std::sqrt(energy / static_cast<double>(x.size()));
  EXPECT_GT(rms, 0.05) << "the tone was heard";
  const double tone = PowerAt(x, rate, 440);
  for (double other : {220.0, 330.0, 660.0, 1000.0})
    EXPECT_GT(tone, 20 * PowerAt(x, rate, other)) << "440 Hz stands out over " << other << " Hz";
}

TEST(CaptureDevice, ChildRecordsWhileTheTonePlays) {
  const QString dirVar = qEnvironmentVariable("LEXAVO_CAPTURE_CHILD");
  if (dirVar.isEmpty()) GTEST_SKIP() << "run by the test above";
  const std::string dir = dirVar.toStdString();
  ASSERT_TRUE(ts::RunEventsUntil([] { return !QMediaDevices::defaultAudioInput().isNull(); }, 10000))
      << "the private server's microphone is an input";
  // Two seconds of a 440 Hz tone at half scale.
  TWaveFormat f;
  std::string tone;
  // One 16-bit sample is written per frame, which relies on the default format being mono.
  for (uint32_t i = 0; i < WavWriter::FramesFor(f, 2000); ++i) {
    const auto v = static_cast<int16_t>(16000 * std::sin(2 * kPi * 440 * i / f.SampleRate));
    tone += {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  }
  ASSERT_TRUE(WavWriter::Write(dir + "tone.wav", f, tone));

  // The recorder starts before the player, so that the beginning of the tone is not lost.
  StartMciRecording();
  ASSERT_TRUE(IsMciRecording());
  QProcess play;
  play.start("paplay", {"--device=lexavo_test", QString::fromStdString(dir + "tone.wav")});
  ASSERT_TRUE(ts::RunEventsUntil([&] { return play.state() == QProcess::NotRunning; }, 30000));
  EXPECT_EQ(play.exitCode(), 0) << play.readAllStandardError().toStdString();
  // The name goes in without an extension; the parent run reads the take as "temp1.Wav".
  StopMciRecording(dir + "temp1");
  EXPECT_EQ(LastMciError(), "");
}

TEST(CaptureDevice, WithoutAnInputDeviceTheTakeFailsAtTheOpenWithAClearText) {
  if (qEnvironmentVariableIsSet("LEXAVO_CAPTURE_CHILD") || qEnvironmentVariableIsSet("LEXAVO_NO_INPUT_CHILD"))
    GTEST_SKIP() << "child run";
  // A child run whose sound server cannot be reached has no input at all.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LEXAVO_NO_INPUT_CHILD", "1");
  env.insert("PULSE_SERVER", "unix:/nonexistent/lexavo-no-server");
  std::string out;
  int exitCode = -1;
  ASSERT_TRUE(ts::RunChildTests(env, "CaptureDevice.ChildWithoutInput*", out, exitCode)) << out;
  EXPECT_EQ(exitCode, 0) << out;
  // The child skips itself when an input is listed in spite of the unreachable server; the parent
  // then skips too instead of failing.
  if (out.find("[  SKIPPED ] 1 test") != std::string::npos) GTEST_SKIP() << "this machine lists an input anyway";
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

TEST(CaptureDevice, ChildWithoutInputShowsTheOpenError) {
  if (!qEnvironmentVariableIsSet("LEXAVO_NO_INPUT_CHILD")) GTEST_SKIP() << "run by the test above";
  if (!QMediaDevices::defaultAudioInput().isNull()) GTEST_SKIP() << "an input is listed";
  ts::TempDir dir;
  ts::MessageCatcher messages;
  const std::string savedWorkDir = WorkDir;
  WorkDir = dir.path();
  StartRecording();
  // Stopping a take that never opened must add no second message: exactly one is expected below.
  StopRecording();
  WorkDir = savedWorkDir;
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            QString::fromUtf8("Nie znaleziono mikrofonu ani innego urządzenia do nagrywania dźwięku."));
  EXPECT_FALSE(platform::FileExists(dir.path() + "tmp1.Wav"));
}
