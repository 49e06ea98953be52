// Feeds arbitrary bytes to the GIF decoder and the picture builder, then
// plays the animation on a fake clock. Every failure must be the decoder's
// exception; nothing may crash, hang or over-allocate.
#include <cstddef>
#include <cstdint>

#include "html/images/gif_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Smaller limits than the program's keep one input well under a second.
  TGifLimits limits;
  limits.framePixels = 1u << 20;
  limits.totalPixels = 1u << 21;
  limits.stripPixels = 1u << 20;
  std::unique_ptr<TGIFImage> img;
  try {
    img = BuildGifImage(data, size, nullptr, limits);
  } catch (const EInvalidGraphicOperation&) {
    return 0;
  }
  uint32_t now = 0;
  img->SetClock([&now] { return now; });
  img->SetAnimate(true);
  for (int i = 0; i < 64 && img->IsAnimating(); ++i) {
    now += 100;
    img->AnimationStep();
  }
  img->SetCurrentFrame(img->CurrentFrame() + 1);
  img->GetBitmap();
  img->GetMask();
  auto copy = TGIFImage::CreateCopy(*img);
  copy->SetCurrentFrame(0);
  copy->GetBitmap();  // the last frame, composed from the nearest whole screen
  img->Strip();
  return 0;
}
