// PrintPages: the document laid out again for the printable width and
// painted page by page between the print margins.
#include "html/base/mul_div.h"
#include "html/print/null_device.h"
#include "html/print/vw_printer.h"
#include "html/view/document.h"
#include "html/view/viewer.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Where a printed page's parts lie, measured once per job. Device dots are
// the printer's; logical units are screen pixels times the print scale, so
// a page prints at its size on screen times PrintScale.
struct TPageGeometry {
  int DpiX = 0, DpiY = 0;
  int UnitsPerInch = 0;
  QTransform Mapping;  // logical units to device dots
  // The printable area of the paper, in dots.
  int PaperWidth = 0, PaperHeight = 0;
  // Margins from the printable area's edges, and the print rectangle
  // between them, in dots.
  int MarginLeft = 0, MarginTop = 0;
  int PrintWidth = 0, PrintHeight = 0;
  // The same print rectangle in logical units: (Left, Top) to
  // (Left + Width, Top + Height).
  int Left = 0, Top = 0, Width = 0, Height = 0;
  // The printable area in logical units, as the header and footer get it.
  int PageWidth = 0, PageHeight = 0;

  QRect PrintRect() const { return QRect(QPoint(Left, Top), QPoint(Left + Width, Top + Height)); }
  int UnitsToDotsY(int units) const { return MulDivRound(units, DpiY, UnitsPerInch); }
};

TPageGeometry MeasurePage(TvwPrinter& printer, const viewprops::TViewerProperties& props) {
  TPageGeometry g;
  g.DpiX = printer.DpiX();
  g.DpiY = printer.DpiY();
  g.UnitsPerInch = static_cast<int>(ScreenPixelsPerInch / props.PrintScale);
  g.Mapping =
      QTransform::fromScale(static_cast<double>(g.DpiX) / g.UnitsPerInch, static_cast<double>(g.DpiY) / g.UnitsPerInch);
  g.PaperWidth = printer.PageWidth();
  g.PaperHeight = printer.PageHeight();
  // The paper's edges the printer cannot reach.
  const int offsetX = printer.PhysicalOffsetX(), offsetY = printer.PhysicalOffsetY();
  const int unprintableRight = std::max(0, printer.PhysicalWidth() - g.PaperWidth - offsetX);
  const int unprintableBottom = std::max(0, printer.PhysicalHeight() - g.PaperHeight - offsetY);
  // Margins are measured from the paper's edge; they never reach into the
  // border the printer cannot print.
  auto dots = [](double cm, int dpi) { return static_cast<int>(std::nearbyint(cm / 2.54 * dpi)); };
  g.MarginLeft = std::max(0, dots(props.PrintMarginLeft, g.DpiX) - offsetX);
  const int marginRight = std::max(0, dots(props.PrintMarginRight, g.DpiX) - unprintableRight);
  g.MarginTop = std::max(0, dots(props.PrintMarginTop, g.DpiY) - offsetY);
  const int marginBottom = std::max(0, dots(props.PrintMarginBottom, g.DpiY) - unprintableBottom);
  g.PrintWidth = std::max(1, g.PaperWidth - (g.MarginLeft + marginRight));
  g.PrintHeight = std::max(1, g.PaperHeight - (g.MarginTop + marginBottom));
  g.Left = MulDivRound(g.MarginLeft, g.UnitsPerInch, g.DpiX);
  g.Width = std::max(1, MulDivRound(g.PrintWidth, g.UnitsPerInch, g.DpiX));
  g.Top = MulDivRound(g.MarginTop, g.UnitsPerInch, g.DpiY);
  g.Height = std::max(1, MulDivRound(g.PrintHeight, g.UnitsPerInch, g.DpiY));
  g.PageWidth = MulDivRound(g.PaperWidth, g.UnitsPerInch, g.DpiX);
  g.PageHeight = MulDivRound(g.PaperHeight, g.UnitsPerInch, g.DpiY);
  return g;
}

// The pages of one job, each painted twice: once where nothing is kept, to
// find where it ends, then on the paper, clipped there.
class TPageRun {
 public:
  TPageRun(TSectionList& copy, const TPageGeometry& g)
      : copy_(copy), g_(g), nothing_(g.PaperWidth, g.PaperHeight, g.DpiX, g.DpiY) {}

