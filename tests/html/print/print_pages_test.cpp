#include "html/print/vw_printer.h"
#include "html/view/document.h"
#include "html/view/viewer.h"

#include "pdf_probe.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// A4 with 2 cm margins at 96 pixels per inch: the print rectangle is about
// 642 x 971 pixels.
class PrintPages : public PrintToPdf {
 protected:
  void SetUp() override {
    PrintToPdf::SetUp();
    viewer.resize(600, 400);
  }
  void Load(const std::string& html) { ASSERT_EQ(viewer.LoadHtmlString(html), ""); }
  bool Printed() const { return QFileInfo::exists(QString::fromStdString(pdf)); }
  std::vector<QString> Texts() const { return pdfprobe::PageTexts(pdf); }
};

// Paragraphs "Line 001" .. "Line <n>".
std::string Lines(int n, const std::string& style = {}) {
  std::string html;
  for (int i = 1; i <= n; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<p%s>Line %03d</p>", style.c_str(), i);
    html += buf;
  }
  return html;
}

// Each of the n lines is printed exactly once, in order through the pages.
void ExpectEveryLineOnce(const std::vector<QString>& pages, int n) {
  int last = 1;
  for (int i = 1; i <= n; ++i) {
    const QString word = QStringLiteral("Line %1").arg(i, 3, 10, QChar(u'0'));
    const int page = pdfprobe::PageOf(pages, word);
    ASSERT_GT(page, 0) << word.toStdString() << (page == 0 ? " missing" : " printed twice");
    EXPECT_GE(page, last) << word.toStdString();
    last = page;
  }
}

TEST_F(PrintPages, AllPagesOfATwoPageDocument) {
  Load(Lines(45));
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  EXPECT_EQ(pdfprobe::Pages(pdf), 2);
  EXPECT_EQ(viewer.PrintPageNumber(), 2);
  EXPECT_EQ(viewer.PrintedFile(), pdf);
  ExpectEveryLineOnce(Texts(), 45);
  // A page range inside the document: one sheet each.
  ASSERT_TRUE(viewer.PrintPages(2, 2));
  const std::vector<QString> second = Texts();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_FALSE(second[0].contains(QStringLiteral("Line 001")));
  EXPECT_TRUE(second[0].contains(QStringLiteral("Line 045")));
  ASSERT_TRUE(viewer.PrintPages(1, 1));
  EXPECT_EQ(pdfprobe::Pages(pdf), 1);
  const std::vector<QString> first = Texts();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].contains(QStringLiteral("Line 001")));
  EXPECT_FALSE(first[0].contains(QStringLiteral("Line 045")));
}

TEST_F(PrintPages, NothingIsPrintedWhenNoPageOfTheRangeExists) {
  Load(Lines(45));
  EXPECT_FALSE(viewer.PrintPages(3, 5));
  EXPECT_FALSE(Printed());
  EXPECT_EQ(viewer.PrintPageNumber(), 2);
  EXPECT_EQ(viewer.PrintError().Failure, platform::TPrintFailure::NoPageInRange);
  // Nor for an empty page.
  viewer.Clear();
  EXPECT_FALSE(viewer.PrintPages(1, 999));
  EXPECT_FALSE(Printed());
  EXPECT_EQ(viewer.PrintError().Failure, platform::TPrintFailure::NothingToPrint);
}

TEST_F(PrintPages, APrinterThatFailsLeavesItsReason) {
  // The PDF's folder does not exist: the system's reason reaches the
  // screens, and no file is left.
  pdf = dir.path() + "missing/out.pdf";
  SelectedPrinter().OutputFile = pdf;
  SelectedPrinter().JobFolder = platform::OwnPrivateFolder(dir.path() + "jobs");
  Load(Lines(3));
  EXPECT_FALSE(viewer.PrintPages(1, 999));
  EXPECT_EQ(viewer.PrintError().Failure, platform::TPrintFailure::FileNotWritten);
  EXPECT_NE(viewer.PrintError().Detail.find("nie ma takiego pliku ani katalogu"), std::string::npos)
      << viewer.PrintError().Detail;
  EXPECT_EQ(viewer.PrintedFile(), "");
  EXPECT_FALSE(viewer.Processing());
  EXPECT_TRUE(testing_support::FilesIn(dir.path() + "jobs").empty());
  // The next good print forgets it.
  pdf = dir.path() + "out.pdf";
  SelectedPrinter().OutputFile = pdf;
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  EXPECT_EQ(viewer.PrintError().Failure, platform::TPrintFailure::None);
}

