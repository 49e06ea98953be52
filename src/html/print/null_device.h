// A paint device that keeps nothing: what is painted on it is only
// measured (a printed page's first pass, which finds where the page ends).
#pragma once
#include <QPaintDevice>
#include <QPaintEngine>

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

// Of the size and resolution of the printer it stands in for, so that
// fonts are chosen and measured as on the paper.
class TNullPaintDevice : public QPaintDevice {
 public:
  TNullPaintDevice(int width, int height, int dpiX, int dpiY) : w_(width), h_(height), dpiX_(dpiX), dpiY_(dpiY) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  int w_, h_, dpiX_, dpiY_;
  mutable TNullPaintEngine engine_;
};
