// Colour reduction for palette screens: a true-colour picture becomes an
// 8-bit palette picture on a fixed palette, each pixel mapped to its
// nearest palette colour through a cached lookup, with Floyd-Steinberg
// error diffusion in serpentine order.
//
// Linux screens are never 8-bit, so the screen depth used here is 24 unless
// a palette screen is switched on explicitly (ForceScreenColorBits), which
// keeps the whole path reachable and tested.
#pragma once
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

// The stock 20-colour system palette (the static colours of a palette
// screen).
const std::vector<QRgb>& DefaultPalette();
// The palette all pictures share on an 8-bit screen: the system colours at
// 0..9 and 246..255, a 6x6x6 colour cube and a grey ramp between them.
const std::vector<QRgb>& SharedPalette();

// The screen's bits per pixel for colour reduction: 24 unless forced.
int ScreenColorBits();
// Pretends a screen of `bits` bits per pixel; 0 goes back to the real one.
void ForceScreenColorBits(int bits);

// Nearest palette colour by the sum of absolute channel differences (the
// first entry on ties).
class TColorLookup {
 public:
  explicit TColorLookup(const std::vector<QRgb>& palette);
  virtual ~TColorLookup();
  // The index of the colour chosen for (r, g, b); `chosen` gets its colour.
  virtual int Lookup(int r, int g, int b, QRgb* chosen = nullptr);
  const std::vector<QRgb>& Palette() const { return palette_; }

 protected:
  int Search(int r, int g, int b) const;
  std::vector<QRgb> palette_;
};

// The same answers, cached per 15-bit colour key (5 bits a channel): the
// search runs once per key. Each palette entry answers for its own key
// (the first entry of a key wins), except that a colour equal to a palette
// entry always maps to that entry.
class TFastColorLookup : public TColorLookup {
 public:
  explicit TFastColorLookup(const std::vector<QRgb>& palette);
  int Lookup(int r, int g, int b, QRgb* chosen = nullptr) override;
  static int Key(int r, int g, int b) { return (r >> 3) | ((g & 0xF8) << 2) | ((b & 0xF8) << 7); }

 private:
  static constexpr uint16_t kUnknown = 65535;
  std::array<uint16_t, 32768> cache_;
  // Keys that more than one palette entry has; their entries by colour.
  std::vector<bool> sharedKey_;
  std::vector<std::pair<QRgb, uint16_t>> sharedEntries_;
};

// Maps each pixel of a line through a lookup, without error diffusion.
class TDitherEngine {
 public:
  TDitherEngine(int width, TColorLookup& lookup) : width_(width), lookup_(lookup) {}
  virtual ~TDitherEngine();
  // Converts one line of `width` RGB32 pixels to palette indexes.
  virtual void DitherLine(const QRgb* source, uint8_t* dest);

 protected:
  int width_;
  TColorLookup& lookup_;
};

// Floyd-Steinberg error diffusion (weights 7, 3, 5, 1 in sixteenths),
// serpentine: the first line left to right, then alternating. Errors that
// would fall outside a line are dropped.
class TFloydSteinbergEngine : public TDitherEngine {
 public:
  TFloydSteinbergEngine(int width, TColorLookup& lookup);
  void DitherLine(const QRgb* source, uint8_t* dest) override;
  int Direction() const { return direction_; }

 private:
  int direction_ = 1;
  // Error rows of the current and the next line, per channel, with one
  // spare entry at each end.
  std::vector<int> current_[3], next_[3];
};

// The palettes `ReduceBitmapColors` knows.
enum class TPaletteKind { SystemDefault = 1, Shared = 4 };

// A new Indexed8 picture of the same size on the kind's palette.
QImage ReduceBitmapColors(const QImage& bitmap, TPaletteKind kind, bool dither = true);
// The same on any palette (up to 256 colours).
QImage ReduceToPalette(const QImage& bitmap, const std::vector<QRgb>& palette, bool dither = true);
// The picture made fit for the screen: on a screen of 8 bits or fewer it is
// reduced with Floyd-Steinberg (the system palette below 8 bits, else the
// shared palette); on a deeper screen it is returned as it is. A null
// picture gives a null picture.
QImage ReduceForScreen(const QImage& bitmap);
