// The PNG decoder against libpng over a generated corpus, and its own rules:
// the bitmap formats, gamma, tRNS, the error texts and the limits.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "html/images/png_image.h"
#include "support/testsupport.h"

namespace {

// ------------------------------------------------------------ libpng side

struct PngSpec {
  // PNG colour type: 0 grey, 2 truecolour, 3 palette, 4 grey with alpha, 6 truecolour with alpha.
  // Channels() and the legal depths in the tests depend on these numbers.
  int colorType;
  int depth;
  int interlace = 0;
  uint32_t width = 13, height = 11;
  // In PNG's own units, the gamma times 100000, so 45455 means 0.45455. A value of 0 would still
  // be written, because WritePng only tests for >= 0.
  int gamma = -1;     // gAMA value, -1: none
  bool trns = false;  // a tRNS chunk
  bool splitIdat = false;
  // Drives both the rows and, offset by 7, the palette, so an equal spec gives the same pixels
  // again. The split test relies on this when it writes one spec twice.
  uint32_t seed = 1;
};

// Used as the failure label. The seed is not in the text, so two files that differ only by seed
// get the same label.
std::string Describe(const PngSpec& s) {
  return "ct" + std::to_string(s.colorType) + " d" + std::to_string(s.depth) + " i" + std::to_string(s.interlace) +
         " " + std::to_string(s.width) + "x" + std::to_string(s.height) + " g" + std::to_string(s.gamma) +
         (s.trns ? " trns" : "") + (s.splitIdat ? " split" : "");
}

// Samples per pixel. A palette pixel is one index, so colour type 3 counts as one channel like
// plain grey.
int Channels(int ct) { return ct == 2 ? 3 : ct == 4 ? 2 : ct == 6 ? 4 : 1; }

// Random rows in the format's packing; the last pixel of the first row is the
// tRNS key of a truecolour picture.
std::vector<std::vector<uint8_t>> MakeRows(const PngSpec& s, int paletteSize) {
  std::mt19937 rng(s.seed);
  // Rows are packed and rounded up to whole bytes: 13 pixels of 1 bit give (13 + 7) / 8 = 2 bytes,
  // and 13 RGB pixels of 16 bits give 78.
  size_t rowBytes = (size_t(s.width) * Channels(s.colorType) * s.depth + 7) / 8;
  std::vector<std::vector<uint8_t>> rows(s.height, std::vector<uint8_t>(rowBytes));
  for (uint32_t y = 0; y < s.height; ++y) {
    // Each row draws its random bytes even when the next step overwrites it. That step copies rows
    // 1, 4, 7 and so on from the row above; y % 3 == 1 implies y >= 1, so there is a row above.
    for (auto& b : rows[y]) b = uint8_t(rng());
    // Smooth stretches so the filters have something to do.
    if (y % 3 == 1) rows[y] = rows[y - 1];
    // An 8-bit index could point past the 200 palette entries, hence the modulo. At lower depths
    // the palette has 1 << depth entries, so any packed value is a valid index.
    if (s.colorType == 3 && s.depth == 8)
      for (auto& b : rows[y]) b = uint8_t(b % paletteSize);
  }
  return rows;
}

// Collects libpng's output in memory. libpng holds a bare pointer to this object, so it must live
// until the write struct is destroyed.
struct Writer {
  std::string out;
  static void Write(png_structp p, png_bytep data, png_size_t n) {
    static_cast<Writer*>(png_get_io_ptr(p))->out.append(reinterpret_cast<char*>(data), n);
  }
  // Nothing is buffered, but the function must exist: given a null flush function, libpng falls
  // back to its stdio one, which takes the io pointer for a FILE.
  static void Flush(png_structp) {}
};

std::string WritePng(const PngSpec& s) {
  Writer w;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  // libpng reports errors by jumping back to this point, where setjmp then returns non-zero. The
  // test is marked as failed and the caller gets an empty string.
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_write_struct(&p, &info);
    ADD_FAILURE() << "libpng failed to write " << Describe(s);
    return {};
  }
  png_set_write_fn(p, &w, &Writer::Write, &Writer::Flush);
  // libpng emits an IDAT chunk each time its output buffer fills, so a 37-byte buffer cuts the
  // stream into many small chunks.
  if (s.splitIdat) png_set_compression_buffer_size(p, 37);
  png_set_IHDR(p, info, s.width, s.height, s.depth, s.colorType, s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // With 8 bits only 200 of the 256 possible entries exist, so a palette that is not full is
  // covered too. Computed for every colour type, but only type 3 writes it as PLTE.
  int paletteSize = s.depth == 8 ? 200 : (1 << s.depth);
  std::vector<png_color> pal(size_t(std::max(paletteSize, 1)));
  std::mt19937 prng(s.seed + 7);
  // Braced initialisers are evaluated left to right, so red, green and blue take the random
  // numbers in a fixed order and the palette is repeatable.
  for (auto& c : pal) c = {png_byte(prng()), png_byte(prng()), png_byte(prng())};
  if (s.colorType == 3) png_set_PLTE(p, info, pal.data(), paletteSize);
  if (s.gamma >= 0) png_set_gAMA_fixed(p, info, s.gamma);
  auto rows = MakeRows(s, paletteSize);
  if (s.trns) {
    png_color_16 key{};
    if (s.colorType == 2) {
      // Truecolour is only legal with 8 or 16 bits, so this is 1 or 2.
      size_t bps = s.depth / 8;  // bytes per sample
      // Taking the key from a real pixel guarantees that the transparent colour occurs in the
      // picture. A test with width 9 looks for it at (8, 0).
      const uint8_t* px = rows[0].data() + (s.width - 1) * 3 * bps;
      // PNG stores 16-bit samples high byte first, so the bytes 0x12 0x34 become 0x1234.
      auto sample = [&](int c) { return bps == 1 ? px[c] : png_uint_16((px[2 * c] << 8) | px[2 * c + 1]); };
      key.red = sample(0);
      key.green = sample(1);
      key.blue = sample(2);
      png_set_tRNS(p, info, nullptr, 0, &key);
    } else if (s.colorType == 0) {
      // 1 is a legal grey value at every depth, even at 1 bit, where the range is 0 to 1.
      key.gray = 1;
      png_set_tRNS(p, info, nullptr, 0, &key);
    } else if (s.colorType == 3) {
      // Entry 0 stays opaque and entry 1 becomes fully transparent. Two alphas fit even the
      // smallest palette, the two entries of depth 1.
      png_byte alpha[2] = {255, 0};
      png_set_tRNS(p, info, alpha, 2, nullptr);
    }
  }
  // Writes the header chunks, so the palette, gamma and tRNS must have been set by now and the
  // image data must come after.
  png_write_info(p, info);
  std::vector<png_bytep> ptrs;
  for (auto& r : rows) ptrs.push_back(r.data());
  // Handles all seven Adam7 passes by itself when the picture is interlaced, which is why it takes
  // pointers to every row at once.
  png_write_image(p, ptrs.data());
  png_write_end(p, info);
  png_destroy_write_struct(&p, &info);
  return w.out;
}

// Feeds a string to libpng. The string is only pointed to and must outlive the read struct.
struct Reader {
  const std::string* in;
  size_t pos = 0;
  static void Read(png_structp p, png_bytep data, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    // png_error does not return; it jumps to the setjmp in ReadWithLibpng, so the copy below
    // cannot run past the end of the string.
    if (r->pos + n > r->in->size()) png_error(p, "short");
    std::memcpy(data, r->in->data() + r->pos, n);
    r->pos += n;
  }
};

// libpng's samples reduced the way our bitmap shows them: palette indexes,
// grey values scaled to 0..255, the high byte of 16-bit samples, no alpha,
// then the file's gamma. Returns one colour per pixel.
struct Reference {
  uint32_t width = 0, height = 0;
  // Row by row from the top: the pixel (x, y) is at y * width + x.
  std::vector<QRgb> pixels;
};

// Worked values: 45455 gives an exponent of 1 / 1.00001, in effect the identity, while 100000
// gives 1 / 2.2 and lifts 128 to 186. A gamma of 0 would divide by zero, so the caller filters it
// out.
std::vector<uint8_t> GammaTable(uint32_t gamma) {
  std::vector<uint8_t> t(256);
  for (int i = 0; i < 256; ++i)
    t[i] = uint8_t(std::nearbyint(255.0 * std::pow(i / 255.0, 1.0 / (gamma / 100000.0 * 2.2))));
  return t;
}

bool ReadWithLibpng(const std::string& bytes, Reference& ref) {
  Reader rd{&bytes};
  png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  // Any libpng error, including a short read, lands here and makes the function return false, so
  // callers must check the result before using ref.
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_read_struct(&p, &info, nullptr);
    return false;
  }
  png_set_read_fn(p, &rd, &Reader::Read);
  png_read_info(p, info);
  // Must be read before png_read_update_info: afterwards libpng reports the converted format, and
  // the original depth is needed below to scale grey values.
  int ct = png_get_color_type(p, info), depth = png_get_bit_depth(p, info);
  // Unpacks 1, 2 and 4-bit pixels to one byte each without scaling them, so a 2-bit grey still
  // reads 0 to 3. Together with the two strips below, every sample then takes exactly one byte.
  png_set_packing(p);
  png_set_strip_16(p);
  png_set_strip_alpha(p);
  png_set_interlace_handling(p);
  // Applies the requested conversions to info, so that the row size asked for below is that of the
  // converted rows.
  png_read_update_info(p, info);
  ref.width = png_get_image_width(p, info);
  ref.height = png_get_image_height(p, info);
  size_t rb = png_get_rowbytes(p, info);
  std::vector<uint8_t> img(rb * ref.height);
  std::vector<png_bytep> ptrs;
  for (uint32_t y = 0; y < ref.height; ++y) ptrs.push_back(img.data() + y * rb);
  png_read_image(p, ptrs.data());
  png_colorp plte = nullptr;
  int nplte = 0;
  png_get_PLTE(p, info, &plte, &nplte);
  // Without a PLTE both pointers are null and the count is 0, which makes this an empty palette.
  std::vector<png_color> palette(plte, plte + nplte);  // info is freed below
  std::vector<uint8_t> gamma(256);
  // Starts as the identity table, so a file without a usable gAMA passes through the same lookups
  // unchanged.
  for (int i = 0; i < 256; ++i) gamma[i] = uint8_t(i);
  png_fixed_point g = 0;
  if (png_get_gAMA_fixed(p, info, &g) && g > 0) gamma = GammaTable(uint32_t(g));
  png_destroy_read_struct(&p, &info, nullptr);

