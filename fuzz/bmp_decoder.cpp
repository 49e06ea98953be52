// Feeds arbitrary bytes to the plain BMP decoder of the picture loader.
// Nothing may crash, hang or over-allocate, and a picture it decodes must
// be the one Qt's reader gives for the same bytes.
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QImage ours = platform::DecodePlainBmp(data, size);
  if (ours.isNull() || size > (1u << 20)) return 0;
  QImage qt;
  if (!qt.loadFromData(data, static_cast<int>(size), "BMP")) __builtin_trap();
  if (ours != qt.convertToFormat(QImage::Format_RGB32)) __builtin_trap();
  return 0;
}
