// Pictures printed into a PDF, rasterised with pdftoppm (poppler-utils) and
// probed: they land where asked, and a clipped picture leaves its
// transparent pixels white.
#include "html/images/image_loading.h"

#include "support/testsupport.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Draws small pictures into one-page PDFs, turns each page back into pixels and probes single
// points against flat colours. The two printing tests share one path: a lambda paints through the
// helper, which returns the page as an image, and a null image ends the test before any pixel is
// read. The last test needs no PDF and checks the region built from a picture's pixels directly.
const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 160, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255);

// Prints through `draw` on a 96-dpi A4 page without margins and returns the
// page as pdftoppm draws it at 96 dpi.
template <class Draw>
QImage PrintedPage(const std::string& name, Draw draw) {
  const QString pdf = QString::fromStdString(testing_support::OutputDir() + name + ".pdf");
  const QString png = QString::fromStdString(testing_support::OutputDir() + name);
  {
    // The inner block matters: the painter ends first, then the printer, so the PDF is finished
    // before pdftoppm opens it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The same 96 dpi as the rasteriser's -r, so with full page and no margins a painter
    // coordinate is also the pixel to probe.
    printer.setResolution(96);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&printer);
    draw(p);
  }
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
  // and the null image stops the caller.
  if (tool.isEmpty()) {
    ADD_FAILURE() << "pdftoppm not found (tools/setup-debian.sh installs poppler-utils)";
    return QImage();
  }
  QProcess run;
  // With -singlefile the output is the stem plus .png, with no page number, which is the name
  // loaded below.
  run.start(tool, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   pdf, png});
  run.waitForFinished(60000);
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  return QImage(png + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Near enough for the rasteriser's colour handling.
bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 && std::abs(qBlue(a) - qBlue(b)) < 24;
}

TEST(PrintBitmap, LandsWhereAsked) {
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(kRed);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) picture.setPixel(x, y, kGreen);
  // Each source pixel becomes 48 x 48: the picture covers x 96 to 287 and y 96 to 191, and red
  // meets green at x = 192, between the probes at 180 and 200.
  const QImage page = PrintedPage("print_bitmap", [&](QPainter& p) { PrintBitmap(p, 96, 96, 192, 96, picture); });
  ASSERT_FALSE(page.isNull());
  const struct {
    int x, y;
    QRgb want;
  } probes[] = {
      {100, 100, kRed}, {180, 180, kRed}, {200, 100, kGreen}, {284, 188, kGreen},
      {90, 140, kWhite}, {294, 140, kWhite}, {190, 90, kWhite}, {190, 198, kWhite},
  };
  for (const auto& pr : probes)
    EXPECT_TRUE(Near(page.pixel(pr.x, pr.y), pr.want)) << pr.x << "," << pr.y << " " << std::hex << page.pixel(pr.x, pr.y);
}

TEST(PrintBitmapClipped, TransparentPixelsStayWhite) {
  // A blue picture whose left column is transparent (black under the mask).
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(kBlue);
  for (int y = 0; y < 4; ++y) picture.setPixel(0, y, qRgb(0, 0, 0));
  QImage mask(4, 4, QImage::Format_Mono);
  mask.setColorTable({qRgb(0, 0, 0), kWhite});
  mask.fill(0);
  // In a mono image setPixel takes a colour table index: 1 is white, the transparent side, so page
  // columns 96 to 143 stay white.
  for (int y = 0; y < 4; ++y) mask.setPixel(0, y, 1);
  // The bottom half of a red-over-green picture, printed alone.
  QImage halves(4, 4, QImage::Format_RGB32);
  halves.fill(kRed);
  for (int y = 2; y < 4; ++y)
    for (int x = 0; x < 4; ++x) halves.setPixel(x, y, kGreen);
  QImage noMask(4, 4, QImage::Format_Mono);
  noMask.setColorTable({qRgb(0, 0, 0), kWhite});
  noMask.fill(0);
  const QImage page = PrintedPage("print_bitmap_clipped", [&](QPainter& p) {
    PrintBitmapClipped(p, 96, 96, 192, 192, picture, mask, 0, 4);
    // Starts at source row 2 and takes 2 rows, so only green may appear at y 400 to 495; red would
    // mean the wrong half.
    PrintBitmapClipped(p, 96, 400, 192, 96, halves, noMask, 2, 2);
  });
  ASSERT_FALSE(page.isNull());
  const struct {
    int x, y;
    QRgb want;
  } probes[] = {
      {110, 150, kWhite}, {130, 280, kWhite}, {160, 150, kBlue}, {280, 280, kBlue}, {300, 150, kWhite},
      {100, 404, kGreen}, {284, 492, kGreen}, {190, 440, kGreen}, {190, 396, kWhite}, {190, 500, kWhite},
  };
  for (const auto& pr : probes)
    EXPECT_TRUE(Near(page.pixel(pr.x, pr.y), pr.want)) << pr.x << "," << pr.y << " " << std::hex << page.pixel(pr.x, pr.y);
}

TEST(BitmapToRegion, RunsOfOpaquePixels) {
  QImage img(5000, 3, QImage::Format_RGB32);
  img.fill(kWhite);
  for (int x = 0; x < 5000; x += 2) img.setPixel(x, 1, kRed);  // 2,500 runs: more than one batch
  img.setPixel(4, 2, kRed);
  img.setPixel(5, 2, kRed);
  const QRegion r = BitmapToRegion(img, 0xFFFFFF);
  // 2,500 single pixels in row 1 plus one run of two in row 2.
  EXPECT_EQ(r.rectCount(), 2501);
  EXPECT_TRUE(r.contains(QPoint(4998, 1)));
  EXPECT_FALSE(r.contains(QPoint(4999, 1)));
  EXPECT_TRUE(r.contains(QRect(4, 2, 2, 1)));
  EXPECT_FALSE(r.contains(QPoint(0, 0)));
}

}  // namespace
