// Printing a textbook page to PDF: the viewer's PrintPages (the print copy,
// its layout for the printable width, the page loop) against Qt's
// QTextDocument::print of the same page to a PDF printer, A4 with 2 cm
// margins at the printer's high resolution on both sides. The page is the
// demo course's irregular verbs page, its body repeated until ours prints
// 10 pages or more; beside it a page of text without tables (paragraphs
// with bold, italic and coloured runs, headings and lists) of 10 printed
// pages. Reading the page is outside the timing on both sides.
//
// Real time (a print writes a file), medians when run with
// --benchmark_repetitions; the ratio ours / Qt is printed at the end.
//
// Measured 2026-12-13 (medians of 3-5 repetitions, shared 8-core machine,
// three runs): irregular verbs page, 10 pages: 0.25-0.28 (its tables were
// not laid out yet on our side); text without tables, 10 pages: 0.76-0.93
// (ours 50-70 ms, Qt 66-75 ms).
// Measured 2026-12-14 (medians of 5 repetitions, the same machine busy with
// other builds, six runs): irregular verbs page, 13 pages (its tables laid
// out): 0.49-0.59; text without tables: 0.61-0.83. Ours paints each page
// twice: once on a device that keeps nothing, writing no text, to find
// where the page ends, then on paper clipped there, writing only the text
// whose middle lies on that page, so that no text reaches the PDF twice.
#include "html/print/vw_printer.h"
#include "html/view/viewer.h"
#include "platform/codepage.h"
#include "platform/textfile.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The two pages: code-page 1250 bytes, and the same for Qt (the sheet
// inlined); their folder holds pictures and the style sheet.
std::string g_html[2];
QString g_unicode[2];
std::string g_folder;
std::string g_ours, g_qt;  // the PDF files written
int g_pages[2] = {0, 0};

// The demo course beside the benchmarks (build/program), or where
// LEXAVO_PROGRAM_DIR says.
std::string ProgramFolder() {
  if (const char* dir = std::getenv("LEXAVO_PROGRAM_DIR")) return std::string(dir) + "/";
  const std::string exe = QCoreApplication::applicationFilePath().toStdString();
  return exe.substr(0, exe.find_last_of('/') + 1) + "../program/";
}

// The page with its body repeated `times` times.
std::string Repeated(const std::string& page, int times) {
  const size_t open = page.find("<body>"), close = page.find("</body>");
  if (open == std::string::npos || close == std::string::npos) return page;
  const std::string body = page.substr(open + 6, close - open - 6);
  std::string out = page.substr(0, close);
  for (int i = 1; i < times; ++i) out += body;
  return out + page.substr(close);
}

std::unique_ptr<THTMLViewer> MakeViewer() {
  auto v = std::make_unique<THTMLViewer>();
  v->resize(800, 600);
  v->SetCharSet(platform::CentralEuropeanCharset);
  return v;
}

// Prints page k with ours and tells how many pages it gave.
int OurPages(int k) {
  auto v = MakeViewer();
  v->LoadHtmlString(g_html[k], g_folder + "Po_nieregularne.htm");
  return v->PrintPages(1, THTMLViewer::LastScreenPrintPage) ? v->PrintPageNumber() : 0;
}

// Grammar text without tables: `n` sections.
std::string TextPage(int n) {
  QString page = QStringLiteral("<html><head><title>Powtórka</title></head><body>");
  for (int i = 1; i <= n; ++i)
    page += QStringLiteral(
                "<h2>Część %1</h2><p>Czasowniki <b>nieregularne</b> mają własne formy czasu przeszłego, "
                "na przykład <i>go – went – gone</i> albo <i>see – saw – seen</i>. Ucz się ich "
                "<font color=\"#c0392b\">grupami</font> i powtarzaj je na głos każdego dnia, "
                "a potem układaj z nimi krótkie zdania o tym, co robiłeś wczoraj.</p>"
                "<ul><li>I went to school.</li><li>She saw a film.</li><li>We ate pizza.</li></ul>")
                .arg(i);
  return platform::FromUnicode(page + QStringLiteral("</body></html>"), 1250);
}

bool Prepare() {
  g_folder = ProgramFolder() + "Podrecz/";
  const auto page = platform::ReadFileBytes(g_folder + "Po_nieregularne.htm");
  const auto sheet = platform::ReadFileBytes(g_folder + "podrecznik.css");
  if (!page || !sheet) return false;
  const QString tmp = QDir::tempPath();
  g_ours = (tmp + QStringLiteral("/lexavo-bench-print-ours.pdf")).toStdString();
  g_qt = (tmp + QStringLiteral("/lexavo-bench-print-qt.pdf")).toStdString();
  SelectedPrinter().OutputFile = g_ours;
  // Repeat the body until our print has 10 pages.
  for (int times = 1; times <= 10 && g_pages[0] < 10; ++times) {
    g_html[0] = Repeated(*page, times);
    g_pages[0] = OurPages(0);
  }
  for (int n = 10; n <= 200 && g_pages[1] < 10; n += 5) {
    g_html[1] = TextPage(n);
    g_pages[1] = OurPages(1);
  }
  for (int k = 0; k < 2; ++k) {
    g_unicode[k] = platform::ToUnicode(g_html[k], 1250);
    g_unicode[k].replace(QStringLiteral("<link rel=\"stylesheet\" href=\"podrecznik.css\">"),
                         QStringLiteral("<style>") + platform::ToUnicode(*sheet, 1250) + QStringLiteral("</style>"));
  }
  return g_pages[0] > 0 && g_pages[1] > 0;
}

void BM_Print_Ours(benchmark::State& state) {
  auto v = MakeViewer();
  v->LoadHtmlString(g_html[state.range(0)], g_folder + "Po_nieregularne.htm");
  for (auto _ : state)
    if (!v->PrintPages(1, THTMLViewer::LastScreenPrintPage)) state.SkipWithError("the print failed");
}

void BM_Print_Qt(benchmark::State& state) {
  QTextDocument doc;
  doc.setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(g_folder)));
  doc.setHtml(g_unicode[state.range(0)]);
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(g_qt));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter));
    doc.print(&printer);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (!Prepare()) {
    std::fprintf(stderr, "the demo course's Podrecz/Po_nieregularne.htm is not there (LEXAVO_PROGRAM_DIR)\n");
    return 1;
  }
  benchmark::RegisterBenchmark("BM_Print_Ours", BM_Print_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Print_Qt", BM_Print_Qt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
  RatioReporter reporter = RunRatioBenchmarks(argc, argv, RatioReporter::Clock::Real);
  std::printf("\nprinting to PDF, ours / Qt (real time):\n");
  std::printf("  irregular verbs page, %d pages: %.2f\n", g_pages[0],
              reporter.Ratio("BM_Print_Ours/0", "BM_Print_Qt/0"));
  std::printf("  text without tables, %d pages: %.2f\n", g_pages[1],
              reporter.Ratio("BM_Print_Ours/1", "BM_Print_Qt/1"));
  QFile::remove(QString::fromStdString(g_ours));
  QFile::remove(QString::fromStdString(g_qt));
  return 0;
}
