#include "html/view/text_measure.h"

#include <QFontMetrics>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace {

bool HighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool LowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One font's cached advances: pages of 256 characters, made when first used;
// characters beyond the 16-bit range by code.
struct FontCache {
  QFont requested;  // the font as asked for, to confirm a look-up by object
  QFont font;
  std::unique_ptr<QFontMetrics> metrics;
  TTextMetrics tm;
  std::array<std::unique_ptr<std::array<int, 256>>, 256> pages;
  std::unordered_map<char32_t, int> wide;
};

class ScreenMeasurer : public TTextMeasurer {
 public:
  ScreenMeasurer() : device_(1, 1, QImage::Format_RGB32) {
    // 96 dots per inch: 3780 dots per metre.
    device_.setDotsPerMeterX(3780);
    device_.setDotsPerMeterY(3780);
  }

  TTextMetrics Metrics(const TMyFont& font) override { return Cache(font).tm; }

  void Advances(const TMyFont& font, std::u16string_view text, int* out) override {
    FontCache& c = Cache(font);
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
      const char16_t ch = text[i];
      if (HighSurrogate(ch) && i + 1 < n && LowSurrogate(text[i + 1])) {
        const char32_t code = QChar::surrogateToUcs4(ch, text[i + 1]);
        auto it = c.wide.find(code);
        if (it == c.wide.end()) {
          const QString s = QString::fromUcs4(&code, 1);
          it = c.wide.emplace(code, c.metrics->horizontalAdvance(s)).first;
        }
        out[i] = it->second;
        out[++i] = 0;
        continue;
      }
      auto& page = c.pages[ch >> 8];
      if (!page) {
        page = std::make_unique<std::array<int, 256>>();
        page->fill(-1);
      }
      int& a = (*page)[ch & 0xFF];
      if (a < 0) a = ch < 32 ? 0 : c.metrics->horizontalAdvance(QChar(ch));
      out[i] = a;
    }
  }

 private:
  // Found by the font object first, confirmed by comparing it with the font
  // the cache was made for (an object may have changed, or a freed one's
  // address be reused); only a miss builds the font's key, which is slow.
  FontCache& Cache(const TMyFont& font) {
    const QFont& asked = font;
    // A font that shares its data with the one a cache was made for is that
    // font (a change detaches it); only then is comparing skipped.
    const auto same = [&](const FontCache& c) { return c.requested.isCopyOf(asked) || c.requested == asked; };
    if (last_ && lastObject_ == &font && same(*last_)) return *last_;
    const auto known = byObject_.find(&font);
    if (known != byObject_.end() && same(*known->second)) return Remember(font, *known->second);
    auto& slot = caches_[FontKey::Of(font)];
    if (!slot) {
      slot = std::make_unique<FontCache>();
      slot->requested = asked;
      slot->font = font;
      slot->font.setKerning(false);
      slot->metrics = std::make_unique<QFontMetrics>(slot->font, &device_);
      slot->tm.Height = slot->metrics->height();
      slot->tm.Descent = slot->metrics->descent();
      slot->tm.ExternalLeading = std::max(0, slot->metrics->leading());
      slot->tm.MaxCharWidth = slot->metrics->maxWidth();
    }
    if (!slot->requested.isCopyOf(asked)) slot->requested = asked;  // same key, told apart no further
    if (byObject_.size() >= 65536) byObject_.clear();
    byObject_[&font] = slot.get();
    return Remember(font, *slot);
  }

  FontCache& Remember(const TMyFont& font, FontCache& c) {
    lastObject_ = &font;
    last_ = &c;
    return c;
  }

  // What a font's advances depend on, read from its attributes (QFont::key
  // builds a long text, too slow for a look-up per font run).
  struct FontKey {
    QStringList families;
    int pixelSize = 0;
    double pointSize = 0;
    int weight = 0, style = 0, stretch = 0, caps = 0, hint = 0, strategy = 0;
    double letterSpacing = 0, wordSpacing = 0;
    int spacingType = 0;
    static FontKey Of(const QFont& f) {
      FontKey k;
      k.families = f.families();
      if (k.families.isEmpty()) k.families << f.family();
      k.pixelSize = f.pixelSize();
      k.pointSize = f.pointSizeF();
      k.weight = f.weight();
      k.style = f.style();
      k.stretch = f.stretch();
      k.caps = f.capitalization();
      k.hint = f.styleHint();
      k.strategy = f.styleStrategy();
      k.letterSpacing = f.letterSpacing();
      k.wordSpacing = f.wordSpacing();
      k.spacingType = f.letterSpacingType();
      return k;
    }
    bool operator==(const FontKey& o) const = default;
  };
  struct FontKeyHash {
    size_t operator()(const FontKey& k) const {
      return qHashMulti(0, k.families, k.pixelSize, k.pointSize, k.weight, k.style, k.stretch, k.caps, k.hint,
                        k.strategy, k.letterSpacing, k.wordSpacing, k.spacingType);
    }
  };

  QImage device_;
  std::unordered_map<FontKey, std::unique_ptr<FontCache>, FontKeyHash> caches_;
  std::unordered_map<const TMyFont*, FontCache*> byObject_;
  const TMyFont* lastObject_ = nullptr;
  FontCache* last_ = nullptr;
};

}  // namespace

int TTextMeasurer::TextWidth(const TMyFont& font, std::u16string_view text) {
  // Measured a chunk at a time into a buffer on the stack; a surrogate pair
  // stays in one chunk.
  constexpr size_t Chunk = 128;
  int adv[Chunk];
  int w = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t n = std::min(Chunk, text.size() - i);
    if (n > 1 && i + n < text.size() && HighSurrogate(text[i + n - 1])) --n;
    Advances(font, text.substr(i, n), adv);
    for (size_t k = 0; k < n; ++k) w += adv[k];
    i += n;
  }
  return w;
}

int TTextMeasurer::FitCount(const TMyFont& font, std::u16string_view text, int maxWidth, int& extent) {
  // Measured a chunk at a time, so a long run costs only what fits of it.
  constexpr size_t Chunk = 64;
  int adv[Chunk + 1];
  int w = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t n = std::min(Chunk, text.size() - i);
    // Keep a surrogate pair in one chunk.
    if (i + n < text.size() && HighSurrogate(text[i + n - 1])) ++n;
    Advances(font, text.substr(i, n), adv);
    size_t k = 0;
    while (k < n) {
      const size_t step = (k + 1 < n && HighSurrogate(text[i + k]) && LowSurrogate(text[i + k + 1])) ? 2 : 1;
      int a = adv[k];
      if (step == 2) a += adv[k + 1];
      if (w + a > maxWidth) {
        extent = w;
        return static_cast<int>(i + k);
      }
      w += a;
      k += step;
    }
    i += n;
  }
  extent = w;
  return static_cast<int>(i);
}

std::unique_ptr<TTextMeasurer> MakeScreenMeasurer() { return std::make_unique<ScreenMeasurer>(); }

void TFixedMeasurer::Advances(const TMyFont&, std::u16string_view text, int* out) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    out[i] = c < 32 ? 0 : c == 32 ? blank_ : LowSurrogate(c) ? 0 : advance_;
  }
}
