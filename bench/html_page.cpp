// A textbook page on screen: read, laid out at the viewer's width (993) and
// painted into one window's worth of pixels (993 x 768), for the demo
// course's pages, for generated pages of 10 KB, 100 KB and 1 MB, for
// generated pages of conjugation tables of the same sizes and for the same
// paragraphs flat and inside tables nested 1 to 5 deep. The peer
// is Qt's QTextDocument on the same text: setHtml, setTextWidth(993), its
// full height (which finishes its layout, as a viewer needs it for the
// scroll bar) and drawContents into an image of the same size.
//
// Three stages, each ours and the peer's:
//   Load    read + layout + first paint, from the page's bytes in memory
//   Layout  a re-layout of the read page (widths 993 and 977 in turn, so
//           that neither side can keep the last layout)
//   Scroll  one paint of the whole window one line (16 pixels) further down
//
// Reported: every ratio ours / Qt, the demo pages together, and the time
// per KB at 1 MB against 10 KB for both (a layout that grows linearly keeps
// it near 1). CPU time, medians when run with --benchmark_repetitions.
// With LEXAVO_BENCH_SNAPSHOTS=<folder> the first window of each demo page,
// ours and Qt's, and ours one line further down are saved there as PNG
// before the run, to look at side by side.
//
// Measured 2026-12-13 (medians of 3 repetitions, CPU time, shared 8-core
// machine, two runs), with line layout and painting in place:
//   demo pages together, load+layout+paint: 9.9-11.3 ms against Qt's
//   20.4-21.2 ms, 0.48-0.53; per page 0.26 .. 0.80, the two long pages
//   0.46-0.61 and 0.53.
//   generated pages: load+layout+paint 0.59-0.66 / 0.60-0.66 / 0.63-0.70
//   (10 KB, 100 KB, 1 MB); re-layout 0.08 / 0.26-0.33 / 0.37; one-line
//   scroll 0.53 / 0.54 / 1.43-1.75 (a paint still walks every block of
//   the page; Qt's finds the first visible one).
//   time per KB, 1 MB against 10 KB: ours 0.70-0.92, Qt 0.66-0.86.
// With tables laid out and painted (medians of 3, machine load 20-35):
//   table pages 0.30 / 0.32 / 0.32 of Qt (10 KB, 100 KB, 1 MB); time per
//   KB, 1 MB against 10 KB: ours 1.41, Qt 1.33. Demo pages with tables
//   0.26-0.51, together 0.37. Nested 1..5 deep against flat: 1.65, 1.74,
//   1.02, 1.02, 1.36 (Qt's own is about 10x its flat page at depth 5).
// Before the text measurer found fonts by object (it built each font's key
// string on every call) the demo pages together were 0.71 and the 10 KB
// page 1.74.
// With the rules a tag, class, id and state may meet worked out once per
// style list, fonts shared per family, size and style, and each section
// measured once for its narrowest and widest width (medians of 3, CPU time,
// bench pinned to a core of its own while fuzzers ran on others):
//   generated pages 0.41 / 0.39 / 0.28 (10 KB, 100 KB, 1 MB); tables 0.24 /
//   0.22 / 0.23; one-line scroll at 1 MB 0.54; time per KB, 1 MB against
//   10 KB, ours 0.95 (Qt 1.36); demo pages together 0.33 (0.24 .. 0.62).
//   81 real pages from /usr/share/doc: load median 0.43, p90 0.66, worst
//   0.93 (the nodejs index, before 1.44: its 17 KB sheet has many rules
//   for links, and every link has a class of its own); scroll median 0.43.
//   Deep lists (Deep_Ours): 20,000 nested items 76 ms, 1.09x the same
//   items in one list and 1.30x 20,000 DIVs side by side; nested DIVs
//   past the reader's cap are dropped, so DIV x 20,000 nested holds about
//   a hundred blocks and takes 2.8 ms.
// With the rules of the default sheet, of linked sheets and of STYLE
// elements kept between pages (a page that reaches the rules an earlier
// page had takes what that page built), 242 real pages, 30 or 31 from each
// of cmake, PostgreSQL, SQLite, Python, git, libxslt, Node.js and valgrind
// (LEXAVO_BENCH_REAL=doc LEXAVO_BENCH_REAL_MAX=30, --benchmark_filter=
// 'Load_.*/real/' --benchmark_min_time=0.1s --benchmark_repetitions=3,
// each run pinned with taskset to a core of its own, three runs, each
// page's median of the three; measured 2026-12-14 on the shared machine):
//   before: load median 0.35, p90 0.70, worst 0.94
//   after:  load median 0.29, p90 0.64, worst 0.77
//   a fourth run of both programs side by side at the same time: before
//   0.32 / 0.63 / 0.94, after 0.28 / 0.63 / 1.00 (the worst one page each
//   run, Node.js or SQLite, moves with the machine's load).
// Per folder (median, after): cmake 0.25, PostgreSQL 0.24, SQLite 0.53,
// Python 0.07, git 0.29, libxslt 0.17, Node.js 0.64, valgrind 0.42. The
// slowest are Node.js pages (160 and more links, each working out its four
// link-state fonts, three more cascades per link, with a 17 KB sheet that
// the peer, which does not follow LINK, never reads), valgrind pages with a
// large screenshot (dh-manual: a 197 KB PNG decoded on every load) and
// 4 KB SQLite pages, where the paint of the first window of text and the
// page's fixed costs are most of the time (0.52 alone on a quiet core).
//
// Peak memory of very large pages (ReportMemory, after the benchmarks; each
// side in a child process of its own, one after the other: the rise of the
// high-water mark over the resident size just before a load + layout +
// paint, after a small page warmed the fonts). Measured 2026-12-14, peak MB
// ours / Qt (ratio), CPU s ours / Qt:
//                    before the memory work         after it
//   paragraphs  1 MB    48 / 62 (0.77) 0.9/1.1      23 / 62 (0.37) 0.3/0.6
//   paragraphs 20 MB   863 / 1172 (0.74) 19/110    407 / 1173 (0.35) 5/68
//   table       1 MB    93 / 79 (1.18) 1.6/2.0      62 / 79 (0.79) 0.6/1.5
//   table      20 MB  1731 / 1466 (1.18) 29/76    1173 / 1466 (0.80) 8/46
//   controls    1 MB    69 / 64 (1.07) 1.1/1.7      48 / 64 (0.74) 0.3/1.2
//   controls   20 MB  1236 / 1181 (1.05) 23/51     867 / 1182 (0.73) 8/38
// What went: a kilobyte of box values in every block (blocks of one style
// share one copy), a font and link fields in every font run (runs share
// fonts and keep links apart), 136-byte builder nodes on the heap (56 in a
// deque), break flags per character (none where every one may break), a
// 1.8 KB token made for every character added alone. A table cell (232 +
// 200 bytes) and a line (72) are as they were.
//
// Long forms (Form_*): a table of 12,000 / 24,000 / 48,000 rows with a text
// field in each, in the viewer at 1024 x 768, shown, left for a short page
// and closed with the page in it, beside plain Qt doing the same to as many
// line edits on one panel (ReportForms prints each size against half of it:
// 2.00 is linear). Measured 2026-12-14, medians of 3, CPU time, pinned to
// one core of the shared machine, s (growth at 24,000 and 48,000):
//                         12,000   24,000   48,000   growth
//   ours, before           1.84     4.58    12.13    2.48  2.65
//     of which the close   0.72     2.28     7.83    3.19  3.43
//   ours, after            1.37     2.90     6.03    2.11  2.08
//     of which the close   0.23     0.50     1.04    2.22  2.06
//   Qt's peer              0.60     1.42     2.74    2.36  1.94
//   ours, rows, no fields  0.46     1.02     2.00    2.21  1.95
// What was quadratic: each widget of a page that went waited with a
// deferred deletion of its own, and a widget that its panel deletes before
// its turn (the viewer closing) searches Qt's one list of posted events
// for it. A page's widgets now wait together under one. The same under
// Xvfb (xcb), one run: 1.37 / 2.71 / 5.15 s, against Qt's 0.56 / 0.99 /
// 2.79.
#include "html/images/painters.h"
#include "html/reader/html_reader.h"
#include "html/view/controls.h"
#include "html/view/model_builder.h"
#include "html/view/viewer.h"
#include "platform/codepage.h"
#include "platform/textfile.h"
#include "ratio_reporter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 993, kHeight = 768, kLine = 16;

