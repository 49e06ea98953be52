// Course data at full capacity, side by side with plain file access:
//  (a) every start-up loader (word bank and course items of a 10,000-word
//      bank, 70 dialogues of 25 lines, the introductory tables, crosswords,
//      comprehension, the text catalogue) plus the sign-in's catalogue build
//      over 30 control files of 70 lines and the load of the 1,000-record
//      "cw_info.txt", against a plain read of the same files' bytes;
//  (b) RecordResult with its atomic save of the 1,000-record catalogue,
//      against a plain write of the same 548,000 bytes with fsync.
// The course is generated into a temporary folder at start; the ratios are
// printed after the run.
#include "app/startup.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/word_bank.h"
#include "lessons/dialogues/dialogue_data.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

std::string g_dir;                  // the generated program folder, with "/"
std::vector<std::string> g_files;   // every file the loaders of (a) read

void Put(const std::string& rel, const std::string& text) {
  const std::filesystem::path p = g_dir + rel;
  std::filesystem::create_directories(p.parent_path());
  FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  if (rel.rfind("User/cw_info.txt", 0) != 0) g_files.push_back(p.string());
}

std::string N(int n) { return std::to_string(n); }

void GenerateCourse() {
  char tmpl[] = "/tmp/lexavo-bench-course-XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  g_dir = std::string(tmpl) + "/";

  // Word bank and course words: one file that both readers take.
  std::string words;
  char line[256];
  for (int i = 1; i <= 10000; ++i) {
    std::snprintf(line, sizeof line, "%02d 0%05d 11 word number %d=słowo numer %d==x=y=%05d=%05d=z=\r\n", i % 15 + 1, i, i,
                  i, i, i);
    words += line;
  }
  Put("Sba_lum40.txt", words);
  std::string sentences, grammar, introGrammar;
  for (int i = 1; i <= 1000; ++i) {
    std::snprintf(line, sizeof line, "%02d 0%05d 11 This is sentence %d.=To jest zdanie %d.=w=a=b=%05d=1=\r\n", i % 15 + 1,
                  60000 + i, i, i, 60000 + i);
    sentences += line;
  }
  for (int i = 1; i <= 500; ++i) {
    std::snprintf(line, sizeof line, "01 0%05d 11 I=$am=$am not*'m not*=$am I=-=Prawda=a=b=c=d=snd%d.wav=\r\n", 70000 + i, i);
    grammar += line;
    std::snprintf(line, sizeof line, "01 0%05d 11 She $goes to school.=t2=t3=t4=t5=Fałsz=a=b=c=d=e=\r\n", 80000 + i);
    introGrammar += line;
  }
  Put("zda_lum40.txt", sentences);
  Put("zda_lum_40_gr.txt", grammar);
  Put("zda_lum_40_wstep.txt", introGrammar);

  std::string dialogues;
  for (int d = 1; d <= 70; ++d) {
    dialogues += "h=Dialogue " + N(d) + "=c=" + N(d) + "=e=Listen.=Record.=Translate.=Find.=Fill the gaps.=\r\n";
    for (int l = 1; l <= 25; ++l)
      dialogues += "D" + N(d) + "_" + N(l) + "=" + N(l % 2 + 1) + "=Speaker: this is line " + N(l) +
                   " of the dialogue, long enough to wrap.=To jest linijka " + N(l) + " dialogu.=\r\n";
    dialogues += "*\r\n";
  }
  Put("dialogi.txt", dialogues);

  std::string crosswords;
  for (int c = 1; c <= 25; ++c) {
    crosswords += "***\r\nK_" + N(c) + "\r\n15\r\nCrossword " + N(c) + "\r\n";
    for (int w = 1; w <= 15; ++w) crosswords += N(300 - 21 * (w % 5)) + "=100=" + N(w % 5 + 1) + "=ANSWER=Clue " + N(w) + "=\r\n";
  }
  Put("krzyzowki.txt", crosswords);
  std::string comprehension;
  for (int c = 1; c <= 30; ++c)
    for (int q = 1; q <= 15; ++q)
      comprehension += "S" + N(c) + "=s" + N(q) + ".wav=Where is the station?=x=Gdzie jest dworzec?=Kiedy?=Ile?=\r\n";
  Put("rozumienie.txt", comprehension);
  Put("ini.ini", "1\r\n0\r\n");
  std::string intro = "// introductory steps\r\n", index, introSentences;
  for (int r = 1; r <= 100; ++r)
    intro += "step_" + N(r) + "\r\nListen and repeat.=\r\nw1=A=Hello!=Cześć!=w2=B=Hi!=Hej!=\r\n-\r\n";
  for (int l = 1; l <= 10; ++l)
    for (int s = 1; s <= 15; ++s) index += "Lesson " + N(l) + "=20=step_" + N((l * 15 + s) % 100 + 1) + "=\r\n";
  for (int s = 1; s <= 1000; ++s) introSentences += "zw_" + N(s) + "=x=I am here " + N(s) + ".=Jestem tu.=\r\n";
  Put("wstepne.txt", intro);
  Put("index_wstepne.txt", index);
  Put("zda_wst.txt", introSentences);
  std::string substitutions;
  for (int k = 1; k <= 100; ++k) substitutions += "0000" + N(k * 7) + "=zamiennik numer " + N(k) + "\r\n";
  Put("podmiany.txt", substitutions);
  std::string texts;
  for (int t = 1; t <= 150; ++t) texts += N(t) + "=x=Tekst numer " + N(t) + " w katalogu tekstów.\r\n";
  Put("Lang_lum/0/teksty.txt", texts);

  // 30 control files of 70 lines: 1,000 records after the first 250 "D" lines.
  static const char letters[] = "DPSZKHRT";
  for (int f = 1; f <= 30; ++f) {
    std::string control = "Topic " + N(f) + "\r\n";
    for (int l = 1; l <= 70; ++l) {
      const char g = letters[(f * 70 + l) % 8];
      control += std::string(1, g) + "=" + (g == 'D' ? "D_" : g == 'K' ? "K_" : "cw_") + N(f) + "_" + N(l) +
                 "=Exercise " + N(l) + " of topic " + N(f) + "\r\n";
    }
    Put("Sterujace/" + N(f) + "_topic.txt", control);
  }
  ExeDir = ProgramDir = g_dir;
  LangDir = "Lang_lum\\0\\";
  UserDir = g_dir + "User\\";
  std::filesystem::create_directories(g_dir + "User");
  CourseLanguage = InstallLanguage = 1;
  BuildCatalogue();
  if (ExerciseInfoTable.Count != 1000 || !SaveCatalogue()) std::abort();
  g_files.push_back(g_dir + "User/cw_info.txt");
}

