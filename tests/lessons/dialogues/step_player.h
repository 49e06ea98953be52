// A main player for the dialogue and lesson screens' tests: it remembers
// what it played, and the test ends each play as the real player's end
// notification would, so that the line sequences step on.
#pragma once
#include "frame/sound/sound_player.h"
#include "platform/paths.h"

#include <string>
#include <vector>

namespace testing_support {

class StepPlayer : public TMediaPlayer {
 public:
  bool Open() override {
    Wait = false;
    open = platform::FileExists(FileName);
    return open;
  }
  void Play() override {
    Wait = false;
    if (!open && !Open()) return;
    playing = true;
    played.push_back(FileName);
  }
  void Stop() override { playing = false; }
  void Close() override { open = playing = false; }
  bool IsOpen() const override { return open; }
  bool IsPlaying() const override { return playing; }
  int Length() const override { return 0; }
  void Finish() {
    playing = false;
    if (OnNotify) OnNotify(TMPNotifyValue::nvSuccessful);
  }
  std::string Last() const { return played.empty() ? "" : played.back(); }
  std::vector<std::string> played;
  bool open = false, playing = false;
};

}  // namespace testing_support