struct Page {
  std::string name;    // the benchmark's name part
  std::string folder;  // pictures and style sheets are relative to it ("" for none)
  std::string bytes;   // the page in the course code page (or in UTF-8)
  QString styleSheet;  // the linked sheet, for the peer (it does not follow LINK)
  double kb = 0;
  bool utf8 = false;  // a page of the real-page sample
};

bool IsReal(const Page& p) { return p.name.rfind("real/", 0) == 0; }

std::vector<Page> g_pages;

// ---- generated pages ------------------------------------------------------

// Paragraphs of grammar text with bold, italic and coloured runs, links
// within and between pages, lists of examples and headings with anchors,
// repeated to the size; Polish letters as code-page bytes.
std::string MakePage(size_t bytes) {
  QString page =
      "<html><head><title>Czasy: powtórka</title></head>\n"
      "<body link=\"#1f5fa8\" vlink=\"#7d4ea8\">\n<h1>Powtórka czasów</h1>\n";
  int n = 0;
  while (static_cast<size_t>(page.size()) < bytes) {
    ++n;
    const QString s = QString::number(n);
    page += "<h2><a name=\"r" + s + "\">Rozdział " + s + "</a></h2>\n";
    page +=
        "<p>Czasu <b>Present Simple</b> używamy, mówiąc o <i>zwyczajach</i> i faktach: <i>I work, she "
        "works</i>. W trzeciej osobie dodajemy końcówkę <b>-s</b>, a pytania tworzymy z <b><i>do</i></b> "
        "i <b><i>does</i></b>. Zobacz też <a href=\"Po_to_be.htm#pytania\">pytania z to be</a> "
        "i <a href=\"#r" +
        s + "\">początek rozdziału</a>.</p>\n";
    page +=
        "<ul><li>I <em>play</em> tennis on Sundays.<li>He <strong>plays</strong> chess with his "
        "brother.<li>They <font color=\"#c0392b\">go</font> home by bus.</ul>\n";
    page +=
        "<p>Niemiecki: <i>Ich arbeite, er arbeitet.</i> Francuski: <i>Je travaille, il travaille.</i> "
        "Różnica między <b>Present Simple</b> a <b>Present Continuous</b> jest ważniejsza niż każdy "
        "z tych czasów osobno, więc ucz się ich parami i zapisuj przykłady o sobie.<br>\n"
        "Następna linia przykładu, dość długa, by zawinąć się w oknie podręcznika.</p>\n";
    page += "<ol><li><a href=\"Po_past_simple.htm#top\">Past Simple</a><li><a href=\"Po_future.htm\">Future</a></ol>\n";
  }
  page += "</body></html>\n";
  return platform::FromUnicode(page, 1250);
}

