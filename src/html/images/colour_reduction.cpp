/*
 * Turns pictures into 8-bit indexed images over a fixed palette. ReduceForScreen chooses by screen
 * depth whether to reduce and to which palette, and ReduceToPalette does the work: one lookup maps
 * colours to palette indexes, and an engine feeds it the picture line by line. The lookup
 * remembers earlier answers and the dithering engine carries errors from one line to the next, so
 * both hold state and the lines must come in order from the top.
 */
#include "html/images/colour_reduction.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

// Zero or less means that no depth is forced, and ScreenColorBits then answers 24.
std::atomic<int> forcedBits{0};

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

const std::vector<QRgb>& DefaultPalette() {
  static const std::vector<QRgb> palette = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),   qRgb(0, 0, 128),
      qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(192, 220, 192), qRgb(166, 202, 240),
      qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),
      qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255),
  };
  return palette;
}

const std::vector<QRgb>& SharedPalette() {
  static const std::vector<QRgb> palette = [] {
    // The system palette of a palette screen: the first ten static colours
    // at the start, the last ten at the end.
    std::vector<QRgb> p(256, qRgb(0, 0, 0));
    const auto& stock = DefaultPalette();
    for (int i = 0; i < 10; ++i) {
      p[size_t(i)] = stock[size_t(i)];
      p[size_t(246 + i)] = stock[size_t(10 + i)];
    }
    int n = 10;
    static const int kLevels[6] = {55, 115, 165, 205, 235, 255};
    for (int b : kLevels)
      for (int g : kLevels)
        for (int r : kLevels) {
          // White is already at 255 among the stock colours. The other 215 combinations fill
          // entries 10 to 224, and the greys go on from 225.
          if (r == 255 && g == 255 && b == 255) continue;
          p[size_t(n++)] = qRgb(r, g, b);
        }
    for (int v = 135; v <= 250; v += 5) {
      // These three greys are already in the cube, as their values are among kLevels.
      if (v == 165 || v == 205 || v == 235) continue;
      p[size_t(n++)] = qRgb(v, v, v);
    }
    // Has to follow the loop, whose last grey, 250, lands on the same entry.
    p[245] = qRgb(255, 255, 254);
    return p;
  }();
  return palette;
}

int ScreenColorBits() {
  int f = forcedBits.load();
  return f > 0 ? f : 24;
}

void ForceScreenColorBits(int bits) { forcedBits.store(bits); }

// ------------------------------------------------------------ lookups

TColorLookup::TColorLookup(const std::vector<QRgb>& palette)
    : palette_(palette.begin(), palette.begin() + std::min<size_t>(palette.size(), 256)) {}
TColorLookup::~TColorLookup() = default;

