// Widths of 16-bit text runs in a font. Layout and painting ask one measurer,
// so a line is as wide when it is broken as when it is drawn: every
// character has an integer advance and a run is exactly as wide as the sum of
// its characters' advances.
#pragma once
#include "html/style/fonts_values.h"

#include <memory>
#include <string_view>

// The metrics of a font that line heights are made of.
struct TTextMetrics {
  int Height = 0;           // ascent + descent
  int Descent = 0;
  int ExternalLeading = 0;
  int MaxCharWidth = 0;
};

class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  virtual TTextMetrics Metrics(const TMyFont& font) = 0;
  // The advance of each character of `text` written to `out` (text.size()
  // entries). A surrogate pair's advance goes to its first half, the second
  // half gets 0.
  virtual void Advances(const TMyFont& font, std::u16string_view text, int* out) = 0;

  // The width of the run: the sum of its advances.
  int TextWidth(const TMyFont& font, std::u16string_view text);
  // How many of the leading characters fit into `maxWidth` (their widths
  // added up do not exceed it); `extent` gets their width. A surrogate pair
  // is never split.
  int FitCount(const TMyFont& font, std::u16string_view text, int maxWidth, int& extent);
};

// The screen measurer: Qt's font metrics at 96 dots per inch, kerning off,
// each character's advance rounded to whole pixels. Advances and metrics are
// cached per font (family, size, style).
std::unique_ptr<TTextMeasurer> MakeScreenMeasurer();

// A measurer for tests: every character is `advance` pixels wide (a blank
// `blankAdvance`, a placeholder of code below 32 zero), whatever the font;
// the metrics are fixed.
class TFixedMeasurer : public TTextMeasurer {
 public:
  explicit TFixedMeasurer(int advance = 10, int blankAdvance = 10, TTextMetrics metrics = {15, 3, 0, 10})
      : advance_(advance), blank_(blankAdvance), metrics_(metrics) {}
  TTextMetrics Metrics(const TMyFont&) override { return metrics_; }
  void Advances(const TMyFont&, std::u16string_view text, int* out) override;

 private:
  int advance_, blank_;
  TTextMetrics metrics_;
};
