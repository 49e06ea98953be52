// Image strips: each strip is one bitmap holding a row of equal frames
// (normal, highlighted, pressed...). Bitmap buttons draw their frames from a
// shared list of strips.
#pragma once
#include <QImage>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QRect;

// One strip. The transparent colour is the colour of the bottom-left pixel.
struct TMyBitmap {
  int FrameWidth = 0;
  int Height = 0;
  // Null for a placeholder strip that stands in for a file that failed, and
  // until the first drawing for a strip of a plain BMP file (File), whose
  // size its header gave.
  mutable QImage Bitmap;
  std::string File;
  // Set when File could not be decoded at its first drawing: it is not
  // tried again.
  mutable bool Failed = false;
  int Top = 0;
  int Left = 0;
  // The bitmap with its transparent colour left out, made at the strip's
  // first drawing.
  mutable QPixmap Masked;
};

class TMyImageList {
 public:
  TMyImageList() = default;
  TMyImageList(const TMyImageList&) = delete;
  TMyImageList& operator=(const TMyImageList&) = delete;

  // Loads a strip of `frames` frames from the file (a course path, found
  // through platform::Resolve) and appends it; returns its index. Throws
  // Exception when the file cannot be loaded, when the frame count is not
  // positive, or with "Dlugosc obrazka nie dzieli sie przez podana liczbe
  // klatek" when the width is not a multiple of the frame count; the strip
  // is then not added.
  int AddFromFile(const std::string& fileName, int frames, int left, int top);
  // The same from a picture already in memory.
  int AddFromImage(const QImage& image, int frames, int left, int top);
  // Appends an empty strip (so that later strips keep their indexes when a
  // file is missing); it measures and draws like an index past the end.
  int AddPlaceholder();
  // Lets go of every strip.
  void Clear() { strips_.clear(); }

  int Count() const { return static_cast<int>(strips_.size()); }

  // Draws frame `frame` (from 0) of strip `index` at the painter's origin,
  // touching only the part inside `clip` (in the painter's coordinates).
  // An index past the end, or a placeholder, draws nothing.
  void DrawFrame(QPainter& canvas, const QRect& clip, int index, int frame) const;

  // Frame width and height, left and top of a strip; 33 for an index past
  // the end (or a placeholder).
  int FrameWidth(int index) const;
  int FrameHeight(int index) const;
  int Left(int index) const;
  int Top(int index) const;
  // Ignored for an index past the end.
  void SetLeft(int index, int left);
  void SetTop(int index, int top);

  const TMyBitmap* Strip(int index) const;

 private:
  // Appends a strip of a picture (or of a file read at its first drawing)
  // of `size`, after checking the frame count.
  int AddStrip(const QImage& image, const std::string& file, QSize size, int frames, int left, int top);
  std::vector<std::unique_ptr<TMyBitmap>> strips_;
};

// The picture with every pixel of `transparent` left out.
QPixmap MaskedPixmap(const QImage& image, QRgb transparent);
