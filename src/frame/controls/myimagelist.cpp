#include "frame/controls/myimagelist.h"

#include "frame/pictures.h"
#include "platform/codepage.h"
#include "platform/exception.h"
#include "platform/picture.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

#include <map>
#include <utility>

namespace {

QPixmap MakeMaskedPixmap(const QImage& image, QRgb transparent) {
  const QRgb key = transparent | 0xFF000000u;
  if (image.hasAlphaChannel()) {
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
      for (int x = 0; x < argb.width(); ++x)
        if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return QPixmap::fromImage(std::move(argb));
  }
  // An opaque picture: its pixels are the same premultiplied or not, and
  // the left-out ones are 0, so the pixmap takes the image as it stands.
  QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < argb.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    for (int x = 0; x < argb.width(); ++x) line[x] = (line[x] | 0xFF000000u) == key ? 0 : line[x];
  }
  return QPixmap::fromImage(std::move(argb));
}

}  // namespace

QPixmap MaskedPixmap(const QImage& image, QRgb transparent) {
  // Screens load the same strips (from one decoded picture) again and again.
  // The pixmaps go with the application.
  static std::map<std::pair<qint64, QRgb>, QPixmap> made;
  static bool armed = false;
  if (!armed) {
    armed = true;
    qAddPostRoutine([] {
      made.clear();
      armed = false;
    });
  }
  const std::pair<qint64, QRgb> key{image.cacheKey(), transparent};
  if (auto it = made.find(key); it != made.end()) return it->second;
  if (made.size() >= 512) made.clear();
  return made[key] = MakeMaskedPixmap(image, transparent);
}

int TMyImageList::AddFromFile(const std::string& fileName, int frames, int left, int top) {
  // A plain BMP is decoded when the strip is first drawn: many strips never
  // are, and its header already says all that measuring needs.
  if (const QSize plain = platform::PlainBmpSize(fileName); plain.isValid())
    return AddStrip(QImage(), fileName, plain, frames, left, top);
  std::string error;
  const QImage img = platform::LoadPicture(fileName, &error);
  if (img.isNull()) throw EInOutError(error);
  return AddFromImage(img, frames, left, top);
}

int TMyImageList::AddFromImage(const QImage& image, int frames, int left, int top) {
  return AddStrip(image, std::string(), image.size(), frames, left, top);
}

int TMyImageList::AddStrip(const QImage& image, const std::string& file, QSize size, int frames, int left, int top) {
  // A frame count of 0 (or less) has no frame width; refuse it the same way
  // as a width the count does not divide.
  if (frames <= 0 || size.width() % frames != 0)
    throw Exception("Dlugosc obrazka nie dzieli sie przez podana liczbe klatek");
  auto s = std::make_unique<TMyBitmap>();
  s->Bitmap = image;
  s->File = file;
  s->FrameWidth = size.width() / frames;
  s->Height = size.height();
  s->Left = left;
  s->Top = top;
  strips_.push_back(std::move(s));
  return Count() - 1;
}

int TMyImageList::AddPlaceholder() {
  strips_.push_back(std::make_unique<TMyBitmap>());
  return Count() - 1;
}

const TMyBitmap* TMyImageList::Strip(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  const TMyBitmap* s = strips_[index].get();
  return s->Bitmap.isNull() && s->File.empty() ? nullptr : s;
}

void TMyImageList::DrawFrame(QPainter& canvas, const QRect& clip, int index, int frame) const {
  const TMyBitmap* s = Strip(index);
  if (!s) return;
  // Only the frame itself is drawn, never a neighbour's pixels.
  const QRect c = clip.intersected(QRect(0, 0, s->FrameWidth, s->Height));
  if (c.isEmpty() || frame < 0) return;
  // The source rectangle is the clip box shifted into the frame.
  const QRect src(frame * s->FrameWidth + c.left(), c.top(), c.width(), c.height());
  if (s->Bitmap.isNull()) {
    if (s->Failed) return;
    std::string error;
    s->Bitmap = platform::LoadPicture(s->File, &error);
    if (s->Bitmap.height() != s->Height) {
      // The file is gone or changed since: nothing to draw. What the loader
      // said shows once, after this painting.
      s->Bitmap = QImage();
      s->Failed = true;
      if (!error.empty()) QTimer::singleShot(0, [error] { ShowPictureError(error); });
      return;
    }
  }

  if (s->Masked.isNull()) s->Masked = MaskedPixmap(s->Bitmap, s->Bitmap.pixel(0, s->Bitmap.height() - 1));
  canvas.drawPixmap(c.topLeft(), s->Masked, src);
}

int TMyImageList::FrameWidth(int index) const {
  const TMyBitmap* s = Strip(index);
  return s ? s->FrameWidth : 33;
}
int TMyImageList::FrameHeight(int index) const {
  const TMyBitmap* s = Strip(index);
  return s ? s->Height : 33;
}
int TMyImageList::Left(int index) const {
  const TMyBitmap* s = Strip(index);
  return s ? s->Left : 33;
}
int TMyImageList::Top(int index) const {
  const TMyBitmap* s = Strip(index);
  return s ? s->Top : 33;
}
void TMyImageList::SetLeft(int index, int left) {
  if (index >= 0 && index < Count()) strips_[index]->Left = left;
}
void TMyImageList::SetTop(int index, int top) {
  if (index >= 0 && index < Count()) strips_[index]->Top = top;
}
