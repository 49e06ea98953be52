// The GIF decoder against giflib over generated pictures, the composed strip
// of an animation, the animation model on a test clock, and the errors.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "html/images/gif_image.h"
#include "support/testsupport.h"

namespace {

// ------------------------------------------------------------ writing with giflib

struct FrameSpec {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  std::vector<uint32_t> local;  // local colour table (0xRRGGBB), empty: none
  int disposal = -1;            // -1: no graphic control extension
  int transparent = -1;
  int delay = 0;
  std::vector<uint8_t> pixels;  // row order, width x height
};

struct GifSpec {
  bool gif89 = true;
  int width = 0, height = 0;
  std::vector<uint32_t> global;
  int netscape = -1;  // loop count, -1: no NETSCAPE block
  std::vector<FrameSpec> frames;
};

ColorMapObject* Map(const std::vector<uint32_t>& colors) {
  if (colors.empty()) return nullptr;
  std::vector<GifColorType> c;
  for (uint32_t v : colors) c.push_back({GifByteType(v >> 16), GifByteType(v >> 8), GifByteType(v)});
  return GifMakeMapObject(int(c.size()), c.data());
}

int WriteOut(GifFileType* g, const GifByteType* data, int n) {
  static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(data), size_t(n));
  return n;
}

std::string WriteGif(const GifSpec& s) {
  std::string out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, &WriteOut, &err);
  EGifSetGifVersion(g, true);
  ColorMapObject* global = Map(s.global);
  int bits = 1;
  while ((1 << bits) < int(s.global.size())) ++bits;
  EGifPutScreenDesc(g, s.width, s.height, bits, 0, global);
  if (s.netscape >= 0) {
    EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(g, 11, "NETSCAPE2.0");
    unsigned char loop[3] = {1, static_cast<unsigned char>(s.netscape & 0xFF),
                             static_cast<unsigned char>(s.netscape >> 8)};
    EGifPutExtensionBlock(g, 3, loop);
    EGifPutExtensionTrailer(g);
  }
  for (const auto& f : s.frames) {
    if (f.disposal >= 0 || f.transparent >= 0) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = std::max(0, f.disposal);
      gcb.DelayTime = f.delay;
      gcb.TransparentColor = f.transparent >= 0 ? f.transparent : NO_TRANSPARENT_COLOR;
      GifByteType ext[4];
      size_t n = EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
    }
    ColorMapObject* local = Map(f.local);
    EGifPutImageDesc(g, f.left, f.top, f.width, f.height, f.interlace, local);
    std::vector<GifPixelType> line(size_t(f.width));
    auto put = [&](int y) {
      std::memcpy(line.data(), f.pixels.data() + size_t(y) * f.width, size_t(f.width));
      EGifPutLine(g, line.data(), f.width);
    };
    if (f.interlace) {
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < f.height; y += step[p]) put(y);
    } else {
      for (int y = 0; y < f.height; ++y) put(y);
    }
    GifFreeMapObject(local);
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(global);
  if (!s.gif89) out.replace(3, 3, "87a");
  return out;
}

std::vector<uint32_t> Palette(int n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> p(static_cast<size_t>(n));
  for (auto& c : p) c = rng() & 0xFFFFFF;
  return p;
}

FrameSpec RandomFrame(int left, int top, int w, int h, int colours, uint32_t seed) {
  std::mt19937 rng(seed);
  FrameSpec f;
  f.left = left;
  f.top = top;
  f.width = w;
  f.height = h;
  f.pixels.resize(size_t(w) * h);
  for (size_t i = 0; i < f.pixels.size(); ++i)
    f.pixels[i] = (i % 7 < 3 && i > 0) ? f.pixels[i - 1] : uint8_t(rng() % uint32_t(colours));
  return f;
}

// ------------------------------------------------------------ reading with giflib

struct Slurped {
  GifFileType* gif = nullptr;
  std::string bytes;
  size_t pos = 0;
  ~Slurped() {
    int err;
    if (gif) DGifCloseFile(gif, &err);
  }
};

int ReadIn(GifFileType* g, GifByteType* data, int n) {
  auto* s = static_cast<Slurped*>(g->UserData);
  size_t take = std::min(size_t(n), s->bytes.size() - s->pos);
  std::memcpy(data, s->bytes.data() + s->pos, take);
  s->pos += take;
  return int(take);
}

bool Slurp(Slurped& s, const std::string& bytes) {
  s.bytes = bytes;
  int err = 0;
  s.gif = DGifOpen(&s, &ReadIn, &err);
  return s.gif && DGifSlurp(s.gif) == GIF_OK;
}

