// The viewer's printer object: one print job at a time on the selected
// printer, drawn through a QPainter at the printer's full resolution.
//
// A job is drawn into a private PDF first (in the program's own folder
// for jobs). EndDoc hands it over (to the printer's queue, or to the PDF
// file chosen instead of a printer) once it is there whole; Abort throws it
// away, so an aborted job leaves no output at all, nor does one cut short.
#pragma once
#include "platform/exception.h"
#include "platform/printing.h"

#include <QMarginsF>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPrinter;

// The printer's errors: "Printer is not currently printing", "Printing in
// progress", "Printer selected is not valid", and the print service's or
// the file system's own; Error keeps why, for the learner's message.
class EPrinter : public Exception {
 public:
  // A misuse of the printer object: its message is for developers, so the
  // learner's message has no detail.
  explicit EPrinter(const std::string& message)
      : Exception(message), Error{platform::TPrintFailure::JobFailed, {}, {}} {}
  EPrinter(const std::string& message, platform::TPrintError error) : Exception(message), Error(std::move(error)) {}
  platform::TPrintError Error;
};

// The system's print service as the printer object sees it; a test puts
// its own in place.
struct TPrintService {
  std::function<QString()> DefaultPrinter = platform::DefaultPrinterName;
  std::function<bool(const QString& name)> Installed = platform::PrinterInstalled;
  std::function<bool(const QString& printer, const std::string& pdfFile, const QString& title, std::string* error)>
      Submit = platform::SubmitPdfToPrinter;
};

// The printer new print jobs go to (one for the process).
struct TPrinterDevice {
  // A PDF file to write instead of printing (tests, or a choice made).
  std::string OutputFile;
  // A printer by name; empty: the system's default printer.
  QString PrinterName;
  // No printer installed: each job becomes a new PDF file in this folder
  // (the learner's folder; empty: no fallback, the printer is not valid).
  std::function<std::string()> FallbackFolder;
  // A PDF target's paper: A4, with these unprintable borders (millimetres).
  QMarginsF Unprintable;
  // A PDF target that prints as a one-colour (greyscale) device.
  bool GrayScale = false;
  // Where jobs are drawn before they are handed over; "": the program's
  // private folder for jobs.
  std::string JobFolder;
  TPrintService Service;
};
TPrinterDevice& SelectedPrinter();

// What the printer object holds of its device.
enum class TPrinterState {
  None,         // nothing open
  Information,  // the device open for questions (page size, resolution)
  Device,       // the device open for a job (it stays so after the job)
};

class TvwPrinter {
 public:
  TvwPrinter();
  ~TvwPrinter();
  TvwPrinter(const TvwPrinter&) = delete;
  TvwPrinter& operator=(const TvwPrinter&) = delete;

  // 1 after BeginDoc, raised by NewPage, 0 after EndDoc.
  int PageNumber = 0;
  // The job name (cut to 31 characters when the job starts).
  QString Title;
  bool Printing = false;
  bool Aborted = false;
  TPrinterState State = TPrinterState::None;

  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();
  // The canvas of the running job; drawing without a job is refused.
  QPainter& Canvas();

  // Device dots: the printable area (PageWidth, PageHeight), the paper and
  // the printable area's offset on it, and the dots per inch.
  int PageWidth();
  int PageHeight();
  int PhysicalWidth();
  int PhysicalHeight();
  int PhysicalOffsetX();
  int PhysicalOffsetY();
  int DpiX();
  int DpiY();
  // 2 for a one-colour device, else many.
  int NumColors();

  // The PDF file the last finished job wrote ("" when it went to a
  // printer's queue).
  const std::string& OutputFile() const { return written_; }
  // The printer the last job went to ("" when it went to a file).
  const QString& PrinterUsed() const { return printerUsed_; }

 private:
  void SetState(TPrinterState state);
  void MakeDevice();
  QPrinter& Device();

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> canvas_;
  std::unique_ptr<platform::TPrintJobFile> job_;  // the running job's private PDF
  std::string target_;                            // the PDF file of this job, or ""
  QString queue_;                                 // the printer of this job, or ""
  std::string written_;
  QString printerUsed_;
};

// The process-wide printer object, made on first use.
TvwPrinter* Printer();
// Installs another printer object (nullptr: back to the process-wide one);
// returns the one installed before.
TvwPrinter* SetPrinter(TvwPrinter* printer);
