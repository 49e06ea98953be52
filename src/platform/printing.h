// The system's print service: which printers there are, handing a finished
// PDF to a printer's queue (CUPS), the private files print jobs are drawn
// into, and what the learner is told when a print ends.
#pragma once
#include <QString>

#include <string>
#include <string_view>

namespace platform {

// The system's default printer; "" when no printer is installed (or the
// print service is not there).
QString DefaultPrinterName();
// Whether a printer of that name is installed.
bool PrinterInstalled(const QString& name);

// Queues the PDF file on the printer under the job name `title`. False,
// with `error` saying why (the print service's own words), when the print
// service cannot be reached or refuses the job.
bool SubmitPdfToPrinter(const QString& printer, const std::string& pdfFile, const QString& title,
                        std::string* error = nullptr);

// ---- Jobs being drawn ----

// `path` as a folder of this user's own that only they can read: made when
// missing, its mode narrowed when wider. "" (and `error` saying why) when
// it cannot be made or is something else (a link, another user's folder).
std::string OwnPrivateFolder(const std::string& path, std::string* error = nullptr);

// The program's private folder for print jobs being drawn:
// "lexavo-print-<user id>" in the system's temporary folder, made when
// missing, readable by its user only. "" (and `error` saying why) when it
// cannot be made or is not this user's own.
std::string PrintJobFolder(std::string* error = nullptr);

// One job's file, "job-XXXXXX.pdf" in a job folder, held while the object
// lives and removed with it. A program killed mid-job leaves its file
// behind, no longer held: RemoveStalePrintJobs clears those.
class TPrintJobFile {
 public:
  // A new file in `folder` (the private folder when ""). Path() is "", and
  // `error` says why, when none can be made.
  explicit TPrintJobFile(const std::string& folder = {}, std::string* error = nullptr);
  ~TPrintJobFile();
  TPrintJobFile(const TPrintJobFile&) = delete;
  TPrintJobFile& operator=(const TPrintJobFile&) = delete;

  const std::string& Path() const { return path_; }

  // Whether the PDF drawn into the file is there whole: it ends as a PDF
  // ends, with its cross-reference table where its last lines say. Only
  // reads the file. A file cut short (a full disk) must go neither to a
  // printer nor to the learner.
  bool WrittenWhole() const;
  // Why the file is not whole, for a file WrittenWhole refuses: the file
  // system's own reason (a full disk, a size limit), or that the file ends
  // short. The drawing does not say why a write failed, so this asks the
  // file system by writing one byte where the file ends (taken off again
  // should it go in): the file may change, not its content.
  std::string WhyNotWhole();

 private:
  int fd_ = -1;
  std::string path_;
};

// Removes the job files in `folder` (the private folder when "") that no
// running job holds. Returns how many were removed.
int RemoveStalePrintJobs(const std::string& folder = {});

// ---- What the learner is told ----

// Why a print was not made: kept from where it failed (the printer, the
// print service, the viewer) to the message the learner reads.
enum class TPrintFailure {
  None,
  Busy,            // the viewer is loading, laying out or printing already
  NothingToPrint,  // the viewer shows nothing
  NoPageInRange,   // the document ends before the first page asked for
  PageNotLoaded,   // the page made for printing could not be read
  NoPrinter,       // no printer installed, and no folder to write a PDF into
  PrinterMissing,  // the printer asked for is not installed
  JobRefused,      // the print service did not take the job
  FileNotWritten,  // the PDF written instead of printing could not be saved
  JobNotWritten,   // the job's private file was not written whole (a full disk)
  JobFailed,       // the job could not be drawn (its private file, the device)
};

struct TPrintError {
  TPrintFailure Failure = TPrintFailure::None;
  std::string Printer;  // the printer concerned, when there is one
  std::string Detail;   // the system's own words, or the file concerned
};

// The reason for the learner, in Polish (UTF-8) with the system's detail:
// the sentences that follow "Nie udało się wydrukować strony." in a
// message. "" for TPrintFailure::None.
std::string PrintFailureText(const TPrintError& error);

// What became of a print: a job handed to a printer (PdfFile ""), a PDF
// file written instead (no printer in the system), or no job at all.
struct TPrintOutcome {
  bool Printed = false;
  std::string PdfFile;  // UTF-8
  TPrintError Error;    // why not, when not Printed
};

// The message after a print, in interface bytes: the job sent, the PDF
// written, or `notPrinted` ("Nie udało się wydrukować strony.") and why.
std::string PrintOutcomeMessage(const TPrintOutcome& outcome, std::u8string_view notPrinted);

}  // namespace platform
