#include "platform/printing.h"

#include <QPrinterInfo>

#include <dlfcn.h>

namespace platform {

QString DefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

bool PrinterInstalled(const QString& name) {
  return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

namespace {

// The print service's client library, opened on first use (it is what
// Qt's own printer support talks to). Only the one call is needed.
struct CupsOption {
  char* name;
  char* value;
};
using PrintFileFn = int (*)(const char* printer, const char* file, const char* title, int count, CupsOption* options);

PrintFileFn CupsPrintFile() {
  static PrintFileFn fn = [] {
    void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    return lib ? reinterpret_cast<PrintFileFn>(dlsym(lib, "cupsPrintFile")) : nullptr;
  }();
  return fn;
}

}  // namespace

bool SubmitPdfToPrinter(const QString& printer, const std::string& pdfFile, const QString& title,
                        std::string* error) {
  PrintFileFn print = CupsPrintFile();
  if (!print) {
    if (error) *error = "The print service (CUPS) is not installed";
    return false;
  }
  // A printer instance ("name/instance") is queued on its printer.
  const QByteArray queue = printer.section(u'/', 0, 0).toLocal8Bit();
  const QByteArray name = title.toUtf8();
  if (print(queue.constData(), pdfFile.c_str(), name.constData(), 0, nullptr) <= 0) {
    if (error) *error = "The print service refused the job for " + printer.toStdString();
    return false;
  }
  return true;
}

}  // namespace platform
