// The viewer's printer object: one print job at a time on the selected
// printer, drawn through a QPainter at the printer's full resolution.
//
// A job is drawn into a private PDF first. EndDoc hands it over (to the
// printer's queue, or to the PDF file chosen instead of a printer); Abort
// throws it away, so an aborted job leaves no output at all.
#pragma once
#include "platform/exception.h"

#include <QMarginsF>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPrinter;

// The printer's errors: "Printer is not currently printing", "Printing in
// progress", "Printer selected is not valid".
class EPrinter : public Exception {
 public:
  using Exception::Exception;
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
};
TPrinterDevice& SelectedPrinter();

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
  // 0 no device, 1 the device open for questions, 2 the device open for a
  // job (it stays so after the job).
  unsigned char State = 0;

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
  void SetState(unsigned char state);
  void MakeDevice();
  void Deliver();
  QPrinter& Device();

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> canvas_;
  std::string tempFile_;
  std::string target_;     // the PDF file of this job, or ""
  QString queue_;          // the printer of this job, or ""
  std::string written_;
  QString printerUsed_;
};

// The process-wide printer object, made on first use.
TvwPrinter* Printer();
// Installs another printer object (nullptr: back to the process-wide one);
// returns the one installed before.
TvwPrinter* SetPrinter(TvwPrinter* printer);