// Conjugation tables as the textbook has them (column widths, a caption,
// spans, a border, background colours), with a heading and a paragraph
// between them, repeated to the size.
std::string MakeTablePage(size_t bytes) {
  QString page = "<html><head><title>Odmiana</title></head>\n<body>\n<h1>Tabele odmiany</h1>\n";
  const char* verbs[] = {"work", "play", "go", "see", "have", "be", "do", "make", "take", "come"};
  int n = 0;
  while (static_cast<size_t>(page.size()) < bytes) {
    ++n;
    const QString s = QString::number(n);
    page += "<h2>Tabela " + s +
            "</h2>\n<p>Odmiana czasowników w czasie <b>Present Simple</b> i <i>Past "
            "Simple</i>; porównaj formy w kolumnach.</p>\n";
    page +=
        "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\" bgcolor=\"#f4f8fc\">\n"
        "<caption align=\"bottom\">Tabela " +
        s +
        "</caption>\n"
        "<colgroup align=\"left\"><col width=\"20%\"><col width=\"40%\" align=\"center\"><col width=\"40%\">"
        "</colgroup>\n<tr><th>Osoba<th>Present<th>Past\n";
    for (int r = 0; r < 10; ++r) {
      const QString v = verbs[(n + r) % 10];
      if (r == 4)
        page += "<tr bgcolor=\"#fff4e0\"><td rowspan=\"2\">he / she<td>" + v + "s<td>" + v + "ed\n<tr><td>it " + v +
                "s<td><i>it " + v + "ed</i>\n";
      else if (r == 5) continue;
      else if (r == 8)
        page += "<tr><td>we / they<td colspan=\"2\">we " + v + ", they " + v + " &ndash; <b>" + v + "ed</b>\n";
      else page += "<tr><td>osoba " + QString::number(r + 1) + "<td>I " + v + " every day<td>I " + v + "ed yesterday\n";
    }
    page += "</table>\n";
  }
  page += "</body></html>\n";
  return platform::FromUnicode(page, 1250);
}

// The same paragraphs flat (depth 0) or inside tables nested `depth` deep.
std::string MakeNestedPage(int depth) {
  QString text;
  for (int i = 0; i < 40; ++i)
    text +=
        "<p>Czasu <b>Present Simple</b> używamy, mówiąc o <i>zwyczajach</i> i faktach: <i>I work, she "
        "works</i>. W trzeciej osobie dodajemy końcówkę <b>-s</b>.</p>\n";
  QString page = "<html><body>\n";
  for (int d = 0; d < depth; ++d) page += "<table border=\"1\" cellpadding=\"2\"><tr><td>\n";
  page += text;
  for (int d = 0; d < depth; ++d) page += "</td></tr></table>\n";
  page += "</body></html>\n";
  return platform::FromUnicode(page, 1250);
}

// ---- the pipelines ----------------------------------------------------------

struct Ours {
  std::unique_ptr<TModelBuilder> model;
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  int height = 0;

  void Read(const Page& page) {
    model = std::make_unique<TModelBuilder>(238);
    model->Document().ImageFolder = page.folder;
    THtmlEvents ev;
    // Linked sheets are parsed once and kept, and so are the rules they
    // add to a new page, as in the viewer while a reader opens one page
    // after another.
    const std::string folder = page.folder;
    if (!folder.empty())
      ev.ParsedStyleSheet = [folder](const std::string& href) {
        return ParsedStyleSheetFile(QDir::cleanPath(QString::fromStdString(folder + href)).toStdString());
      };
    // Sheets of real pages are named relative to the page, "../" and all,
    // as the viewer finds them; like the viewer, a missing sheet is looked
    // for once.
    if (!IsReal(page) && !page.folder.empty()) ev.StyleSheet = StyleSheetsUnder(page.folder);
    ReadHtmlDocument(page.bytes, *model, ev);
  }
  void Layout(int width) {
    int scrollWidth = 0, curs = 0;
    height = model->Document().LayoutDocument(0, width, kHeight, scrollWidth, curs);
  }
  void Paint(int yOff) {
    TSectionList& doc = model->Document();
    doc.SetYOffset(yOff);
    image.fill(doc.Background == ColorNone ? QColor(Qt::white) : ToQColor(doc.Background));
    QPainter p(&image);
    doc.PaintDocument(p, QRect(0, 0, kWidth, kHeight), 6000, 0, 0, 0, 0);
  }
};

struct Peer {
  std::unique_ptr<QTextDocument> doc;
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  qreal height = 0;

  void Read(const Page& page) {
    doc = std::make_unique<QTextDocument>();
    if (!page.folder.empty())
      doc->setMetaInformation(QTextDocument::DocumentUrl,
                              QUrl::fromLocalFile(QString::fromStdString(page.folder)).toString());
    doc->setDefaultStyleSheet(page.styleSheet);
    doc->setHtml(page.utf8 ? QString::fromUtf8(page.bytes) : platform::ToUnicode(page.bytes, 1250));
  }
  void Layout(int width) {
    doc->setTextWidth(width);
    height = doc->size().height();
  }
  void Paint(int yOff) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(0, -yOff);
    doc->drawContents(&p, QRectF(0, yOff, kWidth, kHeight));
  }
};

template <class Side>
void Load(benchmark::State& state, const Page* page) {
  for (auto _ : state) {
    Side s;
    s.Read(*page);
    s.Layout(kWidth);
    s.Paint(0);
    benchmark::DoNotOptimize(s.height);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page->bytes.size()));
}

template <class Side>
void Relayout(benchmark::State& state, const Page* page) {
  Side s;
  s.Read(*page);
  bool narrow = false;
  for (auto _ : state) {
    s.Layout(narrow ? kWidth - 16 : kWidth);
    narrow = !narrow;
    benchmark::DoNotOptimize(s.height);
  }
}

template <class Side>
void Scroll(benchmark::State& state, const Page* page) {
  Side s;
  s.Read(*page);
  s.Layout(kWidth);
  s.Paint(0);
  for (auto _ : state) {
    s.Paint(kLine);
    benchmark::ClobberMemory();
  }
}

// ---- deep nesting -------------------------------------------------------------

// Elements nested 20,000 deep around one word: read, laid out three times
// (widths 993, 977, 993) and painted, as the viewer does for a page it
// shows and resizes. Lists against DIVs of the same depth: the layout of
// each block asks for its content's narrowest and widest widths, which must
// not be worked out again for every block above.
constexpr int kDeep = 20000;

std::string DeepPage(const char* open) {
  std::string page;
  for (int i = 0; i < kDeep; ++i) page += open;
  return page + "deep";
}

// Past the reader's nesting cap a DIV is dropped, while a list item still
// becomes an item of the innermost list: the deep list holds 20,000 items
// where the DIVs hold about a hundred. The same items side by side in one
// list show what the items cost without the depth.
std::string FlatList() {
  std::string page = "<ul>";
  for (int i = 0; i < kDeep; ++i) page += "<li>";
  return page + "deep";
}

