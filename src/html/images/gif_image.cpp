#include "html/images/gif_image.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/textfile.h"

int GifLastError = gifNoError;
std::string GifLastErrorText;

namespace {

[[noreturn]] void Raise(int code, const std::string& special = {}) {
  GifLastError = code;
  GifLastErrorText = special.empty() ? GifErrorText(code) : special;
  throw EInvalidGraphicOperation("TGif: " + GifLastErrorText);
}

constexpr int kMaxCodes = 4096;

}  // namespace

std::string GifErrorText(int code) {
  static const char* const kTexts[] = {
      "no error",
      "Invalid GIF Signature Code",
      "No Local or Global Color Table for Image",
      "Unknown Graphics Extension Type",
      "Unknown Graphics Operation Code",
      "Invalid Extension Block Size",
      "[special message]",
      "Invalid Extension Block Terminator",
      "Invalid Integer Size",
      "No GIF Terminator Found",
      "Extension Block Out-Of-Order With Image Data",
      "Invalid Image Descriptor Index",
      "Invalid LZW Code Size",
      "Invalid LZW Data Format",
      "LZW Code Overflow",
      "Value Out Of Range",
      "NIL Pointer assigned",
      "Invalid Color Table Size",
      "No Image Description",
      "Invalid Bitmap Image",
      "Invalid Color Table Index",
      "Invalid Interlace Pass",
      "Invalid Bitmap",
      "Too Many Colors In Bitmap",
      "Unexpected end of file",
      "Image Too Large",
  };
  if (code < 0 || code >= int(std::size(kTexts))) return "";
  return kTexts[code];
}

const TGifExtension* TGifImageDescriptor::GraphicControl() const {
  for (const auto& e : extensions)
    if (e.label == 0xF9) return &e;
  return nullptr;
}

// ------------------------------------------------------------ reading

struct TGif::Input {
  const uint8_t* p;
  size_t size;
  size_t pos = 0;
  bool AtEnd() const { return pos >= size; }
  uint8_t Byte() {
    if (pos >= size) Raise(gifUnexpectedEnd);
    return p[pos++];
  }
  uint16_t Word() {
    uint16_t lo = Byte();
    return uint16_t(lo | (Byte() << 8));
  }
  const uint8_t* Take(size_t n) {
    if (size - pos < n) Raise(gifUnexpectedEnd);
    const uint8_t* r = p + pos;
    pos += n;
    return r;
  }
  // Data sub-blocks up to the zero-size block; each is passed to `use`.
  template <class F>
  void SubBlocks(F use) {
    for (;;) {
      uint8_t n = Byte();
      if (n == 0) return;
      use(Take(n), n);
    }
  }
};

void TGif::ReadGifStream(QIODevice& stream) {
  if (!stream.isSequential()) stream.seek(0);
  QByteArray bytes = stream.readAll();
  ReadGifData(bytes.constData(), size_t(bytes.size()));
}

void TGif::ReadColorTable(Input& in, int size) {
  TGifColorTable t;
  t.count = size;
  const uint8_t* rgb = in.Take(size_t(size) * 3);
  for (int i = 0; i < size; ++i)
    t.colors[size_t(i)] = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
  tables_.push_back(t);
}

