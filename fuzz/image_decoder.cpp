// Feeds arbitrary bytes to the page picture loader (every kind, masks, the
// fit to the screen) and to the PNG transparent-colour walk. Nothing may
// throw, crash, hang or over-allocate.
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

#include "html/images/colour_reduction.h"
#include "html/images/image_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TColor colour = 0;
  int index = -1;
  if (GetPngTransparentColor(data, size, colour, &index) && index < 0) __builtin_trap();
  // The length picks the transparency kind asked for and the screen depth.
  TTransparency transp = (size & 1) ? LLCorner : NotTransp;
  ForceScreenColorBits((size & 2) ? 8 : 0);
  QImage mask;
  const QImage bitmap = LoadImageBytes(data, size, transp, mask);
  ForceScreenColorBits(0);
  if (bitmap.isNull()) return 0;
  if (!mask.isNull() && mask.size() != bitmap.size()) __builtin_trap();
  if (uint64_t(bitmap.width()) * bitmap.height() <= 1 << 16) {
    QImage target(16, 16, QImage::Format_RGB32);
    target.fill(0xFF336699u);
    QPainter p(&target);
    DrawImageWithMask(p, bitmap, mask, 0, 0, 16, 16);
  }
  return 0;
}