// DIVs side by side, as many as the list has items: the DIV page with the
// list's number of blocks.
std::string SiblingDivs() {
  std::string page = "<div>";
  for (int i = 1; i < kDeep; ++i) page += "</div><div>";
  return page + "deep";
}

void Deep(benchmark::State& state, const char* open) {
  const std::string kind = open ? open : "";
  const Page page{"deep", "",
                  kind == "flat"   ? FlatList()
                  : kind == "divs" ? SiblingDivs()
                                   : DeepPage(open),
                  QString(), 0};
  for (auto _ : state) {
    Ours s;
    s.Read(page);
    s.Layout(kWidth);
    s.Layout(kWidth - 16);
    s.Layout(kWidth);
    s.Paint(s.height > kHeight ? s.height - kHeight : 0);
    benchmark::DoNotOptimize(s.height);
  }
}

// ---- peak memory of very large pages ------------------------------------------

// One table of conjugation rows, as large as asked in bytes or, with
// `rows` above 0, of that many rows; with `controls`, a text field for the
// learner's answer in every row.
std::string MakeLongTablePage(size_t bytes, bool controls, int rows = 0) {
  QString page =
      "<html><head><title>Odmiana</title></head>\n<body>\n<h1>Wszystkie formy</h1>\n"
      "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">\n"
      "<tr><th>Osoba<th>Present<th>Past\n";
  const char* verbs[] = {"work", "play", "go", "see", "have", "be", "do", "make", "take", "come"};
  for (int n = 0; rows > 0 ? n < rows : static_cast<size_t>(page.size()) < bytes; ++n) {
    const QString v = verbs[n % 10], s = QString::number(n);
    page += "<tr><td>osoba " + s + "<td>I " + v + " every day, <b>" + v + "s</b><td>";
    if (controls) page += "<input type=\"text\" name=\"f" + s + "\" size=\"12\"> ";
    page += "I " + v + "ed yesterday\n";
  }
  page += "</table>\n</body></html>\n";
  return platform::FromUnicode(page, 1250);
}

// Short paragraphs of one line each, one after another, as large as asked:
// what a page costs per block, section and line rather than per character.
std::string MakeShortParagraphPage(size_t bytes) {
  QString page = "<html><body>\n";
  for (int n = 1; static_cast<size_t>(page.size()) < bytes; ++n)
    page += "<p>To jest akapit numer " + QString::number(n) + ", krótki.</p>\n";
  page += "</body></html>\n";
  return platform::FromUnicode(page, 1250);
}

// A kind that names a file (a path from "/") is that page as it is.
std::string MemoryPage(const std::string& kind, int mb) {
  if (kind.rfind('/', 0) == 0) return platform::ReadFileBytes(kind).value_or("");
  const size_t bytes = static_cast<size_t>(mb) * 1024 * 1024;
  if (kind == "short") return MakeShortParagraphPage(bytes);
  if (kind == "table") return MakeLongTablePage(bytes, false);
  if (kind == "controls") return MakeLongTablePage(bytes, true);
  return MakePage(bytes);
}

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::stol(line.substr(n));
  return -1;
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The viewer a learner sees, at the screen's 1024 x 768: the page loaded
// from its bytes, painted, and painted again scrolled to its end.
struct ViewerSide {
  THTMLViewer viewer;
  ViewerSide() {
    viewer.resize(1024, 768);
    viewer.show();
    Settle();
  }
  void Settle() {
    QApplication::processEvents();
    viewer.viewport()->repaint();
  }
  void Show(const Page& page) {
    viewer.LoadHtmlString(page.bytes);
    Settle();
    viewer.SetVScrollPos(viewer.DocHeight());
    Settle();
  }
};

// Its peer: QTextBrowser of the same size, the same page, its full height
// (which finishes its layout) and the same two paints. QTextBrowser shows no
// form controls: for each INPUT of the page it gets the text field a Qt
// page needs to take the learner's answer, shown and parked left of its
// panel as the viewer parks the controls out of sight.
struct BrowserSide {
  QTextBrowser browser;
  std::vector<std::unique_ptr<QLineEdit>> fields;
  BrowserSide() {
    browser.resize(1024, 768);
    browser.show();
    Settle();
  }
  void Settle() {
    QApplication::processEvents();
    browser.viewport()->repaint();
  }
  void Show(const Page& page) {
    fields.clear();
    browser.setHtml(page.utf8 ? QString::fromUtf8(page.bytes) : platform::ToUnicode(page.bytes, 1250));
    browser.document()->size();
    const QFont font(QStringLiteral("Times New Roman"), 10);
    for (size_t at = page.bytes.find("<input"); at != std::string::npos; at = page.bytes.find("<input", at + 1)) {
      auto field = std::make_unique<QLineEdit>(browser.viewport());
      field->setFont(font);
      field->setGeometry(-4000, 0, 100, 20);
      field->show();
      fields.push_back(std::move(field));
    }
    Settle();
    browser.verticalScrollBar()->setValue(browser.verticalScrollBar()->maximum());
    Settle();
  }
};

// The document alone: read, laid out and painted once into an image (the
// side made anew for each page, as the benchmarks do).
template <class Side>
struct DocumentSide {
  std::unique_ptr<Side> side;
  void Show(const Page& page) {
    side = std::make_unique<Side>();
    side->Read(page);
    side->Layout(kWidth);
    side->Paint(0);
  }
};

// ---- long forms ---------------------------------------------------------------

