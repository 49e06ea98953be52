// Start-up, side by side with a bare Qt window: the time from starting the
// program (fork and exec of build/program/lexavo on the demo course) until
// the X server maps its first window, against the same for a bare Qt
// program that shows one 1024x768 window with one picture (the main
// window's background, bench_peer_bare_window). Both run on the same X
// server: the one in DISPLAY when LEXAVO_BENCH_DISPLAY=1, else an Xvfb of
// their own (1024x768x24). The two take turns (random interleaving of the
// repetitions); the medians give the ratio printed after the run. The
// program's time to its sign-in dialog is printed beside it.
//
// Measured 2026-12-13 on the shared 8-core machine under a load average of
// 20 to 30 (medians of 9 repetitions of 3 starts): 322 ms against 154 ms,
// 2.09 (2.0 to 2.5 over several runs; the same binary of main before these
// changes 2.4 to 2.9 in the same runs); processor time to the sign-in
// dialog 316 ms against 140 ms. The goal is 1.5.
//
// Every start is killed once its window is up (the program's once its
// sign-in dialog is up): the program writes nothing before a learner signs
// in. The processor time of both sides is printed too.
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if LEXAVO_HAVE_XCB
#include <poll.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// LEXAVO_BENCH_PROGRAM names another build's program to time instead.
const std::string kProgram =
    std::getenv("LEXAVO_BENCH_PROGRAM") ? std::getenv("LEXAVO_BENCH_PROGRAM") : std::string(LEXAVO_PROGRAM_DIR) + "/lexavo";
const std::string kPeer = std::string(LEXAVO_BENCH_DIR) + "/bench_peer_bare_window";
const std::string kPicture = std::string(LEXAVO_PROGRAM_DIR) + "/On_CD/Gfx/Main.bmp";

pid_t g_xvfb = 0;
std::string g_display;
xcb_connection_t* g_x = nullptr;
xcb_window_t g_root = 0;

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Starts an Xvfb on the first free display from :50 and waits for it.
bool StartXvfb() {
  for (int n = 50; n < 100; ++n) {
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (FileExists(lock) || FileExists(socket)) continue;
    const std::string display = ":" + std::to_string(n);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    for (int i = 0; i < 200 && !FileExists(socket); ++i) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) break;  // that display was taken after all
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!FileExists(socket)) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
      continue;
    }
    g_xvfb = pid;
    g_display = display;
    return true;
  }
  return false;
}