// The strip composed by the picture's rules from giflib's rasters: frame 0
// over a black, fully masked screen; each later frame over its predecessor;
// transparent pixels keep what is below (and are masked in frame 0);
// disposal 2 and 3 mask the frame's rectangle in the next slot.
QImage ReferenceStrip(GifFileType* g, bool transparent) {
  const int sw = g->SWidth, sh = g->SHeight, n = g->ImageCount;
  QImage strip(sw * n, sh, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  strip.fill(transparent ? 0x00000000u : 0xFF000000u);
  for (int i = 0; i < n; ++i) {
    const SavedImage& im = g->SavedImages[i];
    const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : g->SColorMap;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(g, i, &gcb);
    if (i > 0)
      for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) strip.setPixel(i * sw + x, y, strip.pixel((i - 1) * sw + x, y));
    if (i > 0) {
      GraphicsControlBlock prev{};
      DGifSavedExtensionToGCB(g, i - 1, &prev);
      const auto& d = g->SavedImages[i - 1].ImageDesc;
      if ((prev.DisposalMode == 2 || prev.DisposalMode == 3) && transparent)
        for (int y = d.Top; y < std::min(sh, d.Top + d.Height); ++y)
          for (int x = d.Left; x < std::min(sw, d.Left + d.Width); ++x)
            strip.setPixel(i * sw + x, y, strip.pixel(i * sw + x, y) & 0x00FFFFFFu);
    }
    for (int y = 0; y < im.ImageDesc.Height; ++y)
      for (int x = 0; x < im.ImageDesc.Width; ++x) {
        int sx = im.ImageDesc.Left + x, sy = im.ImageDesc.Top + y;
        if (sx >= sw || sy >= sh) continue;
        int v = im.RasterBits[y * im.ImageDesc.Width + x];
        if (v == gcb.TransparentColor) {
          if (i == 0) strip.setPixel(i * sw + sx, sy, 0x00000000u);
          continue;
        }
        const GifColorType& c = map->Colors[v];
        strip.setPixel(i * sw + sx, sy, qRgb(c.Red, c.Green, c.Blue));
      }
  }
  return strip;
}

std::string Error(const std::string& bytes) {
  try {
    BuildGifImage(bytes.data(), bytes.size());
  } catch (const EInvalidGraphicOperation& e) {
    return e.what();
  }
  return "";
}

// A small hand-made GIF around one 2x2 image of the given LZW bytes.
std::string Header(const char* sig = "GIF89a") {
  return std::string(sig, 6) + std::string("\x02\x00\x02\x00\x80\x00\x00", 7) + std::string("\0\0\0\xff\xff\xff", 6);
}
std::string Image2x2(const std::string& lzw, char minSize = 2, char packed = 0) {
  return std::string("\x2c\0\0\0\0\x02\0\x02\0", 9) + packed + minSize + char(lzw.size()) + lzw + std::string(1, '\0');
}
// LZW codes of 3 bits (minimum code size 2), least significant bit first.
std::string Codes3(const std::vector<uint32_t>& codes) {
  std::string s;
  uint32_t bits = 0;
  int n = 0;
  for (uint32_t c : codes) {
    bits |= c << n;
    for (n += 3; n >= 8; n -= 8, bits >>= 8) s += char(bits & 0xFF);
  }
  if (n > 0) s += char(bits & 0xFF);
  return s;
}
// Clear, 0, 1, 1, 0, end with a code size of 3 bits.
const std::string kLzw = Codes3({4, 0, 1, 1, 0, 5});
// Pixels of indexes 0-3 as codes of 3 bits: a clear code before every two
// keeps the table from growing; then the end code when asked for.
std::string Literals(const std::vector<uint32_t>& pixels, bool end) {
  std::vector<uint32_t> codes;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(pixels[i]);
  }
  if (end) codes.push_back(5);
  return Codes3(codes);
}
// An image descriptor with minimum code size 2 and its data in one
// sub-block, after a graphic control extension when `control` is 0 or more
// (disposal << 2 | transparent flag; the transparent index is 3).
std::string Image(int left, int top, int width, int height, char packed, const std::string& lzw, int control = -1) {
  auto word = [](int v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  std::string out;
  if (control >= 0) out += std::string("\x21\xf9\x04", 3) + char(control) + std::string("\0\0\x03\0", 4);
  return out + "\x2c" + word(left) + word(top) + word(width) + word(height) + packed + "\x02" + char(lzw.size()) + lzw +
         std::string(1, '\0');
}

struct TestClock {
  uint32_t now = 1000;
  TGIFImage::Clock Get() {
    return [this] { return now; };
  }
};

}  // namespace

// ------------------------------------------------------------ differential

// The current frame as Draw shows it on an opaque background.
QImage Drawn(TGIFImage& img) {
  QImage canvas(img.Width(), img.Height(), QImage::Format_RGB32);
  canvas.fill(qRgb(1, 2, 3));
  QPainter painter(&canvas);
  img.Draw(painter, 0, 0, img.Width(), img.Height());
  return canvas;
}