  // The largest stored grey value: 1, 3 or 15 for packed depths. 16-bit samples have already been
  // cut to their high byte, so they use 255 as well.
  int maxGrey = depth >= 8 ? 255 : (1 << depth) - 1;
  for (uint32_t y = 0; y < ref.height; ++y) {
    const uint8_t* r = img.data() + y * rb;
    for (uint32_t x = 0; x < ref.width; ++x) {
      QRgb c = 0;
      if (ct == 3) {
        int i = r[x];
        // An index with no palette entry counts as black, the same rule our decoder is tested for
        // further down.
        c = i < nplte ? qRgb(gamma[palette[i].red], gamma[palette[i].green], gamma[palette[i].blue]) : qRgb(0, 0, 0);
      } else if (ct == 0 || ct == 4) {
        // Scales with rounding: a 2-bit 2 gives (510 + 1) / 3 = 170 and a 4-bit 7 gives (1785 + 7)
        // / 15 = 119. At maximum 255 the value stays as it is.
        int v = gamma[(r[x] * 255 + maxGrey / 2) / maxGrey];  // alpha already stripped
        c = qRgb(v, v, v);
      } else {
        const uint8_t* px = r + x * 3;
        c = qRgb(gamma[px[0]], gamma[px[1]], gamma[px[2]]);
      }
      ref.pixels.push_back(c);
    }
  }
  return true;
}

// The bitmap has only 1, 4, 8 and 24 bits per pixel, so 2-bit pictures widen to 4, 16-bit grey
// narrows to 8, and alpha adds nothing.
int ExpectedBits(int ct, int depth) {
  if (ct == 2 || ct == 6) return 24;
  return depth == 1 ? 1 : depth <= 4 ? 4 : 8;
}