bool ConnectX() {
  for (int i = 0; i < 100; ++i) {
    g_x = xcb_connect(g_display.c_str(), nullptr);
    if (g_x && !xcb_connection_has_error(g_x)) break;
    if (g_x) xcb_disconnect(g_x);
    g_x = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!g_x) return false;
  g_root = xcb_setup_roots_iterator(xcb_get_setup(g_x)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(g_x, g_root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(g_x);
  return true;
}

// Events that came before a start belong to the one before it.
void Drain() {
  while (xcb_generic_event_t* e = xcb_poll_for_event(g_x)) std::free(e);
}

// The next top-level window mapped, and its size; false after `limit`.
bool NextMap(Clock::time_point limit, int& width, int& height) {
  const int fd = xcb_get_file_descriptor(g_x);
  for (;;) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(g_x)) {
      const bool map = (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                       reinterpret_cast<xcb_map_notify_event_t*>(e)->event == g_root;
      const xcb_window_t w = map ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
      std::free(e);
      if (!map) continue;
      width = height = 0;
      if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(g_x, xcb_get_geometry(g_x, w), nullptr)) {
        width = g->width;
        height = g->height;
        std::free(g);
      }
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
    if (left <= 0 || xcb_connection_has_error(g_x)) return false;
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
}

pid_t Start(const std::string& exe, const std::vector<std::string>& args, const std::string& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("DISPLAY", g_display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

// Ends a child; the processor time it used (user and system), in ms.
double Stop(pid_t pid, int signal = SIGKILL) {
  ::kill(pid, signal);
  rusage use {};
  ::wait4(pid, nullptr, 0, &use);
  return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

// One start: the milliseconds to the first window mapped and, when
// `secondWindowOf` is given, to the first window of that size.
struct Times {
  double first = -1, sized = -1;
  double cpu = -1;  // the processor time the start used until it was ended
};

Times TimeOneStart(const std::string& exe, const std::vector<std::string>& args, int secondWidth = 0,
                   int secondHeight = 0) {
  Drain();
  Times t;
  const auto t0 = Clock::now();
  const pid_t pid = Start(exe, args, exe.substr(0, exe.rfind('/')));
  const auto limit = t0 + std::chrono::seconds(20);
  int w = 0, h = 0;
  while (NextMap(limit, w, h)) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (t.first < 0) t.first = ms;
    if (secondWidth == 0 || (w == secondWidth && h == secondHeight)) {
      t.sized = ms;
      break;
    }
  }
  t.cpu = Stop(pid);
  return t;
}

std::vector<double> g_signIn, g_programCpu, g_peerCpu;

void BM_ProgramToItsFirstWindow(benchmark::State& state) {
  for (auto _ : state) {
    // The sign-in dialog is 450 x 330.
    const Times t = TimeOneStart(kProgram, {}, 450, 330);
    if (t.first < 0 || t.sized < 0) {
      state.SkipWithError("the program showed no sign-in dialog");
      break;
    }
    g_signIn.push_back(t.sized);
    g_programCpu.push_back(t.cpu);
    state.SetIterationTime(t.first / 1000.0);
  }
}
BENCHMARK(BM_ProgramToItsFirstWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BareQtWindowWithOnePicture(benchmark::State& state) {
  for (auto _ : state) {
    const Times t = TimeOneStart(kPeer, {kPicture});
    if (t.first < 0) {
      state.SkipWithError("the bare window did not show");
      break;
    }
    g_peerCpu.push_back(t.cpu);
    state.SetIterationTime(t.first / 1000.0);
  }
}
BENCHMARK(BM_BareQtWindowWithOnePicture)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (!FileExists(kProgram) || !FileExists(kPeer)) {
    std::fprintf(stderr, "build lexavo and bench_peer_bare_window first\n");
    return 1;
  }
  const char* own = std::getenv("LEXAVO_BENCH_DISPLAY");
  if (own && std::string(own) == "1" && std::getenv("DISPLAY")) {
    g_display = std::getenv("DISPLAY");
  } else if (!StartXvfb()) {
    std::fprintf(stderr, "no Xvfb could be started\n");
    return 1;
  }
  if (!ConnectX()) {
    std::fprintf(stderr, "cannot connect to the X server %s\n", g_display.c_str());
    if (g_xvfb) Stop(g_xvfb, SIGTERM);  // it removes its lock file
    return 1;
  }
  // The two take turns: repetitions in random order, unless the command
  // line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9", interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i) given = given || std::strstr(argv[i], "--benchmark_repetitions") == argv[i];
  if (!given) {
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
  }
  int n = static_cast<int>(args.size());
  RatioReporter reporter = RunRatioBenchmarks(n, args.data());
  std::printf("\nratio start-up to the first window / bare Qt window with one picture: %.2f (limit 1.5)\n",
              reporter.Ratio("BM_ProgramToItsFirstWindow", "BM_BareQtWindowWithOnePicture"));
  std::printf("the program's sign-in dialog, median of %zu starts: %.1f ms\n", g_signIn.size(), Median(g_signIn));
  // On a busy machine the waits for the processor stretch both sides; the
  // processor time each used (to its sign-in dialog for the program, to its
  // window for the peer) shows the work itself.
  std::printf("processor time, medians: program to its sign-in dialog %.1f ms, bare window %.1f ms, ratio %.2f\n",
              Median(g_programCpu), Median(g_peerCpu), Median(g_programCpu) / Median(g_peerCpu));
  xcb_disconnect(g_x);
  if (g_xvfb) Stop(g_xvfb, SIGTERM);  // it removes its lock file
  return 0;
}

#else

int main() {
  std::fprintf(stderr, "this benchmark needs libxcb (libxcb1-dev)\n");
  return 1;
}

#endif