  // Lays out the page from `top` (a document Y): where it ends, and where
  // the next page starts. The pass draws on a device that keeps nothing; a
  // page left out of the job is measured three print widths to the right
  // of the print rectangle, outside its clip.
  void Measure(int top, bool leftOut) {
    top_ = top;
    copy_.SetYOffset(top - g_.Top);
    copy_.PageTop = top;
    // This pass writes no text.
    copy_.TextBottom = top;
    QPainter pass(&nothing_);
    pass.setTransform(g_.Mapping);
    pass.setClipRect(g_.PrintRect());
    copy_.PaintDocument(pass, g_.PrintRect(), g_.Width, leftOut ? g_.Left + OutOfSight * g_.Width : g_.Left, 0, 0, 0);
    bottom_ = copy_.PageBottom;
    // A page that would end at or above its own top gives way to the next
    // print height: every page moves on.
    nextTop_ = bottom_ > top_ ? bottom_ : top_ + g_.Height;
  }
  int NextTop() const { return nextTop_; }

  // Paints the page measured last on the paper: what it holds, and
  // nothing below its end.
  void Paint(QPainter& canvas) {
    copy_.TextBottom = nextTop_;
    // The page's end, below the print rectangle's top, in logical units.
    const int end = bottom_ - top_ + g_.Top;
    canvas.save();
    canvas.resetTransform();
    // In dots: from a dot above the print rectangle to two past its right
    // edge and past the page's end (at most two past the rectangle's
    // bottom).
    const int clipBottom = std::min(g_.MarginTop + g_.PrintHeight + 2, g_.UnitsToDotsY(end + 2));
    canvas.setClipRect(QRect(QPoint(0, g_.MarginTop - 1), QPoint(g_.MarginLeft + g_.PrintWidth + 2, clipBottom))
                           .adjusted(0, 0, -1, -1));
    canvas.setTransform(g_.Mapping);
    copy_.PaintDocument(canvas, g_.PrintRect(), g_.Width, g_.Left, 0, 0, 0);
    canvas.restore();
    // What reached past the print rectangle's top or the page's end, where
    // the clip let it, is painted over in white.
    canvas.save();
    canvas.setTransform(g_.Mapping);
    canvas.setPen(Qt::white);
    canvas.setBrush(Qt::white);
    canvas.drawRect(QRect(QPoint(g_.Left, 0), QPoint(g_.Left + g_.Width, g_.Top - 2)));
    canvas.drawRect(QRect(QPoint(g_.Left, end + 2), QPoint(g_.Left + g_.Width, g_.Top + g_.Height - 1)));
    canvas.restore();
  }

  // The header above the print rectangle (origin the printable area's
  // corner) and the footer below it (origin the rectangle's bottom left).
  // True when either asks to stop after this page.
  bool HeaderAndFooter(QPainter& canvas, int number, const THTMLViewer::TPagePrinted& header,
                       const THTMLViewer::TPagePrinted& footer) const {
    bool stop = false;
    if (header) {
      canvas.save();
      canvas.setTransform(g_.Mapping);
      header(canvas, number, g_.PageWidth, g_.Top, stop);
      canvas.restore();
    }
    if (footer) {
      canvas.save();
      canvas.setTransform(QTransform(g_.Mapping).translate(0, g_.Top + g_.Height));
      footer(canvas, number, g_.PageWidth, g_.PageHeight - (g_.Top + g_.Height), stop);
      canvas.restore();
    }
    return stop;
  }

 private:
  // A page left out is measured this many print widths to the right.
  static constexpr int OutOfSight = 3;

  TSectionList& copy_;
  const TPageGeometry& g_;
  TNullPaintDevice nothing_;
  int top_ = 0, bottom_ = 0, nextTop_ = 0;
};

// Gives the processing flag back however the print ends.
class TPrintingFlag {
 public:
  explicit TPrintingFlag(std::function<void(bool)> set) : set_(std::move(set)) { set_(true); }
  ~TPrintingFlag() { set_(false); }
  TPrintingFlag(const TPrintingFlag&) = delete;
  TPrintingFlag& operator=(const TPrintingFlag&) = delete;