// Decodes with ours and compares every pixel with libpng's.
void ExpectSameAsLibpng(const std::string& bytes, const std::string& what) {
  Reference ref;
  // A failed ASSERT leaves only this helper, not the test that called it. The label is therefore
  // passed along with every check.
  ASSERT_TRUE(ReadWithLibpng(bytes, ref)) << what;
  TPNGImage png;
  ASSERT_NO_THROW(png.LoadFromMemory(bytes.data(), bytes.size())) << what;
  const QImage& img = png.Bitmap();
  ASSERT_EQ(uint32_t(img.width()), ref.width) << what;
  ASSERT_EQ(uint32_t(img.height()), ref.height) << what;
  // Both loops stop at five differences, so a picture that is wrong throughout does not flood the
  // log.
  int bad = 0;
  for (uint32_t y = 0; y < ref.height && bad < 5; ++y)
    for (uint32_t x = 0; x < ref.width && bad < 5; ++x) {
      // Forces the alpha byte to 255 on both sides, which leaves only the colour to be compared.
      QRgb ours = img.pixel(int(x), int(y)) | 0xFF000000u;
      QRgb theirs = ref.pixels[y * ref.width + x] | 0xFF000000u;
      if (ours != theirs) {
        ++bad;
        ADD_FAILURE() << what << " at " << x << "," << y << ": ours " << std::hex << ours << " libpng " << theirs;
      }
    }
}

// ------------------------------------------------------------ hand-made files

std::string BE32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The length counts the data alone, while the CRC covers type and data but not the length. An
// empty IEND thus takes 4 + 4 + 0 + 4 = 12 bytes. Data with zero bytes must be passed as a
// std::string with its size, because a plain literal would end at the first zero.
std::string Chunk(const std::string& type, const std::string& data) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
  return BE32(uint32_t(data.size())) + type + data + BE32(uint32_t(crc));
}

// The 13 data bytes in PNG's order; the two zeros are the compression and filter methods. Nothing
// is checked here, so the error tests can build illegal headers with a correct CRC.
std::string Ihdr(uint32_t w, uint32_t h, int depth, int ct, int interlace = 0) {
  return Chunk("IHDR", BE32(w) + BE32(h) + std::string{char(depth), char(ct), 0, 0, char(interlace)});
}

