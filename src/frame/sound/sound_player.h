// The wave-audio players the program plays its sounds on.
//
// A player has a file name, open, play, stop and close, and a wait flag that
// applies to its next operation only: a play with the wait flag set returns
// when the sound has ended. Every play that ends raises OnNotify once, with
// how it ended. The notification always arrives from the event loop, never
// from inside the call that ended the play.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

enum class TMPNotifyValue { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

class TMediaPlayer {
 public:
  virtual ~TMediaPlayer() = default;

  std::string FileName;  // a course path (backslashes, any letter case)
  bool Wait = false;     // consumed by the next operation

  // Opens FileName; false (and the player stays closed) when the file is
  // missing or is no sound.
  virtual bool Open() = 0;
  // Plays the open file (opening it first when needed). With the wait flag
  // it returns after the end of the play.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual bool IsPlaying() const = 0;
  // The open sound's length in milliseconds; 0 when nothing is open.
  virtual int Length() const = 0;

  std::function<void(TMPNotifyValue)> OnNotify;
};

// A player on Qt Multimedia (GStreamer). Where the machine has no audio
// output, or the sound cannot be played, a play ends at once (successfully
// when the file is a sound, so that sequences go on).
std::unique_ptr<TMediaPlayer> MakeQtMediaPlayer();

// Whether an audio output device is there now.
bool AudioOutputAvailable();

// The length in milliseconds of a RIFF wave file's sound: its data size over
// its byte rate. -1 when the bytes are not a wave file with a format and a
// data chunk.
int WaveLengthMs(std::string_view bytes);