// What the program reads before the learner works: the start-up's course
// tables, then at sign-in the catalogue build (a first sign-in) and its load.
void LoadEverything() {
  LoadCourseData();
  BuildCatalogue();
  if (!LoadCatalogue()) std::abort();
}

size_t PlainRead(const std::string& path, std::string& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  struct stat st {};
  ::fstat(fd, &st);
  buffer.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return got;
}

void BM_LoadStartUpData(benchmark::State& state) {
  for (auto _ : state) LoadEverything();
  if (CourseItemTable.Count != 11000 || SbAllTable.Count != 10000 || DialogueCount != 70 || ExerciseInfoTable.Count != 1000)
    state.SkipWithError("the tables are not full");
}

void PlainReadOf(benchmark::State& state, bool withControlFiles) {
  std::string buffer;
  size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const std::string& f : g_files)
      if (withControlFiles || f.find("/Sterujace/") == std::string::npos) total += PlainRead(f, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["bytes"] = static_cast<double>(total);
}

void BM_PlainReadOfTheSameBytes(benchmark::State& state) { PlainReadOf(state, true); }

// A learner who has signed in before: the start-up's tables and the load of
// the catalogue, without the build from the control files.
void BM_LoadForAReturningLearner(benchmark::State& state) {
  for (auto _ : state) {
    LoadCourseData();
    if (!LoadCatalogue()) std::abort();
  }
}

void BM_PlainReadWithoutTheControlFiles(benchmark::State& state) { PlainReadOf(state, false); }

// A second, gentler reference: the same files read line by line into a
// string each (what any text reader does before it parses a field).
void BM_PlainLineReadOfTheSameFiles(benchmark::State& state) {
  std::string line;
  for (auto _ : state) {
    size_t lines = 0;
    for (const std::string& f : g_files) {
      std::ifstream in(f, std::ios::binary);
      while (std::getline(in, line)) ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
}

void BM_RecordResult(benchmark::State& state) {
  LoadCatalogue();
  int n = 0;
  for (auto _ : state) RecordResult(ExerciseInfoTable.Items[500].Id, ExerciseInfoTable.Items[500].TypeCode, ++n % 101);
}

void BM_PlainWriteWithFsync(benchmark::State& state) {
  const std::string bytes(static_cast<size_t>(ExerciseInfoCapacity) * ExerciseInfoRecordSize, 'x');
  const std::string path = g_dir + "User/plain.bin";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
  }
}

// The start-up's part of (a): the course tables, one loader after another.
void BM_CourseTablesTogether(benchmark::State& state) {
  for (auto _ : state) LoadCourseData();
}

// The loaders one by one, to show where the time of (a) goes.
void BM_EachLoader(benchmark::State& state) {
  static const char* const names[] = {"LoadSbAll (word bank)", "LoadCourseItems", "LoadDialogues",
                                      "BuildCatalogue", "LoadCatalogue", "the smaller tables and teksty.txt"};
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: LoadSbAll(); break;
      case 1: LoadCourseItems(); break;
      case 2: LoadDialogues(); break;
      case 3: BuildCatalogue(); break;
      case 4: LoadCatalogue(); break;
      default:
        LoadTextCatalogue();
        ReadCrosswords();
        ReadComprehension();
        ReadFeedbackFlags();
        ReadIntroRecords();
        ReadIntroSentences();
        ReadLessonIndex();
        break;
    }
  }
  state.SetLabel(names[state.range(0)]);
}