TEST(GifDecoder, CorpusMatchesGiflib) {
  uint32_t seed = 1;
  int files = 0;
  for (bool gif89 : {false, true})
    for (bool interlace : {false, true})
      for (bool transparent : {false, true})
        for (int disposal : {-1, 1, 2, 3})
          for (int frames : {1, 3, 12})
            for (int netscape : {-1, 0, 2}) {
              if (!gif89 && (disposal >= 0 || transparent || netscape >= 0)) continue;
              GifSpec s;
              s.gif89 = gif89;
              s.width = 23;
              s.height = 17;
              s.global = Palette(32, seed);
              s.netscape = netscape;
              for (int i = 0; i < frames; ++i) {
                // The first and every fourth frame cover the whole screen.
                const bool whole = i % 4 == 0;
                int w = whole ? 23 : 5 + int(seed % 13), h = whole ? 17 : 3 + int((seed / 3) % 11);
                FrameSpec f = RandomFrame(whole ? 0 : int(seed % 7), whole ? 0 : int(seed % 5), w, h, 32, seed);
                f.interlace = interlace && (i % 2 == 0);
                f.disposal = disposal;
                if (transparent) f.transparent = int(seed % 4);
                f.delay = i;
                if (i % 3 == 2) f.local = Palette(16, seed + 100);
                for (auto& p : f.pixels)
                  if (!f.local.empty()) p %= 16;
                s.frames.push_back(f);
                ++seed;
              }
              std::string bytes = WriteGif(s);
              std::string what = std::to_string(files) + (gif89 ? " 89a" : " 87a") + (interlace ? " interlaced" : "") +
                                 (transparent ? " transparent" : "") + " disposal " + std::to_string(disposal) +
                                 " frames " + std::to_string(frames) + " netscape " + std::to_string(netscape);
              ++files;
              Slurped ref;
              ASSERT_TRUE(Slurp(ref, bytes)) << what;

              TGif gif;
              ASSERT_NO_THROW(gif.ReadGifData(bytes.data(), bytes.size())) << what;
              ASSERT_EQ(int(gif.Images().size()), ref.gif->ImageCount) << what;
              for (int i = 0; i < ref.gif->ImageCount; ++i) {
                const auto& d = ref.gif->SavedImages[i].ImageDesc;
                const auto& ours = gif.Images()[size_t(i)];
                ASSERT_EQ(ours.pixels.size(), size_t(d.Width) * d.Height) << what;
                EXPECT_EQ(0, std::memcmp(ours.pixels.data(), ref.gif->SavedImages[i].RasterBits, ours.pixels.size()))
                    << what << " frame " << i;
              }
              bool single = false;
              auto img = BuildGifImage(bytes.data(), bytes.size(), &single);
              EXPECT_EQ(single, frames < 2);
              const QImage strip = ReferenceStrip(ref.gif, img->Transparent());
              EXPECT_EQ(img->Strip(), strip) << what;
              // Each frame drawn, last to first and then in order, shows its
              // slot of the strip (masked pixels show the background).
              std::vector<int> order;
              for (int k = frames; k >= 1; --k) order.push_back(k);
              for (int k = 1; k <= frames; ++k) order.push_back(k);
              for (int k : order) {
                img->SetCurrentFrame(k);
                const QImage shown = Drawn(*img);
                for (int y = 0; y < strip.height(); ++y)
                  for (int x = 0; x < 23; ++x) {
                    const QRgb want = strip.pixel((k - 1) * 23 + x, y);
                    ASSERT_EQ(shown.pixel(x, y), qAlpha(want) == 0 ? qRgb(1, 2, 3) : want)
                        << what << " frame " << k << " at " << x << "," << y;
                  }
              }
              EXPECT_EQ(img->LoopLimit(), netscape < 0 ? 1 : netscape == 0 ? 0 : netscape + 1) << what;
            }
  EXPECT_GT(files, 80);
}

TEST(GifDecoder, InterlacedPictureEqualsItsNonInterlacedTwin) {
  for (int h : {1, 2, 5, 8, 9, 17, 40}) {
    GifSpec s;
    s.width = 11;
    s.height = h;
    s.global = Palette(64, 7);
    s.frames.push_back(RandomFrame(0, 0, 11, h, 64, uint32_t(h)));
    std::string plain = WriteGif(s);
    s.frames[0].interlace = true;
    std::string laced = WriteGif(s);
    TGif a, b;
    a.ReadGifData(plain.data(), plain.size());
    b.ReadGifData(laced.data(), laced.size());
    EXPECT_TRUE(b.Images()[0].interlaced);
    EXPECT_EQ(a.Images()[0].pixels, b.Images()[0].pixels) << h;
    EXPECT_EQ(a.Images()[0].pixels, s.frames[0].pixels) << h;
  }
}

TEST(GifDecoder, LargeFrameWithFullCodeTableMatchesGiflib) {
  // Enough distinct data to fill the 4096-entry table several times.
  GifSpec s;
  s.width = 300;
  s.height = 200;
  s.global = Palette(256, 3);
  std::mt19937 rng(5);
  FrameSpec f = RandomFrame(0, 0, 300, 200, 256, 9);
  for (size_t i = 0; i < f.pixels.size(); i += 2) f.pixels[i] = uint8_t(rng());
  s.frames.push_back(f);
  std::string bytes = WriteGif(s);
  TGif gif;
  gif.ReadGifData(bytes.data(), bytes.size());
  EXPECT_EQ(gif.Images()[0].pixels, f.pixels);
}

// ------------------------------------------------------------ behaviour

TEST(GifDecoder, LowerCaseSignatureAndBothVersionsAreAccepted) {
  for (const char* sig : {"GIF89a", "gif89a", "GIF87a", "gif87A"}) {
    auto img =
        BuildGifImage((Header(sig) + Image2x2(kLzw) + ";").data(), Header(sig).size() + Image2x2(kLzw).size() + 1);
    EXPECT_EQ(img->Strip().pixel(0, 0), qRgb(0, 0, 0)) << sig;
    EXPECT_EQ(img->Strip().pixel(1, 0), qRgb(255, 255, 255)) << sig;
    EXPECT_EQ(img->Strip().pixel(0, 1), qRgb(255, 255, 255)) << sig;
  }
}