std::string Deflate(const std::string& raw) {
  // n goes in as the room available, the worst case for this input, and comes back as the real
  // size, to which the string is then cut.
  uLongf n = compressBound(uLong(raw.size()));
  std::string out(n, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
  out.resize(n);
  return out;
}

const std::string kSig = "\x89PNG\r\n\x1a\n";

// A 2x2 8-bit grey picture (raw rows with filter bytes) around optional
// extra chunks before IDAT.
std::string GreyFile(const std::string& before = "", const std::string& raw = std::string("\0\x10\x20\0\x30\x40", 6)) {
  // The default rows both use filter 0 and hold 0x10 0x20 and 0x30 0x40. Several tests rely on (1,
  // 0) being 0x20 and (0, 1) being 0x30.
  return kSig + Ihdr(2, 2, 8, 0) + before + Chunk("IDAT", Deflate(raw)) + Chunk("IEND", "");
}

// The full text an exception carries: a fixed heading, an empty line, then the text for the error
// id.
std::string Message(int id) { return "Portable Network Graphics format handler error\r\n\r\n" + PNGErrorText(id); }

// Returns an empty string when the load succeeds, so a file that should fail but does not cannot
// match any expected message.
std::string LoadError(const std::string& bytes) {
  TPNGImage png;
  try {
    png.LoadFromMemory(bytes.data(), bytes.size());
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

// The caller supplies the picture object so that it can query chunks, transparency and pixel bits
// after the load. Exceptions pass through to the caller.
QImage Load(const std::string& bytes, TPNGImage& png) {
  png.LoadFromMemory(bytes.data(), bytes.size());
  return png.Bitmap();
}

}  // namespace

// ------------------------------------------------------------ differential

TEST(PngDecoder, EveryTypeDepthAndInterlaceMatchesLibpng) {
  const std::vector<std::pair<int, std::vector<int>>> legal = {
      {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  // 13 pixels do not fill whole bytes at low depths, and 1x1 and 3x2 leave some Adam7 passes
  // empty.
  const std::pair<uint32_t, uint32_t> sizes[] = {{13, 11}, {1, 1}, {3, 2}, {64, 9}};
  uint32_t seed = 1;
  int files = 0;
  for (auto& [ct, depths] : legal)
    for (int depth : depths)
      for (int interlace : {0, 1})
        for (auto [w, h] : sizes)
          for (int gamma : {-1, 45455, 100000})
            for (bool trns : {false, true}) {
              // PNG forbids tRNS in pictures that already have an alpha channel, and WritePng
              // would write none for them.
              if (trns && ct != 0 && ct != 2 && ct != 3) continue;
              // The initialisers run left to right, so the split test sees the seed before it is
              // raised: every third file has a split IDAT.
              PngSpec s{ct, depth, interlace, w, h, gamma, trns, (seed % 3) == 0, seed++};
              std::string bytes = WritePng(s);
              ExpectSameAsLibpng(bytes, Describe(s));
              TPNGImage png;
              png.LoadFromMemory(bytes.data(), bytes.size());
              EXPECT_EQ(png.PixelBits(), ExpectedBits(ct, depth)) << Describe(s);
              ++files;
            }
  // Guards against the loops skipping their work. The 11 combinations that allow tRNS give 528
  // files and the 4 with alpha give 96, 624 in all.
  EXPECT_GT(files, 200);
}

TEST(PngDecoder, EveryFilterOnEveryPixelSizeMatchesLibpng) {
  // Random filtered bytes with the filter types 0 to 4 in turn, so every
  // filter meets every pixel size (1 to 8 bytes, and packed pixels).
  const std::pair<int, int> types[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8},  {0, 16}, {2, 8}, {2, 16},
                                       {3, 1}, {3, 8}, {4, 8}, {4, 16}, {6, 8},  {6, 16}};
  std::mt19937 rng(11);
  for (auto [ct, depth] : types)
    for (uint32_t width : {1u, 2u, 7u, 33u}) {
      const uint32_t height = 10;
      const size_t rowBytes = (size_t(width) * Channels(ct) * depth + 7) / 8;
      std::string raw;
      for (uint32_t y = 0; y < height; ++y) {
        // Ten rows use each filter type twice. Row 0 gets type 0, so the Up, Average and Paeth
        // rows all have a real row above them.
        raw += char(y % 5);
        // Palette bytes are kept to 0 or 1, but the filters add them up, so an 8-bit index can
        // still pass the two-entry palette. Both sides must then show black.
        for (size_t i = 0; i < rowBytes; ++i) raw += char(ct == 3 ? rng() % 2 : rng());
      }
      std::string plte = ct == 3 ? Chunk("PLTE", std::string("\x10\x20\x30\x40\x50\x60", 6)) : "";
      std::string file = kSig + Ihdr(width, height, depth, ct) + plte + Chunk("IDAT", Deflate(raw)) + Chunk("IEND", "");
      ExpectSameAsLibpng(file, "ct" + std::to_string(ct) + " d" + std::to_string(depth) + " w" + std::to_string(width));
    }
}

TEST(PngDecoder, IdatSplitIntoManyChunksDecodesAsOneStream) {
  PngSpec s{2, 8, 0, 40, 30, -1, false, false, 5};
  std::string whole = WritePng(s);
  s.splitIdat = true;
  std::string split = WritePng(s);
  // Each chunk costs 12 bytes of length, type and CRC. The pixels are the same, so a file over 60
  // bytes larger points to more than five additional chunks.
  ASSERT_GT(split.size(), whole.size() + 12 * 5);  // many IDAT chunks
  TPNGImage a, b;
  EXPECT_EQ(Load(whole, a), Load(split, b));
  ExpectSameAsLibpng(split, "split");
}

// ------------------------------------------------------------ conversions

TEST(PngDecoder, TwoBitPaletteShowsItsFourColoursInAFourBitBitmap) {
  std::string plte = Chunk("PLTE", std::string("\xff\0\0\0\xff\0\0\0\xff\x10\x20\x30", 12));
  // One row of four pixels: 0, 1, 2, 3.
  std::string file =
      kSig + Ihdr(4, 1, 2, 3) + plte + Chunk("IDAT", Deflate(std::string("\0\x1b", 2))) + Chunk("IEND", "");
  TPNGImage png;
  QImage img = Load(file, png);
  EXPECT_EQ(png.PixelBits(), 4);
  ASSERT_EQ(img.format(), QImage::Format_Indexed8);
  EXPECT_EQ(img.pixelIndex(0, 0), 0);
  // The data byte 0x1b is 00 01 10 11 in bits. Each 2-bit index v is stored as v * 5, its bits
  // doubled (01 becomes 0101), so the palette colours have to sit at 0, 5, 10 and 15.
  EXPECT_EQ(img.pixelIndex(1, 0), 5);
  EXPECT_EQ(img.pixelIndex(2, 0), 10);
  EXPECT_EQ(img.pixelIndex(3, 0), 15);
  EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(img.pixel(2, 0), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(3, 0), qRgb(0x10, 0x20, 0x30));
}

TEST(PngDecoder, SixteenBitGreyBecomesEightBitsWithGreyPaletteAndTwoByteFilterStep) {
  // Two pixels 0x1234, 0x5678 stored with the Sub filter: the second sample
  // is the difference to the first, two bytes back.
  std::string raw = std::string("\x01\x12\x34", 3) + char(0x56 - 0x12) + char(0x78 - 0x34);
  std::string file = kSig + Ihdr(2, 1, 16, 0) + Chunk("IDAT", Deflate(raw)) + Chunk("IEND", "");
  TPNGImage png;
  QImage img = Load(file, png);
  EXPECT_EQ(png.PixelBits(), 8);
  EXPECT_EQ(img.colorCount(), 256);
  EXPECT_EQ(img.pixelIndex(0, 0), 0x12);
  // Shows the two-byte step: the stored bytes are 12 34 44 44, and 0x44 + 0x12 is 0x56. A step of
  // one byte would give 0x8A here.
  EXPECT_EQ(img.pixelIndex(1, 0), 0x56);
  EXPECT_EQ(img.color(0x56), qRgb(0x56, 0x56, 0x56));
}

TEST(PngDecoder, RgbaLosesAlphaAndRgbWithTrnsIsTransparentInThatColour) {
  for (int depth : {8, 16})
    for (int gamma : {-1, 100000}) {
      PngSpec s{2, depth, 0, 9, 4, gamma, true, false, uint32_t(depth + gamma)};
      std::string bytes = WritePng(s);
      TPNGImage png;
      QImage img = Load(bytes, png);
      ASSERT_TRUE(png.Transparent()) << Describe(s);
      // The key pixel (last of the first row) shows exactly the key colour.
      EXPECT_EQ(png.TransparentColor(), img.pixel(8, 0)) << Describe(s);
    }
  PngSpec rgba{6, 8, 0, 5, 5, -1, false, false, 3};
  TPNGImage png;
  QImage img = Load(WritePng(rgba), png);
  EXPECT_FALSE(png.Transparent());
  EXPECT_EQ(img.format(), QImage::Format_RGB32);
  EXPECT_FALSE(img.hasAlphaChannel());
}

TEST(PngDecoder, TrnsKeyNamesTheColourTheBitmapShows) {
  // The key is three 16-bit numbers, high byte first, even in an 8-bit picture, where the value is
  // in the low byte.
  std::string trns = Chunk("tRNS", std::string("\0\x11\0\x22\0\x33", 6));
  std::string raw = std::string("\0\x11\x22\x33", 4);
  std::string file = kSig + Ihdr(1, 1, 8, 2) + trns + Chunk("IDAT", Deflate(raw)) + Chunk("IEND", "");
  TPNGImage png;
  QImage img = Load(file, png);
  EXPECT_TRUE(png.Transparent());
  EXPECT_EQ(png.TransparentColor(), qRgb(0x11, 0x22, 0x33));
  EXPECT_EQ(img.pixel(0, 0), png.TransparentColor());
  // Sixteen-bit samples: the pixel keeps their high bytes, through the
  // gamma table, and so does the key.
  TPNGImage wide;
  // The gAMA value 0x61A8 is 25000, far enough from 45455 for the table to change the colours
  // visibly.
  const QImage wideImg =
      Load(kSig + Ihdr(1, 1, 16, 2) + Chunk("gAMA", std::string("\0\0\x61\xA8", 4)) +
               Chunk("tRNS", std::string("\x11\x44\x22\x55\x33\x66", 6)) +
               Chunk("IDAT", Deflate(std::string("\0\x11\x44\x22\x55\x33\x66", 7))) + Chunk("IEND", ""),
           wide);
  EXPECT_TRUE(wide.Transparent());
  EXPECT_EQ(wide.TransparentColor(), wideImg.pixel(0, 0));
  EXPECT_NE(wide.TransparentColor(), qRgb(0x11, 0x22, 0x33));  // gamma applied
  // A short tRNS gives no transparency; a grey picture's tRNS gives none.
  TPNGImage shortKey, grey;
  // Three bytes where a truecolour key needs six.
  Load(kSig + Ihdr(1, 1, 8, 2) + Chunk("tRNS", "\x01\x02\x03") + Chunk("IDAT", Deflate(raw)) + Chunk("IEND", ""),
       shortKey);
  EXPECT_FALSE(shortKey.Transparent());
  Load(GreyFile(Chunk("tRNS", std::string("\0\x10", 2))), grey);
  EXPECT_FALSE(grey.Transparent());
  // The grey picture does keep its tRNS chunk; only asking that chunk for a colour fails. This
  // check makes sure that something is thrown, and the try block after it compares the text.
  EXPECT_THROW(grey.Chunks().First<TChunkTRNS>()->TransparentColor(), EPNGImageException);
  try {
    grey.Chunks().First<TChunkTRNS>()->TransparentColor();
  } catch (const EPNGImageException& e) {
    EXPECT_EQ(e.what(), Message(PNGNotRGB));
  }
}

TEST(PngDecoder, GammaTables) {
  TPNGImage png;
  auto* g = static_cast<TChunkGAMA*>(png.Chunks().Add("gAMA"));
  g->SetGamma(45455);
  g->Decode();
  ASSERT_TRUE(g->HasTables());
  // 0.45455 times 2.2 is almost exactly 1, so both tables must be the identity.
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(g->GammaTable()[i], i);
    EXPECT_EQ(g->InverseTable()[i], i);
  }
  g->SetGamma(100000);
  g->Decode();
  // The expected value is 186, calculated with the same formula as GammaTable() above.
  EXPECT_EQ(g->GammaTable()[128], uint8_t(std::nearbyint(255 * std::pow(128 / 255.0, 1 / 2.2))));
  // With this gamma both 199 and 200 map to 228, so a single inverse entry has to serve two
  // inputs. The test expects the larger one back, which matters to anyone who changes how the
  // inverse table is filled.
  EXPECT_EQ(g->InverseTable()[g->GammaTable()[200]], 200);

  // A gamma of 0 or a short chunk is ignored: the grey palette is plain.
  for (std::string data : {std::string(4, '\0'), std::string("\x01", 1), std::string()}) {
    TPNGImage p;
    // GreyFile puts the chunk before the IDAT, where a usable gamma would take effect.
    QImage img = Load(GreyFile(Chunk("gAMA", data)), p);
    EXPECT_EQ(img.pixel(1, 0), qRgb(0x20, 0x20, 0x20)) << data.size();
  }
  // A gAMA after the image data comes too late to change it.
  TPNGImage late;
  std::string raw("\0\x10\x20\0\x30\x40", 6);
  QImage img = Load(
      kSig + Ihdr(2, 2, 8, 0) + Chunk("IDAT", Deflate(raw)) + Chunk("gAMA", BE32(100000)) + Chunk("IEND", ""), late);
  EXPECT_EQ(img.pixel(1, 0), qRgb(0x20, 0x20, 0x20));
}

TEST(PngDecoder, PaletteIndexesBeyondThePaletteShowBlack) {
  std::string plte = Chunk("PLTE", "\x10\x20\x30\x40\x50\x60");
  // Filter byte 0, then the indexes 1, 7 and 200 against a palette of two entries.
  std::string raw = std::string("\0\x01\x07\xc8", 4);
  TPNGImage png;
  QImage img = Load(kSig + Ihdr(3, 1, 8, 3) + plte + Chunk("IDAT", Deflate(raw)) + Chunk("IEND", ""), png);
  EXPECT_EQ(img.pixel(0, 0), qRgb(0x40, 0x50, 0x60));
  EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(2, 0), qRgb(0, 0, 0));
  // Index 200 needs a colour table of at least 201 entries to have a colour of its own.
  EXPECT_GE(img.colorCount(), 201);
}

TEST(PngDecoder, UnknownAncillaryChunkIsKeptAndIgnored) {
  TPNGImage png;
  // The lower-case first letter marks prVt as ancillary in PNG's naming rule, so a decoder may
  // pass over it. An upper-case one, as in ABCD, makes an unknown chunk an error.
  QImage img = Load(GreyFile(Chunk("prVt", "hello") + Chunk("tIME", std::string(7, '\1'))), png);
  EXPECT_EQ(img.pixel(0, 1), qRgb(0x30, 0x30, 0x30));
  ASSERT_NE(png.Chunks().Find("prVt"), nullptr);
  EXPECT_EQ(png.Chunks().Find("prVt")->Data().size(), 5u);
  EXPECT_NE(png.Chunks().Find("tIME"), nullptr);
}

TEST(PngDecoder, ShortImageDataDecodesWithoutError) {
  PngSpec s{2, 8, 0, 30, 30, -1, false, false, 9};
  std::string bytes = WritePng(s);
  // Cut the IDAT's data in half and mend its length and CRC.
  TPNGImage full;
  Load(bytes, full);
  const auto& data = full.Chunks().Find("IDAT")->Data();
  // Chunk() below computes a new length and CRC for this half, so the file is well formed and only
  // its deflate stream stops early.
  std::string half(reinterpret_cast<const char*>(data.data()), data.size() / 2);
  std::string file = kSig + Ihdr(30, 30, 8, 2) + Chunk("IDAT", half) + Chunk("IEND", "");
  TPNGImage png;
  QImage img;
  ASSERT_NO_THROW(img = Load(file, png));
  // The bitmap keeps the size from the header although the later rows have no data; the first
  // pixel lies in the part that was kept.
  EXPECT_EQ(img.size(), QSize(30, 30));
  EXPECT_EQ(img.pixel(0, 0), full.Bitmap().pixel(0, 0));
  // Bytes after the end of the deflate stream are ignored (and never loop).
  std::string trailing = Deflate(std::string("\0\x10\x20\0\x30\x40", 6)) + "garbage";
  TPNGImage t;
  EXPECT_NO_THROW(Load(kSig + Ihdr(2, 2, 8, 0) + Chunk("IDAT", trailing) + Chunk("IEND", ""), t));
}

TEST(PngDecoder, AdamSevenWithEmptyPassesReadsNoBytesForThem) {
  // A 1x1 interlaced picture has only the first pass: one filter byte and
  // one sample. Anything read for the empty passes would be missing here.
  std::string file = kSig + Ihdr(1, 1, 8, 0, 1) + Chunk("IDAT", Deflate(std::string("\0\x77", 2))) + Chunk("IEND", "");
  TPNGImage png;
  QImage img = Load(file, png);
  EXPECT_EQ(img.pixel(0, 0), qRgb(0x77, 0x77, 0x77));
}

TEST(PngDecoder, ProgressReportsEveryRow) {
  TPNGImage png;
  std::vector<int> seen;
  png.OnProgress = [&](int p) { seen.push_back(p); };
  Load(GreyFile(), png);
  // One call per row, as a percentage of the two rows, in order.
  EXPECT_EQ(seen, (std::vector<int>{50, 100}));
}

// ------------------------------------------------------------ errors and limits

TEST(PngDecoder, ErrorsHaveTheHandlersTexts) {
  std::string raw("\0\x10\x20\0\x30\x40", 6);
  std::string idat = Chunk("IDAT", Deflate(raw)), iend = Chunk("IEND", "");
  // One filter byte and one sample, the right data for a 1x1 8-bit picture, so in the 1x1 cases
  // the fault is in the header or palette and not in the data.
  std::string goodIdat = Chunk("IDAT", Deflate(std::string("\0\0", 2)));
  std::string badCrc = GreyFile();
  // 8 bytes of signature, 8 of length and type and 13 of data put the first CRC byte at offset 29.
  badCrc[8 + 8 + 13] ^= 1;  // the IHDR's CRC
  std::string plte3 = Chunk("PLTE", "\1\2\3");
  struct Case {
    const char* what;
    std::string bytes;
    // The error that must win. The sizes are chosen for this: 20000 squared is 400 million pixels
    // and hits the limit, while 8000 squared is 64 million, passes it, and is refused for lack of
    // data instead.
    int id;
  } cases[] = {
      {"signature", "\x89PNG\r\n\x1a\x0b" + Ihdr(2, 2, 8, 0) + idat + iend, PNGInvalidHeader},
      {"empty", "", PNGInvalidHeader},
      {"IHDR not first", kSig + Chunk("gAMA", BE32(45455)) + Ihdr(2, 2, 8, 0) + idat + iend, PNGNoIHDR},
      {"IHDR too short", kSig + Chunk("IHDR", std::string(12, '\1')) + idat + iend, PNGNoIHDR},
      {"no chunks", kSig, PNGNoIHDR},
      {"no IDAT", kSig + Ihdr(2, 2, 8, 0) + iend, PNGNoData},
      {"unknown critical", GreyFile(Chunk("ABCD", "x")), PNGUnknownCritical},
      {"crc", badCrc, PNGCorrupted},
      {"chunk longer than the file", kSig + Ihdr(2, 2, 8, 0) + BE32(1000) + "IDAT" + "abc", PNGCorrupted},
      {"chunk length above 2^31", kSig + Ihdr(2, 2, 8, 0) + BE32(0xFFFFFFF0u) + "IDAT" + "abc", PNGCorrupted},
      {"chunk header cut", kSig + Ihdr(2, 2, 8, 0) + idat + std::string(2, '\0'), PNGCorrupted},
      {"palette not a multiple of 3", kSig + Ihdr(1, 1, 8, 3) + Chunk("PLTE", "\1\2\3\4") + goodIdat + iend,
       PNGInvalidPalette},
      {"empty palette", kSig + Ihdr(1, 1, 8, 3) + Chunk("PLTE", "") + goodIdat + iend, PNGInvalidPalette},
      {"palette of 257", kSig + Ihdr(1, 1, 8, 3) + Chunk("PLTE", std::string(771, '\5')) + goodIdat + iend,
       PNGInvalidPalette},
      {"no palette", kSig + Ihdr(1, 1, 8, 3) + goodIdat + iend, PNGNoPalette},
      {"colour type 5", kSig + Ihdr(1, 1, 8, 5) + goodIdat + iend, PNGUnknownColorType},
      {"colour type 1", kSig + Ihdr(1, 1, 8, 1) + goodIdat + iend, PNGUnknownColorType},
      {"rgb of 4 bits", kSig + Ihdr(1, 1, 4, 2) + goodIdat + iend, PNGInvalidBitDepth},
      {"palette of 16 bits", kSig + Ihdr(1, 1, 16, 3) + plte3 + goodIdat + iend, PNGInvalidBitDepth},
      {"grey of 3 bits", kSig + Ihdr(1, 1, 3, 0) + goodIdat + iend, PNGInvalidBitDepth},
      {"grey alpha of 4 bits", kSig + Ihdr(1, 1, 4, 4) + goodIdat + iend, PNGInvalidBitDepth},
      {"depth 0", kSig + Ihdr(1, 1, 0, 0) + goodIdat + iend, PNGInvalidBitDepth},
      {"filter 5", GreyFile("", std::string("\5\1\2\0\3\4", 6)), PNGUnknownFilter},
      {"interlace 2", kSig + Ihdr(1, 1, 8, 0, 2) + goodIdat + iend, PNGUnknownInterlace},
      {"width 0", kSig + Ihdr(0, 1, 8, 0) + goodIdat + iend, PNGInvalidSize},
      {"height 0", kSig + Ihdr(1, 0, 8, 0) + goodIdat + iend, PNGInvalidSize},
      {"width 2^31", kSig + Ihdr(0x80000000u, 1, 8, 0) + goodIdat + iend, PNGInvalidSize},
      {"2^31-1 square", kSig + Ihdr(0x7FFFFFFF, 0x7FFFFFFF, 16, 6) + goodIdat + iend, PNGTooLarge},
      {"above the pixel limit", kSig + Ihdr(20000, 20000, 8, 0) + goodIdat + iend, PNGTooLarge},
      {"data far too short", kSig + Ihdr(8000, 8000, 8, 2) + goodIdat + iend, PNGTooLittleData},
      {"interlaced data far too short", kSig + Ihdr(8000, 8000, 8, 2, 1) + goodIdat + iend, PNGTooLittleData},
      // Enough bytes for the picture, but its stream ends after one row.
      {"stream far too short, bytes after it",
       kSig + Ihdr(2000, 2000, 8, 0) + Chunk("IDAT", Deflate(std::string(2001, '\0')) + std::string(4000, '\0')) + iend,
       PNGTooLittleData},
      {"interlaced stream far too short, bytes after it",
       kSig + Ihdr(2000, 2000, 8, 0, 1) + Chunk("IDAT", Deflate(std::string(2001, '\0')) + std::string(4000, '\0')) +
           iend,
       PNGTooLittleData},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.bytes), Message(c.id)) << c.what;
  // Spells one message out in full, since the cases above take both sides from PNGErrorText. It is
  // compared letter for letter, so its spelling is part of what is checked.
  EXPECT_EQ(Message(PNGUnknownCritical),
            "Portable Network Graphics format handler error\r\n\r\nThe currently being loaded image contains "
            "critical(s) chunk(s) not reconized by the decoder.");
}

