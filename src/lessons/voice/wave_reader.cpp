#include "lessons/voice/wave_reader.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t U16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

constexpr size_t kHeaderSize = 44;

// Where the samples begin and how many bytes of them the file holds. The
// data chunk normally follows the format chunk at byte 36; when another
// chunk stands between them, the chunks are walked to find it.
std::string_view DataOf(std::string_view b) {
  size_t start = kHeaderSize;
  uint64_t size = U32(b, 40);
  if (b.substr(36, 4) != "data") {
    for (size_t at = 12; at + 8 <= b.size();) {
      const uint32_t chunk = U32(b, at + 4);
      if (b.substr(at, 4) == "data") {
        start = at + 8;
        size = chunk;
        break;
      }
      at += 8 + static_cast<uint64_t>(chunk) + (chunk & 1);
    }
  }
  // A size past the end of the file counts only the bytes that are there.
  return b.substr(start, static_cast<size_t>(std::min<uint64_t>(size, b.size() - start)));
}

int Scaled(int value, int yScale) { return static_cast<int>(std::nearbyint(value * (yScale / 100.0))); }

}  // namespace

TWaveLoadError ReadWaveColumns(std::string_view b, int width, TWaveColumns& out) {
  if (b.size() < kHeaderSize) return TWaveLoadError::Header;
  const uint32_t channels = U16(b, 22), bits = U16(b, 34);
  if (channels != 1 && channels != 2) return TWaveLoadError::Channels;
  if (bits != 8 && bits != 16) return TWaveLoadError::Bits;
  // Every size below is divided by the block align, which is one frame: the
  // channels and the sample size, both known good here, give it, so a file
  // whose header states another (0, or a slip of the writer) is still read.
  const uint32_t align = channels * bits / 8;

  const int w = std::clamp(width, 1, kWaveMaxColumns + 1);
  const std::string_view data = DataOf(b);
  TWaveColumns c;
  size_t pos = 0;  // in samples
  auto sample = [&](size_t i) -> uint32_t {
    if (bits == 8) return static_cast<unsigned char>(data[i]);
    // Signed 16-bit samples become 0..65535 with silence at 32768.
    return (U16(data, i * 2) + 32768) & 0xFFFF;
  };
  const size_t samples = bits == 8 ? data.size() : data.size() / 2;
  // Samples per column: the first channel of every frame is taken.
  size_t n;
  if (bits == 8)
    n = channels == 1 ? samples / (w * align) : samples / (channels * align * w) * 2;
  else
    n = channels == 1 ? samples / (w * align) * 2 : samples / (channels * align * w) * 4;
  for (int col = 1; col < w; ++col) {
    if (n == 0) {
      if (bits == 8 && channels == 1) c.Pairs[col] = {0, 255};
      if (bits == 16) c.Pairs[col] = {0, 128};
      continue;
    }
    uint32_t hi = 0, lo = bits == 8 ? 255 : 32768;
    for (size_t step = 0; step < n; ++step, pos += channels) {
      const uint32_t v = sample(pos);
      hi = std::max(hi, v);
      lo = std::min(lo, v);
    }
    c.Pairs[col] = bits == 8 ? TWavePair{static_cast<uint8_t>(hi), static_cast<uint8_t>(lo)}
                             : TWavePair{static_cast<uint8_t>(hi >> 8), static_cast<uint8_t>(lo >> 8)};
  }
  c.MeanCount = (w - 1) / 15;
  for (int g = 1; g <= c.MeanCount; ++g) {
    int sumMax = 0, sumMin = 0;
    for (int col = (g - 1) * 15 + 1; col <= g * 15; ++col) {
      sumMax += c.Pairs[col].Max;
      sumMin += c.Pairs[col].Min;
    }
    c.Means[g] = {static_cast<uint8_t>(sumMax / 15), static_cast<uint8_t>(sumMin / 15)};
  }
  out = c;
  return TWaveLoadError::None;
}

std::string WaveLoadMessage(TWaveLoadError error, const std::string& fileName) {
  switch (error) {
    case TWaveLoadError::None:
      return {};
    case TWaveLoadError::NotFound:
      return platform::UiBytes("Plik ") + fileName + platform::UiBytes(u8" nie został znaleziony!");
    case TWaveLoadError::Header:
      return platform::UiBytes(u8"Błąd podczas odczytu nagłówka pliku! WavHeader <> 44");
    case TWaveLoadError::Channels:
      return platform::UiBytes(u8"Próbka posiada niedozwoloną liczbę kanałów! <>1 and <>2");
    case TWaveLoadError::Bits:
      return "WavHeader.BytesPerSample is <>8 and <>16!";
  }
  return {};
}

std::vector<TWavePoint> WaveOutline(const TWaveColumns& c, int width, int xOffset, int yScale, int height) {
  const int w = std::clamp(width, 1, kWaveMaxColumns + 1);
  std::vector<TWavePoint> pts;
  pts.reserve(2 * w);
  pts.push_back({xOffset + 1, height / 2});
  for (int i = 1; i < w; ++i) {
    pts.push_back({xOffset + i + 1, Scaled(c.Pairs[i].Max, yScale)});
    pts.push_back({xOffset + i + 1, Scaled(c.Pairs[i].Min, yScale)});
  }
  return pts;
}

std::vector<TWavePoint> WaveMeanCurve(const TWaveColumns& c, int xOffset, int yScale, int height) {
  std::vector<TWavePoint> pts;
  pts.push_back({xOffset + 1, height / 2});
  for (int g = 1; g <= c.MeanCount; ++g) pts.push_back({(g - 1) * 15 + xOffset + 1, Scaled(c.Means[g].Min, yScale)});
  return pts;
}
