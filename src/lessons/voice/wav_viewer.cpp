/*
 * Draws a wave file's outline as the control's picture. LoadWav fills the kept columns and Repaint
 * turns them into lines on a fresh image. SetKrzywa goes through Repaint too, so switching the
 * mean curve never reads the file again.
 */
#include "lessons/voice/wav_viewer.h"

#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QPainter>
#include <QPolygon>

namespace {

QPolygon ToPolygon(const std::vector<TWavePoint>& pts) {
  QPolygon p;
  p.reserve(static_cast<int>(pts.size()));
  for (const TWavePoint& t : pts) p << QPoint(t.X, t.Y);
  return p;
}

}  // namespace

TMyWavViewer::TMyWavViewer(QWidget* parent) : TImage(parent) {}
TMyWavViewer::~TMyWavViewer() = default;

void TMyWavViewer::SetKrzywa(bool on) {
  krzywa_ = on;
  Repaint();
}

void TMyWavViewer::LoadWav(const std::string& fileName) {
  TWaveLoadError error = TWaveLoadError::NotFound;
  if (platform::FileExists(fileName)) {
    const auto bytes = platform::ReadFileBytes(platform::Resolve(fileName));
    error = bytes ? ReadWaveColumns(*bytes, Szer_Wykresu, columns_) : TWaveLoadError::Header;
  }
  // ReadWaveColumns leaves columns_ alone on an error, so a later redraw still shows the last good
  // file.
  if (error != TWaveLoadError::None) {
    platform::ShowMessage(platform::Ui(WaveLoadMessage(error, fileName)));
    return;
  }
  Repaint();
}

void TMyWavViewer::Repaint() {
  // A QImage with a zero side is null and cannot be painted on, hence at least 1 by 1.
  QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(ToQColor(clBlue), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(ToPolygon(WaveOutline(columns_, Szer_Wykresu, Szer_Belek, YScale, height())));
  if (krzywa_) {
    p.setPen(QPen(ToQColor(0x0000FF), 1));
    p.drawPolyline(ToPolygon(WaveMeanCurve(columns_, Szer_Belek, YScale, height())));
  }
  p.end();
  SetPicture(img);
}
