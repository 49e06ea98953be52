// The engine screen, side by side with a bare window: from OpenExercise on
// a demo word set to the word list's first paint (the set is read and
// mapped, the exercise table built, the screen shown and drawn), against
// showing a bare 1024x768 window with the same background picture and
// drawing it. Runs on the built demo course (build/program) on Qt's
// offscreen platform; the ratio is printed after the run.
#include "app/dispatch.h"
#include "frame/controls/image_controls.h"
#include "frame/data/course_items.h"
#include "frame/data/settings.h"
#include "frame/data/word_sets.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "lessons/engine/engine_screen.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/picture.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kSet = "cw_zestawy\\cw_dom_slowka.bc3";

// A player that plays nothing: the word list plays no sound, but nothing
// may reach an audio device here.
class SilentPlayer : public TMediaPlayer {
 public:
  bool Open() override { return open = platform::FileExists(FileName); }
  void Play() override {}
  void Stop() override {}
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  bool IsPlaying() const override { return false; }
  int Length() const override { return 0; }
  bool open = false;
};

void BM_OpenExerciseToWordList(benchmark::State& state) {
  for (auto _ : state) {
    SentenceSetFlag = 0;
    OpenExercise(kSet);
    const QPixmap shot = Form4->grab();
    benchmark::DoNotOptimize(shot.cacheKey());
    Form4->close();
  }
}
BENCHMARK(BM_OpenExerciseToWordList)->Unit(benchmark::kMillisecond);

void BM_BareWindowWithTheSameBackground(benchmark::State& state) {
  QWidget window;
  window.setFixedSize(1024, 768);
  TImage background(&window);
  background.setGeometry(0, 0, 1024, 768);
  background.Stretch = true;
  const std::string picture = DataDir + "cw_tla\\" + WordSetPicture;
  for (auto _ : state) {
    background.LoadFromFile(picture);
    window.show();
    const QPixmap shot = window.grab();
    benchmark::DoNotOptimize(shot.cacheKey());
    window.hide();
  }
}
BENCHMARK(BM_BareWindowWithTheSameBackground)->Unit(benchmark::kMillisecond);

// The same bare window with its picture decoded once, before the run.
void BM_BareWindowWithTheBackgroundDecodedOnce(benchmark::State& state) {
  QWidget window;
  window.setFixedSize(1024, 768);
  TImage background(&window);
  background.setGeometry(0, 0, 1024, 768);
  background.Stretch = true;
  const QImage picture = platform::LoadPicture(DataDir + "cw_tla\\" + WordSetPicture);
  for (auto _ : state) {
    background.SetPicture(picture);
    window.show();
    const QPixmap shot = window.grab();
    benchmark::DoNotOptimize(shot.cacheKey());
    window.hide();
  }
}
BENCHMARK(BM_BareWindowWithTheBackgroundDecodedOnce)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::SetMessageHandler([](const platform::Message&) { return true; });
  const char* dir = std::getenv("LEXAVO_PROGRAM_DIR");
  ExeDir = ProgramDir = dir ? std::string(dir) + "/" : platform::ExecutableFolder() + "../program/";
  platform::SetProgramFolder(ExeDir);
  DataDir = ExeDir + "On_CD\\";
  LangDir = "Lang_lum\\0\\";
  ReadProfile();
  ReadOptionsFile();
  LoadCourseItems();
  SilentPlayer main, second;
  SetPlayers(&main, &second);
  SharedButtonStrips();
  Form4 = new TForm4;
  Form4->FormCreate();
  // The picture name of the set, for the peer.
  ReadExerciseFile(ExeDir + kSet);

  RatioReporter reporter = RunRatioBenchmarks(argc, argv);
  std::printf("\nratio OpenExercise to the word list's first paint / bare window with the same background: %.2f "
              "(limit 1.5)\n",
              reporter.Ratio("BM_OpenExerciseToWordList", "BM_BareWindowWithTheSameBackground"));
  std::printf("ratio against the bare window whose picture is decoded once: %.2f\n",
              reporter.Ratio("BM_OpenExerciseToWordList", "BM_BareWindowWithTheBackgroundDecodedOnce"));
  SetPlayers(nullptr, nullptr);
  delete Form4;
  Form4 = nullptr;
  return 0;
}