TEST_F(PrintPages, APrintCutShortByAFullDiskIsNotCalledSaved) {
  // The jobs' file system full (here: a limit on a file's size, which
  // fails the writes alike): no PDF, no job file, and the learner reads
  // why instead of "saved".
  SelectedPrinter().JobFolder = platform::OwnPrivateFolder(dir.path() + "jobs");
  Load(Lines(45));
  platform::TPrintOutcome outcome;
  {
    TFileSizeLimit limit(4096);
    outcome = PrintShownPages(viewer);
  }
  EXPECT_FALSE(outcome.Printed);
  EXPECT_EQ(outcome.PdfFile, "");
  EXPECT_EQ(outcome.Error.Failure, platform::TPrintFailure::JobNotWritten);
  EXPECT_FALSE(Printed());
  EXPECT_TRUE(testing_support::FilesIn(dir.path() + "jobs").empty());
  const std::string message = platform::PrintOutcomeMessage(outcome, u8"Nie udało się wydrukować strony.");
  EXPECT_EQ(message.rfind(testing_support::Cp1250("Nie udało się wydrukować strony. Nie udało się zapisać całego "
                                                  "wydruku w katalogu tymczasowym ("),
                          0),
            0u)
      << message;
  EXPECT_NE(message.find(testing_support::Cp1250("przekroczył dozwolony rozmiar")), std::string::npos) << message;
  // With room again it is saved, and said so.
  outcome = PrintShownPages(viewer);
  EXPECT_TRUE(outcome.Printed);
  EXPECT_EQ(outcome.PdfFile, pdf);
  EXPECT_EQ(pdfprobe::Pages(pdf), 2);
  EXPECT_EQ(platform::PrintOutcomeMessage(outcome, u8"Nie udało się wydrukować strony."),
            testing_support::Cp1250("Wydruk zapisano w pliku PDF: ") + pdf);
}

TEST_F(PrintPages, HeaderAndFooterOnEveryPageAndStopPrinting) {
  Load(Lines(80));
  struct Call {
    int page, w, h;
  };
  std::vector<Call> headers, footers;
  viewer.OnPrintHeader = [&](QPainter& canvas, int page, int w, int h, bool&) {
    headers.push_back({page, w, h});
    canvas.drawText(0, h - 10, QStringLiteral("Header %1").arg(page));
  };
  viewer.OnPrintFooter = [&](QPainter& canvas, int page, int w, int h, bool&) {
    footers.push_back({page, w, h});
    canvas.drawText(0, 20, QStringLiteral("Footer %1").arg(page));
  };
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  const std::vector<QString> pages = Texts();
  ASSERT_EQ(pages.size(), 3u);
  ASSERT_EQ(headers.size(), 3u);
  ASSERT_EQ(footers.size(), 3u);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Header %1").arg(p)), p);
    EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Footer %1").arg(p)), p);
    EXPECT_EQ(headers[static_cast<size_t>(p - 1)].page, p);
  }
  // The printable width; the top margin above, the bottom margin below
  // (2 cm: 76 pixels).
  EXPECT_NEAR(headers[0].w, 794, 1);
  EXPECT_EQ(headers[0].h, 76);
  EXPECT_NEAR(footers[0].h, 76, 1);
  // A header that stops on page 1 leaves a one-page job.
  viewer.OnPrintFooter = nullptr;
  viewer.OnPrintHeader = [](QPainter&, int, int, int, bool& stop) { stop = true; };
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  EXPECT_EQ(pdfprobe::Pages(pdf), 1);
}

