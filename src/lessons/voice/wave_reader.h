// Reading a PCM wave file into the outline the voice viewer draws: for each
// column the highest and lowest sample of its stretch of the file (as
// bytes: 8-bit samples as they are, 16-bit ones by their high byte), and
// the means of every 15 columns.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TWaveLoadError { None, NotFound, Header, Channels, Bits };

constexpr int kWaveMaxColumns = 1000;

struct TWavePair {
  uint8_t Max = 0;
  uint8_t Min = 0;
  bool operator==(const TWavePair&) const = default;
};

struct TWaveColumns {
  std::array<TWavePair, kWaveMaxColumns + 1> Pairs{};  // [1..1000]
  std::array<TWavePair, kWaveMaxColumns + 1> Means{};  // [1..1000]
  int MeanCount = 0;
};

// Reads a wave file's bytes into the columns 1 .. width - 1 (width is the
// viewer's Szer_Wykresu, at most 1001) and their means. On an error `out`
// is left as it was.
TWaveLoadError ReadWaveColumns(std::string_view bytes, int width, TWaveColumns& out);

// The message for a load error, in interface bytes; `fileName` is named by
// the not-found message.
std::string WaveLoadMessage(TWaveLoadError error, const std::string& fileName);

struct TWavePoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TWavePoint&) const = default;
};

// The outline as one line through its points: from the middle of the left
// edge, for each column down to its max and to its min (y = value * yScale
// / 100, rounded half to even), x = xOffset + column + 1.
std::vector<TWavePoint> WaveOutline(const TWaveColumns& c, int width, int xOffset, int yScale, int height);
// The mean curve: from the middle of the left edge through the min mean of
// each group of 15 columns, at the group's first column.
std::vector<TWavePoint> WaveMeanCurve(const TWaveColumns& c, int xOffset, int yScale, int height);
