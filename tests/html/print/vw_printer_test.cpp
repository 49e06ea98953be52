#include "html/print/vw_printer.h"

#include "pdf_probe.h"
#include "platform/paths.h"
#include "platform/printing.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class PrinterWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SelectedPrinter();
    SelectedPrinter() = TPrinterDevice{};
    SelectedPrinter().OutputFile = pdf;
  }
  void TearDown() override { SelectedPrinter() = saved_; }
  testing_support::TempDir dir;
  std::string pdf = dir.path() + "job.pdf";
  TPrinterDevice saved_;
};

// Runs f and tells the printer error's text ("" when nothing was thrown).
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const EPrinter& e) {
    return e.what();
  }
  return {};
}

TEST_F(PrinterWrapper, StatesAndTheirErrors) {
  TvwPrinter p;
  EXPECT_EQ(p.State, 0);
  EXPECT_EQ(ErrorOf([&] { p.NewPage(); }), "Printer is not currently printing");
  EXPECT_EQ(ErrorOf([&] { p.EndDoc(); }), "Printer is not currently printing");
  EXPECT_EQ(ErrorOf([&] { p.Abort(); }), "Printer is not currently printing");
  EXPECT_EQ(ErrorOf([&] { p.Canvas(); }), "Printer is not currently printing");
  // Asking the page size opens the device for questions only.
  EXPECT_GT(p.PageWidth(), 0);
  EXPECT_EQ(p.State, 1);
  p.BeginDoc();
  EXPECT_EQ(p.State, 2);
  EXPECT_TRUE(p.Printing);
  EXPECT_EQ(p.PageNumber, 1);
  EXPECT_EQ(ErrorOf([&] { p.BeginDoc(); }), "Printing in progress");
  p.Canvas().drawText(100, 100, QStringLiteral("first"));
  p.NewPage();
  EXPECT_EQ(p.PageNumber, 2);
  p.Canvas().drawText(100, 100, QStringLiteral("second"));
  // The file appears only once the job has ended.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
  p.EndDoc();
  EXPECT_FALSE(p.Printing);
  EXPECT_EQ(p.PageNumber, 0);
  EXPECT_EQ(p.State, 2);  // the device stays open after the job
  EXPECT_EQ(p.OutputFile(), pdf);
  if (pdfprobe::Available()) EXPECT_EQ(pdfprobe::Pages(pdf), 2);
}

TEST_F(PrinterWrapper, AbortLeavesNoOutputAtAll) {
  TvwPrinter p;
  p.BeginDoc();
  p.Canvas().drawText(100, 100, QStringLiteral("never"));
  p.NewPage();
  p.Abort();
  EXPECT_FALSE(p.Printing);
  EXPECT_FALSE(p.Aborted);
  EXPECT_EQ(p.PageNumber, 0);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
  // Ended once: not again.
  EXPECT_EQ(ErrorOf([&] { p.EndDoc(); }), "Printer is not currently printing");
  // No temporary file stays behind either: the next job works as new.
  p.BeginDoc();
  p.EndDoc();
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(pdf)));
}

TEST_F(PrinterWrapper, TheJobNameIsTheTitleCutTo31Characters) {
  if (!pdfprobe::Available()) GTEST_SKIP() << "poppler-utils are not installed";
  TvwPrinter p;
  p.Title = QStringLiteral("Czasowniki nieregularne: tabela pełna");
  p.BeginDoc();
  p.EndDoc();
  EXPECT_EQ(pdfprobe::Info(pdf, QStringLiteral("Title")), QStringLiteral("Czasowniki nieregularne: tabela"));
  EXPECT_EQ(QStringLiteral("Czasowniki nieregularne: tabela").size(), 31);
}

TEST_F(PrinterWrapper, DeviceChoice) {
  // A printer that is not installed is not valid, and nothing is written.
  SelectedPrinter().OutputFile.clear();
  SelectedPrinter().PrinterName = QStringLiteral("no-such-printer-here");
  TvwPrinter p;
  EXPECT_EQ(ErrorOf([&] { p.BeginDoc(); }), "Printer selected is not valid");
  EXPECT_FALSE(p.Printing);
  // The system's default printer, or else a new PDF in the learner's
  // folder for every job.
  SelectedPrinter().PrinterName.clear();
  if (!platform::DefaultPrinterName().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  EXPECT_EQ(ErrorOf([&] { p.BeginDoc(); }), "Printer selected is not valid");
  dir.Write("uczen/keep.txt", "x");
  SelectedPrinter().FallbackFolder = [&] { return dir.path() + "uczen"; };
  p.BeginDoc();
  p.EndDoc();
  const std::string first = p.OutputFile();
  p.BeginDoc();
  p.EndDoc();
  EXPECT_NE(p.OutputFile(), first);
  for (const std::string& f : {first, p.OutputFile()}) {
    EXPECT_EQ(f.rfind(dir.path() + "uczen/wydruk_", 0), 0u) << f;
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(f))) << f;
  }
  EXPECT_TRUE(p.PrinterUsed().isEmpty());
}

TEST_F(PrinterWrapper, TheProcessWidePrinterAndAnInstalledOne) {
  TvwPrinter* processWide = Printer();
  EXPECT_EQ(Printer(), processWide);
  TvwPrinter mine;
  EXPECT_EQ(SetPrinter(&mine), processWide);
  EXPECT_EQ(Printer(), &mine);
  SetPrinter(nullptr);
  EXPECT_EQ(Printer(), processWide);
}

}  // namespace