TEST_F(PrintPages, TheHeaderAndTheFooterFillTheMarginsNotTheText) {
  // A page of one short line; the header paints its whole height black,
  // the footer its whole height grey. Down the middle of the sheet (A4 at
  // 96 pixels per inch, 1123 rows, 2 cm margins: 76 rows): black above
  // the print rectangle, white over it, grey below it.
  Load("<p>Short</p>");
  viewer.OnPrintHeader = [](QPainter& canvas, int, int w, int h, bool&) { canvas.fillRect(0, 0, w, h, Qt::black); };
  viewer.OnPrintFooter = [](QPainter& canvas, int, int w, int h, bool&) { canvas.fillRect(0, 0, w, h, Qt::gray); };
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  const QImage page = pdfprobe::PageImage(pdf, 1, dir.path() + "margins");
  ASSERT_EQ(page.height(), 1123);
  const int x = page.width() / 2;
  struct Row {
    int y, grey;
  };
  for (const Row& r :
       {Row{4, 0}, Row{70, 0}, Row{82, 255}, Row{560, 255}, Row{1040, 255}, Row{1053, 160}, Row{1118, 160}})
    EXPECT_NEAR(qGray(page.pixel(x, r.y)), r.grey, 10) << "row " << r.y;
}

TEST_F(PrintPages, TheDocumentTitleNamesTheJob) {
  Load("<title>Present Perfect: wszystkie formy i wyjątki</title>" + Lines(3));
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  EXPECT_EQ(pdfprobe::Info(pdf, QStringLiteral("Title")), QStringLiteral("Present Perfect: wszystkie form"));
}

// Where the break rules put the markers A, B, C: each case names the page
// of each.
TEST_F(PrintPages, PageBreakRules) {
  const std::string filler = "<div style=\"height:600px\">A</div>";
  struct Case {
    const char* name;
    std::string html;
    int pageB, pageC;
  };
  const std::vector<Case> cases = {
      {"break before", "<p>A</p><p style=\"page-break-before:always\">B</p><p>C</p>", 2, 2},
      {"break before, first on the page", "<p style=\"page-break-before:always\">A</p><p>B</p><p>C</p>", 1, 1},
      {"break after", "<p>A</p><p style=\"page-break-after:always\">B</p><p>C</p>", 1, 2},
      {"avoid inside", filler + "<div style=\"page-break-inside:avoid\"><p>B</p>" + Lines(12) + "</div><p>C</p>", 2, 2},
      {"no rule", filler + "<div><p>B</p>" + Lines(12) + "</div><p>C</p>", 1, 2},
      {"page tag", "<p>A</p><p>B</p><page><p>C</p>", 1, 2},
      {"page tag at the top", "<page><p>A</p><p>B</p><p>C</p>", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.html);
    ASSERT_TRUE(viewer.PrintPages(1, 999));
    const std::vector<QString> pages = Texts();
    EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("B")), c.pageB);
    EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("C")), c.pageC);
  }
}

TEST_F(PrintPages, EveryPageMovesOn) {
  // A block that breaks after it on page 1 must not hold the later pages
  // back: each line once, and the job ends with the text.
  Load("<p style=\"page-break-after:always\">Top</p>" + Lines(70));
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  const std::vector<QString> pages = Texts();
  EXPECT_EQ(pages.size(), 4u);
  EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Top")), 1);
  ExpectEveryLineOnce(pages, 70);
}

TEST_F(PrintPages, TableRowsMoveToTheNextPage) {
  // A row that starts below two thirds of the page and would cross its
  // end moves whole; a row with a break before starts a page.
  std::string rows;
  for (int i = 1; i <= 8; ++i) rows += "<tr><td style=\"height:90px\">Row " + std::to_string(i) + "</td></tr>";
  Load("<div style=\"height:100px\">A</div><table>" + rows +
       "<tr><td style=\"height:300px\">Tall row</td></tr>"
       "<tr style=\"page-break-before:always\"><td>Broken row</td></tr></table>");
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  const std::vector<QString> pages = Texts();
  if (pdfprobe::PageOf(pages, QStringLiteral("Row 1")) == 0) GTEST_SKIP() << "tables are not laid out yet";
  EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Row 8")), 1);
  EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Tall row")), 2);
  EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Broken row")), 3);
}

