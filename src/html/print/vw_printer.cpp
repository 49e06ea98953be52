/*
 * Runs one print job at a time: the job is painted into a private PDF, which is then submitted to
 * a printer's queue or copied to a target file. BeginDoc builds a new device from the selected
 * printer and opens the painter on the private file; NewPage and Canvas throw unless a job is
 * running. The size and resolution questions go through SetState, which builds a device when none
 * is open, so they can be asked without a job. MakeDevice leaves either queue_ or target_ filled,
 * and EndDoc chooses the way out by that.
 */
#include "html/print/vw_printer.h"

#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/printing.h"
#include "platform/textfile.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

const char* const NotPrinting = "Printer is not currently printing";
const char* const InProgress = "Printing in progress";
const char* const NotValid = "Printer selected is not valid";

// The job name: at most 31 characters.
constexpr int TitleLength = 31;

// Returned by reference so that SetPrinter can assign through it; while it is null, Printer()
// answers with its own static object.
TvwPrinter*& Installed() {
  static TvwPrinter* installed = nullptr;
  return installed;
}

// A PDF name in `folder` that no file has yet: "wydruk_<date>_<time>.pdf",
// with "_2", "_3", ... added when that is taken.
std::string FreePdfName(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string stem =
      folder + "wydruk_" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")).toStdString();
  std::string name = stem + ".pdf";
  for (int n = 2; platform::FileExists(name); ++n) name = stem + "_" + std::to_string(n) + ".pdf";
  return name;
}

}  // namespace

TPrinterDevice& SelectedPrinter() {
  static TPrinterDevice device;
  return device;
}

TvwPrinter::TvwPrinter() = default;

// A job still running is finished through EndDoc, hand-over included, unless Aborted is set. Its
// errors are caught here because an exception that leaves a destructor ends the process.
TvwPrinter::~TvwPrinter() {
  if (Printing) {
    try {
      EndDoc();
    } catch (const std::exception&) {
      // Nobody is left to tell: the job is lost with its printer object.
    }
  }
  // The painter goes first, since it paints on the printer object.
  canvas_.reset();
  printer_.reset();
}

// The target is chosen in this order: the output file, the named or else the default printer, the
// fallback folder. A name that is not installed is an error and does not lead to the folder. The
// device writes PDF in every case, as even a queue's job is drawn into a file first.
void TvwPrinter::MakeDevice() {
  const TPrinterDevice& sel = SelectedPrinter();
  target_.clear();
  queue_.clear();
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setOutputFormat(QPrinter::PdfFormat);
  device->setFullPage(false);
  QString printer = sel.PrinterName;
  if (sel.OutputFile.empty() && printer.isEmpty()) printer = sel.Service.DefaultPrinter();
  if (!sel.OutputFile.empty()) {
    target_ = sel.OutputFile;
  } else if (sel.Service.Installed(printer)) {
    queue_ = printer;
  } else if (!sel.PrinterName.isEmpty()) {
    throw EPrinter(NotValid, {platform::TPrintFailure::PrinterMissing, sel.PrinterName.toStdString(), {}});
  } else if (!sel.FallbackFolder) {
    throw EPrinter(NotValid, {platform::TPrintFailure::NoPrinter, {}, {}});
  } else {
    const std::string folder = sel.FallbackFolder();
    if (folder.empty() || !platform::FolderExists(folder))
      throw EPrinter(NotValid,
                     {platform::TPrintFailure::NoPrinter, {}, platform::Utf8Bytes(u8"nie ma katalogu ") + folder});
    target_ = FreePdfName(platform::Resolve(folder));
  }
  if (!queue_.isEmpty()) {
    // The job is drawn on the printer's paper, inside what it can print.
    QPrinter native(QPrinterInfo::printerInfo(queue_), QPrinter::HighResolution);
    QPageLayout layout = native.pageLayout();
    layout.setMargins(layout.minimumMargins());
    device->setPageLayout(layout);
    if (native.colorMode() == QPrinter::GrayScale) device->setColorMode(QPrinter::GrayScale);
  } else {
    device->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, sel.Unprintable, QPageLayout::Millimeter));
    device->setColorMode(sel.GrayScale ? QPrinter::GrayScale : QPrinter::Color);
  }
  printer_ = std::move(device);
}

void TvwPrinter::SetState(TPrinterState state) {
  if (state == State) return;
  switch (state) {
    case TPrinterState::None:
      if (Printing) throw EPrinter(InProgress);
      canvas_.reset();
      printer_.reset();
      break;
    case TPrinterState::Information:
      if (State == TPrinterState::Device) return;  // the job's device answers questions too
      MakeDevice();
      break;
    case TPrinterState::Device:
      canvas_.reset();
      printer_.reset();
      MakeDevice();
      break;
  }
  // Reached only when the step above succeeded: if MakeDevice throws, the old state stays and the
  // next call tries again.
  State = state;
}

QPrinter& TvwPrinter::Device() {
  SetState(TPrinterState::Information);
  return *printer_;
}

