/*
 * Checks printing against a job folder inside each test's own temporary directory. The fixture
 * points the selected printer there before a test runs, and the tests then read the folder back to
 * see which job files remain after start-up clearing or after a page is printed.
 */
#include "app/printing.h"

#include "html/print/pdf_probe.h"
#include "html/print/vw_printer.h"
#include "html/view/viewer.h"
#include "lessons/dialogues/dialogi_form.h"
#include "platform/codepage.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Printing : public ::testing::Test {
 protected:
  void SetUp() override { SelectedPrinter().JobFolder = platform::OwnPrivateFolder(dir.path() + "jobs"); }
  std::vector<std::string> JobFiles() const { return testing_support::FilesIn(dir.path() + "jobs"); }
  // Built before SetUp changes the selected printer and, as members go in reverse order, destroyed
  // after dir.
  TSelectedPrinterScope printer_;
  testing_support::TempDir dir;
};

TEST_F(Printing, AtStartTheJobsAKilledProgramLeftAreCleared) {
  // Named as jobs are, held by nobody: left by a program killed mid-job.
  dir.Write("jobs/job-k1ll3d.pdf", "%PDF-1.4 cut short");
  dir.Write("jobs/keep.txt", "not a job");
  // Held by this object while the clearing runs, so its file must stay although it lies beside the
  // abandoned one.
  platform::TPrintJobFile running(SelectedPrinter().JobFolder);
  ConnectPrinting();
  // The comparison depends on order, so the names are sorted instead of assuming where the job's
  // falls.
  std::vector<std::string> left = {QString::fromStdString(running.Path()).section(u'/', -1).toStdString(), "keep.txt"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(JobFiles(), left);
}

TEST_F(Printing, TheDialoguePageKeepsTheReasonAPrintFailed) {
  THTMLViewer viewer;
  viewer.SetCharSet(platform::CentralEuropeanCharset);
  SelectedPrinter().OutputFile = dir.path() + "missing/dialog.pdf";
  const platform::TPrintOutcome failed = PrintHtmlPage(viewer, QStringLiteral("<p>Tytuł dialogu: Na lotnisku</p>"));
  EXPECT_FALSE(failed.Printed);
  EXPECT_EQ(failed.Error.Failure, platform::TPrintFailure::FileNotWritten);
  const std::string message = platform::PrintOutcomeMessage(failed, u8"Nie udało się wydrukować dialogu.");
  // Searching back from position 0 can match only at the start, so 0 means the caller's sentence
  // comes first, then the reason.
  EXPECT_EQ(message.rfind(testing_support::Cp1250("Nie udało się wydrukować dialogu. Nie udało się zapisać wydruku "
                                                  "w pliku PDF ("),
                          0),
            0u)
      << message;
  EXPECT_NE(message.find(testing_support::Cp1250("nie ma takiego pliku ani katalogu")), std::string::npos) << message;
  // A failed print must leave no job file behind either.
  EXPECT_TRUE(JobFiles().empty());
  // Written where it can be: the file is named.
  SelectedPrinter().OutputFile = dir.path() + "dialog.pdf";
  const platform::TPrintOutcome printed = PrintHtmlPage(viewer, QStringLiteral("<p>Tytuł dialogu: Na lotnisku</p>"));
  EXPECT_TRUE(printed.Printed);
  EXPECT_EQ(printed.PdfFile, dir.path() + "dialog.pdf");
}

}  // namespace
