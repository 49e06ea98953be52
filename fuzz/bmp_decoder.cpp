// Feeds arbitrary bytes to the BMP decoding of the picture loader. Nothing
// may crash, hang or over-allocate; a picture the plain decoder gives must
// be the one Qt's reader gives for the same bytes, and a picture that
// reaches Qt's reader must be whole: no larger than the bytes can hold.
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QImage whole = platform::ReadWholeBmp(data, size);
  if (!whole.isNull() &&
      uint64_t(whole.width()) * uint64_t(whole.height()) > uint64_t(size) * platform::MaxBmpPixelsPerByte)
    __builtin_trap();
  const QImage ours = platform::DecodePlainBmp(data, size);
  if (ours.isNull() || size > (1u << 20)) return 0;
  if (!platform::BmpIsWhole(data, size)) __builtin_trap();  // the plain decoder reads whole pictures only
  QImage qt;
  if (!qt.loadFromData(data, static_cast<int>(size), "BMP")) __builtin_trap();
  if (ours != qt.convertToFormat(QImage::Format_RGB32)) __builtin_trap();
  return 0;
}