void TGif::ReadGifData(const void* data, size_t size) {
  GifLastError = gifNoError;
  GifLastErrorText = GifErrorText(gifNoError);
  signature_.clear();
  screen_ = {};
  images_.clear();
  tables_.clear();
  pending_.clear();
  totalPixels_ = 0;
  loopCount_ = -1;

  Input in{static_cast<const uint8_t*>(data), size};
  if (size < 6) Raise(gifInvalidSignature);
  signature_.assign(reinterpret_cast<const char*>(in.Take(6)), 6);
  std::string upper = signature_;
  for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (upper != "GIF87A" && upper != "GIF89A") Raise(gifInvalidSignature);

  screen_.width = in.Word();
  screen_.height = in.Word();
  uint8_t packed = in.Byte();
  screen_.globalTable = packed & 0x80;
  screen_.colorResolution = ((packed >> 4) & 7) + 1;
  screen_.sorted = packed & 0x08;
  screen_.globalTableSize = 2 << (packed & 7);
  screen_.background = in.Byte();
  screen_.aspect = in.Byte();
  if (screen_.globalTable) {
    ReadColorTable(in, screen_.globalTableSize);
    screen_.globalTableIndex = 0;
  }

  for (;;) {
    if (in.AtEnd()) break;
    uint8_t op = in.Byte();
    if (op == 0 || op == 0x3B) break;
    if (op == 0x2C) {
      ReadImage(in);
    } else if (op == 0x21) {
      ReadExtension(in);
    } else {
      Raise(gifUnknownOperation);
    }
  }
  if (images_.empty()) Raise(gifNoImage);
}

void TGif::ReadExtension(Input& in) {
  TGifExtension e;
  e.label = in.Byte();
  auto keep = [&](const uint8_t* b, size_t n) { e.blocks.emplace_back(reinterpret_cast<const char*>(b), n); };
  switch (e.label) {
    case 0xF9: {
      e.blockSize = in.Byte();
      if (e.blockSize != 4) Raise(gifInvalidBlockSize);
      uint8_t packed = in.Byte();
      e.disposal = (packed >> 2) & 7;
      e.userInput = packed & 2;
      e.transparentFlag = packed & 1;
      e.delay = in.Word();
      e.transparentIndex = in.Byte();
      if (in.Byte() != 0) Raise(gifInvalidTerminator);
      break;
    }
    case 0xFE: in.SubBlocks(keep); break;
    case 0x01: {
      e.blockSize = in.Byte();
      if (e.blockSize != 12) Raise(gifInvalidBlockSize);
      e.textLeft = in.Word();
      e.textTop = in.Word();
      e.textWidth = in.Word();
      e.textHeight = in.Word();
      e.cellWidth = in.Byte();
      e.cellHeight = in.Byte();
      e.foreground = in.Byte();
      e.backgroundIndex = in.Byte();
      in.SubBlocks(keep);
      break;
    }
    case 0xFF: {
      e.blockSize = in.Byte();
      if (e.blockSize != 11) Raise(gifInvalidBlockSize);
      e.identifier.assign(reinterpret_cast<const char*>(in.Take(8)), 8);
      e.authentication.assign(reinterpret_cast<const char*>(in.Take(3)), 3);
      in.SubBlocks(keep);
      // The loop count sits in a sub-block 1, low byte, high byte; a block
      // too short to hold it is ignored.
      if (e.identifier == "NETSCAPE")
        for (const auto& b : e.blocks)
          if (b.size() >= 3 && b[0] == 1) {
            loopCount_ = uint8_t(b[1]) | (uint8_t(b[2]) << 8);
            break;
          }
      break;
    }
    default: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", e.label);
      Raise(gifSpecialMessage, std::string("unknown extension: ") + hex);
    }
  }
  pending_.push_back(std::move(e));
}

void TGif::ReadImage(Input& in) {
  TGifImageDescriptor image;
  image.index = int(images_.size());
  image.left = in.Word();
  image.top = in.Word();
  image.width = in.Word();
  image.height = in.Word();
  uint8_t packed = in.Byte();
  image.localTable = packed & 0x80;
  image.interlaced = packed & 0x40;
  image.sorted = packed & 0x20;
  image.localTableSize = 2 << (packed & 7);
  if (image.localTable) {
    ReadColorTable(in, image.localTableSize);
    image.colorTableIndex = int(tables_.size()) - 1;
  } else {
    image.colorTableIndex = screen_.globalTableIndex;
  }
  if (image.colorTableIndex < 0) Raise(gifNoColorTable);
  image.lzwMinCodeSize = in.Byte();
  if (image.lzwMinCodeSize > 11) Raise(gifInvalidCodeSize);
  std::vector<uint8_t> lzw;
  in.SubBlocks([&](const uint8_t* b, size_t n) { lzw.insert(lzw.end(), b, b + n); });

  const uint64_t pixels = uint64_t(image.width) * image.height;
  if (pixels > limits_.framePixels || totalPixels_ + pixels > limits_.totalPixels) Raise(gifTooLarge);
  totalPixels_ += pixels;
  image.extensions = std::move(pending_);
  pending_.clear();
  Decode(image, lzw);
  images_.push_back(std::move(image));
}