 private:
  std::function<void(bool)> set_;
};

// The printer object this call installs, and the one before it restored.
class TInstalledPrinter {
 public:
  TInstalledPrinter() : previous_(SetPrinter(&printer_)) {}
  ~TInstalledPrinter() {
    if (printer_.Printing) {
      try {
        printer_.Abort();
      } catch (const std::exception&) {
        // A job that cannot even be thrown away leaves nothing to tell: the
        // error that ended the print is the one reported.
      }
    }
    SetPrinter(previous_);
  }
  TvwPrinter* operator->() { return &printer_; }
  TvwPrinter& operator*() { return printer_; }

 private:
  TvwPrinter printer_;
  TvwPrinter* previous_;
};

void LetTheScreensPaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

bool THTMLViewer::PrintPages(int FromPage, int ToPage) {
  printError_ = {};
  printedTo_.clear();
  // Not while a load, a layout or another print runs.
  if (processing_ || layoutBusy_) {
    printError_.Failure = platform::TPrintFailure::Busy;
    return false;
  }
  printPage_ = 0;
  TSectionList& doc = Document();
  if (doc.Count() == 0) {
    printError_.Failure = platform::TPrintFailure::NothingToPrint;
    return false;
  }
  // Printing counts as processing: the copy shares the document's pictures
  // and inline records, so nothing may load, reload or clear the document
  // (nor print again) until this returns.
  TPrintingFlag flag([this](bool on) { SetProcessing(on); });
  std::unique_ptr<TSectionList> copy = TSectionList::CreatePrintCopy(doc);
  copy->SetYOffset(0);
  copy->Printing = true;
  copy->Background = 0xFFFFFF;
  copy->PrintTableBackground = (props_.htOptions & htPrintTableBackground) != 0;
  copy->PrintMonoBlack = (props_.htOptions & htPrintMonochromeBlack) != 0;
  TInstalledPrinter printer;
  printPage_ = 1;
  try {
    if (!title_.isEmpty()) printer->Title = title_;
    printer->BeginDoc();
    QPainter& canvas = printer->Canvas();
    copy->MonochromePrinter = printer->NumColors() < 3;
    const TPageGeometry geometry = MeasurePage(*printer, props_);
    int scrollWidth = 0, curs = 0;
    const int docHeight = copy->LayoutDocument(0, geometry.Width, geometry.Height, scrollWidth, curs);
    TPageRun pages(*copy, geometry);
    LetTheScreensPaint();
    int pageTop = 0;
    bool stop = false;
    while (printPage_ <= ToPage && !stop) {
      const bool printed = printPage_ >= FromPage;
      pages.Measure(pageTop, !printed);
      if (printed) {
        pages.Paint(canvas);
        stop = pages.HeaderAndFooter(canvas, printPage_, OnPrintHeader, OnPrintFooter);
      }
      pageTop = pages.NextTop();
      LetTheScreensPaint();
      if (pageTop >= docHeight) stop = true;
      if (!stop && FromPage <= printPage_ && printPage_ < ToPage) printer->NewPage();
      ++printPage_;
    }
    --printPage_;
    if (printPage_ < FromPage) {
      // The document ended before the first page asked for.
      printer->Abort();
      printError_.Failure = platform::TPrintFailure::NoPageInRange;
      return false;
    }
    printer->EndDoc();
    printedTo_ = printer->OutputFile();
    // A print refused while this one ran may have left its reason.
    printError_ = {};
    return true;
  } catch (const EPrinter& e) {
    printError_ = e.Error;
    return false;
  } catch (const std::exception&) {
    // Any other failure's text is not the learner's language.
    printError_ = {platform::TPrintFailure::JobFailed, {}, {}};
    return false;
  }
}

platform::TPrintOutcome PrintShownPages(THTMLViewer& viewer) {
  platform::TPrintOutcome outcome;
  outcome.Printed = viewer.PrintPages(1, THTMLViewer::LastScreenPrintPage);
  outcome.PdfFile = viewer.PrintedFile();
  outcome.Error = viewer.PrintError();
  return outcome;
}