// A long form in the viewer at 1024 x 768: the long table of `rows` rows
// with a text field in each (or, with `controls` false, the same rows
// without). Three stages, reported apart in ms (CPU time) as counters:
//   show   loaded, painted at the top and at the end
//   leave  the learner goes on to a short page (its paint, and the old
//          widgets deleted once the event is over)
//   close  the window closes with the long page in it (the viewer deleted
//          at once, as at the end of the program, and what it left for
//          later done)
void Form_Ours(benchmark::State& state, bool controls) {
  const int rows = static_cast<int>(state.range(0));
  const Page page{"form", "", MakeLongTablePage(0, controls, rows), QString(), 0};
  double show = 0, leave = 0, close = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto side = std::make_unique<ViewerSide>();
    state.ResumeTiming();
    const double t0 = CpuMs();
    side->Show(page);
    const double t1 = CpuMs();
    side->viewer.LoadHtmlString("<p>Dalej</p>");
    side->Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double t2 = CpuMs();
    state.PauseTiming();
    side = std::make_unique<ViewerSide>();
    side->Show(page);
    state.ResumeTiming();
    const double t3 = CpuMs();
    side.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    close += CpuMs() - t3;
    leave += t2 - t1;
    show += t1 - t0;
  }
  state.counters["show"] = benchmark::Counter(show, benchmark::Counter::kAvgIterations);
  state.counters["leave"] = benchmark::Counter(leave, benchmark::Counter::kAvgIterations);
  state.counters["close"] = benchmark::Counter(close, benchmark::Counter::kAvgIterations);
}

// Its peer: plain Qt with the same number of line edits on one panel of a
// shown window, put through what the viewer does to each. Show: made with
// the page's font, parked left of the panel and hidden, watched by an event
// filter, its edits connected; chained in tab order; updates off; shown
// while the panel is hidden; the few in the window moved onto it; a paint.
// Leave: each hidden and deleted once the event is over, in order. Close:
// the window deleted with them on it. What the viewer costs beyond this is
// its own.
void Form_Qt(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  struct Watch : QObject {
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent*) override { return false; }
  };
  struct Window {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* panel = new QWidget(window.get());
    std::vector<QLineEdit*> fields;
    int edits = 0;
    Window() {
      window->resize(1024, 768);
      panel->setGeometry(1, 1, 1005, 766);
      window->show();
      QApplication::processEvents();
    }
    void Show(int n) {
      const QFont font(QStringLiteral("Times New Roman"), 10);
      fields.reserve(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        auto* f = new QLineEdit(panel);
        f->setFont(font);
        f->setGeometry(ParkedLeft, 0, 110, 22);
        f->hide();
        f->installEventFilter(new Watch(f));
        QObject::connect(f, &QLineEdit::textEdited, f, [this] { ++edits; });
        f->setEnabled(true);
        fields.push_back(f);
      }
      for (size_t i = 1; i < fields.size(); ++i) QWidget::setTabOrder(fields[i - 1], fields[i]);
      for (QLineEdit* f : fields) f->setUpdatesEnabled(false);
      panel->hide();
      for (QLineEdit* f : fields) f->show();
      panel->show();
      for (size_t i = 0; i < 30 && i < fields.size(); ++i) {
        fields[i]->setUpdatesEnabled(true);
        fields[i]->setGeometry(600, 40 + 24 * static_cast<int>(i), 110, 22);
      }
      QApplication::processEvents();
      panel->repaint();
    }
  };
  double show = 0, leave = 0, close = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<Window>();
    state.ResumeTiming();
    const double t0 = CpuMs();
    w->Show(n);
    const double t1 = CpuMs();
    for (QLineEdit* f : w->fields) {
      f->hide();
      f->deleteLater();
    }
    w->fields.clear();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double t2 = CpuMs();
    state.PauseTiming();
    w = std::make_unique<Window>();
    w->Show(n);
    state.ResumeTiming();
    const double t3 = CpuMs();
    w.reset();
    close += CpuMs() - t3;
    leave += t2 - t1;
    show += t1 - t0;
  }
  state.counters["show"] = benchmark::Counter(show, benchmark::Counter::kAvgIterations);
  state.counters["leave"] = benchmark::Counter(leave, benchmark::Counter::kAvgIterations);
  state.counters["close"] = benchmark::Counter(close, benchmark::Counter::kAvgIterations);
}

constexpr int kFormRows[] = {12000, 24000, 48000};

// Each size against the one half its size (2.00: linear), ours against
// Qt's, and the fields' share of ours (ours with fields less ours without),
// for the three stages together and for each.
void ReportForms(const RatioReporter& reporter) {
  const auto stage = [&](const std::string& name, const char* counter) {
    const auto it = reporter.counters.find(name);
    if (it == reporter.counters.end()) return -1.0;
    if (!*counter) {
      double sum = 0;
      for (const char* c : {"show", "leave", "close"}) sum += it->second.count(c) ? it->second.at(c) : 0;
      return sum;
    }
    return it->second.count(counter) ? it->second.at(counter) : -1.0;
  };
  bool any = false;
  for (int rows : kFormRows) any = any || stage("Form_Ours/fields/" + std::to_string(rows), "") > 0;
  if (!any) return;
  for (const char* counter : {"", "show", "leave", "close"}) {
    std::printf("\nlong forms, %s (CPU ms)\n", *counter ? counter : "show + leave + close");
    std::printf("  %6s %9s %10s %8s %9s %8s  %9s %9s %9s\n", "rows", "fields", "no fields", "share", "Qt", "ours/Qt",
                "x fields", "x share", "x Qt");
    double last[3] = {-1, -1, -1};
    for (int rows : kFormRows) {
      const std::string n = std::to_string(rows);
      const double ours = stage("Form_Ours/fields/" + n, counter), plain = stage("Form_Ours/no_fields/" + n, counter),
                   qt = stage("Form_Qt/" + n, counter);
      const double now[3] = {ours, ours >= 0 && plain >= 0 ? ours - plain : -1, qt};
      double growth[3];
      for (int i = 0; i < 3; ++i) growth[i] = last[i] > 0 && now[i] > 0 ? now[i] / last[i] : -1;
      std::printf("  %6d %9.0f %10.0f %8.0f %9.0f %8.2f  %9.2f %9.2f %9.2f\n", rows, ours, plain, now[1], qt,
                  qt > 0 ? ours / qt : -1.0, growth[0], growth[1], growth[2]);
      std::copy(now, now + 3, last);
    }
  }
  std::printf("  (x: against the row above, twice the rows; 2.00 is linear)\n");
}

