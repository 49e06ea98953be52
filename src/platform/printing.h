// The system's print service: which printers there are, and handing a
// finished PDF to a printer's queue (CUPS).
#pragma once
#include <QString>

#include <string>

namespace platform {

// The system's default printer; "" when no printer is installed (or the
// print service is not there).
QString DefaultPrinterName();
// Whether a printer of that name is installed.
bool PrinterInstalled(const QString& name);

// Queues the PDF file on the printer under the job name `title`. False,
// with `error` saying why, when the print service cannot be reached or
// refuses the job.
bool SubmitPdfToPrinter(const QString& printer, const std::string& pdfFile, const QString& title,
                        std::string* error = nullptr);

}  // namespace platform
