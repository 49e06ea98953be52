/*
 * Plays interface sounds, words, recordings and dialogue lines through two media players that are
 * created on first use. A play function typically builds a path from the global folders, checks
 * that the file exists, closes the player or players concerned and hands over to PlayOn, which
 * opens and starts the file. Missing files are either passed over or named in a message, depending
 * on the function. Delay waits on a replaceable clock while events keep running.
 */
#include "frame/sound/sound.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/sound/sound_playback.h"
#include "frame/strings.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

struct Players {
  // The own pointers keep the players made here alive; main and form5 point to those in use, which
  // may belong to the caller of SetPlayers and are not deleted here.
  std::unique_ptr<TMediaPlayer> ownMain, ownForm5;
  TMediaPlayer* main = nullptr;
  TMediaPlayer* form5 = nullptr;
};

Players& P() {
  static Players* p = new Players;  // lives to the end of the program
  return *p;
}

// Runs again whenever a player is created or exchanged, so that the one in use reports to the
// right handler; a player not yet made is skipped.
void Wire() {
  Players& p = P();
  if (p.main) p.main->OnNotify = [](TMPNotifyValue v) { MainPlayerNotify(v); };
  if (p.form5) p.form5->OnNotify = [](TMPNotifyValue v) { Form5PlayerNotify(v); };
}

void Missing(const std::string& path) {
  platform::ShowMessage(platform::Ui(platform::UiBytes("Nie ma pliku: ") + platform::ToSlashes(path)));
}

// Goes through the accessors, so it creates a player that does not exist yet.
void CloseBoth() {
  MainPlayer().Close();
  Form5Player().Close();
}

void PlayOn(TMediaPlayer& player, const std::string& path, bool wait) {
  player.FileName = path;
  if (!player.Open()) return;
  // Set anew before each Play, so a value left by an earlier sound does not carry over.
  player.Wait = wait;
  player.Play();
}

class RealClock : public TWaitClock {
 public:
  RealClock() { timer_.start(); }
  int64_t NowMs() override { return timer_.elapsed(); }
  void RunEventsFor(int64_t ms) override {
    QEventLoop loop;
    // One call runs events for at most a second, and Delay calls again for the rest: 2500 ms is
    // waited as about 1000, 1000 and 500.
    QTimer::singleShot(static_cast<int>(std::min<int64_t>(ms, 1000)), &loop, &QEventLoop::quit);
    loop.exec();
  }

 private:
  QElapsedTimer timer_;
};

TWaitClock*& ClockSlot() {
  static TWaitClock* c = nullptr;
  return c;
}

TWaitClock& Clock() {
  static RealClock real;
  return ClockSlot() ? *ClockSlot() : real;
}

}  // namespace

TMediaPlayer& MainPlayer() {
  Players& p = P();
  if (!p.main) {
    p.ownMain = MakeQtMediaPlayer();
    p.main = p.ownMain.get();
    Wire();
  }
  return *p.main;
}

TMediaPlayer& Form5Player() {
  Players& p = P();
  if (!p.form5) {
    p.ownForm5 = MakeQtMediaPlayer();
    p.form5 = p.ownForm5.get();
    Wire();
  }
  return *p.form5;
}

void SetPlayers(TMediaPlayer* main, TMediaPlayer* form5) {
  Players& p = P();
  // Null goes back to the player made here. If none was made the pointer stays null, and the next
  // MainPlayer() call creates one.
  p.main = main ? main : p.ownMain.get();
  p.form5 = form5 ? form5 : p.ownForm5.get();
  Wire();
}

TWaitClock* SetWaitClock(TWaitClock* clock) {
  TWaitClock* old = ClockSlot();
  ClockSlot() = clock;
  return old;
}

void Delay(int ms) {
  // The target is kept on a 64-bit monotonic clock, so a long wait neither
  // ends at once nor runs on for ever when a 32-bit tick count would wrap.
  TWaitClock& c = Clock();
  // A negative wait counts as 0, and the loop then ends without running events.
  const int64_t target = c.NowMs() + std::max(ms, 0);
  for (int64_t now = c.NowMs(); now < target; now = c.NowMs()) c.RunEventsFor(target - now);
}

void PlayUISound(const std::string& name) {
  CloseBoth();
  // A missing interface sound plays nothing; the action that played it goes on.
  PlayOn(MainPlayer(), ProgramDir + "Wav\\" + name + ".wav", false);
}

void PlayFile(const std::string& path, bool wait) {
  if (path.empty() || !platform::FileExists(path)) return;
  // Only this player is closed, so a sound on the main player goes on.
  Form5Player().Close();
  PlayOn(Form5Player(), path, wait);
}

void PlayFileOnMain(const std::string& path, bool wait) {
  if (!platform::FileExists(path)) return;
  CloseBoth();
  PlayOn(MainPlayer(), path, wait);
}

void PlaySample(const std::string& path) {
  if (!platform::FileExists(path)) {
    platform::ShowMessage(platform::Ui(platform::ToSlashes(path)));
    return;
  }
  CloseBoth();
  PlayOn(MainPlayer(), path, false);
}

// The folders come from the first two and three characters: "00123" gives "D_00\dd_001\".
std::string WordAudioFolder(const std::string& name) {
  return "D_" + Copy(name, 1, 2) + "\\dd_" + Copy(name, 1, 3) + "\\";
}

void PlayWordAudio(const std::string& name, bool wait) {
  TMediaPlayer& m = MainPlayer();
  m.Wait = wait;  // reaches the closing below, never the play
  const std::string path = DataDir + "bsslow3\\" + WordAudioFolder(name) + name + ".wav";
  if (!platform::FileExists(path)) {
    // Takes back the value set above, since no closing follows on this path.
    m.Wait = false;
    Missing(path);
    return;
  }
  m.Close();
  PlayOn(m, path, false);
}

// Without the own flag the field is a number: "123" is padded to "00123" and leads to
// "bsslow3\D_00\dd_001\00123.wav" under DataDir. Text that is no number, zero or a negative number
// gives an empty path. With flag 1 the trimmed field is itself the file name, extension included.
std::string RecordingPathOf(std::string_view field, int ownFlag) {
  const std::string f = Trim(field);
  if (ownFlag != 1) {
    const int n = StrToIntDef(f, 0);
    if (n <= 0) return {};
    const std::string s = ZeroPad(5, n);
    return DataDir + "bsslow3\\D_" + Copy(s, 1, 2) + "\\dd_" + Copy(s, 1, 3) + "\\" + s + ".wav";
  }
  if (f.empty()) return {};
  return ExeDir + "Nagrania\\" + f;
}

std::string RecordingPath(int index) {
  // Items are numbered from 1, and the index must lie within both the declared count and the
  // storage actually held.
  if (index < 1 || index > CourseItemTable.Count || static_cast<size_t>(index) >= CourseItemTable.Items.size())
    return {};
  const TCourseItem& item = CourseItemTable[index];
  return RecordingPathOf(item.Recording, item.OwnRecording);
}

void PlayDialogueLine(const std::string& name) {
  // A name starting with "save_" is used as it stands under ProgramDir, so it must bring its own
  // extension; other names get ".wav".
  const std::string path = Copy(name, 1, 5) == "save_" ? ProgramDir + name : DataDir + "Dialogi\\" + name + ".wav";
  if (!platform::FileExists(path)) {
    Missing(path);
    return;
  }
  TMediaPlayer& m = MainPlayer();
  m.Close();
  PlayOn(m, path, false);
}