TEST(GifDecoder, ErrorsHaveTheirTexts) {
  auto gce = [](char size, char term) {
    return std::string("\x21\xf9", 2) + size + std::string("\x01\0\0\0", 4) + term;
  };
  std::string noTable = std::string("GIF89a\x02\x00\x02\x00\x00\x00\x00", 13) + Image2x2(kLzw) + ";";
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"signature", "GIF88a" + Header().substr(6) + Image2x2(kLzw), "TGif: Invalid GIF Signature Code"},
      {"too short", "GIF", "TGif: Invalid GIF Signature Code"},
      {"no colour table", noTable, "TGif: No Local or Global Color Table for Image"},
      {"unknown operation", Header() + "\x07", "TGif: Unknown Graphics Operation Code"},
      {"control block size", Header() + gce(5, 0) + Image2x2(kLzw), "TGif: Invalid Extension Block Size"},
      {"control terminator", Header() + gce(4, 9) + Image2x2(kLzw), "TGif: Invalid Extension Block Terminator"},
      {"plain text size", Header() + "\x21\x01\x0b" + std::string(11, 'x') + std::string(1, '\0'),
       "TGif: Invalid Extension Block Size"},
      {"application size", Header() + "\x21\xff\x0a" + std::string(10, 'x') + std::string(1, '\0'),
       "TGif: Invalid Extension Block Size"},
      {"unknown extension", Header() + "\x21\xfa\x00" + Image2x2(kLzw), "TGif: unknown extension: 00FA"},
      {"code size 12", Header() + Image2x2(kLzw, 12), "TGif: Invalid LZW Code Size"},
      {"code beyond the table", Header() + Image2x2("\xcc\x01", 2), "TGif: Invalid LZW Data Format"},
      {"end right after clear", Header() + Image2x2("\x2c", 2), "TGif: Invalid LZW Data Format"},
      {"no image", Header() + ";", "TGif: No Image Description"},
      {"interlaced with too many pixels", Header() + Image2x2(kLzw + std::string("\xff\xff", 2), 2, 0x40),
       "TGif: Invalid Interlace Pass"},
      {"cut in the descriptor", Header() + std::string("\x2c\0\0", 3), "TGif: Unexpected end of file"},
      {"cut in the screen", std::string("GIF89a\x02\x00", 8), "TGif: Unexpected end of file"},
      {"sub-block shorter than announced", Header() + std::string("\x2c\0\0\0\0\x02\0\x02\0\0\x02\x09\x01", 13),
       "TGif: Unexpected end of file"},
      {"global table cut", std::string("GIF89a\x02\x00\x02\x00\x87\x00\x00", 13) + "abc",
       "TGif: Unexpected end of file"},
  };
  for (const auto& c : cases) EXPECT_EQ(Error(c.bytes), c.message) << c.what;
  Error(Header() + "\x21\xfa\x00");
  EXPECT_EQ(GifLastError, gifSpecialMessage);
  EXPECT_EQ(GifLastErrorText, "unknown extension: 00FA");
}

TEST(GifDecoder, EmptyImagesDecodeToNothing) {
  // Interlaced and plain images of no width or no height, with LZW data of
  // two clear codes and nothing else.
  for (const char* size : {"\x00\x00\x02\x00", "\x02\x00\x00\x00", "\x00\x00\x00\x00"})
    for (char packed : {char(0), char(0x40)}) {
      std::string file =
          Header() + std::string("\x2c\0\0\0\0", 5) + std::string(size, 4) + packed + std::string("\x02\x01\x24\0;", 5);
      std::unique_ptr<TGIFImage> img;
      ASSERT_NO_THROW(img = BuildGifImage(file.data(), file.size())) << int(packed);
      EXPECT_EQ(img->NumFrames(), 1);
    }
}

TEST(GifDecoder, FuzzFoundInputsDecodeOrFailCleanly) {
  QDir dir(QString::fromStdString(testing_support::SourceDir() + "fuzz/corpus/gif_decoder"));
  const auto names = dir.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    try {
      auto img = BuildGifImage(bytes.constData(), size_t(bytes.size()));
      img->GetBitmap();
    } catch (const EInvalidGraphicOperation&) {
    }
  }
}

TEST(GifDecoder, SizesBeyondTheLimitsAreRefused) {
  // A 65535 x 65535 frame from a few bytes, and a strip of many big frames.
  std::string huge = Header() + std::string("\x2c\0\0\0\0\xff\xff\xff\xff\0\x02\x01\x04\0", 14) + ";";
  EXPECT_EQ(Error(huge), "TGif: Image Too Large");
  std::string bigScreen = std::string("GIF89a\xff\xff\xff\x0f\x80\x00\x00", 13) + std::string("\0\0\0\xff\xff\xff", 6);
  for (int i = 0; i < 3; ++i) bigScreen += Image2x2(kLzw);
  EXPECT_EQ(Error(bigScreen + ";"), "TGif: Image Too Large");
  // Frames are kept apart, so only one screen must fit the strip limit; a
  // strip of all frames beyond it is not made.
  TGifLimits small;
  small.stripPixels = 8;
  std::string two = Header() + Image2x2(kLzw) + Image2x2(kLzw) + Image2x2(kLzw) + ";";
  auto img = BuildGifImage(two.data(), two.size(), nullptr, small);
  EXPECT_EQ(img->NumFrames(), 3);
  EXPECT_TRUE(img->Strip().isNull());
  img->SetCurrentFrame(3);
  EXPECT_EQ(img->GetBitmap().size(), QSize(2, 2));
  small.stripPixels = 3;
  EXPECT_THROW(BuildGifImage(two.data(), two.size(), nullptr, small), EInvalidGraphicOperation);
}