// Nearest by the sum of the channel differences, at most 765, so the starting distance loses to
// any entry. On a tie the lower index wins; an empty palette gives 0.
int TColorLookup::Search(int r, int g, int b) const {
  int best = 0, bestDistance = 0x30000;
  for (size_t i = 0; i < palette_.size(); ++i) {
    QRgb c = palette_[i];
    int d = std::abs(qRed(c) - r) + std::abs(qGreen(c) - g) + std::abs(qBlue(c) - b);
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

int TColorLookup::Lookup(int r, int g, int b, QRgb* chosen) {
  int i = Search(r, g, b);
  if (chosen) *chosen = palette_.empty() ? 0 : palette_[size_t(i)];
  return i;
}

// Several colours can share a cache key. The first palette entry with a key takes its slot; a
// later one marks the key as shared. The second pass needs those marks complete, since the first
// entry of a shared key is known as such only once another has arrived.
TFastColorLookup::TFastColorLookup(const std::vector<QRgb>& palette)
    : TColorLookup(palette), sharedKey_(cache_.size(), false) {
  cache_.fill(kUnknown);
  for (size_t i = 0; i < palette_.size(); ++i) {
    uint16_t& slot = cache_[size_t(Key(qRed(palette_[i]), qGreen(palette_[i]), qBlue(palette_[i])))];
    if (slot == kUnknown) slot = uint16_t(i);
    else sharedKey_[size_t(Key(qRed(palette_[i]), qGreen(palette_[i]), qBlue(palette_[i])))] = true;
  }
  for (size_t i = 0; i < palette_.size(); ++i)
    if (sharedKey_[size_t(Key(qRed(palette_[i]), qGreen(palette_[i]), qBlue(palette_[i])))])
      sharedEntries_.emplace_back(palette_[i] | 0xFF000000u, uint16_t(i));
}

// The first colour searched for an unfilled key settles the index for all colours with that key.
// Under a shared key an exact palette colour still gets its own entry, the first one if it is
// there twice. The cache is written here, so one object must not serve two threads at once.
int TFastColorLookup::Lookup(int r, int g, int b, QRgb* chosen) {
  const int key = Key(r, g, b);
  uint16_t& slot = cache_[size_t(key)];
  if (slot == kUnknown) slot = uint16_t(Search(r, g, b));
  int index = slot;
  if (sharedKey_[size_t(key)]) {
    const QRgb want = qRgb(r, g, b);
    for (const auto& [colour, i] : sharedEntries_)
      if (colour == want) {
        index = i;
        break;
      }
  }
  if (chosen) *chosen = palette_.empty() ? 0 : palette_[size_t(index)];
  return index;
}

// ------------------------------------------------------------ engines

TDitherEngine::~TDitherEngine() = default;

void TDitherEngine::DitherLine(const QRgb* source, uint8_t* dest) {
  for (int x = 0; x < width_; ++x) dest[x] = uint8_t(lookup_.Lookup(qRed(source[x]), qGreen(source[x]), qBlue(source[x])));
}

TFloydSteinbergEngine::TFloydSteinbergEngine(int width, TColorLookup& lookup) : TDitherEngine(width, lookup) {
  for (int c = 0; c < 3; ++c) {
    current_[c].assign(size_t(width) + 2, 0);
    next_[c].assign(size_t(width) + 2, 0);
  }
}

// Errors are kept in sixteenths, and pixel x uses entry x + 1. A value of 100 shown as 55 leaves
// an error of 45: 315 goes to the next pixel, which gains (315 + 8) / 16 = 20, and 135, 225 and 45
// go to the line below, behind, under and ahead. The direction turns after each line, and the
// weights turn with it.
void TFloydSteinbergEngine::DitherLine(const QRgb* source, uint8_t* dest) {
  const int dir = direction_;
  int running[3] = {0, 0, 0};  // 7/16 of the last error, in sixteenths
  int x = dir > 0 ? 0 : width_ - 1;
  for (int n = 0; n < width_; ++n, x += dir) {
    const QRgb px = source[x];
    const int in[3] = {qRed(px), qGreen(px), qBlue(px)};
    int value[3];
    for (int c = 0; c < 3; ++c) value[c] = Clamp255(in[c] + (current_[c][size_t(x + 1)] + running[c] + 8) / 16);
    QRgb chosen = 0;
    dest[x] = uint8_t(lookup_.Lookup(value[0], value[1], value[2], &chosen));
    const int out[3] = {qRed(chosen), qGreen(chosen), qBlue(chosen)};
    for (int c = 0; c < 3; ++c) {
      // Measured from the clamped value, so an error stays within 255 either way and cannot build
      // up beyond that.
      const int e = value[c] - out[c];
      running[c] = 7 * e;
      // The spare entries at both ends take what falls outside the line.
      next_[c][size_t(x + 1 - dir)] += 3 * e;
      next_[c][size_t(x + 1)] += 5 * e;
      next_[c][size_t(x + 1 + dir)] += e;
    }
  }
  // What was gathered for the line below becomes current, and the other buffer must start at zero
  // because errors are added to it.
  for (int c = 0; c < 3; ++c) {
    std::swap(current_[c], next_[c]);
    std::fill(next_[c].begin(), next_[c].end(), 0);
    current_[c].front() = current_[c].back() = 0;
  }
  direction_ = -direction_;
}

// ------------------------------------------------------------ reduction

QImage ReduceToPalette(const QImage& bitmap, const std::vector<QRgb>& palette, bool dither) {
  if (bitmap.isNull() || palette.empty()) return QImage();
  // Gives 32-bit pixels that can be read as QRgb. If the conversion fails, the empty size makes
  // result null too, and the check below catches it.
  const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
  QImage result(source.size(), QImage::Format_Indexed8);
  if (result.isNull()) return QImage();
  TFastColorLookup lookup(palette);
  // Taken from the lookup, which keeps at most 256 entries, so table and indexes agree.
  result.setColorTable(QList<QRgb>(lookup.Palette().begin(), lookup.Palette().end()));
  TFloydSteinbergEngine floyd(source.width(), lookup);
  TDitherEngine plain(source.width(), lookup);
  TDitherEngine& engine = dither ? static_cast<TDitherEngine&>(floyd) : plain;
  for (int y = 0; y < source.height(); ++y)
    engine.DitherLine(reinterpret_cast<const QRgb*>(source.constScanLine(y)), result.scanLine(y));
  return result;
}

QImage ReduceBitmapColors(const QImage& bitmap, TPaletteKind kind, bool dither) {
  return ReduceToPalette(bitmap, kind == TPaletteKind::SystemDefault ? DefaultPalette() : SharedPalette(), dither);
}

QImage ReduceForScreen(const QImage& bitmap) {
  if (bitmap.isNull()) return QImage();
  const int bits = ScreenColorBits();
  if (bits > 8) return bitmap;
  // Below 8 bits the 20 stock colours are used, at exactly 8 the 256 shared ones.
  return ReduceBitmapColors(bitmap, bits < 8 ? TPaletteKind::SystemDefault : TPaletteKind::Shared, true);
}
