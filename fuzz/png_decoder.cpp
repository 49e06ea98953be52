// Feeds arbitrary bytes to the PNG decoder. Every failure must be one of
// the decoder's exceptions; nothing may crash, hang or over-allocate.
#include <cstddef>
#include <cstdint>

#include "html/images/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPNGImage png;
  try {
    png.LoadFromMemory(data, size);
  } catch (const Exception&) {
    return 0;
  }
  // Touch every pixel and write the picture back out.
  const QImage& img = png.Bitmap();
  volatile uint32_t sum = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) sum = sum + img.pixel(x, y);
  if (uint64_t(img.width()) * img.height() <= 1 << 16) {
    try {
      png.SaveToString();
    } catch (const Exception&) {
    }
  }
  return 0;
}
