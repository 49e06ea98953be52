// The textbook search over 1,000 generated pages in 10 folders under
// "Podrecz\" (a few kilobytes of cp1250 text each, one page in five holding
// the word), side by side with `grep -r -F -i -l` over the same tree.
// Both stop reading a page at its first hit. The ratio is printed after the
// run.
#include "frame/globals.h"
#include "platform/codepage.h"
#include "ratio_reporter.h"
#include "textbook/textbook_search.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string g_dir;  // the program folder, with "/"
constexpr const char* kWord = "Czasownik";

void GeneratePages() {
  char tmpl[] = "/tmp/lexavo-bench-textbook-XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  g_dir = std::string(tmpl) + "/";
  const char* words[] = {"czas",   "present", "simple",  "zdanie", "pytanie", "przeczenie", "forma",
                         "osoba",  "liczba",  "mnoga",   "przyk\xB3""ad", "regu\xB3""a", "\xBF""ycie", "dom",
                         "szko\xB3""a", "praca",   "jutro",   "wczoraj", "zawsze", "cz\xEA""sto",  "nigdy"};
  std::mt19937 rnd(7);
  for (int folder = 0; folder < 10; ++folder) {
    const std::string sub = g_dir + "Podrecz/Rozdzial_" + std::to_string(folder) + "/";
    std::filesystem::create_directories(sub);
    for (int page = 0; page < 100; ++page) {
      std::string text = "<html><head><title>Strona " + std::to_string(page) + "</title></head><body>\n";
      const int paragraphs = 8 + static_cast<int>(rnd() % 16);
      for (int p = 0; p < paragraphs; ++p) {
        text += "<p>";
        for (int w = 0; w < 40; ++w) {
          text += words[rnd() % std::size(words)];
          text += ' ';
        }
        text += "</p>\n";
      }
      // One page in five names the word, somewhere in its second half.
      if (page % 5 == 0) text.insert(text.size() / 2 + text.size() / 4, " czasownik ");
      text += "</body></html>\n";
      FILE* f = std::fopen((sub + "Po_" + std::to_string(page) + ".htm").c_str(), "wb");
      if (!f) std::abort();
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
}

void BM_RunTextbookSearch(benchmark::State& state) {
  ProgramDir = g_dir;
  InstallLanguage = 1;
  for (auto _ : state) {
    SearchLines.Clear();
    SearchHitFolders.clear();
    SearchHitCount = 0;
    RunTextbookSearch(kWord);
    if (SearchHitCount != 200) state.SkipWithError("wrong hit count");
    benchmark::DoNotOptimize(SearchLines.Titles.data());
  }
}

void BM_GrepRecursive(benchmark::State& state) {
  const std::string root = g_dir + "Podrecz";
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

BENCHMARK(BM_RunTextbookSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepRecursive)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  GeneratePages();
  RatioReporter reporter = RunRatioBenchmarks(argc, argv);
  std::printf("\nratio RunTextbookSearch / grep -r -F -i -l over 1,000 pages in 10 folders: %.2f\n",
              reporter.Ratio("BM_RunTextbookSearch", "BM_GrepRecursive"));
  std::filesystem::remove_all(g_dir);
  return 0;
}