// The child's side of a memory run: one side shows one page, after a small
// page has warmed its fonts and caches. The peak is the rise of the
// high-water mark over the resident size just before the load (the mark is
// set back to that size first); what stays is the resident size after the
// paint, the page still held as a viewer holds it. Prints "peak-KB kept-KB
// cpu-ms".
template <class Side>
int MemoryChild(const std::string& kind, int mb) {
  Side s;
  s.Show(Page{"warm", "", MakePage(10 * 1024), QString(), 10});
  const Page page{kind, "", MemoryPage(kind, mb), QString(), double(mb) * 1024};
  malloc_trim(0);
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  const long before = StatusKb("VmRSS:");
  const double cpu = CpuMs();
  s.Show(page);
  const double spent = CpuMs() - cpu;
  std::printf("%ld %ld %.0f\n", StatusKb("VmHWM:") - before, StatusKb("VmRSS:") - before, spent);
  std::fflush(stdout);
  return 0;
}

struct MemoryFigures {
  long peakKb = -1, keptKb = -1;
  double cpuMs = -1;
};

// Runs this program again as a child for one side and page, one child at a
// time, so that neither side's memory hides or adds to the other's.
MemoryFigures RunMemoryChild(const std::string& side, const std::string& kind, int mb) {
  MemoryFigures out;
  int fds[2];
  if (pipe(fds) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string arg = "--memory-child=" + side + ":" + kind + ":" + std::to_string(mb);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, const_cast<char*>(arg.c_str()), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (failed == 0) {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
      std::sscanf(text.c_str(), "%ld %ld %lf", &out.peakKb, &out.keptKb, &out.cpuMs);
  }
  close(fds[0]);
  return out;
}

// Peak memory and CPU time of very large pages: paragraphs, short
// paragraphs of one line each, one long table and one long table with a
// text field in every row, at the sizes in MB that LEXAVO_BENCH_MEMORY_MB
// lists (default "1,5,20"; "0" skips the tables). Each page is written to a
// file first, and each side reads it from there in a child process of its
// own: the document (a load + layout + paint) against QTextDocument, and the
// viewer shown at 1024 x 768 (load, paint, paint at the end) against
// QTextBrowser.
void ReportMemory() {
  std::vector<int> sizes;
  const QString given = qEnvironmentVariable("LEXAVO_BENCH_MEMORY_MB", "1,5,20");
  for (const QString& s : given.split(',', Qt::SkipEmptyParts))
    if (s.toInt() > 0) sizes.push_back(s.toInt());
  if (sizes.empty()) return;
  QTemporaryDir folder;
  if (!folder.isValid()) return;
  struct Row {
    std::string name;
    MemoryFigures ours, peer;
  };
  std::vector<Row> documents, viewers;
  for (const char* kind : {"paragraphs", "short", "table", "controls"})
    for (int mb : sizes) {
      const std::string file = folder.filePath(QStringLiteral("%1-%2.htm").arg(kind).arg(mb)).toStdString();
      {
        std::ofstream out(file, std::ios::binary);
        out << MemoryPage(kind, mb);
      }
      const std::string name = std::string(kind) + " " + std::to_string(mb) + " MB";
      documents.push_back({name, RunMemoryChild("ours", file, mb), RunMemoryChild("qt", file, mb)});
      viewers.push_back({name, RunMemoryChild("viewer", file, mb), RunMemoryChild("browser", file, mb)});
      std::remove(file.c_str());
    }
  const auto table = [](const char* title, const char* ours, const char* peer, const std::vector<Row>& rows) {
    std::printf("\n%s\n  %-16s %10s %10s %6s %10s %10s %10s %10s\n", title, "page", ours, peer, "ratio", "ours kept",
                "peer kept", "ours time", "peer time");
    for (const Row& r : rows)
      std::printf("  %-16s %10.1f %10.1f %6.2f %10.1f %10.1f %10.2f %10.2f (ratio %.2f)\n", r.name.c_str(),
                  r.ours.peakKb / 1024.0, r.peer.peakKb / 1024.0,
                  r.peer.peakKb > 0 ? double(r.ours.peakKb) / r.peer.peakKb : -1.0, r.ours.keptKb / 1024.0,
                  r.peer.keptKb / 1024.0, r.ours.cpuMs / 1e3, r.peer.cpuMs / 1e3,
                  r.peer.cpuMs > 0 ? r.ours.cpuMs / r.peer.cpuMs : -1.0);
  };
  table("peak memory (MB) and CPU time (s) of one load+layout+paint of the document, each side in a child process",
        "ours peak", "Qt peak", documents);
  table("the same shown in the viewer at 1024 x 768, painted at the top and at the end, against QTextBrowser", "viewer",
        "browser", viewers);
  std::fflush(stdout);
}

// ---- the pages --------------------------------------------------------------

std::string ProgramFolder() {
  if (const char* dir = std::getenv("LEXAVO_PROGRAM_DIR")) return std::string(dir) + "/";
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string exe(self, n > 0 ? size_t(n) : 0);
  return exe.substr(0, exe.find_last_of('/') + 1) + "../program/";
}

// The real-page sample: LEXAVO_BENCH_REAL=<folder>[:<folder>...] takes the
// .html or .htm pages over 2 KB under each folder (at most
// LEXAVO_BENCH_REAL_MAX per folder, 80 by default, spread evenly over the
// folder's sorted list), for example the HTML documentation that packages
// install under /usr/share/doc. LEXAVO_BENCH_REAL=doc takes the folders of
// kRealDocFolders that exist here. A folder that is missing is named and
// passed over, so the bench runs where no documentation is installed.
const char* const kRealDocFolders[] = {
    "/usr/share/doc/cmake-data/html", "/usr/share/doc/postgresql-doc-15/html",
    "/usr/share/doc/sqlite3",         "/usr/share/doc/python3.11/html",
    "/usr/share/doc/git-doc",         "/usr/share/doc/libxslt1-dev",
    "/usr/share/doc/nodejs",          "/usr/share/doc/valgrind/html",
};

void CollectRealPagesUnder(const QString& root, int max) {
  QStringList files;
  QDirIterator it(root, {"*.html", "*.htm"}, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
  while (it.hasNext()) {
    const QString f = it.next();
    if (QFileInfo(f).size() > 2048) files << f;
  }
  if (files.isEmpty()) {
    std::fprintf(stderr, "real pages: nothing under %s, passed over\n", qPrintable(root));
    return;
  }
  files.sort();
  const double step = files.size() > max ? double(files.size()) / max : 1.0;
  const QString label =
      QFileInfo(root).fileName() == "html" ? QFileInfo(QFileInfo(root).path()).fileName() : QFileInfo(root).fileName();
  for (double i = 0; i < files.size() && int(i) < files.size(); i += step) {
    const QString f = files[int(i)];
    auto bytes = platform::ReadFileBytes(f.toStdString());
    if (!bytes) continue;
    const std::string head =
        QString::fromLatin1(QByteArray::fromStdString(bytes->substr(0, 2048))).toLower().toStdString();
    Page p;
    p.name = "real/" + label.toStdString() + "/" + QDir(root).relativeFilePath(f).toStdString();
    p.folder = QFileInfo(f).absolutePath().toStdString() + "/";
    p.kb = bytes->size() / 1024.0;
    p.utf8 = head.find("utf-8") != std::string::npos || head.find("utf8") != std::string::npos;
    p.bytes = std::move(*bytes);
    g_pages.push_back(std::move(p));
  }
}

void CollectRealPages() {
  const QString roots = qEnvironmentVariable("LEXAVO_BENCH_REAL");
  if (roots.isEmpty()) return;
  const int max =
      qEnvironmentVariableIsEmpty("LEXAVO_BENCH_REAL_MAX") ? 80 : qEnvironmentVariableIntValue("LEXAVO_BENCH_REAL_MAX");
  QStringList folders;
  if (roots == "doc")
    for (const char* f : kRealDocFolders) folders << f;
  else folders = roots.split(':', Qt::SkipEmptyParts);
  for (const QString& root : folders) CollectRealPagesUnder(root, max);
}

void CollectPages() {
  const std::string folder = ProgramFolder() + "Podrecz/";
  const QString css = platform::ToUnicode(platform::ReadFileBytes(folder + "podrecznik.css").value_or(""), 1250);
  const QDir dir(QString::fromStdString(folder));
  for (const QString& f : dir.entryList({"*.htm"}, QDir::Files, QDir::Name)) {
    const auto bytes = platform::ReadFileBytes(folder + f.toStdString());
    if (!bytes) continue;
    g_pages.push_back({f.toStdString(), folder, *bytes, css, bytes->size() / 1024.0});
  }
  if (g_pages.empty()) std::fprintf(stderr, "no demo pages under %s: build the course first\n", folder.c_str());
  for (int kb : {10, 100, 1024}) {
    std::string bytes = MakePage(static_cast<size_t>(kb) * 1024);
    g_pages.push_back({"gen" + std::to_string(kb) + "k", "", std::move(bytes), QString(), double(kb)});
  }
  for (int kb : {10, 100, 1024}) {
    std::string bytes = MakeTablePage(static_cast<size_t>(kb) * 1024);
    g_pages.push_back({"gentab" + std::to_string(kb) + "k", "", std::move(bytes), QString(), double(kb)});
  }
  for (int depth = 0; depth <= 5; ++depth) {
    std::string bytes = MakeNestedPage(depth);
    const double kb = bytes.size() / 1024.0;
    g_pages.push_back({"gennest" + std::to_string(depth), "", std::move(bytes), QString(), kb});
  }
  CollectRealPages();
}

void SaveSnapshots(const QString& folder) {
  QDir().mkpath(folder);
  for (const Page& p : g_pages) {
    if (p.name.rfind("gen", 0) == 0 || IsReal(p)) continue;
    const QString stem = folder + "/" + QString::fromStdString(p.name).section('.', 0, 0);
    Ours ours;
    ours.Read(p);
    ours.Layout(kWidth);
    ours.Paint(0);
    ours.image.save(stem + "_ours.png");
    ours.Paint(kLine);
    ours.image.save(stem + "_ours_scrolled.png");
    Peer peer;
    peer.Read(p);
    peer.Layout(kWidth);
    peer.Paint(0);
    peer.image.save(stem + "_qt.png");
  }
}

// The real pages by folder (median load ratio of each) and the five whose
// load ratio is worst, with both times.
void ReportRealPages(const RatioReporter& reporter) {
  std::map<std::string, std::vector<double>> byFolder;
  std::vector<std::pair<double, const Page*>> loads;
  for (const Page& p : g_pages) {
    if (!IsReal(p)) continue;
    const double load = reporter.Ratio("Load_Ours/" + p.name, "Load_Qt/" + p.name);
    if (load < 0) continue;
    byFolder[p.name.substr(5, p.name.find('/', 5) - 5)].push_back(load);
    loads.emplace_back(load, &p);
  }
  if (loads.empty()) return;
  for (auto& [folder, v] : byFolder) {
    std::sort(v.begin(), v.end());
    std::printf("  real pages of %-20s %3zu pages, load median %.2f, worst %.2f\n", folder.c_str(), v.size(),
                v[v.size() / 2], v.back());
  }
  std::sort(loads.begin(), loads.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::printf("  the five worst real pages (load ours / Qt, ms):\n");
  for (size_t i = 0; i < loads.size() && i < 5; ++i) {
    const std::string& n = loads[i].second->name;
    std::printf("    %.2f  %.2f / %.2f ms  %.0f KB  %s\n", loads[i].first, reporter.times.at("Load_Ours/" + n),
                reporter.times.at("Load_Qt/" + n), loads[i].second->kb, n.c_str());
  }
}

void Register() {
  for (const Page& p : g_pages) {
    const Page* page = &p;
    benchmark::RegisterBenchmark(("Load_Ours/" + p.name).c_str(), Load<Ours>, page)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Load_Qt/" + p.name).c_str(), Load<Peer>, page)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Layout_Ours/" + p.name).c_str(), Relayout<Ours>, page)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Layout_Qt/" + p.name).c_str(), Relayout<Peer>, page)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Scroll_Ours/" + p.name).c_str(), Scroll<Ours>, page)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Scroll_Qt/" + p.name).c_str(), Scroll<Peer>, page)->Unit(benchmark::kMillisecond);
  }
  for (const char* open : {"<div>", "<ul><li>", "<dl><dd>", "<ol><li>"})
    benchmark::RegisterBenchmark(("Deep_Ours/" + std::string(open)).c_str(), Deep, open)->Unit(benchmark::kMillisecond);
  for (const char* kind : {"flat", "divs"})
    benchmark::RegisterBenchmark((std::string("Deep_Ours/") + kind).c_str(), Deep, kind)->Unit(benchmark::kMillisecond);
  for (int rows : kFormRows) {
    benchmark::RegisterBenchmark("Form_Ours/fields", Form_Ours, true)
        ->Arg(rows)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Form_Ours/no_fields", Form_Ours, false)
        ->Arg(rows)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Form_Qt", Form_Qt)->Arg(rows)->Iterations(1)->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string child = "--memory-child=";
  if (argc > 1 && std::string(argv[1]).rfind(child, 0) == 0) {
    // side:kind:MB
    const QStringList parts = QString::fromStdString(std::string(argv[1]).substr(child.size())).split(':');
    if (parts.size() != 3) return 2;
    const std::string kind = parts[1].toStdString();
    const int mb = parts[2].toInt();
    if (parts[0] == "viewer") return MemoryChild<ViewerSide>(kind, mb);
    if (parts[0] == "browser") return MemoryChild<BrowserSide>(kind, mb);
    return parts[0] == "ours" ? MemoryChild<DocumentSide<Ours>>(kind, mb) : MemoryChild<DocumentSide<Peer>>(kind, mb);
  }
  CollectPages();
  if (!qEnvironmentVariableIsEmpty("LEXAVO_BENCH_SNAPSHOTS"))
    SaveSnapshots(qEnvironmentVariable("LEXAVO_BENCH_SNAPSHOTS"));
  Register();
  RatioReporter reporter = RunRatioBenchmarks(argc, argv, RatioReporter::Clock::Cpu);

  const auto time = [&](const std::string& name) {
    const auto it = reporter.times.find(name);
    return it == reporter.times.end() ? -1.0 : it->second;
  };
  std::printf("\nratios ours / Qt (CPU time)         load+layout+paint  re-layout  one-line scroll\n");
  double demoOurs = 0, demoQt = 0;
  std::vector<double> realLoads, realScrolls;
  for (const Page& p : g_pages) {
    const double load = reporter.Ratio("Load_Ours/" + p.name, "Load_Qt/" + p.name);
    const double layout = reporter.Ratio("Layout_Ours/" + p.name, "Layout_Qt/" + p.name);
    const double scroll = reporter.Ratio("Scroll_Ours/" + p.name, "Scroll_Qt/" + p.name);
    if (load < 0 && layout < 0 && scroll < 0) continue;
    std::printf("  %-32s %17.2f  %9.2f  %15.2f\n", p.name.c_str(), load, layout, scroll);
    if (IsReal(p)) {
      if (load > 0) realLoads.push_back(load);
      if (scroll > 0) realScrolls.push_back(scroll);
    } else if (p.name.rfind("gen", 0) != 0 && load > 0) {
      demoOurs += time("Load_Ours/" + p.name);
      demoQt += time("Load_Qt/" + p.name);
    }
  }
  if (demoQt > 0)
    std::printf("demo pages together, load+layout+paint: ours %.2f ms, Qt %.2f ms, ratio %.2f\n", demoOurs, demoQt,
                demoOurs / demoQt);
  const double div = time("Deep_Ours/<div>"), flatList = time("Deep_Ours/flat"), divs = time("Deep_Ours/divs");
  for (const char* open : {"<ul><li>", "<dl><dd>", "<ol><li>"}) {
    const double list = time(std::string("Deep_Ours/") + open);
    if (div > 0 && flatList > 0 && divs > 0 && list > 0)
      std::printf(
          "%s x %d (read, three layouts, paint) %.1f ms: against <div> x %d nested %.1f ms, ratio %.2f; "
          "against %d DIVs side by side %.1f ms, ratio %.2f; against %d items in one list %.1f ms, "
          "ratio %.2f\n",
          open, kDeep, list, kDeep, div, list / div, kDeep, divs, list / divs, kDeep, flatList, list / flatList);
  }
  const auto quantile = [](std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1.0 : v[std::min(v.size() - 1, static_cast<size_t>(q * double(v.size())))];
  };
  if (!realLoads.empty())
    std::printf(
        "real pages (%zu), load+layout+paint: median %.2f, p90 %.2f, worst %.2f; one-line scroll: median %.2f, "
        "worst %.2f\n",
        realLoads.size(), quantile(realLoads, 0.5), quantile(realLoads, 0.9), quantile(realLoads, 1.0),
        quantile(realScrolls, 0.5), quantile(realScrolls, 1.0));
  ReportRealPages(reporter);
  for (const char* kind : {"gen", "gentab"})
    for (const char* side : {"Ours", "Qt"}) {
      const std::string prefix = std::string("Load_") + side + "/" + kind;
      const double small = time(prefix + "10k"), large = time(prefix + "1024k");
      if (small > 0 && large > 0)
        std::printf("%s %s: time per KB, 1 MB page / 10 KB page (load+layout+paint): %.2f (%.4f vs %.4f ms/KB)\n", kind,
                    side, (large / 1024) / (small / 10), large / 1024, small / 10);
    }
  const double flat = time("Load_Ours/gennest0");
  for (int depth = 1; depth <= 5 && flat > 0; ++depth) {
    const double t = time("Load_Ours/gennest" + std::to_string(depth));
    if (t > 0) std::printf("tables nested %d deep / flat (load+layout+paint): %.2f\n", depth, t / flat);
  }
  ReportForms(reporter);
  ReportMemory();
  return 0;
}
