// Reading textbook-like pages of 10 KB, 100 KB and 1 MB: tokenizer and
// builder into the recording document. The peer is Qt's own HTML reader
// (QTextDocument::setHtml of the same page), which also builds its text
// blocks. Reported: MB/s of ours, the time per KB at 1 MB against 10 KB
// (linear reading keeps it near 1), and ours / Qt.
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "html/view/model_builder.h"
#include "ratio_reporter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// A grammar page: headings, paragraphs with inline tags and entities,
// lists, an example table, a PRE block and links, repeated to the size.
std::string MakePage(size_t bytes) {
  // The p.note rule in the style block is matched by the class=note paragraph in each section
  // below, so reading the page also exercises style rules that apply.
  std::string page =
      "<html><head><title>Present Simple</title><style>p.note { color: #336699 } td { padding: 2px }</style>"
      "</head>\n<body bgcolor=\"#ffffff\">\n";
  int n = 0;
  // The size is tested before a section is added, so the page ends at the first section boundary
  // at or past the requested size, plus the closing tags. Asking for 0 bytes gives a page with no
  // sections.
  while (page.size() < bytes) {
    ++n;
    // One formatted section takes less than half of this buffer. snprintf would cut a longer one
    // short without any error, so enlarge the buffer if the section grows much.
    char buf[2048];
    std::snprintf(buf, sizeof buf,
                  "<h2><a name=\"s%d\">Section %d</a></h2>\n"
                  "<p class=note>We use <b>Present Simple</b> for <i>habits</i> &amp; facts: "
                  "<font color=\"#aa0000\">I work</font>, she work<u>s</u>. Polish: &#261;&#281;&oacute;.</p>\n"
                  "<ul><li>I <em>play</em> tennis.<li>He <strong>plays</strong> chess.<li>They "
                  "<span style=\"color: green\">go</span> home.</ul>\n"
                  "<table border=1 cellpadding=3><caption>To be</caption><col width=80><col width=120>"
                  "<tr><th>Person<th>Form<tr><td>I<td>am<tr><td>you<td>are<tr><td>he<td>is</table>\n"
                  "<pre>I  work\nyou  work\nhe  works</pre>\n"
                  "<p>See <a href=\"Po_to_be.htm#s%d\">to be</a> and listen: <a href=\"s%d.wav\">play</a>.<br>\n"
                  "Next line of the example text, long enough to wrap in the window.</p>\n",
                  n, n, n, n);
    page += buf;
  }
  return page + "</body></html>\n";
}

// Builds each size once and keeps it for the whole run. The returned reference stays good when
// other sizes are added later, because std::map does not move its elements on insertion.
const std::string& Page(size_t kb) {
  static std::map<size_t, std::string> pages;
  auto it = pages.find(kb);
  if (it == pages.end()) it = pages.emplace(kb, MakePage(kb * 1024)).first;
  return it->second;
}

// The page is fetched before the timed loop, so generating it is not measured. Each iteration
// starts with an empty recorder, and destroying that recorder is part of the measured time.
void BM_ReadPage(benchmark::State& state) {
  const std::string& page = Page(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    TTreeRecorder doc;
    ReadHtmlDocument(page, doc);
    benchmark::DoNotOptimize(doc.NodeCount());
  }
  // Uses the actual page length, not the nominal size in the argument, since a page runs a little
  // over it.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

// The same pages built into a real document (sections, fonts, blocks).
void BM_BuildDocument(benchmark::State& state) {
  const std::string& page = Page(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    TModelBuilder doc;
    ReadHtmlDocument(page, doc);
    benchmark::DoNotOptimize(doc.Document().SectionCount);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

void BM_Peer_QtSetHtml(benchmark::State& state) {
  // The conversion to UTF-16 stays outside the timing. The page is plain ASCII, with Polish
  // letters written as entities, so one QChar stands for one byte and page.size() below is still a
  // byte count.
  const QString page = QString::fromLatin1(Page(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    QTextDocument doc;
    doc.setHtml(page);
    benchmark::DoNotOptimize(doc.blockCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size());
}

// The arguments become part of the benchmark names, such as BM_ReadPage/1024, which main looks up
// as strings. Change a size here and the names and divisors there must follow.
BENCHMARK(BM_ReadPage)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDocument)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_QtSetHtml)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before the application object exists, because QGuiApplication picks its platform plugin on
  // construction. A value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  RatioReporter reporter = RunRatioBenchmarks(argc, argv);
  // Gives -1 for a benchmark that has no recorded time, for instance one left out by a filter; the
  // prints below test for a positive value.
  const auto perKb = [&](const char* name, double kb) {
    const auto it = reporter.times.find(name);
    return it == reporter.times.end() ? -1.0 : it->second / kb;
  };
  const double small = perKb("BM_ReadPage/10", 10), large = perKb("BM_ReadPage/1024", 1024);
  std::printf("\ntime per KB, 1 MB page / 10 KB page: %.2f\n", small > 0 ? large / small : -1.0);
  // Takes the time as milliseconds per KB: 1000 / large is KB per second, and 1024 KB make one MB.
  // At 0.01 ms per KB this prints 97.7 MB/s.
  if (large > 0) std::printf("reading speed at 1 MB: %.1f MB/s\n", 1000.0 / 1024.0 / large);
  const double bSmall = perKb("BM_BuildDocument/10", 10), bLarge = perKb("BM_BuildDocument/1024", 1024);
  std::printf("real document: time per KB, 1 MB page / 10 KB page: %.2f\n", bSmall > 0 ? bLarge / bSmall : -1.0);
  // Linux reports ru_maxrss in KB, hence the division by 1024. It is the peak of the whole
  // process, with Qt's runs and the cached pages included.
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak memory of the run: %ld MB\n", ru.ru_maxrss / 1024);
  for (const char* arg : {"10", "100", "1024"})
    std::printf("ratio real document %s KB page, ours / Qt setHtml: %.2f\n", arg,
                reporter.Ratio(std::string("BM_BuildDocument/") + arg, std::string("BM_Peer_QtSetHtml/") + arg));
  for (const char* arg : {"10", "100", "1024"})
    std::printf("ratio read %s KB page, ours / Qt setHtml: %.2f\n", arg,
                reporter.Ratio(std::string("BM_ReadPage/") + arg, std::string("BM_Peer_QtSetHtml/") + arg));
  return 0;
}