TEST(GifDecoder, AFrameCutShortDrawsThePixelsItHoldsAndLeavesTheRest) {
  // A 4x8 screen of colour 0, then a 2x8 frame at (1,0) whose data ends
  // after five pixels (masked as it goes, disposal 2), then a 1x1 frame.
  // The five pixels fill its first rows in the file's order: one after
  // another, or row 0, 4 and 2 when interlaced.
  struct Case {
    bool interlaced;
    std::vector<QPoint> places;
  } cases[] = {
      {false, {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}}},
      {true, {{1, 0}, {2, 0}, {1, 4}, {2, 4}, {1, 2}}},
  };
  const std::vector<uint32_t> held = {1, 1, 2, 2, 1};
  const QRgb colours[] = {qRgb(0x10, 0x20, 0x30), qRgb(0x40, 0x50, 0x60), qRgb(0x70, 0x80, 0x90)};
  for (const auto& c : cases) {
    const std::string file = std::string("GIF89a\x04\0\x08\0\x81\0\0", 13) +
                             std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xff\xff\xff", 12) +
                             Image(0, 0, 4, 8, 0, Literals(std::vector<uint32_t>(32, 0), true)) +
                             Image(1, 0, 2, 8, c.interlaced ? 0x40 : 0, Literals(held, true), 2 << 2 | 1) +
                             Image(0, 0, 1, 1, 0, Literals({0}, true)) + ";";
    TGif gif;
    gif.ReadGifData(file.data(), file.size());
    EXPECT_EQ(gif.Images()[1].pixels, std::vector<uint8_t>(held.begin(), held.end())) << c.interlaced;

    auto img = BuildGifImage(file.data(), file.size());
    const QImage& strip = img->Strip();
    ASSERT_EQ(strip.size(), QSize(12, 8));
    auto heldAt = [&](int x, int y) {
      for (size_t k = 0; k < c.places.size(); ++k)
        if (c.places[k] == QPoint(x, y)) return int(k);
      return -1;
    };
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 4; ++x) {
        const int k = heldAt(x, y);
        // Frame 2 shows its five pixels over colour 0.
        EXPECT_EQ(strip.pixel(4 + x, y), k < 0 ? colours[0] : colours[held[size_t(k)]])
            << c.interlaced << " frame 2 at " << x << "," << y;
        // Frame 3: only the five are disposed of (masked).
        EXPECT_EQ(qAlpha(strip.pixel(8 + x, y)), k < 0 ? 255 : 0) << c.interlaced << " frame 3 at " << x << "," << y;
      }
    // Drawing composes the same.
    img->SetCurrentFrame(2);
    const QImage shown = Drawn(*img);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(shown.pixel(x, y), strip.pixel(4 + x, y)) << x << "," << y;
  }
}