void TvwPrinter::BeginDoc() {
  if (Printing) throw EPrinter(InProgress);
  // A fresh device for every job.
  State = TPrinterState::None;
  // State was put back to None just before because a finished job leaves it at Device, and
  // SetState does nothing when the state is unchanged.
  SetState(TPrinterState::Device);
  // The job is drawn into a private file first.
  std::string error;
  auto job = std::make_unique<platform::TPrintJobFile>(SelectedPrinter().JobFolder, &error);
  if (job->Path().empty()) throw EPrinter(NotValid, {platform::TPrintFailure::JobFailed, {}, error});
  printer_->setOutputFileName(QString::fromStdString(job->Path()));
  printer_->setDocName(Title.left(TitleLength));
  printer_->setCreator(QStringLiteral("Lexavo"));
  canvas_ = std::make_unique<QPainter>();
  if (!canvas_->begin(printer_.get())) {
    canvas_.reset();
    throw EPrinter(
        NotValid,
        {platform::TPrintFailure::JobFailed, {}, platform::Utf8Bytes(u8"nie można pisać do pliku ") + job->Path()});
  }
  // Taken over only once the painter has started; after an earlier throw job_ and Printing are as
  // they were before the call.
  job_ = std::move(job);
  Printing = true;
  Aborted = false;
  PageNumber = 1;
}

void TvwPrinter::NewPage() {
  if (!Printing) throw EPrinter(NotPrinting);
  printer_->newPage();
  ++PageNumber;
}

// The job's state is reset before the steps that can throw, so BeginDoc works again after a failed
// hand-over. OutputFile() and PrinterUsed() are emptied too and filled only on success.
void TvwPrinter::EndDoc() {
  if (!Printing) throw EPrinter(NotPrinting);
  // Ending the painter makes Qt complete the PDF, so this comes before the file is checked or
  // read.
  const bool drawn = canvas_->end();
  Printing = false;
  PageNumber = 0;
  const bool aborted = Aborted;
  Aborted = false;
  written_.clear();
  printerUsed_.clear();
  // The job's private file goes however the job ends.
  const std::unique_ptr<platform::TPrintJobFile> job = std::move(job_);
  if (aborted) return;
  std::string error;
  // Only a whole PDF goes on: one the file system cut short (a full disk)
  // would reach the printer or the learner as a file nothing opens.
  if (!drawn) throw EPrinter("The print job could not be finished", {platform::TPrintFailure::JobFailed, {}, {}});
  if (!job->WrittenWhole()) {
    error = job->WhyNotWhole();
    throw EPrinter("The print job was not written whole: " + error,
                   {platform::TPrintFailure::JobNotWritten, {}, error});
  }
  if (!queue_.isEmpty()) {
    if (!SelectedPrinter().Service.Submit(queue_, job->Path(), Title.left(TitleLength), &error))
      throw EPrinter("The print service refused the job for " + queue_.toStdString() + ": " + error,
                     {platform::TPrintFailure::JobRefused, queue_.toStdString(), error});
    printerUsed_ = queue_;
    return;
  }
  const std::optional<std::string> bytes = platform::ReadFileBytes(job->Path());
  if (!bytes) error = platform::Utf8Bytes(u8"nie można odczytać pliku ") + job->Path();
  if (!bytes || !platform::WriteFileAtomic(target_, *bytes, &error))
    throw EPrinter("Can't write file: " + target_ + " (" + error + ")",
                   {platform::TPrintFailure::FileNotWritten, {}, error});
  written_ = platform::Resolve(target_);
}

void TvwPrinter::Abort() {
  if (!Printing) throw EPrinter(NotPrinting);
  // The flag makes EndDoc close the painter and return before the hand-over.
  Aborted = true;
  EndDoc();
}

QPainter& TvwPrinter::Canvas() {
  if (!Printing || !canvas_) throw EPrinter(NotPrinting);
  return *canvas_;
}

int TvwPrinter::PageWidth() { return Device().pageRect(QPrinter::DevicePixel).toRect().width(); }
int TvwPrinter::PageHeight() { return Device().pageRect(QPrinter::DevicePixel).toRect().height(); }
int TvwPrinter::PhysicalWidth() { return Device().paperRect(QPrinter::DevicePixel).toRect().width(); }
int TvwPrinter::PhysicalHeight() { return Device().paperRect(QPrinter::DevicePixel).toRect().height(); }
// The difference of the two left edges does not depend on where Qt puts the origin: edges at 100
// and 0 give 100, and so do 0 and -100.
int TvwPrinter::PhysicalOffsetX() {
  QPrinter& d = Device();
  return d.pageRect(QPrinter::DevicePixel).toRect().left() - d.paperRect(QPrinter::DevicePixel).toRect().left();
}
int TvwPrinter::PhysicalOffsetY() {
  QPrinter& d = Device();
  return d.pageRect(QPrinter::DevicePixel).toRect().top() - d.paperRect(QPrinter::DevicePixel).toRect().top();
}
int TvwPrinter::DpiX() { return Device().logicalDpiX(); }
int TvwPrinter::DpiY() { return Device().logicalDpiY(); }
int TvwPrinter::NumColors() { return Device().colorMode() == QPrinter::GrayScale ? 2 : 1 << 24; }

TvwPrinter* Printer() {
  if (TvwPrinter* p = Installed()) return p;
  static TvwPrinter processWide;
  return &processWide;
}

// Ownership does not pass: the caller keeps its object alive while it is installed, and can put
// the returned one back later.
TvwPrinter* SetPrinter(TvwPrinter* printer) {
  TvwPrinter* previous = Printer();
  Installed() = printer;
  return previous;
}