TEST(PngDecoder, FuzzFoundInputsDecodeOrFailCleanly) {
  // The path is joined without a separator, so SourceDir() has to end with one.
  QDir dir(QString::fromStdString(testing_support::SourceDir() + "fuzz/corpus/png_decoder"));
  const auto names = dir.entryList(QDir::Files);
  // Without this a missing or empty directory would let the test pass having tried nothing.
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    TPNGImage png;
    try {
      png.LoadFromMemory(bytes.constData(), size_t(bytes.size()));
      // Whatever loads is also saved, so the writer meets these inputs as well. Either step may
      // throw an Exception; another exception type fails the test.
      png.SaveToString();
    } catch (const Exception&) {
    }
  }
}

TEST(PngDecoder, BrokenDeflateDataRaisesTheZlibText) {
  // 78 9c is a valid zlib header. The 0xff after it asks for block type 3, which deflate reserves,
  // so inflating fails on the first block.
  std::string file = kSig + Ihdr(2, 2, 8, 0) + Chunk("IDAT", "\x78\x9c\xff\xff\xff\xff") + Chunk("IEND", "");
  try {
    TPNGImage png;
    Load(file, png);
    FAIL() << "no error";
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), "data error");
  }
}

TEST(PngDecoder, WrongStreamChecksumRaisesTheZlibText) {
  // A stream whose Adler-32 does not match its data, with correct chunk
  // CRCs; the same data with extra rows beyond the picture is not
  // inflated to its end, so its checksum is not reached.
  const std::string rows("\0\x10\x20\0\x30\x40", 6);
  for (bool extra : {false, true}) {
    std::string data = Deflate(extra ? rows + rows : rows);
    // The Adler-32 closes the zlib stream, so changing the last byte spoils the checksum and
    // leaves the compressed data intact.
    data.back() = char(data.back() ^ 1);
    TPNGImage png;
    const std::string file = kSig + Ihdr(2, 2, 8, 0) + Chunk("IDAT", data) + Chunk("IEND", "");
    // Twelve bytes of rows where the picture needs six: decoding has all it wants before the
    // checksum comes up.
    if (extra) {
      EXPECT_NO_THROW(Load(file, png));
      continue;
    }
    try {
      Load(file, png);
      FAIL() << "no error";
    } catch (const EZDecompressionError& e) {
      EXPECT_STREQ(e.what(), "data error");
    }
  }
}

