// The voice viewer's wave reader on any bytes: the first byte picks the
// column count (420, the screen's, for half of its values); reading must
// give a result or a message, never read past the end, and the outline
// must stay inside the columns it was given.
#include "lessons/voice/wave_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Mostly the width the voice screen draws in; other widths otherwise.
  const int width = data[0] < 128 ? 420 : 1 + (data[0] - 128) * 8;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  TWaveColumns c;
  if (ReadWaveColumns(bytes, width, c) != TWaveLoadError::None) return 0;
  if (c.MeanCount < 0 || c.MeanCount > kWaveMaxColumns / 15) __builtin_trap();
  for (const TWavePoint& p : WaveOutline(c, width, 0, 50, 128))
    if (p.X < 1 || p.X > kWaveMaxColumns + 1 || p.Y < 0 || p.Y > 128) __builtin_trap();
  if (WaveMeanCurve(c, 0, 50, 128).size() != static_cast<size_t>(c.MeanCount) + 1) __builtin_trap();
  return 0;
}
