// The demo course's page made for printing: its break rules give each part
// its own sheet, and its first page matches the stored picture.
#include "html/print/vw_printer.h"
#include "html/view/viewer.h"

#include "pdf_probe.h"
#include "support/testsupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class PrintDemoPage : public PrintToPdf {
 protected:
  void SetUp() override {
    PrintToPdf::SetUp();
    if (IsSkipped()) return;
    viewer.resize(800, 600);
    viewer.SetCharSet(238);  // the textbook's pages are in code page 1250
    ASSERT_EQ(viewer.LoadHtmlFile(testing_support::ProgramDir() + "Podrecz/Po_nieregularne.htm"), "");
  }
};

TEST_F(PrintDemoPage, EachPartStartsItsOwnSheet) {
  ASSERT_TRUE(viewer.PrintPages(1, 999));
  const std::vector<QString> pages = pdfprobe::PageTexts(pdf);
  for (int p = 1; p <= static_cast<int>(pages.size()); ++p)
    pdfprobe::PageImage(pdf, p, testing_support::OutputDir() + "print_verbs_" + std::to_string(p));
  ASSERT_GE(pages.size(), 4u);
  EXPECT_EQ(pdfprobe::Info(pdf, QStringLiteral("Title")), QStringLiteral("Czasowniki nieregularne – lista"));
  // The box that breaks after it ends page 1; the table's heading starts
  // page 2.
  EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Jak się uczyć")), 1);
  EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("wszystkie trzy formy")), 1);
  EXPECT_EQ(pdfprobe::PageOf(pages, QStringLiteral("Tabela czasowników")), 2);
  // The PAGE tag and the heading that breaks before it.
  const int exercise = pdfprobe::PageOf(pages, QStringLiteral("Ćwiczenie do wydruku"));
  const int answers = pdfprobe::PageOf(pages, QStringLiteral("Odpowiedzi"));
  ASSERT_GT(exercise, 2);
  EXPECT_EQ(answers, exercise + 1);
  EXPECT_EQ(answers, static_cast<int>(pages.size()));
}

TEST_F(PrintDemoPage, TheFirstPageMatchesItsStoredPicture) {
  ASSERT_TRUE(viewer.PrintPages(1, 1));
  const QImage page = pdfprobe::PageImage(pdf, 1, dir.path() + "first").convertToFormat(QImage::Format_RGB32);
  const std::string golden = testing_support::SourceDir() + "tests/html/print/golden/verbs_page1.png";
  if (qEnvironmentVariableIsSet("LEXAVO_UPDATE_GOLDEN")) page.save(QString::fromStdString(golden));
  const QImage expected = QImage(QString::fromStdString(golden)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << golden;
  ASSERT_EQ(page.size(), expected.size());
  // Pixels that differ clearly: a few along glyph edges at most.
  int differ = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb a = page.pixel(x, y), b = expected.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96) ++differ;
    }
  EXPECT_LT(differ, page.width() * page.height() / 500) << differ;
}

}  // namespace