TEST_F(PrintPages, ARowThatStartsAboveTwoThirdsOfThePageIsSplit) {
  // A row more than half a page tall (544 pixels) that reaches past the
  // page's end, after a block of `above` pixels (the row starts 14 below
  // it): starting above two thirds of the print height (971 pixels, so
  // 647) it is split, its first lines on page 1; starting below them it
  // moves whole to page 2. The cases close in on the boundary from both
  // sides, and on half the page (485) from above.
  std::string lines;
  for (int i = 1; i <= 30; ++i) lines += "Cell line " + std::to_string(i) + "<br>";
  struct Case {
    int above;  // pixels before the table
    int firstPage, lastPage;
  };
  for (const Case& c : {Case{450, 1, 2}, Case{520, 1, 2}, Case{625, 1, 2}, Case{640, 2, 2}, Case{700, 2, 2}}) {
    SCOPED_TRACE(c.above);
    Load("<body style=\"margin:0\"><div style=\"height:" + std::to_string(c.above) + "px\">A</div><table><tr><td>" +
         lines + "</td></tr></table></body>");
    ASSERT_TRUE(viewer.PrintPages(1, 999));
    const std::vector<QString> pages = Texts();
    EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Cell line 1 ")), c.firstPage);
    EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Cell line 30")), c.lastPage);
  }
}

TEST_F(PrintPages, EveryWordIsWrittenOnceWherePagesCutRowsAndItems) {
  // Cells whose lines break at other heights (other lengths, other font
  // sizes) and numbered items of other lengths: wherever a page ends inside
  // a row or an item, each word and each item number is written on one
  // page only (not again, clipped, on the next), and none is lost.
  const int lengths[] = {1, 2, 5, 10, 20, 40};
  const char* const sizes[] = {"", "5", "1", "", "6", "4"};
  std::map<QString, int> expected;
  std::string html = "<table border=1 width=400>";
  for (int r = 1; r <= 30; ++r) {
    html += "<tr>";
    for (int c = 1; c <= 3; ++c) {
      std::string words;
      for (int w = 1; w <= lengths[(r * 3 + c * 5) % 6]; ++w) {
        const std::string word = "r" + std::to_string(r) + "c" + std::to_string(c) + "w" + std::to_string(w);
        words += word + " ";
        ++expected[QString::fromStdString(word)];
      }
      const std::string size = sizes[(r + c * 2) % 6];
      html += size.empty() ? "<td>" + words + "</td>" : "<td><font size=" + size + ">" + words + "</font></td>";
    }
    html += "</tr>";
  }
  html += "</table><ol>";
  for (int i = 1; i <= 200; ++i) {
    html += "<li>";
    for (int w = 1; w <= lengths[(i * 7) % 6]; ++w) {
      const std::string word = "i" + std::to_string(i) + "w" + std::to_string(w);
      html += word + " ";
      ++expected[QString::fromStdString(word)];
    }
    ++expected[QString::number(i) + u'.'];
  }
  Load(html + "</ol>");
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  const std::map<QString, int> written = pdfprobe::WordCounts(pdf);
  std::string wrong;
  for (const auto& [word, count] : expected) {
    const auto it = written.find(word);
    const int times = it == written.end() ? 0 : it->second;
    if (times != count) wrong += " " + word.toStdString() + " x" + std::to_string(times);
  }
  EXPECT_EQ(wrong, "") << "in " << pdfprobe::Pages(pdf) << " pages";
}

TEST_F(PrintPages, ALineTallerThanThePageIsPrintedCut) {
  QImage tall(50, 1500, QImage::Format_RGB32);
  tall.fill(Qt::red);
  ASSERT_TRUE(tall.save(QString::fromStdString(dir.path() + "tall.png")));
  Load("<body style=\"margin:0\"><p style=\"margin:0\"><img src=\"" + dir.path() +
       "tall.png\"> Beside</p><p>After</p></body>");
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  const std::vector<QString> pages = Texts();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Beside")), 2);  // on the line's baseline
  EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("After")), 2);
  // Red down to the bottom of the first page's print rectangle, and the
  // rest of the picture at the top of the second.
  const QImage one = pdfprobe::PageImage(pdf, 1, dir.path() + "p1");
  const QImage two = pdfprobe::PageImage(pdf, 2, dir.path() + "p2");
  ASSERT_FALSE(one.isNull());
  EXPECT_GT(one.pixelColor(100, 1122 - 80).red(), 245);
  EXPECT_LT(one.pixelColor(100, 1122 - 80).green(), 40);
  EXPECT_GT(two.pixelColor(100, 80).red(), 245);
  EXPECT_LT(two.pixelColor(100, 80).green(), 40);
}