namespace {

// The most pixels `bytes` of LZW data can stand for: every code is at
// least minimum + 1 bits wide, and the k-th code after a clear code stands
// for at most k pixels, never more than the table's 4096.
uint64_t MostPixelsOf(size_t bytes, int minSize) {
  const uint64_t codes = uint64_t(bytes) * 8 / uint64_t(minSize + 1), full = kMaxCodes;
  if (codes <= full) return codes * (codes + 1) / 2;
  return full * (full + 1) / 2 + (codes - full) * full;
}

// The row of an interlaced picture of `height` rows that holds its `row`-th
// row in the file's order.
int InterlacedRow(int row, int height) {
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (row < rows) return kStart[pass] + row * kStep[pass];
    row -= rows;
  }
  return height;
}

}  // namespace

// LZW as GIF uses it: variable-width codes, least significant bit first.
// Only as many pixels are kept as the data gives, so that a frame that
// claims a large rectangle and holds a few bytes costs what it holds.
void TGif::Decode(TGifImageDescriptor& image, const std::vector<uint8_t>& lzw) {
  const int minSize = image.lzwMinCodeSize;
  const int clear = 1 << minSize, end = clear + 1;
  uint16_t prefix[kMaxCodes];
  uint8_t suffix[kMaxCodes];
  uint8_t head_[kMaxCodes];  // the first byte of each code's string
  uint16_t length[kMaxCodes];
  for (int i = 0; i < clear && i < kMaxCodes; ++i) {
    prefix[i] = 0;
    suffix[i] = uint8_t(i);
    head_[i] = uint8_t(i);
    length[i] = 1;
  }

  // Pixels are produced in file order; an interlaced picture is put into
  // row order afterwards.
  const size_t total = size_t(image.width) * image.height;
  const size_t room = size_t(std::min<uint64_t>(total, MostPixelsOf(lzw.size(), minSize)));
  std::vector<uint8_t> fileOrder(room);
  uint8_t* out = fileOrder.data();
  size_t produced = 0;
  bool overflow = false;  // pixels beyond width x height

  int codeSize = minSize + 1;
  int nextFree = clear + 2;
  int old = -1;
  bool afterClear = false;
  uint64_t bits = 0;
  int bitCount = 0;
  size_t pos = 0;
  const uint8_t* src = lzw.data();
  const size_t srcSize = lzw.size();

  for (;;) {
    while (bitCount < codeSize && pos < srcSize) {
      bits |= uint64_t(src[pos++]) << bitCount;
      bitCount += 8;
    }
    if (bitCount < codeSize) break;  // the data is exhausted
    int code = int(bits & ((1u << codeSize) - 1));
    bits >>= codeSize;
    bitCount -= codeSize;

    if (code == clear) {
      codeSize = minSize + 1;
      nextFree = clear + 2;
      old = -1;
      afterClear = true;
      continue;
    }
    if (code == end) {
      if (afterClear) Raise(gifInvalidLZWData);
      break;
    }
    afterClear = false;
    if (old < 0) {
      if (code >= clear) code = 0;  // not yet in the table
      if (produced < room) {
        out[produced] = uint8_t(code);
      } else if (produced >= total) {
        if (image.interlaced) Raise(gifInvalidPass);
        overflow = true;
      }
      ++produced;
      old = code;
      continue;
    }
    if (code > nextFree) Raise(gifInvalidLZWData);
    const int in = code;
    const bool kwkwk = code == nextFree;
    // The string of `c`, and for the KwKwK case its own first byte after it.
    const int c = kwkwk ? old : code;
    const uint8_t head = head_[c];
    const size_t len = size_t(length[c]) + (kwkwk ? 1 : 0);
    if (produced + len > total) {
      if (image.interlaced) Raise(gifInvalidPass);  // a pixel past the fourth pass
      overflow = true;
    }
    if (produced < room) {
      size_t k = produced + length[c];
      if (kwkwk && k < room) out[k] = head;
      int cc = c;
      if (k > room) {
        // Skip the bytes that fall beyond the picture.
        for (size_t drop = k - room; drop > 0; --drop) cc = prefix[cc];
        k = room;
      }
      while (k > produced) {
        out[--k] = suffix[cc];
        cc = prefix[cc];
      }
    }
    produced += len;
    if (nextFree < kMaxCodes) {
      prefix[nextFree] = uint16_t(old);
      suffix[nextFree] = head;
      head_[nextFree] = head_[old];
      length[nextFree] = uint16_t(length[old] + 1);
      ++nextFree;
      if (nextFree >= (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    old = in;
  }

  (void)overflow;  // pixels beyond width x height are dropped
  // A picture cut short keeps the pixels its data held, in the file's order.
  fileOrder.resize(std::min(produced, room));
  if (image.interlaced && total > 0 && fileOrder.size() == total) {
    const size_t w = image.width, h = image.height;
    image.pixels.resize(total);
    for (size_t row = 0; row < h; ++row)
      std::memcpy(image.pixels.data() + size_t(InterlacedRow(int(row), int(h))) * w, fileOrder.data() + row * w, w);
  } else {
    image.pixels = std::move(fileOrder);
  }
}

// ------------------------------------------------------------ the picture

// The frames of a picture as the file has them.
struct TGIFImage::Store {
  struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    int key = -1;  // the transparent index, or -1
    uint8_t disposal = 0;
    // Opaque, whole and covering the whole screen: drawing it needs nothing
    // before.
    bool covers = false;
    // Cut short and interlaced: the rows kept follow the interlace passes.
    bool passes = false;
    int table = 0;  // into tables
    // Width x height indexes in row order; a frame cut short holds only the
    // pixels its data gave, and the rest of its rectangle is left as it is.
    std::vector<uint8_t> pixels;
  };
  int width = 0, height = 0;
  bool transparent = false;
  uint64_t stripLimit = 0;
  std::vector<TGifColorTable> tables;
  std::vector<Frame> frames;
  // Made on first use.
  mutable bool stripMade = false;
  mutable QImage strip;

  QImage::Format Format() const { return transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32; }
  // The screen before the first frame: all black (with a mask, all masked).
  void Blank(QImage& canvas) const { canvas.fill(transparent ? 0x00000000u : 0xFF000000u); }
  // Calls use(screen line, first x, end x, the frame's pixels for first x)
  // for every run of frame i's pixels that lies on the screen, so that the
  // work follows the pixels the frame holds.
  template <class F>
  void ForEachRun(QImage& canvas, const Frame& f, F use) const {
    if (f.width <= 0 || f.left >= width) return;
    const size_t w = size_t(f.width), kept = f.pixels.size();
    const int x1 = std::min(width, f.left + f.width);
    for (size_t row = 0; row * w < kept; ++row) {
      const int y = f.top + (f.passes ? InterlacedRow(int(row), f.height) : int(row));
      if (y >= height) {
        if (f.passes) continue;
        break;
      }
      const uint8_t* src = f.pixels.data() + row * w;
      const int end = std::min(x1, f.left + int(std::min(w, kept - row * w)));
      use(reinterpret_cast<QRgb*>(canvas.scanLine(y)), f.left, end, src);
    }
  }
  // Draws frame i, clipped to the screen: opaque pixels take their colour;
  // transparent ones are black and masked in the first frame and leave the
  // screen as it is in later ones.
  void DrawFrame(QImage& canvas, size_t i) const {
    const Frame& f = frames[i];
    const TGifColorTable& table = tables[size_t(f.table)];
    // Only colours the table holds; an index past its size is black.
    uint32_t colors[256];
    for (int c = 0; c < 256; ++c) colors[c] = 0xFF000000u | (c < table.count ? table.colors[size_t(c)] : 0);
    ForEachRun(canvas, f, [&](QRgb* dst, int x0, int x1, const uint8_t* src) {
      if (f.key < 0) {
        for (int x = x0; x < x1; ++x) dst[x] = colors[src[x - x0]];
      } else {
        for (int x = x0; x < x1; ++x) {
          const uint8_t v = src[x - x0];
          if (v != f.key) dst[x] = colors[v];
          else if (i == 0) dst[x] = 0x00000000u;
        }
      }
    });
  }
  // Takes the screen from frame i to the start of frame i + 1: disposal 2
  // and 3 mask frame i's rectangle (what of it the frame holds) when the
  // picture has a mask.
  void Dispose(QImage& canvas, size_t i) const {
    const Frame& f = frames[i];
    if (!transparent || (f.disposal != 2 && f.disposal != 3)) return;
    ForEachRun(canvas, f, [](QRgb* line, int x0, int x1, const uint8_t*) {
      for (int x = x0; x < x1; ++x) line[x] &= 0x00FFFFFFu;
    });
  }
};

uint32_t TGIFImage::SystemClock() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return uint32_t(timer.elapsed());
}

TGIFImage::TGIFImage() = default;

std::unique_ptr<TGIFImage> TGIFImage::CreateCopy(const TGIFImage& source) {
  auto copy = std::make_unique<TGIFImage>();
  copy->animated_ = source.animated_;
  copy->width_ = source.width_;
  copy->height_ = source.height_;
  copy->numFrames_ = source.numFrames_;
  copy->loopLimit_ = source.loopLimit_;
  copy->transparent_ = source.transparent_;
  copy->visible_ = source.visible_;
  copy->store_ = source.store_;  // shared, not copied
  // So is the screen composed so far, until one of them moves on.
  copy->canvas_ = source.canvas_;
  copy->canvasIndex_ = source.canvasIndex_;
  copy->stripShared_ = true;
  copy->currentDisposal_ = source.currentDisposal_;
  copy->frames_ = source.frames_;
  for (auto& f : copy->frames_) f.isCopy = true;
  copy->clock_ = source.clock_;
  copy->currentFrame_ = 1;
  return copy;
}

const QImage& TGIFImage::Strip() const {
  static const QImage none;
  if (!store_) return none;
  const Store& st = *store_;
  if (!st.stripMade) {
    st.stripMade = true;
    const uint64_t pixels = uint64_t(st.width) * uint64_t(st.height) * uint64_t(st.frames.size());
    if (pixels == 0 || pixels > st.stripLimit) return none;
    QImage strip(st.width * int(st.frames.size()), st.height, st.Format());
    if (strip.isNull()) return none;
    // Each slot is composed in place: a copy of the one before, disposed of
    // and drawn over.
    const size_t rowBytes = size_t(st.width) * sizeof(QRgb);
    for (size_t i = 0; i < st.frames.size(); ++i) {
      QImage slot(strip.bits() + i * rowBytes, st.width, st.height, strip.bytesPerLine(), st.Format());
      if (i == 0) {
        st.Blank(slot);
      } else {
        for (int y = 0; y < st.height; ++y) std::memcpy(slot.scanLine(y), slot.scanLine(y) - rowBytes, rowBytes);
        st.Dispose(slot, i - 1);
      }
      st.DrawFrame(slot, i);
    }
    st.strip = std::move(strip);
  }
  return st.strip;
}

bool TGIFImage::ComposeTo(int index) {
  if (!store_ || index < 0 || size_t(index) >= store_->frames.size() || width_ <= 0 || height_ <= 0) return false;
  const Store& st = *store_;
  if (canvas_.isNull()) {
    canvas_ = QImage(width_, height_, st.Format());
    if (canvas_.isNull()) return false;
    canvasIndex_ = -1;
  }
  if (canvasIndex_ < 0 || canvasIndex_ > index) {
    // Start again from the last frame that needs nothing before it (on a
    // canvas of its own when the one so far is shared).
    int start = index;
    while (start > 0 && !st.frames[size_t(start)].covers) --start;
    if (!canvas_.isDetached()) canvas_ = QImage(width_, height_, st.Format());
    if (canvas_.isNull()) return false;
    if (start == 0) st.Blank(canvas_);
    st.DrawFrame(canvas_, size_t(start));
    canvasIndex_ = start;
  }
  while (canvasIndex_ < index) {
    st.Dispose(canvas_, size_t(canvasIndex_));
    ++canvasIndex_;
    st.DrawFrame(canvas_, size_t(canvasIndex_));
  }
  return true;
}

void TGIFImage::SetAnimate(bool on) {
  if (on == animating_) return;
  animating_ = on;
  if (on && numFrames_ > 1) {
    currentDelay_ = std::max(1, frames_[size_t(currentFrame_ - 1)].delay);
    lastTime_ = Now();
  }
}

void TGIFImage::SetCurrentFrame(int n) {
  if (n == currentFrame_ || numFrames_ == 0) return;
  currentDisposal_ = frames_[size_t(currentFrame_ - 1)].disposal;
  if (n > numFrames_) n = 1;
  if (n < 1) n = numFrames_;
  currentFrame_ = n;
  if (animated_) currentDisposal_ = 2;
}

bool TGIFImage::AnimationStep(const std::function<void(const QRect&)>& invalidate) {
  if (!animating_ || numFrames_ == 0) return false;
  uint32_t now = Now();
  if (now - lastTime_ < uint32_t(currentDelay_)) return false;
  lastTime_ = now;
  if (currentFrame_ == numFrames_) {
    if (loopLimit_ >= 1 && passes_ >= loopLimit_) {
      animating_ = false;
      return false;
    }
    ++passes_;
  }
  currentDisposal_ = frames_[size_t(currentFrame_ - 1)].disposal;
  currentFrame_ = currentFrame_ % numFrames_ + 1;
  if (invalidate) invalidate(drawRect_);
  currentDelay_ = std::max(1, frames_[size_t(currentFrame_ - 1)].delay);
  return true;
}

void TGIFImage::Draw(QPainter& painter, int x, int y, int width, int height) {
  drawRect_ = QRect(x, y, width, height);
  if (!visible_ || numFrames_ < 1 || !ComposeTo(currentFrame_ - 1)) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(drawRect_, canvas_);
  painter.restore();
}

const QImage& TGIFImage::GetBitmap() {
  if (bitmap_.isNull() && ComposeTo(currentFrame_ - 1)) {
    if (canvas_.hasAlphaChannel()) {
      // The mask is the alpha (set bits where transparent); the bitmap
      // keeps the colours.
      mask_ = QImage(width_, height_, QImage::Format_Mono);
      if (mask_.isNull()) return bitmap_;
      mask_.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
      mask_.fill(0);
      for (int yy = 0; yy < height_; ++yy) {
        const QRgb* line = reinterpret_cast<const QRgb*>(canvas_.constScanLine(yy));
        uchar* bits = mask_.scanLine(yy);
        // The canvas holds alpha 0 or 255 only, so the top bit tells; eight
        // pixels make a byte of the mask.
        int xx = 0;
        for (; xx + 8 <= width_; xx += 8) {
          const QRgb* p = line + xx;
          bits[xx >> 3] = uchar((~p[0] >> 31) << 7 | (~p[1] >> 31) << 6 | (~p[2] >> 31) << 5 | (~p[3] >> 31) << 4 |
                                (~p[4] >> 31) << 3 | (~p[5] >> 31) << 2 | (~p[6] >> 31) << 1 | (~p[7] >> 31));
        }
        for (; xx < width_; ++xx)
          if (qAlpha(line[xx]) == 0) bits[xx >> 3] |= uchar(0x80 >> (xx & 7));
      }
      bitmap_ = canvas_.convertToFormat(QImage::Format_RGB32);
    } else {
      bitmap_ = canvas_;  // shared until the canvas moves on
    }
  }
  return bitmap_;
}

QImage TGIFImage::GetMask() {
  GetBitmap();
  return transparent_ ? mask_ : QImage();
}

// ------------------------------------------------------------ building

std::unique_ptr<TGIFImage> BuildGifImage(const void* data, size_t size, bool* nonAnimated, const TGifLimits& limits) {
  TGif gif(limits);
  gif.ReadGifData(data, size);
  const auto& images = gif.Images();
  auto result = std::make_unique<TGIFImage>();
  TGIFImage& img = *result;
  img.numFrames_ = int(images.size());
  img.animated_ = img.numFrames_ >= 2;
  img.width_ = gif.Screen().width;
  img.height_ = gif.Screen().height;
  const int loops = gif.LoopCount();
  img.loopLimit_ = loops < 0 ? 1 : loops == 0 ? 0 : loops + 1;
  for (const auto& im : images)
    if (auto* gc = im.GraphicControl(); gc && gc->transparentFlag) img.transparent_ = true;

  // The frames are composed when drawn; one screen must fit the limit.
  const int sw = img.width_, sh = img.height_;
  if (uint64_t(sw) * uint64_t(sh) > limits.stripPixels) Raise(gifTooLarge);
  auto store = std::make_shared<TGIFImage::Store>();
  store->width = sw;
  store->height = sh;
  store->transparent = img.transparent_;
  store->stripLimit = limits.stripPixels;
  store->tables = std::move(gif.tables_);
  store->frames.reserve(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    TGifImageDescriptor& im = gif.images_[i];
    const TGifExtension* gc = im.GraphicControl();
    TGIFImage::Store::Frame fr;
    fr.left = im.left;
    fr.top = im.top;
    fr.width = im.width;
    fr.height = im.height;
    fr.key = gc && gc->transparentFlag ? gc->transparentIndex : -1;
    fr.disposal = gc ? gc->disposal : 0;
    const bool whole = im.pixels.size() == size_t(im.width) * im.height;
    fr.covers = fr.key < 0 && whole && im.left == 0 && im.top == 0 && im.width >= sw && im.height >= sh;
    fr.passes = im.interlaced && !whole;
    fr.table = im.colorTableIndex;
    fr.pixels = std::move(im.pixels);
    store->frames.push_back(std::move(fr));

    TgfFrame f;
    f.left = im.left;
    f.top = im.top;
    f.width = im.width;
    f.height = im.height;
    f.disposal = gc ? gc->disposal : 0;
    f.delay = std::max(30, (gc ? gc->delay : 0) * 10);
    img.frames_.push_back(f);
  }
  img.store_ = std::move(store);
  if (img.animated_) img.currentDisposal_ = 2;
  if (nonAnimated) *nonAnimated = img.numFrames_ < 2;
  return result;
}

std::unique_ptr<TGIFImage> BuildGifImage(QIODevice& stream, bool* nonAnimated) {
  if (!stream.isSequential()) stream.seek(0);
  QByteArray bytes = stream.readAll();
  return BuildGifImage(bytes.constData(), size_t(bytes.size()), nonAnimated);
}

std::unique_ptr<TGIFImage> LoadGifImage(const std::string& fileName, bool* nonAnimated) {
  const std::optional<std::string> bytes = platform::ReadFileBytes(fileName);
  if (!bytes) throw CannotOpenFile(fileName);
  return BuildGifImage(bytes->data(), bytes->size(), nonAnimated);
}
