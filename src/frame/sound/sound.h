// Sound services shared by every screen: the two players, the path builders
// and the routines that play interface sounds, files, word recordings and
// dialogue lines.
//
// The main player (the main window's MediaPlayer1) plays interface sounds,
// word recordings, samples and dialogue lines; its end notification steps the
// dialogue and presentation sequences (sound_playback.h). The second player
// (TForm5's MediaPlayer1) plays the recordings of course items and textbook
// sounds.
#pragma once
#include "frame/sound/sound_player.h"

#include <cstdint>
#include <string>

// The two players. Made on first use (on Qt Multimedia) unless tests put
// their own in place with SetPlayers.
TMediaPlayer& MainPlayer();
TMediaPlayer& Form5Player();
// Puts players in place (the service does not own them; nullptr goes back to
// the service's own). The main player's notification is wired to
// MainPlayerNotify, the second's to Form5PlayerNotify.
void SetPlayers(TMediaPlayer* main, TMediaPlayer* form5);

// Closes both players; plays ProgramDir + "Wav\" + name + ".wav" on the main
// player. A missing sound plays nothing (the action goes on).
void PlayUISound(const std::string& name);
// When path is not empty and the file exists: closes the second player and
// plays path on it (wait: return after its end); otherwise nothing.
void PlayFile(const std::string& path, bool wait);
// When the file exists: closes both players and plays path on the main one.
void PlayFileOnMain(const std::string& path, bool wait);
// When the file exists: closes both players and plays path on the main
// player; otherwise a message box with the path (in the system's
// separators, as every message names a file).
void PlaySample(const std::string& path);
// Plays DataDir + "bsslow3\" + WordAudioFolder(name) + name + ".wav" on the
// main player; a missing file gives the message "Nie ma pliku: " + path
// (in the system's separators).
// The wait flag only ever reaches the closing of the player.
void PlayWordAudio(const std::string& name, bool wait);
// "D_" + the first 2 characters of name + "\dd_" + the first 3 + "\".
std::string WordAudioFolder(const std::string& name);
// The path of a course item's recording from its recording field and its
// own-recording flag: a number gives DataDir + "bsslow3\D_xx\dd_xxx\nnnnn.wav"
// (five digits); with the flag 1 the field names the learner's recording
// under ExeDir + "Nagrania\". Empty when there is none.
std::string RecordingPathOf(std::string_view field, int ownFlag);
// The recording of course item `index` of CourseItemTable (its recording
// field and own-recording flag); empty for an index outside the table.
std::string RecordingPath(int index);
// Plays a dialogue line: "save_..." names lie in ProgramDir as named, others
// are DataDir + "Dialogi\" + name + ".wav". A missing file gives the message
// "Nie ma pliku: " + path (in the system's separators) and ends the
// sequence there.
void PlayDialogueLine(const std::string& name);

// Waits the given milliseconds while the event loop runs (handlers may run
// inside). Measured on a monotonic clock.
void Delay(int ms);

// The clock Delay waits on. Tests put a fake one in place.
class TWaitClock {
 public:
  virtual ~TWaitClock() = default;
  // Milliseconds on a monotonic clock.
  virtual int64_t NowMs() = 0;
  // Runs the event loop for at most `ms` milliseconds.
  virtual void RunEventsFor(int64_t ms) = 0;
};
// nullptr goes back to the real clock; returns the previous one.
TWaitClock* SetWaitClock(TWaitClock* clock);
