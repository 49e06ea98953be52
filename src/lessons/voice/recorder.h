// Recording the learner's voice into wave files, in two faces over one
// capture device:
// - the fixed-name recorder (StartRecording, StopRecording): one file,
//   WorkDir + "tmp1.Wav"; a second start while recording does nothing;
//   errors are shown as whole Polish sentences that name the failed step,
//   with the system's reason where the system gives one.
// - the named recorder (StartMciRecording, StopMciRecording): the caller
//   names the file at the stop; errors are silent, so the caller notices a
//   failed take only by the missing or short file.
// A take that fails leaves no file under its name: the target is removed
// before a take is saved, so an older recording is never taken for it.
// Nothing here blocks or starts a thread: capture runs from the event loop
// and the file is complete when the stop call returns.
#pragma once
#include <memory>
#include <string>

// The shortest take a screen keeps, in milliseconds: the engine, the
// sentence-ordering screen and the voice comparison refuse a shorter one
// with the catalogue's "too short" text; the dialogue screen asks for more.
constexpr int ShortestTakeMs = 200;
constexpr int ShortestDialogueTakeMs = 300;

// One opened capture device.
class TVoiceTake {
 public:
  virtual ~TVoiceTake() = default;
  // Each step returns "" when it went well, else the error text: a whole
  // sentence in interface bytes that says what failed and why.
  virtual std::string Record() = 0;
  // Ends the capture and writes what was taken to `path` as a wave file.
  virtual std::string Save(const std::string& path) = 0;
  virtual std::string Close() = 0;
};

class TVoiceDevice {
 public:
  virtual ~TVoiceDevice() = default;
  // Opens the capture device for a new recording; nullptr (and the error
  // text in `error`) when it cannot.
  virtual std::unique_ptr<TVoiceTake> Open(std::string& error) = 0;
};

// The device both faces record on: the machine's default input unless
// tests put their own in place (not owned; nullptr goes back). Returns the
// previous one.
TVoiceDevice* SetVoiceDevice(TVoiceDevice* device);
TVoiceDevice& VoiceDevice();

// The fixed-name recorder.
void StartRecording();
// Closes the second player, saves WorkDir + "tmp1.Wav" and closes the
// device; does nothing but clear the busy flag when not recording.
void StopRecording();
// Shows a failed step's error text (`step`, "Open", "Record", "Save" or
// "Close", is for the caller's record only); nothing for an empty text.
// Returns true.
bool ReportMciError(const std::string& error, const char* step);
bool IsRecording();
// The fixed-name recorder's file.
std::string RecordingFileName();

// The named recorder. A start while a take runs keeps that take.
void StartMciRecording();
// Saves the take to name + ".Wav" and closes the device; nothing when no
// take runs.
void StopMciRecording(const std::string& name);
// Takes note of an error without showing it. Returns true.
bool CheckMciResult(const std::string& error);
bool IsMciRecording();
// The last error the named recorder noted ("" for none).
const std::string& LastMciError();
// After a named take whose file came out missing or too short: shows the
// step that failed as the fixed-name recorder shows it (the error text, a
// blank and the step name) and returns true; false when every step went
// well, so the learner let go too early.
bool ReportLastTakeError();

// Both faces back to idle, their devices closed without saving (for the
// program's end and for tests).
void ResetRecorders();
