// PrintPages: the document laid out again for the printable width and
// painted page by page between the print margins.
#include "html/print/vw_printer.h"
#include "html/view/document.h"
#include "html/view/viewer.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// a * b / c rounded to the nearest integer (halves away from zero).
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// A paint device that keeps nothing: the pages before the first one asked
// for, and each page's first pass that finds where it ends, are painted
// here, so pagination advances and nothing reaches the paper.
class TNullPaintEngine : public QPaintEngine {
 public:
  TNullPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawTextItem(const QPointF&, const QTextItem&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawRects(const QRect*, int) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  Type type() const override { return QPaintEngine::User; }
};

class TNullPaintDevice : public QPaintDevice {
 public:
  TNullPaintDevice(int width, int height, int dpiX, int dpiY) : w_(width), h_(height), dpiX_(dpiX), dpiY_(dpiY) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return w_;
      case PdmHeight: return h_;
      case PdmDpiX: case PdmPhysicalDpiX: return dpiX_;
      case PdmDpiY: case PdmPhysicalDpiY: return dpiY_;
      case PdmWidthMM: return w_ * 254 / (dpiX_ * 10);
      case PdmHeightMM: return h_ * 254 / (dpiY_ * 10);
      case PdmNumColors: return 1 << 24;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  int w_, h_, dpiX_, dpiY_;
  mutable TNullPaintEngine engine_;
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

}  // namespace

bool THTMLViewer::PrintPages(int FromPage, int ToPage) {
  // Not while a load, a layout or another print runs.
  if (processing_ || layoutBusy_) return false;
  printPage_ = 0;
  printError_.clear();
  printedTo_.clear();
  TSectionList& doc = Document();
  if (doc.Count() == 0) return false;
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

    const int dpiY = printer->DpiY(), dpiX = printer->DpiX();
    // Logical units: one screen pixel times the print scale, so a page
    // prints at its size on screen times PrintScale.
    const int s = static_cast<int>(ScreenPixelsPerInch / props_.PrintScale);
    const QTransform mapping = QTransform::fromScale(static_cast<double>(dpiX) / s, static_cast<double>(dpiY) / s);

    const int offX = printer->PhysicalOffsetX(), offY = printer->PhysicalOffsetY();
    const int pageW = printer->PageWidth(), pageH = printer->PageHeight();
    const int rightBorder = std::max(0, printer->PhysicalWidth() - pageW - offX);
    const int bottomBorder = std::max(0, printer->PhysicalHeight() - pageH - offY);
    // Margins in device dots, measured from the paper's edge; never before
    // the printable area.
    auto dots = [](double cm, int dpi) { return static_cast<int>(std::nearbyint(cm / 2.54 * dpi)); };
    const int ML = std::max(0, dots(props_.PrintMarginLeft, dpiX) - offX);
    const int MR = std::max(0, dots(props_.PrintMarginRight, dpiX) - rightBorder);
    const int MT = std::max(0, dots(props_.PrintMarginTop, dpiY) - offY);
    const int MB = std::max(0, dots(props_.PrintMarginBottom, dpiY) - bottomBorder);
    const int PW = std::max(1, pageW - (ML + MR));
    const int PH = std::max(1, pageH - (MT + MB));
    const int L = MulDiv(ML, s, dpiX), W = std::max(1, MulDiv(PW, s, dpiX));
    const int T = MulDiv(MT, s, dpiY), H = std::max(1, MulDiv(PH, s, dpiY));

    int scrollWidth = 0, curs = 0;
    const int docHeight = copy->LayoutDocument(0, W, H, scrollWidth, curs);
    const int PHL = MulDiv(pageH, s, dpiY), PWL = MulDiv(pageW, s, dpiX);

    // The print rectangle, its bottom the page's last row.
    const QRect printRect(QPoint(L, T), QPoint(L + W, T + H));
    TNullPaintDevice nullDevice(pageW, pageH, dpiX, dpiY);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    int pageTop = 0;
    bool stop = false;
    while (printPage_ <= ToPage && !stop) {
      copy->SetYOffset(pageTop - T);
      copy->PageTop = pageTop;
      // The first pass finds where the page ends.
      {
        QPainter pass(&nullDevice);
        pass.setTransform(mapping);
        pass.setClipRect(printRect);
        copy->PaintDocument(pass, printRect, W, printPage_ < FromPage ? L + 3 * W : L, 0, 0, 0);
      }
      const int pageBottom = copy->PageBottom;
      // Every page moves on: one that would end at or above its own top
      // gives way to the next print height.
      const int nextTop = pageBottom > pageTop ? pageBottom : pageTop + H;
      if (printPage_ >= FromPage) {
        copy->TextBottom = nextTop;
        // What the page holds, and nothing below its end, reaches the paper.
        const int cutY = std::min(MT + PH + 2, MulDiv(pageBottom - pageTop + T + 2, dpiY, s));
        canvas.save();
        canvas.resetTransform();
        canvas.setClipRect(QRect(QPoint(0, MT - 1), QPoint(ML + PW + 2, cutY)).adjusted(0, 0, -1, -1));
        canvas.setTransform(mapping);
        copy->PaintDocument(canvas, printRect, W, L, 0, 0, 0);
        canvas.restore();
        canvas.save();
        canvas.setTransform(mapping);
        canvas.setPen(Qt::white);
        canvas.setBrush(Qt::white);
        canvas.drawRect(QRect(QPoint(L, 0), QPoint(L + W, T - 2)));
        canvas.drawRect(QRect(QPoint(L, pageBottom - pageTop + T + 2), QPoint(L + W, T + H - 1)));
        canvas.restore();
        bool stopPrinting = false;
        if (OnPrintHeader) {
          canvas.save();
          canvas.setTransform(mapping);
          OnPrintHeader(canvas, printPage_, PWL, T, stopPrinting);
          canvas.restore();
        }
        if (OnPrintFooter) {
          canvas.save();
          QTransform footer = mapping;
          footer.translate(0, T + H);
          canvas.setTransform(footer);
          OnPrintFooter(canvas, printPage_, PWL, PHL - (T + H), stopPrinting);
          canvas.restore();
        }
        stop = stopPrinting;
      }
      pageTop = nextTop;
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      if (pageTop >= docHeight) stop = true;
      if (!stop && FromPage <= printPage_ && printPage_ < ToPage) printer->NewPage();
      ++printPage_;
    }
    --printPage_;
    if (printPage_ < FromPage) {
      // The document ended before the first page asked for.
      printer->Abort();
      return false;
    }
    printer->EndDoc();
    printedTo_ = printer->OutputFile();
    return true;
  } catch (const std::exception& e) {
    printError_ = e.what();
    return false;
  }
}
