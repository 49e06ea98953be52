// The length reader of wave files (the players' lengths and end guard) on
// any bytes: it must answer -1 or a length, never read past the end.
#include "frame/sound/sound_player.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int ms = WaveLengthMs(std::string_view(reinterpret_cast<const char*>(data), size));
  if (ms < -1) __builtin_trap();
  return 0;
}
