#include "lessons/voice/recorder.h"

#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "lessons/voice/audio_capture.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <cstdio>

namespace {

TVoiceDevice* g_device = nullptr;

// One face's state: whether a take runs, its device (none when the open
// failed) and whether a step of the take failed.
struct Face {
  bool active = false;
  std::unique_ptr<TVoiceTake> take;
  bool failed = false;
};

Face g_fixed, g_named;
std::string g_lastMciError;
// The first failed step of the named recorder's last take and its error.
std::string g_takeError;
const char* g_takeStep = nullptr;

// Removes the file a take is about to replace.
void RemoveTarget(const std::string& path) {
  const std::string real = platform::Resolve(path);
  if (!real.empty()) std::remove(real.c_str());
}

using Report = bool (*)(const std::string&, const char*);

void Begin(Face& f, Report report) {
  f.active = true;
  f.failed = false;
  std::string error;
  f.take = VoiceDevice().Open(error);
  if (!f.take) {
    f.failed = true;
    report(error.empty() ? platform::UiBytes(u8"Brak urządzenia do nagrywania.") : error, "Open");
    return;
  }
  const std::string e = f.take->Record();
  f.failed = !e.empty();
  report(e, "Record");
}

void End(Face& f, const std::string& path, Report report) {
  RemoveTarget(path);
  if (f.take) {
    // A take whose recording never started has nothing to save.
    if (!f.failed) report(f.take->Save(path), "Save");
    report(f.take->Close(), "Close");
  }
  f = Face{};
}

bool CheckStep(const std::string& error, const char* step) {
  if (!error.empty() && !g_takeStep) {
    g_takeError = error;
    g_takeStep = step;
  }
  return CheckMciResult(error);
}

}  // namespace

TVoiceDevice* SetVoiceDevice(TVoiceDevice* device) {
  TVoiceDevice* previous = g_device;
  g_device = device;
  return previous;
}

TVoiceDevice& VoiceDevice() { return g_device ? *g_device : DefaultCaptureDevice(); }

std::string RecordingFileName() { return WorkDir + "tmp1.Wav"; }

void StartRecording() {
  if (g_fixed.active) return;
  // The previous take must not stand for this one if this one fails.
  RemoveTarget(RecordingFileName());
  Begin(g_fixed, ReportMciError);
}

void StopRecording() {
  if (!g_fixed.active) return;
  Form5Player().Close();
  End(g_fixed, RecordingFileName(), ReportMciError);
}

bool ReportMciError(const std::string& error, const char* /*step*/) {
  // The error text is a whole sentence that says which step failed and why:
  // the step's own name is no word for the learner.
  if (!error.empty()) platform::ShowMessage(platform::Ui(error));
  return true;
}

bool IsRecording() { return g_fixed.active; }

void StartMciRecording() {
  // A second start keeps the take that runs: a second device would never
  // be closed.
  if (g_named.active) return;
  g_takeError.clear();
  g_takeStep = nullptr;
  Begin(g_named, CheckStep);
}

void StopMciRecording(const std::string& name) {
  if (!g_named.active) return;
  End(g_named, name + ".Wav", CheckStep);
}

bool CheckMciResult(const std::string& error) {
  if (!error.empty()) g_lastMciError = error;
  return true;
}

bool IsMciRecording() { return g_named.active; }

const std::string& LastMciError() { return g_lastMciError; }

bool ReportLastTakeError() {
  if (!g_takeStep) return false;
  return ReportMciError(g_takeError, g_takeStep);
}

void ResetRecorders() {
  for (Face* f : {&g_fixed, &g_named}) {
    if (f->take) f->take->Close();
    *f = Face{};
  }
  g_lastMciError.clear();
  g_takeError.clear();
  g_takeStep = nullptr;
}