TEST(GifDecoder, AFrameCutShortIsNoWholeScreenToStartAgainFrom) {
  // Frame 2 covers the 2x2 screen but holds one pixel: going back to it
  // from frame 3 must still show frame 1 where it holds nothing.
  const std::string file = std::string("GIF89a\x02\0\x02\0\x81\0\0", 13) +
                           std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xff\xff\xff", 12) +
                           Image(0, 0, 2, 2, 0, Literals({1, 1, 1, 1}, true)) +
                           Image(0, 0, 2, 2, 0, Literals({2}, true)) + Image(1, 1, 1, 1, 0, Literals({0}, true)) + ";";
  auto img = BuildGifImage(file.data(), file.size());
  img->SetCurrentFrame(3);
  Drawn(*img);
  img->SetCurrentFrame(2);
  const QImage shown = Drawn(*img);
  EXPECT_EQ(shown.pixel(0, 0), qRgb(0x70, 0x80, 0x90));
  for (QPoint p : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
    EXPECT_EQ(shown.pixel(p), qRgb(0x40, 0x50, 0x60)) << p.x() << "," << p.y();
}

// A 15618x57 screen and six frames as wide as the screen and a third as
// high, each of which claims 296,742 pixels and holds five (some ending
// with the end code, some where the data ends, one interlaced; masked,
// every second one disposed of). The fuzz corpus keeps it: building and
// showing it must cost what its data holds, not what its frames claim.
std::string WideScreenOfFramesCutShort() {
  std::string file = std::string("GIF89a\x02\x3d\x39\0\x81\0\0", 13) +
                     std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xff\xff\xff", 12);
  for (uint32_t k = 0; k < 6; ++k)
    file += Image(0, int(k % 3) * 19, 15618, 19, k == 4 ? 0x40 : 0, Literals({k % 3, 1, 2, 3, 0}, k % 2 == 0),
                  (k % 2 == 1 ? 2 << 2 : 0) | 1);
  return file + ";";
}

TEST(GifDecoder, AWideScreenOfFramesCutShortKeepsOnlyWhatItsDataHolds) {
  const std::string file = WideScreenOfFramesCutShort();
  QFile fixture(QString::fromStdString(testing_support::SourceDir() +
                                       "fuzz/corpus/gif_decoder/slow-wide-screen-frames-cut-short.gif"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  EXPECT_EQ(fixture.readAll().toStdString(), file) << "the fixture is this file";

  TGif gif;
  gif.ReadGifData(file.data(), file.size());
  ASSERT_EQ(gif.Images().size(), 6u);
  for (const auto& im : gif.Images()) {
    EXPECT_EQ(im.width * im.height, 15618 * 19);
    EXPECT_EQ(im.pixels.size(), 5u) << "frame " << im.index;
    EXPECT_LT(im.pixels.capacity(), 100u) << "the memory it takes follows its data too";
  }

  // The program's limits and the fuzzer's.
  TGifLimits fuzzing;
  fuzzing.framePixels = 1u << 20;
  fuzzing.totalPixels = 1u << 21;
  fuzzing.stripPixels = 1u << 20;
  for (const TGifLimits& limits : {TGifLimits{}, fuzzing}) {
    auto img = BuildGifImage(file.data(), file.size(), nullptr, limits);
    ASSERT_EQ(img->NumFrames(), 6);
    EXPECT_EQ(QSize(img->Width(), img->Height()), QSize(15618, 57));
    EXPECT_EQ(img->Frames()[5].top, 38);
    EXPECT_EQ(img->Frames()[5].height, 19);
    img->SetCurrentFrame(6);
    const QImage bitmap = img->GetBitmap(), mask = img->GetMask();
    ASSERT_EQ(bitmap.size(), QSize(15618, 57));
    ASSERT_EQ(mask.size(), bitmap.size());
    const QRgb masked = qRgb(255, 255, 255),
               colour[] = {qRgb(0x10, 0x20, 0x30), qRgb(0x40, 0x50, 0x60), qRgb(0x70, 0x80, 0x90)};
    // Row 0 as frame 4 left it, disposed of; rows 19 and 38 as frames 5
    // and 6 drew them over frames 2 (disposed of) and 3. Index 3 is masked.
    struct Want {
      int x, y;
      QRgb colour;  // `masked`: masked in the mask
    } wants[] = {
        {0, 0, masked},     {4, 0, masked},     {0, 19, colour[1]}, {1, 19, colour[1]}, {2, 19, colour[2]},
        {3, 19, masked},    {4, 19, colour[0]}, {0, 38, colour[2]}, {2, 38, colour[2]}, {3, 38, masked},
        {4, 38, colour[0]}, {5, 19, masked},    {5, 38, masked},    {0, 1, masked},     {15617, 56, masked},
    };
    for (const auto& w : wants) {
      if (w.colour == masked) {
        EXPECT_EQ(mask.pixel(w.x, w.y), masked) << w.x << "," << w.y;
      } else {
        EXPECT_EQ(mask.pixel(w.x, w.y), qRgb(0, 0, 0)) << w.x << "," << w.y;
        EXPECT_EQ(bitmap.pixel(w.x, w.y), w.colour) << w.x << "," << w.y;
      }
    }
  }
}

TEST(GifAnimation, LongScreenRecordingDecodesAndShowsItsFirstAndLastFrames) {
  // 800 frames of 640x420: a whole first screen, then small changed areas,
  // some with a transparent index, as a screen recorder writes them.
  GifSpec s;
  s.width = 640;
  s.height = 420;
  s.global = Palette(256, 5);
  s.netscape = 0;
  s.frames.push_back(RandomFrame(0, 0, 640, 420, 256, 1));
  for (int k = 1; k < 800; ++k) {
    FrameSpec f = RandomFrame(k * 37 % 600, k * 23 % 400, 100 + k % 61, 60 + k % 37, 256, uint32_t(k));
    f.disposal = 1;
    f.delay = 4;
    if (k % 3 == 0) f.transparent = int(k % 256);
    s.frames.push_back(f);
  }
  const std::string bytes = WriteGif(s);
  std::unique_ptr<TGIFImage> img;
  ASSERT_NO_THROW(img = BuildGifImage(bytes.data(), bytes.size()));
  ASSERT_EQ(img->NumFrames(), 800);
  EXPECT_EQ(img->Frames()[799].delay, 40);

  // The screen after every frame, composed here the plain way.
  std::vector<uint32_t> screen(640 * 420);
  auto colour = [&](uint8_t v) { return 0xFF000000u | s.global[v]; };
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = colour(s.frames[0].pixels[i]);
  auto compare = [&](const QImage& shown, const char* what) {
    for (int y = 0; y < 420; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(shown.pixel(x, y), screen[size_t(y) * 640 + x]) << what << " " << x << "," << y;
  };
  compare(img->GetBitmap(), "first frame");
  for (size_t k = 1; k < s.frames.size(); ++k) {
    const FrameSpec& f = s.frames[k];
    for (int y = 0; y < f.height && f.top + y < 420; ++y)
      for (int x = 0; x < f.width && f.left + x < 640; ++x) {
        const uint8_t v = f.pixels[size_t(y) * f.width + x];
        if (v != f.transparent) screen[size_t(f.top + y) * 640 + size_t(f.left + x)] = colour(v);
      }
  }
  img->SetCurrentFrame(800);
  compare(Drawn(*img), "last frame");
  // Back to the start: the first frame again.
  img->SetCurrentFrame(1);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = colour(s.frames[0].pixels[i]);
  compare(Drawn(*img), "first frame drawn");
}

TEST(GifDecoder, FramesAreClippedToTheScreenAndIndexesStayInTheirTable) {
  // Screen 4x3; frame 1 at (2,1) of 5x5 with a transparent index (200)
  // beyond its table of 4 colours.
  GifSpec s;
  s.width = 4;
  s.height = 3;
  s.global = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  FrameSpec f0 = RandomFrame(0, 0, 4, 3, 4, 1);
  FrameSpec f1 = RandomFrame(2, 1, 5, 5, 4, 2);
  f1.pixels[0] = 3;
  f1.pixels[1] = 0;
  f1.transparent = 200;
  s.frames = {f0, f1};
  std::string bytes = WriteGif(s);
  auto img = BuildGifImage(bytes.data(), bytes.size());
  const QImage& strip = img->Strip();
  ASSERT_EQ(strip.size(), QSize(8, 3));
  EXPECT_EQ(strip.pixel(4 + 2, 1), qRgb(0xA0, 0xB0, 0xC0));
  EXPECT_EQ(strip.pixel(4 + 3, 1), qRgb(0x10, 0x20, 0x30));
  // Nothing of frame 1 leaked into slot 0.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const auto& c = s.global[f0.pixels[size_t(y) * 4 + x]];
      EXPECT_EQ(strip.pixel(x, y), 0xFF000000u | c) << x << "," << y;
    }
}

TEST(GifDecoder, PixelIndexBeyondTheColourTableIsBlack) {
  // A table of two colours (red, white) and a 2x1 image with minimum code
  // size 4: codes clear, 9, 1, end.
  std::string file = std::string("GIF89a\x02\x00\x01\x00\x80\x00\x00", 13) + std::string("\xff\0\0\xff\xff\xff", 6) +
                     std::string("\x2c\0\0\0\0\x02\0\x01\0\0\x04\x03\x30\x85\x08\0;", 18);
  auto img = BuildGifImage(file.data(), file.size());
  EXPECT_EQ(img->Strip().pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(img->Strip().pixel(1, 0), qRgb(255, 255, 255));
}

TEST(GifDecoder, DisposalToPreviousMasksTheRectangleLikeDisposalTwo) {
  // Browsers restore the previous picture for disposal 3; this picture
  // model clears the frame's rectangle to transparent for both 2 and 3, and
  // only when the picture has a mask. Without one the next frame simply
  // draws over the previous.
  for (int disposal : {2, 3})
    for (bool transparent : {false, true}) {
      GifSpec s;
      s.width = 4;
      s.height = 4;
      s.global = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
      FrameSpec a = RandomFrame(0, 0, 4, 4, 1, 1);  // all red
      a.disposal = disposal;
      FrameSpec b = RandomFrame(3, 3, 1, 1, 1, 2);
      b.pixels = {1};
      if (transparent) b.transparent = 3;
      s.frames = {a, b};
      std::string bytes = WriteGif(s);
      auto img = BuildGifImage(bytes.data(), bytes.size());
      QRgb behind = img->Strip().pixel(4 + 1, 1);
      if (transparent) {
        EXPECT_EQ(qAlpha(behind), 0) << disposal;
      } else {
        EXPECT_EQ(behind, qRgb(255, 0, 0)) << disposal;
      }
      EXPECT_EQ(img->Strip().pixel(4 + 3, 3), qRgb(0, 255, 0));
    }
}

TEST(GifDecoder, NetscapeBlocks) {
  auto withApp = [](const std::string& id, const std::string& block) {
    std::string app = std::string("\x21\xff\x0b", 3) + id + std::string(1, char(block.size())) + block;
    if (!block.empty()) app += std::string(1, '\0');
    return Header() + app + Image2x2(kLzw) + Image2x2(kLzw) + ";";
  };
  struct Case {
    const char* what;
    std::string bytes;
    int loopLimit;
  } cases[] = {
      {"none", Header() + Image2x2(kLzw) + Image2x2(kLzw) + ";", 1},
      {"zero", withApp("NETSCAPE2.0", std::string("\x01\x00\x00", 3)), 0},
      {"two", withApp("NETSCAPE2.0", std::string("\x01\x02\x00", 3)), 3},
      {"300", withApp("NETSCAPE2.0", std::string("\x01\x2c\x01", 3)), 301},
      {"short block", withApp("NETSCAPE2.0", std::string("\x01\x02", 2)), 1},
      {"empty data", withApp("NETSCAPE2.0", ""), 1},
      {"other application", withApp("XMP DataXMP", std::string("\x01\x02\x00", 3)), 1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TGIFImage> img;
    ASSERT_NO_THROW(img = BuildGifImage(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_EQ(img->LoopLimit(), c.loopLimit) << c.what;
  }
}

// ------------------------------------------------------------ animation

namespace {
std::unique_ptr<TGIFImage> Animation(int frames, int netscape, std::vector<int> delays) {
  GifSpec s;
  s.width = 3;
  s.height = 2;
  s.global = Palette(8, 4);
  s.netscape = netscape;
  for (int i = 0; i < frames; ++i) {
    FrameSpec f = RandomFrame(0, 0, 3, 2, 8, uint32_t(i));
    f.disposal = 1;
    f.delay = delays[size_t(i) % delays.size()];
    s.frames.push_back(f);
  }
  std::string bytes = WriteGif(s);
  return BuildGifImage(bytes.data(), bytes.size());
}

// Runs the animation on a test clock in 10 ms steps; returns the frames
// shown, in order, until it stops or `limit` steps have passed.
std::vector<int> Play(TGIFImage& img, TestClock& clock, int limit) {
  std::vector<int> shown{img.CurrentFrame()};
  img.SetAnimate(true);
  for (int i = 0; i < limit && img.IsAnimating(); ++i) {
    clock.now += 10;
    if (img.AnimationStep()) shown.push_back(img.CurrentFrame());
  }
  return shown;
}
}  // namespace

TEST(GifAnimation, DelaysHaveAThirtyMillisecondMinimum) {
  auto img = Animation(4, 0, {0, 1, 10, 25});
  std::vector<int> delays;
  for (const auto& f : img->Frames()) delays.push_back(f.delay);
  EXPECT_EQ(delays, (std::vector<int>{30, 30, 100, 250}));

  TestClock clock;
  img->SetClock(clock.Get());
  img->SetAnimate(true);
  EXPECT_EQ(img->CurrentDelay(), 30);
  clock.now += 29;
  EXPECT_FALSE(img->AnimationStep());
  clock.now += 1;
  QRect repainted;
  QImage canvas(10, 10, QImage::Format_RGB32);
  QPainter painter(&canvas);
  img->Draw(painter, 1, 2, 6, 4);
  EXPECT_TRUE(img->AnimationStep([&](const QRect& r) { repainted = r; }));
  EXPECT_EQ(img->CurrentFrame(), 2);
  EXPECT_EQ(repainted, QRect(1, 2, 6, 4));
}

TEST(GifAnimation, LoopCountsDecideHowOftenItPlays) {
  TestClock clock;
  // No NETSCAPE block: once, stopping on the last frame.
  auto once = Animation(3, -1, {1});
  once->SetClock(clock.Get());
  EXPECT_EQ(Play(*once, clock, 1000), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(once->IsAnimating());
  EXPECT_EQ(once->CurrentFrame(), 3);
  // A count of 2: three times.
  auto thrice = Animation(2, 2, {1});
  thrice->SetClock(clock.Get());
  EXPECT_EQ(Play(*thrice, clock, 1000), (std::vector<int>{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(thrice->PassesPlayed(), 3);
  // A count of 0: endless.
  auto endless = Animation(2, 0, {1});
  endless->SetClock(clock.Get());
  EXPECT_EQ(Play(*endless, clock, 3000).size(), 1001u);
  EXPECT_TRUE(endless->IsAnimating());
}

TEST(GifAnimation, SingleFrameIsNotAnimated) {
  GifSpec s;
  s.width = 2;
  s.height = 2;
  s.global = Palette(4, 1);
  s.frames.push_back(RandomFrame(0, 0, 2, 2, 4, 1));
  std::string bytes = WriteGif(s);
  bool single = false;
  auto img = BuildGifImage(bytes.data(), bytes.size(), &single);
  EXPECT_TRUE(single);
  EXPECT_FALSE(img->Animated());
  EXPECT_EQ(img->CurrentDisposal(), 0);
  auto anim = Animation(2, -1, {5});
  EXPECT_TRUE(anim->Animated());
  EXPECT_EQ(anim->CurrentDisposal(), 2);
}

TEST(GifAnimation, CurrentFrameWrapsAndCopiesShareTheStrip) {
  auto img = Animation(3, 0, {5});
  img->SetCurrentFrame(4);
  EXPECT_EQ(img->CurrentFrame(), 1);
  img->SetCurrentFrame(0);
  EXPECT_EQ(img->CurrentFrame(), 3);
  EXPECT_EQ(img->CurrentDisposal(), 2);
  auto copy = TGIFImage::CreateCopy(*img);
  EXPECT_EQ(copy->CurrentFrame(), 1);
  EXPECT_TRUE(copy->StripShared());
  EXPECT_EQ(copy->Strip().constBits(), img->Strip().constBits());
  for (const auto& f : copy->Frames()) EXPECT_TRUE(f.isCopy);

  // Drawing shows the current frame's slot.
  img->SetCurrentFrame(2);
  QImage canvas(3, 2, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    img->Draw(painter, 0, 0, 3, 2);
  }
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.pixel(x, y), img->Strip().pixel(3 + x, y));
}

TEST(GifAnimation, ABitmapAndACopyKeepTheirFramesWhileTheScreenMovesOn) {
  // The bitmap and a copy start from the screen composed so far; moving
  // on to other frames must leave what they show as it was.
  auto img = Animation(3, 0, {5});
  const QImage& strip = img->Strip();
  auto slot = [&](int frame) { return strip.copy((frame - 1) * 3, 0, 3, 2); };
  const QImage first = img->GetBitmap();
  auto copy = TGIFImage::CreateCopy(*img);
  img->SetCurrentFrame(3);
  EXPECT_EQ(Drawn(*img), slot(3));
  EXPECT_EQ(first, slot(1));
  EXPECT_EQ(img->GetBitmap(), slot(1)) << "the bitmap is made once and kept";
  EXPECT_EQ(copy->GetBitmap(), slot(1));
  copy->SetCurrentFrame(2);
  EXPECT_EQ(Drawn(*copy), slot(2));
  EXPECT_EQ(Drawn(*img), slot(3));
  EXPECT_EQ(copy->GetBitmap(), slot(1));
  EXPECT_EQ(first, slot(1));
}

TEST(GifAnimation, TransparentPixelsShowTheBackgroundAndFormTheMask) {
  GifSpec s;
  s.width = 2;
  s.height = 1;
  s.global = {0x00FF00, 0x0000FF};
  FrameSpec f = RandomFrame(0, 0, 2, 1, 2, 1);
  f.pixels = {0, 1};
  f.transparent = 1;
  s.frames = {f};
  std::string bytes = WriteGif(s);
  auto img = BuildGifImage(bytes.data(), bytes.size());
  ASSERT_TRUE(img->Transparent());
  QImage canvas(2, 1, QImage::Format_RGB32);
  canvas.fill(qRgb(9, 9, 9));
  {
    QPainter painter(&canvas);
    img->Draw(painter, 0, 0, 2, 1);
  }
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(canvas.pixel(1, 0), qRgb(9, 9, 9));
  QImage mask = img->GetMask();
  ASSERT_FALSE(mask.isNull());
  EXPECT_EQ(mask.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(mask.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(img->GetBitmap().pixel(1, 0), qRgb(0, 0, 0));
}
