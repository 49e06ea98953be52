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
    SelectedPrinter().OutputFile = pdf;
    SelectedPrinter().JobFolder = platform::OwnPrivateFolder(dir.path() + "jobs");
  }
  // The files in the folder jobs are drawn in.
  int JobFiles() const { return static_cast<int>(testing_support::FilesIn(dir.path() + "jobs").size()); }
  TSelectedPrinterScope printer_;
  testing_support::TempDir dir;
  std::string pdf = dir.path() + "job.pdf";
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

// Runs f and tells why the printer failed (no failure when nothing was
// thrown).
template <class F>
platform::TPrintError ReasonOf(F&& f) {
  try {
    f();
  } catch (const EPrinter& e) {
    return e.Error;
  }
  return {};
}

TEST_F(PrinterWrapper, StatesAndTheirErrors) {
  TvwPrinter p;
  EXPECT_EQ(p.State, TPrinterState::None);
  EXPECT_EQ(ErrorOf([&] { p.NewPage(); }), "Printer is not currently printing");
  EXPECT_EQ(ErrorOf([&] { p.EndDoc(); }), "Printer is not currently printing");
  EXPECT_EQ(ErrorOf([&] { p.Abort(); }), "Printer is not currently printing");
  EXPECT_EQ(ErrorOf([&] { p.Canvas(); }), "Printer is not currently printing");
  // Asking the page size opens the device for questions only.
  EXPECT_GT(p.PageWidth(), 0);
  EXPECT_EQ(p.State, TPrinterState::Information);
  p.BeginDoc();
  EXPECT_EQ(p.State, TPrinterState::Device);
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
  EXPECT_EQ(p.State, TPrinterState::Device);  // the device stays open after the job
  EXPECT_EQ(p.OutputFile(), pdf);
  if (pdfprobe::Available()) EXPECT_EQ(pdfprobe::Pages(pdf), 2);
}

TEST_F(PrinterWrapper, AbortLeavesNoOutputAtAll) {
  TvwPrinter p;
  p.BeginDoc();
  p.Canvas().drawText(100, 100, QStringLiteral("never"));
  p.NewPage();
  // The job is drawn in its own file first, held while it runs: clearing
  // the jobs a killed program left does not take it.
  EXPECT_EQ(JobFiles(), 1);
  EXPECT_EQ(platform::RemoveStalePrintJobs(SelectedPrinter().JobFolder), 0);
  p.Canvas().drawText(100, 200, QStringLiteral("still drawn"));
  EXPECT_EQ(JobFiles(), 1);
  p.Abort();
  EXPECT_FALSE(p.Printing);
  EXPECT_FALSE(p.Aborted);
  EXPECT_EQ(p.PageNumber, 0);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
  // Ended once: not again.
  EXPECT_EQ(ErrorOf([&] { p.EndDoc(); }), "Printer is not currently printing");
  // No temporary file stays behind either: the next job works as new, and
  // leaves none when it is done, nor when its printer object goes mid-job.
  EXPECT_EQ(JobFiles(), 0);
  p.BeginDoc();
  p.EndDoc();
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(pdf)));
  EXPECT_EQ(JobFiles(), 0);
  {
    TvwPrinter gone;
    gone.BeginDoc();
    EXPECT_EQ(JobFiles(), 1);
  }
  EXPECT_EQ(JobFiles(), 0);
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
  // The system's default printer, or else (here: a system without any) a
  // new PDF in the learner's folder for every job.
  SelectedPrinter().PrinterName.clear();
  SelectedPrinter().Service.DefaultPrinter = [] { return QString(); };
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

// The print service as a test double: one printer, "Biuro", whose queue
// takes or refuses jobs.
struct TQueue {
  bool refuses = false;
  std::vector<std::string> jobs;  // each job's title and pages
  void Install(TPrinterDevice& device) {
    device.OutputFile.clear();
    device.Service.DefaultPrinter = [] { return QStringLiteral("Biuro"); };
    device.Service.Installed = [](const QString& name) { return name == QStringLiteral("Biuro"); };
    device.Service.Submit = [this](const QString&, const std::string& pdf, const QString& title, std::string* error) {
      if (refuses) {
        *error = "Destination \"Biuro\" is not accepting jobs.";
        return false;
      }
      jobs.push_back(title.toStdString() + ", " +
                     (pdfprobe::Available() ? std::to_string(pdfprobe::Pages(pdf)) : std::string("?")) + " pages");
      return true;
    };
  }
};

TEST_F(PrinterWrapper, AQueueThatTakesTheJobGetsItWhole) {
  TQueue queue;
  queue.Install(SelectedPrinter());
  TvwPrinter p;
  p.Title = QStringLiteral("Present Simple");
  p.BeginDoc();
  p.NewPage();
  p.EndDoc();
  ASSERT_EQ(queue.jobs.size(), 1u);
  if (pdfprobe::Available()) EXPECT_EQ(queue.jobs[0], "Present Simple, 2 pages");
  EXPECT_EQ(p.PrinterUsed(), QStringLiteral("Biuro"));
  EXPECT_EQ(p.OutputFile(), "");
  EXPECT_EQ(JobFiles(), 0);
}