// The platform writer alone with the same 548,000 bytes: what the atomic
// replacement (temporary file, flush, rename, folder flush) costs by itself.
void BM_WriteFileAtomicAlone(benchmark::State& state) {
  const std::string bytes(static_cast<size_t>(ExerciseInfoCapacity) * ExerciseInfoRecordSize, 'x');
  for (auto _ : state)
    if (!platform::WriteFileAtomic(g_dir + "User/atomic.bin", bytes)) state.SkipWithError("write failed");
}

// (b) interleaved: one RecordResult, then one plain write with fsync, in
// turn, so that both meet the same disk; the medians give the ratio that is
// printed (fsync times swing with whatever else the disk is doing).
double g_interleavedRatio = -1;
double g_interleavedWriterRatio = -1;

void BM_RecordResultInterleavedWithPlainWrite(benchmark::State& state) {
  LoadCatalogue();
  const std::string bytes(static_cast<size_t>(ExerciseInfoCapacity) * ExerciseInfoRecordSize, 'x');
  const std::string path = g_dir + "User/plain.bin";
  std::vector<double> record, plain, writer;
  int n = 0;
  auto now = [] { return std::chrono::steady_clock::now(); };
  auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (auto _ : state) {
    auto t0 = now();
    RecordResult(ExerciseInfoTable.Items[500].Id, ExerciseInfoTable.Items[500].TypeCode, ++n % 101);
    auto t1 = now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
    auto t2 = now();
    platform::WriteFileAtomic(g_dir + "User/atomic.bin", bytes);
    auto t3 = now();
    record.push_back(ms(t1 - t0));
    plain.push_back(ms(t2 - t1));
    writer.push_back(ms(t3 - t2));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double r = median(record), p = median(plain), w = median(writer);
  state.counters["RecordResult_ms"] = r;
  state.counters["plain_write_ms"] = p;
  state.counters["writer_alone_ms"] = w;
  g_interleavedRatio = p > 0 ? r / p : -1;
  g_interleavedWriterRatio = p > 0 ? w / p : -1;
}

BENCHMARK(BM_LoadStartUpData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadForAReturningLearner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadWithoutTheControlFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineReadOfTheSameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CourseTablesTogether)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EachLoader)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordResult)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteWithFsync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFileAtomicAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordResultInterleavedWithPlainWrite)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  platform::SetMessageHandler([](const platform::Message&) { return true; });
  GenerateCourse();
  RatioReporter reporter = RunRatioBenchmarks(argc, argv);
  std::printf("\nratio (a) start-up loaders / plain read of the same bytes: %.2f\n",
              reporter.Ratio("BM_LoadStartUpData", "BM_PlainReadOfTheSameBytes"));
  std::printf("ratio (a) for a returning learner (no catalogue build) / plain read of those files: %.2f\n",
              reporter.Ratio("BM_LoadForAReturningLearner", "BM_PlainReadWithoutTheControlFiles"));
  std::printf("ratio (a) against a line-by-line read of the same files: %.2f\n",
              reporter.Ratio("BM_LoadStartUpData", "BM_PlainLineReadOfTheSameFiles"));
  std::printf("ratio (b) RecordResult with atomic save / plain write with fsync, medians of 300 interleaved "
              "runs: %.2f\n",
              g_interleavedRatio);
  std::printf("          the platform writer alone / plain write with fsync, same runs: %.2f\n",
              g_interleavedWriterRatio);
  std::printf("          separate runs (means): RecordResult %.2f, writer alone %.2f\n",
              reporter.Ratio("BM_RecordResult", "BM_PlainWriteWithFsync"),
              reporter.Ratio("BM_WriteFileAtomicAlone", "BM_PlainWriteWithFsync"));
  std::filesystem::remove_all(g_dir);
  return 0;
}
