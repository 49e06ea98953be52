// Test doubles for the voice screens: a capture device that "records" a
// take of a chosen length (a real wave file, written by the program's own
// writer) or fails at a chosen step, and a player that logs what it is told.
#pragma once
#include "frame/sound/sound_player.h"
#include "lessons/voice/recorder.h"
#include "lessons/voice/wav_writer.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <cmath>
#include <string>
#include <vector>

namespace testing_support {

class FakeVoiceDevice : public TVoiceDevice {
 public:
  enum class Step { None, Open, Record, Save, Close };

  // Puts itself in place for its lifetime.
  FakeVoiceDevice() { previous_ = SetVoiceDevice(this); }
  ~FakeVoiceDevice() override {
    ResetRecorders();
    SetVoiceDevice(previous_);
  }
  FakeVoiceDevice(const FakeVoiceDevice&) = delete;
  FakeVoiceDevice& operator=(const FakeVoiceDevice&) = delete;

  int lengthMs = 500;       // the length of every take
  Step failAt = Step::None; // the step that fails
  TWaveFormat format;       // 22050 Hz, mono, 16-bit
  int opens = 0, closes = 0;
  std::vector<std::string> saved;  // the paths written

  static std::string ErrorOf(Step s) { return "Fake error " + std::to_string(static_cast<int>(s)) + "."; }

  // A 300 Hz tone that swells and fades.
  std::string Samples() const {
    const uint32_t frames = WavWriter::FramesFor(format, lengthMs);
    std::string s;
    for (uint32_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / format.SampleRate;
      const double env = std::sin(3.14159265 * i / std::max<uint32_t>(frames, 1));
      const auto v = static_cast<int16_t>(20000 * env * std::sin(2 * 3.14159265 * 300 * t));
      for (int c = 0; c < format.Channels; ++c) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>((v >> 8) & 0xFF));
      }
    }
    return s;
  }

  std::unique_ptr<TVoiceTake> Open(std::string& error) override {
    if (failAt == Step::Open) {
      error = ErrorOf(Step::Open);
      return nullptr;
    }
    ++opens;
    return std::make_unique<Take>(*this);
  }

 private:
  class Take : public TVoiceTake {
   public:
    explicit Take(FakeVoiceDevice& d) : d_(d) {}
    std::string Record() override { return d_.failAt == Step::Record ? ErrorOf(Step::Record) : ""; }
    std::string Save(const std::string& path) override {
      if (d_.failAt == Step::Save) return ErrorOf(Step::Save);
      WavWriter::Write(path, d_.format, d_.Samples());
      d_.saved.push_back(path);
      return {};
    }
    std::string Close() override {
      ++d_.closes;
      return d_.failAt == Step::Close ? ErrorOf(Step::Close) : "";
    }

   private:
    FakeVoiceDevice& d_;
  };
  TVoiceDevice* previous_ = nullptr;
};

// A player that only logs: "open <file>", "play <file>", "stop", "close".
class LogPlayer : public TMediaPlayer {
 public:
  bool Open() override {
    Wait = false;
    open = platform::FileExists(FileName);
    log.push_back("open " + FileName);
    return open;
  }
  void Play() override {
    Wait = false;
    if (!open && !Open()) return;
    playing = true;
    log.push_back("play " + FileName);
  }
  void Stop() override {
    Wait = false;
    playing = false;
    log.push_back("stop");
  }
  void Close() override {
    Wait = false;
    open = playing = false;
    log.push_back("close");
  }
  bool IsOpen() const override { return open; }
  bool IsPlaying() const override { return playing; }
  int Length() const override { return 0; }
  std::vector<std::string> log;
  bool open = false, playing = false;
};

}  // namespace testing_support