// Each way a job fails keeps its reason, with the system's own words, and
// leaves no file behind.
TEST_F(PrinterWrapper, AFailedJobSaysWhy) {
  using platform::TPrintFailure;
  TQueue queue;
  struct Case {
    const char* name;
    std::function<void(TPrinterDevice&)> choose;
    TPrintFailure failure;
    std::string printer, detail;  // detail: a part of it
  };
  const std::string missing = dir.path() + "missing";
  const Case cases[] = {
      {"the printer asked for is not installed",
       [](TPrinterDevice& d) {
         d.OutputFile.clear();
         d.PrinterName = QStringLiteral("Sala 12");
       },
       TPrintFailure::PrinterMissing, "Sala 12", ""},
      {"no printer and no folder for PDF files",
       [](TPrinterDevice& d) {
         d.OutputFile.clear();
         d.Service.DefaultPrinter = [] { return QString(); };
       },
       TPrintFailure::NoPrinter, "", ""},
      {"no printer, and the learner's folder is gone",
       [&](TPrinterDevice& d) {
         d.OutputFile.clear();
         d.Service.DefaultPrinter = [] { return QString(); };
         d.FallbackFolder = [&] { return missing; };
       },
       TPrintFailure::NoPrinter, "", missing},
      {"the queue refuses the job",
       [&](TPrinterDevice& d) {
         queue.Install(d);
         queue.refuses = true;
       },
       TPrintFailure::JobRefused, "Biuro", "is not accepting jobs"},
      {"the PDF cannot be written", [&](TPrinterDevice& d) { d.OutputFile = missing + "/out.pdf"; },
       TPrintFailure::FileNotWritten, "", "nie ma takiego pliku ani katalogu"},
  };
  const TPrinterDevice clean = SelectedPrinter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectedPrinter() = clean;
    c.choose(SelectedPrinter());
    TvwPrinter p;
    const platform::TPrintError error = ReasonOf([&] {
      p.BeginDoc();
      p.Canvas().drawText(100, 100, QStringLiteral("text"));
      p.EndDoc();
    });
    EXPECT_EQ(error.Failure, c.failure);
    EXPECT_EQ(error.Printer, c.printer);
    EXPECT_NE(error.Detail.find(c.detail), std::string::npos) << error.Detail;
    EXPECT_FALSE(p.Printing);
    EXPECT_EQ(JobFiles(), 0);
  }
}

// A job its file system takes only in part (a full disk; here a limit on
// the file's size, which fails the writes alike) is neither saved nor
// queued, leaves no file, and says why. Within a limit it is both.
TEST_F(PrinterWrapper, AJobCutShortIsNeitherSavedNorQueued) {
  struct Case {
    const char* name;
    bool toQueue;
    rlim_t limit;  // bytes a file may hold
    bool whole;
  };
  const Case cases[] = {
      {"a PDF file, cut short", false, 2048, false},
      {"a printer's queue, cut short", true, 2048, false},
      {"a PDF file, within the limit", false, 64 << 20, true},
      {"a printer's queue, within the limit", true, 64 << 20, true},
  };
  const TPrinterDevice clean = SelectedPrinter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectedPrinter() = clean;
    TQueue queue;
    if (c.toQueue) queue.Install(SelectedPrinter());
    TvwPrinter p;
    platform::TPrintError error;
    {
      TFileSizeLimit limit(c.limit);
      error = ReasonOf([&] {
        p.BeginDoc();
        p.Canvas().drawText(100, 100, QStringLiteral("Pierwsza strona"));
        p.NewPage();
        p.Canvas().drawText(100, 100, QStringLiteral("Druga strona"));
        p.EndDoc();
      });
    }
    EXPECT_FALSE(p.Printing);
    EXPECT_EQ(JobFiles(), 0);
    if (c.whole) {
      EXPECT_EQ(error.Failure, platform::TPrintFailure::None);
      if (c.toQueue) {
        EXPECT_EQ(queue.jobs.size(), 1u);
      } else {
        // The job is more than the small limit lets through.
        EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 2048);
        if (pdfprobe::Available()) EXPECT_EQ(pdfprobe::Pages(pdf), 2);
      }
      continue;
    }
    EXPECT_EQ(error.Failure, platform::TPrintFailure::JobNotWritten);
    EXPECT_NE(error.Detail.find("przekroczył dozwolony rozmiar"), std::string::npos) << error.Detail;
    EXPECT_TRUE(queue.jobs.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
    EXPECT_EQ(p.OutputFile(), "");
  }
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