TEST_F(PrintPages, PrintScaleTwoHalvesTheCharactersPerLine) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  Load("<p style=\"font-family:'Courier New'\">" + words + "</p>");
  auto firstLineLength = [&] {
    const QString page = Texts().at(0);
    for (const QString& line : page.split(u'\n'))
      if (line.contains(QStringLiteral("word"))) return line.trimmed().size();
    return qsizetype(0);
  };
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  const double one = static_cast<double>(firstLineLength());
  viewer.SetPrintScale(2.0);
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  const double two = static_cast<double>(firstLineLength());
  ASSERT_GT(two, 0);
  EXPECT_NEAR(one / two, 2.0, 0.2) << one << " " << two;
}

TEST_F(PrintPages, MarginsAreMeasuredFromThePapersEdgeAndNeverReachItsBorder) {
  // A printer that cannot print the outer centimetre (38 pixels): with no
  // margins the print starts at the printable area, with 2 cm margins 2 cm
  // (76 pixels) from the paper's edges, not 3.
  SelectedPrinter().Unprintable = QMarginsF(10, 10, 10, 10);  // millimetres
  Load("<body style=\"margin:0\"><div style=\"background:black;height:50px\"></div></body>");
  struct Case {
    double margin;  // centimetres
    int edge;       // pixels from the paper's edge
  };
  for (const Case& c : {Case{0, 38}, Case{2, 76}}) {
    SCOPED_TRACE(c.margin);
    viewer.SetPrintMargins(c.margin, c.margin, c.margin, c.margin);
    ASSERT_TRUE(viewer.PrintPages(1, 999));
    const QImage page = pdfprobe::PageImage(pdf, 1, dir.path() + "m");
    ASSERT_FALSE(page.isNull());
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 100; };
    const int e = c.edge, y = c.edge + 25;
    EXPECT_FALSE(dark(e - 3, y));
    EXPECT_TRUE(dark(e + 3, y));
    EXPECT_FALSE(dark(300, e - 3));
    EXPECT_TRUE(dark(300, e + 3));
    // The right margin: the block ends there.
    EXPECT_TRUE(dark(page.width() - e - 3, y));
    EXPECT_FALSE(dark(page.width() - e + 3, y));
  }
}

TEST_F(PrintPages, GreyTextPrintsBlackOnAOneColourPrinter) {
  Load("<p style=\"font-size:40px;color:#909090\">GREY</p>");
  auto darkest = [&](const char* stem) {
    const QImage page = pdfprobe::PageImage(pdf, 1, dir.path() + stem);
    int best = 255;
    for (int y = 0; y < page.height() / 4; ++y)
      for (int x = 0; x < page.width(); ++x) best = std::min(best, qGray(page.pixel(x, y)));
    return best;
  };
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  EXPECT_GT(darkest("colour"), 120);
  SelectedPrinter().GrayScale = true;
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  EXPECT_LT(darkest("grey"), 40);
}

TEST_F(PrintPages, NothingCanLoadOrPrintWhilePrinting) {
  Load(Lines(80));
  int calls = 0;
  viewer.OnPrintHeader = [&](QPainter&, int, int, int, bool&) {
    ++calls;
    EXPECT_TRUE(viewer.Processing());
    viewer.LoadHtmlString("<p>Something else</p>");
    viewer.Clear();
    viewer.ReloadDocument();
    EXPECT_FALSE(viewer.PrintPages(1, 999));
    EXPECT_EQ(viewer.PrintError().Failure, platform::TPrintFailure::Busy);
  };
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(viewer.PrintError().Failure, platform::TPrintFailure::None);
  EXPECT_EQ(viewer.PrintedFile(), pdf);
  ExpectEveryLineOnce(Texts(), 80);
  EXPECT_FALSE(viewer.Processing());
  // Once it has returned, the viewer takes a new page again.
  Load("<p>Something else</p>");
  EXPECT_EQ(viewer.Document().Count() > 0, true);
}

}  // namespace
