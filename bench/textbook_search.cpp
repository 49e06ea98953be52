// The textbook search over generated textbooks of 1,000 and 4,000 hits
// (twice as many pages, in 10 folders under "Podrecz\", a few kilobytes of
// cp1250 text each, every other page holding the word), side by side with
// `grep -r -F -i -l` over the same trees. Both stop reading a page at its
// first hit. After the run it prints ours / grep at each size, and how much
// longer each takes for four times the hits (a search linear in its hits
// stays near 4).
#include "frame/globals.h"
#include "platform/codepage.h"
#include "ratio_reporter.h"
#include "textbook/textbook_search.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kWord = "Czasownik";
constexpr int kFolders = 10;
constexpr int kSmall = 1000, kLarge = 4000;  // hits

std::string g_root;                 // holds one program folder per size
std::map<int, std::string> g_dirs;  // hits -> program folder, with "/"

// A program folder whose textbook has `hits` pages with the word and as
// many without it.
std::string GenerateTextbook(int hits) {
  const std::string dir = g_root + "/hits_" + std::to_string(hits) + "/";
  // Polish letters as cp1250 bytes (octal: \263 is "ł", \277 "ż", \352 "ę").
  const char* words[] = {"czas",      "present", "simple", "zdanie",      "pytanie",   "przeczenie", "forma",
                         "osoba",     "liczba",  "mnoga",  "przyk\263ad", "regu\263a", "\277ycie",   "dom",
                         "szko\263a", "praca",   "jutro",  "wczoraj",     "zawsze",    "cz\352sto",  "nigdy"};
  std::mt19937 rnd(7);
  const int pagesPerFolder = 2 * hits / kFolders;
  for (int folder = 0; folder < kFolders; ++folder) {
    const std::string sub = dir + "Podrecz/Rozdzial_" + std::to_string(folder) + "/";
    std::filesystem::create_directories(sub);
    for (int page = 0; page < pagesPerFolder; ++page) {
      std::string text = "<html><head><title>Strona " + std::to_string(page) + "</title></head><body>\n";
      const int paragraphs = 4 + static_cast<int>(rnd() % 8);
      for (int p = 0; p < paragraphs; ++p) {
        text += "<p>";
        for (int w = 0; w < 40; ++w) {
          text += words[rnd() % std::size(words)];
          text += ' ';
        }
        text += "</p>\n";
      }
      // Every other page names the word, somewhere in its second half.
      if (page % 2 == 0) text.insert(text.size() / 2 + text.size() / 4, " czasownik ");
      text += "</body></html>\n";
      FILE* f = std::fopen((sub + "Po_" + std::to_string(page) + ".htm").c_str(), "wb");
      if (!f) std::abort();
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  return dir;
}

void BM_RunTextbookSearch(benchmark::State& state) {
  const int hits = static_cast<int>(state.range(0));
  ProgramDir = g_dirs.at(hits);
  InstallLanguage = 1;
  for (auto _ : state) {
    const std::vector<TSearchHit> found = RunTextbookSearch(kWord);
    if (static_cast<int>(found.size()) != hits) state.SkipWithError("wrong hit count");
    benchmark::DoNotOptimize(found.data());
  }
}

void BM_GrepRecursive(benchmark::State& state) {
  const std::string root = g_dirs.at(static_cast<int>(state.range(0))) + "Podrecz";
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"grep", "-r", "-F", "-i", "-l", kWord, root.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("grep cannot be started");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
  }
}

BENCHMARK(BM_RunTextbookSearch)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepRecursive)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/lexavo-bench-textbook-XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  g_root = tmpl;
  for (int hits : {kSmall, kLarge}) g_dirs[hits] = GenerateTextbook(hits);
  RatioReporter reporter = RunRatioBenchmarks(argc, argv);
  const auto name = [](const char* bench, int hits) { return std::string(bench) + "/" + std::to_string(hits); };
  // grep -i folds letters by the locale: slower under UTF-8 than under C.
  const char* locale = std::getenv("LC_ALL");
  if (!locale || !*locale) locale = std::getenv("LANG");
  std::printf("\ngrep's locale: %s\n", locale && *locale ? locale : "C");
  for (int hits : {kSmall, kLarge})
    std::printf("ratio RunTextbookSearch / grep -r -F -i -l, %d hits in %d pages: %.2f\n", hits, 2 * hits,
                reporter.Ratio(name("BM_RunTextbookSearch", hits), name("BM_GrepRecursive", hits)));
  for (const char* bench : {"BM_RunTextbookSearch", "BM_GrepRecursive"})
    std::printf("growth %s, %d hits / %d hits: %.2f\n", bench, kLarge, kSmall,
                reporter.Ratio(name(bench, kLarge), name(bench, kSmall)));
  std::filesystem::remove_all(g_root);
  return 0;
}