TEST(PngDecoder, FailedLoadLeavesAnEmptyPictureWithDefaultChunks) {
  PngSpec s{0, 8, 0, 4, 4, -1, false, false, 2};
  TPNGImage png;
  // A good load first, so that the failing one has a picture and chunks to clear away.
  Load(WritePng(s), png);
  EXPECT_THROW(Load(GreyFile(Chunk("ABCD", "")), png), EPNGImageException);
  EXPECT_TRUE(png.Bitmap().isNull());
  ASSERT_EQ(png.Chunks().Count(), 3);
  EXPECT_EQ(png.Chunks().Item(0)->TypeName(), "IHDR");
  EXPECT_EQ(png.Chunks().Item(1)->TypeName(), "IDAT");
  EXPECT_EQ(png.Chunks().Item(2)->TypeName(), "IEND");
}

TEST(PngDecoder, ChunkListAndRegistryIndexErrors) {
  TPNGImage png, other;
  // Gives an empty string when nothing is thrown, so a missing error shows up as a mismatch.
  auto text = [](auto f) -> std::string {
    try {
      f();
    } catch (const EPNGImageException& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(text([&] { png.Chunks().Item(3); }), Message(PNGChunkIndex));
  EXPECT_EQ(text([&] { png.Chunks().Item(-1); }), Message(PNGChunkIndex));
  EXPECT_EQ(text([&] { TChunkClasses::ClassAt(TChunkClasses::Count()); }), Message(PNGChunkClassIndex));
  // The chunk belongs to another picture's list, and that alone must make Remove refuse it.
  EXPECT_EQ(text([&] { png.Chunks().Remove(other.Chunks().Item(0)); }), Message(PNGChunkNotInList));
  // The registry in its order; tIME is a plain chunk.
  const char* order[] = {"IEND", "IHDR", "gAMA", "IDAT", "PLTE", "tEXt", "tRNS", "tIME"};
  ASSERT_EQ(TChunkClasses::Count(), 8);
  // The type is read as exactly four characters, without counting on a terminating zero.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(std::string(TChunkClasses::TypeAt(i).data(), 4), order[i]);
  auto time = TChunkClasses::Make(&png.Chunks(), {'t', 'I', 'M', 'E'});
  // typeid looks at the object itself, so a class derived from TChunk would not pass.
  EXPECT_EQ(typeid(*time), typeid(TChunk));
}

// ------------------------------------------------------------ saving

TEST(PngDecoder, SavedPicturesReadBackTheSameInLibpngAndOurs) {
  const PngSpec specs[] = {{2, 8, 0, 33, 17, -1, false, false, 11},   {3, 8, 1, 20, 20, -1, false, false, 12},
                           {3, 1, 0, 19, 5, -1, false, false, 13},    {3, 4, 0, 9, 9, -1, false, false, 14},
                           {0, 2, 0, 7, 7, -1, false, false, 15},     {2, 16, 0, 8, 8, 100000, true, false, 16},
                           {6, 8, 1, 15, 15, 45455, false, false, 17}};
  for (const auto& s : specs) {
    TPNGImage png;
    Load(WritePng(s), png);
    // Position 1 is right behind the IHDR. The text chunk is there to show that saving leaves it
    // out.
    static_cast<TChunkTEXT*>(png.Chunks().Insert(1, TChunkClasses::Make(&png.Chunks(), {'t', 'E', 'X', 't'})))
        ->Set("Title", "left out");
    std::string saved = png.SaveToString();
    EXPECT_EQ(saved.find("tEXt"), std::string::npos) << Describe(s);
    Reference ref;
    // Checks that an independent reader accepts the saved file before ours reads it back.
    ASSERT_TRUE(ReadWithLibpng(saved, ref)) << Describe(s);
    TPNGImage back;
    QImage img = Load(saved, back);
    EXPECT_EQ(back.PixelBits(), png.PixelBits()) << Describe(s);
    EXPECT_EQ(back.Transparent(), png.Transparent()) << Describe(s);
    // A 16-bit key is kept as read (no gamma), but saved as a colour of the
    // bitmap through the inverse gamma table: with gamma it comes back
    // changed.
    if (s.depth != 16 || s.gamma < 0) EXPECT_EQ(back.TransparentColor(), png.TransparentColor()) << Describe(s);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        ASSERT_EQ(img.pixel(x, y), png.Bitmap().pixel(x, y)) << Describe(s) << " " << x << "," << y;
        // Pictures with gamma are compared only between our own two loads, not with libpng's
        // samples.
        if (s.gamma < 0) {
          ASSERT_EQ(ref.pixels[size_t(y) * img.width() + x] | 0xFF000000u, img.pixel(x, y));
        }
      }
  }
}

TEST(PngDecoder, AssignCopiesChunksWithTheirClassesAndTheBitmap) {
  PngSpec s{2, 8, 0, 6, 5, 100000, true, false, 21};
  TPNGImage source;
  Load(WritePng(s), source);
  // Stored as 3, because 2 has bit 0 added to it. The copy must carry over that stored value.
  source.SetFilterSet(2);
  source.SetInterlaced(1);
  TPNGImage copy;
  copy.Assign(source);
  ASSERT_EQ(copy.Chunks().Count(), source.Chunks().Count());
  for (int i = 0; i < copy.Chunks().Count(); ++i) {
    EXPECT_EQ(typeid(*copy.Chunks().Item(i)), typeid(*source.Chunks().Item(i)));
    EXPECT_EQ(copy.Chunks().Item(i)->Data(), source.Chunks().Item(i)->Data());
    // A copied chunk has to point to its new list; a pointer to the source's list would dangle
    // once the source is gone.
    EXPECT_EQ(copy.Chunks().Item(i)->Owner(), &copy.Chunks());
  }
  EXPECT_EQ(copy.FilterSet(), 3);  // bit 0 is always on
  EXPECT_EQ(copy.Interlaced(), 1);
  EXPECT_EQ(copy.Bitmap(), source.Bitmap());
  EXPECT_EQ(copy.TransparentColor(), source.TransparentColor());
  // The copy has not loaded a file itself, so Assign must provide the gamma tables.
  EXPECT_TRUE(copy.Chunks().First<TChunkGAMA>()->HasTables());
}

TEST(PngDecoder, WriterFilterChoice) {
  // A row of equal bytes: filter set 1 writes type 0; with Sub allowed the
  // Sub row (all zeros after the first pixel) scores higher... but None
  // scores the same on a flat row, so ties keep the lower type.
  QImage flat(16, 2, QImage::Format_RGB32);
  flat.fill(qRgb(9, 9, 9));
  QImage ramp(16, 1, QImage::Format_RGB32);
  // Each channel grows by 3 per pixel, so Sub turns the row into small equal differences and
  // should win when all filters are allowed.
  for (int x = 0; x < 16; ++x) ramp.setPixel(x, 0, qRgb(x * 3, x * 3 + 1, x * 3 + 2));
  struct Case {
    QImage image;
    uint8_t filters;
    // With 31 all five filter types are allowed. With 1 | 4 the ramp stays at type 0: on a first
    // row Up works against zeros and gives the same bytes as None.
    int firstRowType;
  } cases[] = {{flat, 1, 0}, {flat, 31, 0}, {ramp, 31, 1}, {ramp, 1 | 4, 0}};
  for (const auto& c : cases) {
    TPNGImage png;
    png.SetBitmap(c.image);
    png.SetFilterSet(c.filters);
    std::string saved = png.SaveToString();
    TPNGImage back;
    Load(saved, back);
    // QImage compares formats as well as pixels, so the loaded bitmap is brought to the format of
    // the original first.
    EXPECT_EQ(back.Bitmap().convertToFormat(QImage::Format_RGB32), c.image);
    // Inflate the IDAT and read the first row's filter byte.
    const auto& data = back.Chunks().Find("IDAT")->Data();
    TZDecompressionStream z(data.data(), data.size());
    // 99 is not a filter type, so a byte that was not written cannot pass for a result.
    uint8_t type = 99;
    ASSERT_EQ(z.Read(&type, 1), 1u);
    EXPECT_EQ(type, c.firstRowType) << int(c.filters);
  }
}

TEST(PngDecoder, DecompressionStreamRefusesWritesAndBackwardSeeks) {
  std::string raw(1000, 'x');
  std::string packed = Deflate(raw);
  TZDecompressionStream z(reinterpret_cast<const uint8_t*>(packed.data()), packed.size());
  char buf[100];
  EXPECT_EQ(z.Read(buf, 100), 100u);
  // The stream stands at 100 after the read, so 50 lies behind it. Inflating only runs forwards.
  EXPECT_THROW(z.Seek(50), EZDecompressionError);
  EXPECT_NO_THROW(z.Seek(500));
  EXPECT_EQ(z.Position(), 500u);
  // Going back to the very start is the one backward move allowed here, and reading works again
  // from there.
  z.Seek(0);
  EXPECT_EQ(z.Read(buf, 10), 10u);
  try {
    z.Write(buf, 1);
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
  }
}
