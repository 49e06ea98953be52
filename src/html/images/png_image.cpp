/*
 * Turns PNG bytes into a QImage and back. LoadFromMemory checks the signature, lengths and CRCs,
 * collects the chunks and then decodes them in file order, so a gAMA chunk affects the pixels only
 * when it stands before the image data. TChunkIDAT::Decode inflates, unfilters and places the rows
 * and stores bitmap and gamma state in the image. Saving runs PrepareForSave, then SaveToStream of
 * the chunks in list order; IHDR must come first, because the palette and pixel encoding work from
 * the picture it describes. Errors are thrown, and a failed load leaves an empty image.
 */
#include "html/images/png_image.h"

#include "html/base/mul_div.h"

#include <QIODevice>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Serves both directions: the largest piece of input handed to inflate at once, and the size of
// the output buffer for deflate.
constexpr size_t kZBufferSize = 64 * 1024;
// Deflate never shrinks data by more than this factor; image data that
// would need more is refused before anything is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Four bytes must be readable at p. The casts come before the shifts because a byte promoted to
// int and shifted by 24 could overflow; 00 00 01 2C gives 300.
uint32_t ReadBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
void PutBE32(std::string& out, uint32_t v) {
  char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out.append(b, 4);
}
void SetBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

TChunkType MakeType(const char* t) { return {t[0], t[1], t[2], t[3]}; }

// Unknown colour types give false as well, but the decoder tests the type first so that it can
// report a more exact error.
bool LegalDepth(int colorType, int depth) {
  switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
  }
  return false;
}

// Samples per pixel; greyscale and palette pictures share the final return.
int Channels(int colorType) {
  switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
  }
  return 1;
}

// Bytes of one row of `width` pixels, without the filter byte.
uint64_t RowBytes(int colorType, int depth, uint64_t width) {
  // Rounds up to whole bytes, since each row starts on a byte boundary: 10 pixels of 1 bit take
  // (10 + 7) / 8 = 2 bytes. The 64-bit arithmetic leaves room for sizes not yet checked.
  return (width * uint64_t(Channels(colorType)) * uint64_t(depth) + 7) / 8;
}

// Distance to the byte of the pixel to the left, as the row filters use it:
// whole bytes per pixel, at least 1.
int FilterBpp(int colorType, int depth) { return std::max(1, Channels(colorType) * depth / 8); }

// One interlace pass: row and col locate its first pixel, the steps give the distance to the next
// one down and across.
struct Adam7Pass {
  uint32_t row, col, rowStep, colStep;
};
// Pass order is the order of the data in the stream, so the entries may not be rearranged. The
// second pass, for example, holds columns 4, 12, 20 and so on of rows 0, 8, 16.
const Adam7Pass kPasses[7] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                              {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};

// Counts the positions start, start + step and so on below size: size 10, start 4, step 8 gives (6
// + 7) / 8 = 1. Without the test, a start beyond the size would wrap around in unsigned
// arithmetic.
uint32_t PassExtent(uint32_t size, uint32_t start, uint32_t step) {
  return size > start ? (size - start + step - 1) / step : 0;
}

// Picks the neighbour closest to a + b - c. Ties go to a, then b, and reader and writer must agree
// on that: for a 10, b 20, c 15 the estimate is 15 and c is returned.
uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return uint8_t(a);
  if (pb <= pc) return uint8_t(b);
  return uint8_t(c);
}

#if defined(__SSE2__)
// Whole pixels of 3 to 8 bytes at a time: the filters of one pixel depend
// on the pixel before it, but its bytes are independent. The loops are made
// for each pixel size. A pixel of 3 or 6 bytes is loaded and stored as 4 or
// 8: the next pixel is loaded before the store spills into it, and the
// spilled bytes are written again by that pixel's own store; the last pixel
// of a row is stored with its own length. Loads may read up to 2 bytes past
// either row (the buffers are padded for it).
template <int Bytes>
inline __m128i LoadBytes(const uint8_t* p) {
  if constexpr (Bytes == 4) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
  } else {
    static_assert(Bytes == 8);
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  }
}
template <int Bytes>
inline void StoreBytes(uint8_t* p, __m128i x) {
  if constexpr (Bytes == 4) {
    const int32_t v = _mm_cvtsi128_si32(x);
    std::memcpy(p, &v, 4);
  } else if constexpr (Bytes == 8) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), x);
  } else {
    const uint64_t v = static_cast<uint64_t>(_mm_cvtsi128_si64(x));
    std::memcpy(p, &v, Bytes);
  }
}
// The operands here lie between -510 and 510, so negating a 16-bit lane cannot overflow.
inline __m128i Abs16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

// Runs `step` (raw pixel, pixel above, returns the decoded pixel) over the
// row's pixels.
template <int Bpp, class Step>
inline void EachPixel(uint8_t* row, const uint8_t* prev, size_t n, Step step) {
  constexpr int Wide = Bpp <= 4 ? 4 : 8;
  if (n < size_t(Bpp)) return;
  // With 3-byte pixels and n of 9 the loop stores at 0 and 3, and the final store writes exactly
  // bytes 6 to 8. A wide store there would overwrite the filter byte of the next row, which
  // follows directly in the batch buffer.
  const size_t last = n - Bpp;
  __m128i raw = LoadBytes<Wide>(row);
  size_t i = 0;
  for (; i < last; i += Bpp) {
    const __m128i next = LoadBytes<Wide>(row + i + Bpp);
    StoreBytes<Wide>(row + i, step(raw, LoadBytes<Wide>(prev + i)));
    raw = next;
  }
  StoreBytes<Bpp>(row + i, step(raw, LoadBytes<Wide>(prev + i)));
}

template <int Bpp>
void UnfilterPixels(int type, uint8_t* row, const uint8_t* prev, size_t n) {
  const __m128i zero = _mm_setzero_si128();
  // Holds the pixel decoded last, the left neighbour of the next one. It starts at zero, as the
  // filters define for the first pixel of a row.
  __m128i a = zero;
  if (type == 1) {
    // Byte-wise addition wraps modulo 256, which is what undoing the filter requires.
    EachPixel<Bpp>(row, prev, n, [&](__m128i x, __m128i) { return a = _mm_add_epi8(a, x); });
  } else if (type == 3) {
    const __m128i one = _mm_set1_epi8(1);
    EachPixel<Bpp>(row, prev, n, [&](__m128i x, __m128i b) {
      // floor((a + b) / 2): the rounded-up average less the odd bit.
      const __m128i avg = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
      return a = _mm_add_epi8(x, avg);
    });
  } else {
    // The Paeth differences do not fit in a byte, so the neighbours are widened; c is the pixel
    // above and to the left.
    __m128i a16 = zero, c = zero;  // 16-bit lanes
    EachPixel<Bpp>(row, prev, n, [&](__m128i x, __m128i above) {
      const __m128i b = _mm_unpacklo_epi8(above, zero);
      const __m128i pa = Abs16(_mm_sub_epi16(b, c));
      const __m128i pb = Abs16(_mm_sub_epi16(a16, c));
      const __m128i pc = Abs16(_mm_sub_epi16(_mm_add_epi16(a16, b), _mm_add_epi16(c, c)));
      // b where pb <= pc, else c; then a where pa <= that distance.
      const __m128i useC = _mm_cmpgt_epi16(pb, pc);
      const __m128i bc = _mm_or_si128(_mm_and_si128(useC, c), _mm_andnot_si128(useC, b));
      const __m128i pbc = _mm_min_epi16(pb, pc);
      // The comparisons are strict, so ties fall to a and then to b, exactly as in Paeth.
      const __m128i notA = _mm_cmpgt_epi16(pa, pbc);
      const __m128i pred = _mm_or_si128(_mm_and_si128(notA, bc), _mm_andnot_si128(notA, a16));
      // The prediction equals one of the neighbours and so lies within 0 to 255; packing it back
      // to bytes does not saturate.
      const __m128i out = _mm_add_epi8(x, _mm_packus_epi16(pred, zero));
      a16 = _mm_unpacklo_epi8(out, zero);
      // The pixel above this one is the upper left neighbour of the next.
      c = b;
      return out;
    });
  }
}
#endif

// Reverses the filter of one row in place. `row` and `prev` hold `n` bytes,
// a whole number of pixels.
void Unfilter(int type, uint8_t* row, const uint8_t* prev, size_t n, int bpp) {
#if defined(__SSE2__)
  // Pixels of 3 to 8 bytes; for 1 and 2 bytes the plain loops are faster.
  if (type == 1 || type == 3 || type == 4) {
    switch (bpp) {
      case 3: return UnfilterPixels<3>(type, row, prev, n);
      case 4: return UnfilterPixels<4>(type, row, prev, n);
      case 6: return UnfilterPixels<6>(type, row, prev, n);
      case 8: return UnfilterPixels<8>(type, row, prev, n);
      default: break;
    }
  }
#endif
  switch (type) {
    case 0: break;
    case 1:
      // Starts at bpp because the first pixel has no left neighbour and is stored unchanged. Going
      // upwards matters: each byte needs its left neighbour already decoded.
      for (size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
      break;
    case 2:
      for (size_t i = 0; i < n; ++i) row[i] = uint8_t(row[i] + prev[i]);
      break;
    case 3: {
      size_t i = 0;
      // For the first pixel the left neighbour counts as zero, so the average is half the byte
      // above.
      for (; i < size_t(bpp) && i < n; ++i) row[i] = uint8_t(row[i] + (prev[i] >> 1));
      for (; i < n; ++i) row[i] = uint8_t(row[i] + ((unsigned(row[i - bpp]) + prev[i]) >> 1));
      break;
    }
    case 4: {
      size_t i = 0;
      // With left and upper left both zero, the Paeth prediction is simply the byte above.
      for (; i < size_t(bpp) && i < n; ++i) row[i] = uint8_t(row[i] + prev[i]);
      for (; i < n; ++i) row[i] = uint8_t(row[i] + Paeth(row[i - bpp], prev[i], prev[i - bpp]));
      break;
    }
    // Reached in the middle of a picture when a row carries a filter number above 4; the exception
    // abandons the whole load.
    default: RaisePNGError(PNGUnknownFilter);
  }
}

// The filter of the writer: makes the filtered row `out` of type `type`.
void Filter(int type, const uint8_t* raw, const uint8_t* prev, size_t n, int d, uint8_t* out) {
  // Predicts from the unfiltered rows, since those are what the reader will have rebuilt at the
  // same point. Neighbours left of the row count as zero, and type 0 leaves the prediction at 0,
  // which copies the row.
  for (size_t i = 0; i < n; ++i) {
    int a = i >= size_t(d) ? raw[i - d] : 0;
    int b = prev[i];
    int c = i >= size_t(d) ? prev[i - d] : 0;
    int pred = 0;
    switch (type) {
      case 1: pred = a; break;
      case 2: pred = b; break;
      case 3: pred = (a + b) >> 1; break;
      case 4: pred = Paeth(a, b, c); break;
    }
    out[i] = uint8_t(raw[i] - pred);
  }
}

// Positions i from 4 on whose byte equals each of the four bytes before it.
int RunScore(const uint8_t* row, size_t n) {
  // Six equal bytes score 2, for positions 4 and 5. Encode takes a higher score as a sign that the
  // row will compress better.
  if (n < 5) return 0;
  int score = 0;
  for (size_t i = 4; i < n; ++i)
    if (row[i] == row[i - 1] && row[i] == row[i - 2] && row[i] == row[i - 3] && row[i] == row[i - 4]) ++score;
  return score;
}

// Skips gAMA chunks that have not been decoded or carry the value 0, so a caller that gets a chunk
// may use both of its tables.
const TChunkGAMA* GammaWithTables(const TChunkList& list) {
  for (int i = 0; i < list.Count(); ++i)
    if (auto* g = dynamic_cast<const TChunkGAMA*>(list.Item(i)); g && g->HasTables()) return g;
  return nullptr;
}

// Gives the constructors one common function signature, so that the registry can hold them as
// plain function pointers.
template <class T>
std::unique_ptr<TChunk> MakeChunk(TChunkList* owner, const TChunkType& type) {
  return std::make_unique<T>(owner, type);
}

struct Registration {
  TChunkType type;
  TChunkClasses::Factory factory;
};
// The chunk types known by name. LoadFromMemory refuses a critical chunk that is missing here, so
// supporting a new one starts with an entry; tIME is kept as raw bytes in the base class.
const Registration kRegistry[] = {
    {MakeType("IEND"), &MakeChunk<TChunkIEND>}, {MakeType("IHDR"), &MakeChunk<TChunkIHDR>},
    {MakeType("gAMA"), &MakeChunk<TChunkGAMA>}, {MakeType("IDAT"), &MakeChunk<TChunkIDAT>},
    {MakeType("PLTE"), &MakeChunk<TChunkPLTE>}, {MakeType("tEXt"), &MakeChunk<TChunkTEXT>},
    {MakeType("tRNS"), &MakeChunk<TChunkTRNS>}, {MakeType("tIME"), &MakeChunk<TChunk>},
};

}  // namespace

// ---------------------------------------------------------------- messages

std::string PNGErrorText(int id) {
  switch (id) {
    case PNGInvalidHeader: return "Invalid Portable Graphics Network image, it has an invalid file header.";
    case PNGNoIHDR:
      return "This PNG image is invalid, the IHDR chunk is either not present or it isn't the first chunk.";
    case PNGNoData: return "The current image being loaded has no data and could not be loaded.";
    case PNGUnknownCritical:
      return "The currently being loaded image contains critical(s) chunk(s) not reconized by the decoder.";
    case PNGCorrupted: return "Can't read the PNG image, it has corrupted data. ";
    case PNGInvalidPalette: return "The current image being loaded has an invalid palette!";
    case PNGNoPalette: return "The current image requeries a palette but it is not avaliable.";
    case PNGUnknownColorType: return "Could not read the image because it has an unknown color type.";
    case PNGUnknownFilter: return "The image could not be loaded because it uses an unknown set of filter types.";
    case PNGUnknownInterlace: return "The image has an unknown interlace method.";
    case PNGNotRGB:
      return "Can not get transparency information because the current image color type is not RGB (value 3)";
    case PNGChunkIndex: return "The chunk index especified is out of the range.";
    case PNGChunkClassIndex: return "The chunk class index especified is  out of range.";
    case PNGChunkNotInList:
      return "The especified chunk is not inside the chunk list containing the method being used. The funcion could "
             "not be completed.";
    case PNGInvalidBitDepth: return "The image has a bit depth that its color type does not allow.";
    case PNGInvalidSize: return "The image has an invalid width or height.";
    case PNGTooLarge: return "The image is too large to be loaded.";
    case PNGTooLittleData: return "The image data is far too short for the size of the image.";
  }
  // An unknown id yields empty text, and RaisePNGError then throws the bare prefix.
  return "";
}

// Throws on every call, and callers depend on it: Item, for example, indexes its vector right
// after the range check.
void RaisePNGError(int id) {
  throw EPNGImageException("Portable Network Graphics format handler error\r\n\r\n" + PNGErrorText(id));
}

std::string ZlibErrorText(int code) {
  switch (code) {
    case Z_NEED_DICT: return "need dictionary";
    case Z_STREAM_END: return "stream end";
    case Z_OK: return "";
    case Z_ERRNO: return "file error";
    case Z_STREAM_ERROR: return "stream error";
    case Z_DATA_ERROR: return "data error";
    case Z_MEM_ERROR: return "insufficient memory";
    case Z_BUF_ERROR: return "buffer error";
    case Z_VERSION_ERROR: return "incompatible version";
  }
  return "";
}

// ---------------------------------------------------------------- zlib streams

struct TZDecompressionStream::State {
  z_stream z{};
};

TZDecompressionStream::TZDecompressionStream(const uint8_t* data, size_t size, bool verifyChecksum)
    : z_(std::make_unique<State>()), data_(data), size_(size), verify_(verifyChecksum) {
  // Without the checksum zlib reads the bare deflate data; the two header
  // bytes are checked here instead.
  int r = verify_ ? inflateInit(&z_->z) : inflateInit2(&z_->z, -MAX_WBITS);
  if (r < 0) throw EZDecompressionError(ZlibErrorText(r));
  // The input is not copied, so the caller's bytes must outlive the stream. avail_in stays 0 here,
  // which makes Read hand over the first piece.
  z_->z.next_in = const_cast<Bytef*>(data_);
  headerPending_ = !verify_;
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&z_->z); }

// Returns to the state after construction: dropping the unread input makes Read start again at the
// first piece, and without checksum the header bytes are examined again.
void TZDecompressionStream::Restart() {
  inflateReset(&z_->z);
  z_->z.next_in = const_cast<Bytef*>(data_);
  z_->z.avail_in = 0;
  position_ = 0;
  ended_ = false;
  headerPending_ = !verify_;
}

// Returns fewer bytes than asked for when the input or the deflate stream ends, and throws on
// damaged data. Callers must compare the result with the count.
size_t TZDecompressionStream::Read(void* buffer, size_t count) {
  z_stream& z = z_->z;
  const uint8_t* end = data_ + size_;
  if (headerPending_) {
    if (size_ < 2) return 0;  // the data ends before it starts
    const unsigned cmf = data_[0], flg = data_[1];
    // Checks the method, the window size and that the two bytes form a multiple of 31. For 0x78
    // 0x9C the method is 8, the window 7 + 8 = 15 bits, and 0x789C = 30876 = 31 * 996.
    if ((cmf & 0x0F) != Z_DEFLATED || (cmf >> 4) + 8 > MAX_WBITS || ((cmf << 8) | flg) % 31 != 0)
      throw EZDecompressionError(ZlibErrorText(Z_DATA_ERROR));
    // This bit announces a preset dictionary, which the stream has no means to supply.
    if (flg & 0x20) throw EZDecompressionError(ZlibErrorText(Z_NEED_DICT));
    z.next_in = const_cast<Bytef*>(data_ + 2);
    headerPending_ = false;
  }
  size_t done = 0;
  while (done < count && !ended_) {
    if (z.avail_in == 0) {
      // Hands the input to zlib in pieces of at most 64 KB.
      size_t left = size_t(end - z.next_in);
      // Running out of input is not an error here; the short count tells the caller.
      if (left == 0) break;
      z.avail_in = uInt(std::min(left, kZBufferSize));
    }
    // zlib counts output in an unsigned int, so a large request is filled in steps of at most 1
    // GB.
    size_t want = std::min<size_t>(count - done, 1u << 30);
    z.next_out = static_cast<Bytef*>(buffer) + done;
    z.avail_out = uInt(want);
    int r = inflate(&z, Z_NO_FLUSH);
    size_t got = want - z.avail_out;
    done += got;
    if (r == Z_STREAM_END) {
      ended_ = true;
    } else if (r == Z_NEED_DICT || r < 0) {
      // No progress with the current piece used up just means that zlib wants more: the loop
      // fetches the next piece, or ends if there is none.
      if (r == Z_BUF_ERROR && got == 0 && z.avail_in == 0) continue;
      throw EZDecompressionError(ZlibErrorText(r));
    }
  }
  position_ += done;
  return done;
}

// inflate moves next_in over the bytes it has consumed, so input handed over but still unread does
// not count. TChunkIDAT::Decode weighs this figure against the size of the picture.
uint64_t TZDecompressionStream::InputUsed() const {
  return uint64_t(reinterpret_cast<const uint8_t*>(z_->z.next_in) - data_);
}

void TZDecompressionStream::Write(const void*, size_t) { throw EZDecompressionError("Invalid ZStream operation!"); }

// Position 0 restarts the stream; other targets are reached by inflating and discarding, so going
// back to anywhere but the start throws.
void TZDecompressionStream::Seek(uint64_t position) {
  if (position == 0) {
    Restart();
    return;
  }
  if (position < position_) throw EZDecompressionError("Invalid ZStream operation!");
  uint8_t buf[4096];
  while (position_ < position) {
    size_t n = size_t(std::min<uint64_t>(sizeof buf, position - position_));
    // A target beyond the end of the data leaves the stream at its end without an error.
    if (Read(buf, n) < n) break;
  }
}

struct TZCompressionStream::State {
  z_stream z{};
  std::vector<uint8_t> buffer;
};

TZCompressionStream::TZCompressionStream(std::vector<uint8_t>& dest, int level)
    : z_(std::make_unique<State>()), dest_(dest) {
  // Maps the four levels 0 to 3 to none, fastest, default and best compression; values outside are
  // clamped, so 7 acts like 3.
  static const int kLevels[4] = {0, 1, Z_DEFAULT_COMPRESSION, 9};
  int r = deflateInit(&z_->z, kLevels[std::clamp(level, 0, 3)]);
  if (r < 0) throw EZCompressionError(ZlibErrorText(r));
  z_->buffer.resize(kZBufferSize);
}

TZCompressionStream::~TZCompressionStream() {
  // An exception leaving a destructor would end the program, so errors are dropped here. Code that
  // needs to know about them has to call Finish itself.
  try {
    Finish();
  } catch (...) {
  }
  deflateEnd(&z_->z);
}

// The count must fit zlib's 32-bit counter. Output is appended as it appears, but deflate may hold
// some back until Finish.
void TZCompressionStream::Write(const void* buffer, size_t count) {
  z_stream& z = z_->z;
  z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
  z.avail_in = uInt(count);
  while (z.avail_in > 0) {
    z.next_out = z_->buffer.data();
    z.avail_out = uInt(z_->buffer.size());
    int r = deflate(&z, Z_NO_FLUSH);
    if (r < 0) throw EZCompressionError(ZlibErrorText(r));
    dest_.insert(dest_.end(), z_->buffer.data(), z_->buffer.data() + (z_->buffer.size() - z.avail_out));
  }
}

void TZCompressionStream::Finish() {
  if (finished_) return;
  // Set before the work, so that the destructor does not run a failed Finish a second time.
  finished_ = true;
  z_stream& z = z_->z;
  z.next_in = nullptr;
  z.avail_in = 0;
  // The remaining output may exceed one buffer, so deflate is called until it reports the end of
  // the stream.
  for (;;) {
    z.next_out = z_->buffer.data();
    z.avail_out = uInt(z_->buffer.size());
    int r = deflate(&z, Z_FINISH);
    if (r < 0) throw EZCompressionError(ZlibErrorText(r));
    dest_.insert(dest_.end(), z_->buffer.data(), z_->buffer.data() + (z_->buffer.size() - z.avail_out));
    if (r == Z_STREAM_END) break;
  }
}

// ---------------------------------------------------------------- registry

int TChunkClasses::Count() { return int(std::size(kRegistry)); }

const TChunkType& TChunkClasses::TypeAt(int index) {
  if (index < 0 || index >= Count()) RaisePNGError(PNGChunkClassIndex);
  return kRegistry[index].type;
}

TChunkClasses::Factory TChunkClasses::ClassAt(int index) {
  if (index < 0 || index >= Count()) RaisePNGError(PNGChunkClassIndex);
  return kRegistry[index].factory;
}

// Returns nullptr for an unregistered type; the loader tells unknown critical chunks by that.
TChunkClasses::Factory TChunkClasses::Find(const TChunkType& type) {
  for (auto& r : kRegistry)
    if (r.type == type) return r.factory;
  return nullptr;
}

// Unregistered types become plain TChunk objects that carry their bytes along unchanged.
std::unique_ptr<TChunk> TChunkClasses::Make(TChunkList* owner, const TChunkType& type) {
  if (Factory f = Find(type)) return f(owner, type);
  return std::make_unique<TChunk>(owner, type);
}

// ---------------------------------------------------------------- chunk list

TChunk* TChunkList::Item(int index) const {
  if (index < 0 || index >= Count()) RaisePNGError(PNGChunkIndex);
  return items_[size_t(index)].get();
}

// The list owns the chunk from here on. The returned pointer stays good when further chunks are
// added, and ends with Remove or Clear.
TChunk* TChunkList::Add(std::unique_ptr<TChunk> chunk) {
  items_.push_back(std::move(chunk));
  return items_.back().get();
}

TChunk* TChunkList::Insert(int index, std::unique_ptr<TChunk> chunk) {
  // An index equal to Count is allowed and appends.
  if (index < 0 || index > Count()) RaisePNGError(PNGChunkIndex);
  return items_.insert(items_.begin() + index, std::move(chunk))->get();
}

TChunk* TChunkList::Add(const char* type) { return Add(TChunkClasses::Make(this, MakeType(type))); }

// Destroys the chunk as well, so pointers to it must not be used afterwards.
void TChunkList::Remove(TChunk* chunk) {
  int i = IndexOf(chunk);
  if (i < 0) RaisePNGError(PNGChunkNotInList);
  items_.erase(items_.begin() + i);
}

int TChunkList::IndexOf(const TChunk* chunk) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == chunk) return int(i);
  return -1;
}

// Returns the first chunk of the type, in list order, or nullptr.
TChunk* TChunkList::Find(const char* type) const {
  TChunkType t = MakeType(type);
  for (auto& c : items_)
    if (c->Type() == t) return c.get();
  return nullptr;
}

// ---------------------------------------------------------------- chunks

TChunk::TChunk(TChunkList* owner, const TChunkType& type) : owner_(owner), type_(type) {}
TChunk::~TChunk() = default;
// Chunks that are read straight from their bytes, such as PLTE, need no decoding step.
void TChunk::Decode() {}

// The owner stays that of the target, and values derived from the bytes are not copied;
// TPNGImage::Assign therefore rebuilds the gamma tables itself.
void TChunk::Assign(const TChunk& source) {
  data_ = source.data_;
  type_ = source.type_;
}

// Null for a chunk without an owning list, which callers outside an image must allow for.
TPNGImage* TChunk::Image() const { return owner_ ? owner_->Owner() : nullptr; }

// The length counts the data alone, while the CRC covers the type and the data but not the length.
void TChunk::WriteChunk(std::string& out) {
  PutBE32(out, uint32_t(data_.size()));
  out.append(type_.data(), 4);
  out.append(reinterpret_cast<const char*>(data_.data()), data_.size());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type_.data()), 4);
  // An empty vector may hand out a null pointer, for which crc32 returns its start value and would
  // lose the CRC of the type.
  if (!data_.empty()) crc = crc32(crc, data_.data(), uInt(data_.size()));
  PutBE32(out, uint32_t(crc));
}

// By this rule tEXt is read but not saved, while gAMA and tRNS are.
void TChunk::SaveToStream(std::string& out) {
  // Chunks whose fourth letter is lower-case are not written.
  if (type_[3] & 0x20) return;
  WriteChunk(out);
}

TChunkIHDR::TChunkIHDR(TChunkList* owner, const TChunkType& type) : TChunk(owner, type) { data_.assign(13, 0); }

// The data may come from a file chunk of the wrong length, so a header too short for the field
// reads as 0.
uint32_t TChunkIHDR::Width() const { return data_.size() >= 4 ? ReadBE32(data_.data()) : 0; }
uint32_t TChunkIHDR::Height() const { return data_.size() >= 8 ? ReadBE32(data_.data() + 4) : 0; }

// Bytes 10 and 11, the compression and filter methods, stay 0, the value PNG defines for both.
void TChunkIHDR::Set(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, uint8_t interlace) {
  data_.assign(13, 0);
  SetBE32(data_.data(), width);
  SetBE32(data_.data() + 4, height);
  data_[8] = depth;
  data_[9] = colorType;
  data_[12] = interlace;
}

// Describes the picture as it will be written, not as it was loaded: a greyscale file goes out as
// a palette picture, and truecolour with 16-bit samples as 8-bit. Encode reads depth and colour
// type back from here, so this must run first.
void TChunkIHDR::SaveToStream(std::string& out) {
  TPNGImage* img = Image();
  int bits = img->PixelBits();
  uint8_t depth = 8, colorType = 2;
  if (bits == 1 || bits == 4 || bits == 8) {
    colorType = 3;
    depth = uint8_t(bits);
  }
  Set(uint32_t(img->Width()), uint32_t(img->Height()), depth, colorType, img->Interlaced() ? 1 : 0);
  TChunk::SaveToStream(out);
}

std::vector<QRgb> TChunkPLTE::Entries() const {
  std::vector<QRgb> out;
  for (int i = 0; i < Count(); ++i) out.push_back(qRgb(data_[3 * i], data_[3 * i + 1], data_[3 * i + 2]));
  return out;
}

void TChunkPLTE::SaveToStream(std::string& out) {
  TPNGImage* img = Image();
  int bits = img->PixelBits();
  if (bits != 1 && bits != 4 && bits != 8) return;  // a truecolour picture writes no palette
  const TChunkGAMA* g = GammaWithTables(*owner_);
  QList<QRgb> table = img->Bitmap().colorTable();
  // Entries beyond the depth could not be addressed by a pixel: a 1-bit picture keeps at most 2, a
  // 4-bit one 16.
  int n = std::min<int>(int(table.size()), 1 << bits);
  if (n == 0) return;
  data_.clear();
  for (int i = 0; i < n; ++i) {
    uint8_t r = uint8_t(qRed(table[i])), gr = uint8_t(qGreen(table[i])), b = uint8_t(qBlue(table[i]));
    // The bitmap's colours were gamma-corrected on loading; the inverse table undoes that, because
    // the gAMA chunk is saved too and a reader will correct them again.
    if (g) {
      r = g->InverseTable()[r];
      gr = g->InverseTable()[gr];
      b = g->InverseTable()[b];
    }
    data_.push_back(r);
    data_.push_back(gr);
    data_.push_back(b);
  }
  TChunk::SaveToStream(out);
}

QRgb TChunkTRNS::TransparentColor() const {
  auto* ihdr = owner_->First<TChunkIHDR>();
  if (!ihdr || ihdr->ColorType() != 2) RaisePNGError(PNGNotRGB);
  // Too few bytes for three samples count as black rather than as an error; the loader itself asks
  // only when at least 6 are there.
  if (data_.size() < 6) return qRgb(0, 0, 0);
  // Three 16-bit samples. The bitmap keeps the high byte of a 16-bit
  // sample, and an 8-bit sample is the low byte of its 16-bit value; the
  // key then goes through the same gamma table as the pixels did, so that
  // it names the colour the bitmap shows.
  const size_t low = ihdr->BitDepth() == 16 ? 0 : 1;
  uint8_t r = data_[low], g = data_[2 + low], b = data_[4 + low];
  // With an image, the table that its pixels really went through decides, not the gAMA chunks now
  // in the list. Without one, the list is all there is to go by.
  const TPNGImage* img = Image();
  const TChunkGAMA* chunk = img ? nullptr : GammaWithTables(*owner_);
  const uint8_t* gamma =
      img ? (img->gammaUsed_ ? img->gammaTable_.data() : nullptr) : (chunk ? chunk->GammaTable().data() : nullptr);
  if (gamma) {
    r = gamma[r];
    g = gamma[g];
    b = gamma[b];
  }
  return qRgb(r, g, b);
}

void TChunkTRNS::SaveToStream(std::string& out) {
  TPNGImage* img = Image();
  // Only a truecolour picture carries its key colour here.
  if (img->PixelBits() == 1 || img->PixelBits() == 4 || img->PixelBits() == 8 || !img->Transparent()) return;
  const TChunkGAMA* g = GammaWithTables(*owner_);
  QRgb c = img->TransparentColor();
  uint8_t r = uint8_t(qRed(c)), gr = uint8_t(qGreen(c)), b = uint8_t(qBlue(c));
  if (g) {
    r = g->InverseTable()[r];
    gr = g->InverseTable()[gr];
    b = g->InverseTable()[b];
  }
  // Three 16-bit samples with the high byte 0, the form PNG uses for the key colour of an 8-bit
  // picture.
  data_ = {0, r, 0, gr, 0, b};
  TChunk::SaveToStream(out);
}

TChunkGAMA::TChunkGAMA(TChunkList* owner, const TChunkType& type) : TChunk(owner, type) { SetGamma(1); }

uint32_t TChunkGAMA::Gamma() const { return data_.size() >= 4 ? ReadBE32(data_.data()) : 0; }

void TChunkGAMA::SetGamma(uint32_t value) {
  data_.assign(4, 0);
  SetBE32(data_.data(), value);
}

void TChunkGAMA::Decode() {
  hasTables_ = false;
  uint32_t gamma = Gamma();
  if (gamma == 0) return;  // too short, or no usable value: no correction
  // A file gamma of 45455 gives an exponent of almost exactly 1 and leaves colours alone; 100000
  // gives 1 / 2.2, which lifts 64 to 136.
  double exponent = 1.0 / (double(gamma) / 100000.0 * 2.2);
  inverse_.fill(0);
  for (int i = 0; i < 256; ++i) {
    double v = 255.0 * std::pow(i / 255.0, exponent);
    table_[i] = uint8_t(std::clamp(std::nearbyint(v), 0.0, 255.0));
    // Where several inputs share an output, the largest input is kept, because i runs upwards.
    inverse_[table_[i]] = uint8_t(i);
  }
  hasTables_ = true;
}

std::string TChunkTEXT::Keyword() const {
  // The keyword ends at the first zero byte; without one, the whole data is the keyword and Text
  // returns an empty string.
  auto z = std::find(data_.begin(), data_.end(), 0);
  return std::string(data_.begin(), z);
}

std::string TChunkTEXT::Text() const {
  auto z = std::find(data_.begin(), data_.end(), 0);
  return z == data_.end() ? std::string() : std::string(z + 1, data_.end());
}

// The keyword must not contain a zero byte, since reading would end it there.
void TChunkTEXT::Set(const std::string& keyword, const std::string& text) {
  data_.assign(keyword.begin(), keyword.end());
  data_.push_back(0);
  data_.insert(data_.end(), text.begin(), text.end());
}

// ---------------------------------------------------------------- decoding

namespace {

// Places the unfiltered samples of one row (or one interlace pass row) into
// a scan line of the bitmap.
struct RowPlacer {
  // Carries what stays the same for a whole picture; Place is called once for each row, and
  // maxIndex grows over these calls.
  int colorType;
  int depth;
  const uint8_t* gamma;  // nullptr: none
  int maxIndex = -1;     // the largest palette index seen

  // Sample k lands in column x0 + k * dx, so an interlace pass fills just its own pixels. The line
  // must be wide enough for the last of them, and count must not be 0.
  void Place(const uint8_t* src, uint32_t count, uchar* line, uint32_t x0, uint32_t dx) {
    if (colorType == 0 || colorType == 3 || colorType == 4) {
      uchar* dst = line + x0;
      int seen = 0;
      // Bits per pixel choose the case; grey with alpha doubles the depth, so 8 bits go to case
      // 16, where the alpha byte is skipped.
      switch (colorType == 4 ? depth * 2 : depth) {
        case 1:
          // The leftmost pixel sits in the highest bit: pixel 0 is bit 7 of byte 0, pixel 9 is bit
          // 6 of byte 1.
          for (uint32_t k = 0; k < count; ++k) dst[size_t(k) * dx] = (src[k >> 3] >> (7 - (k & 7))) & 1;
          seen = 1;
          break;
        case 2:
          // Multiplying by 5 spreads the values 0 to 3 over 0, 5, 10 and 15, the places where
          // Decode puts their colours in the 16-entry table.
          for (uint32_t k = 0; k < count; ++k)
            dst[size_t(k) * dx] = uchar(((src[k >> 2] >> (6 - 2 * (k & 3))) & 3) * 5);
          // Below 8 bits the largest possible index is assumed instead of searched for; it costs
          // at most a few unused black entries.
          seen = 15;
          break;
        case 4:
          for (uint32_t k = 0; k < count; ++k) dst[size_t(k) * dx] = (src[k >> 1] >> ((k & 1) ? 0 : 4)) & 15;
          seen = 15;
          break;
        case 8:
          if (dx == 1) {
            std::memcpy(dst, src, count);
          } else {
            for (uint32_t k = 0; k < count; ++k) dst[size_t(k) * dx] = src[k];
          }
          // A palette index of 8 bits may exceed the palette, so the row is searched for its
          // largest one; Decode extends the colour table to match.
          if (colorType == 3) seen = *std::max_element(src, src + count);
          break;
        case 16:  // 16-bit grey, or 8-bit grey with alpha: first byte of each pair
          for (uint32_t k = 0; k < count; ++k) dst[size_t(k) * dx] = src[2 * k];
          break;
        case 32:  // 16-bit grey with alpha
          for (uint32_t k = 0; k < count; ++k) dst[size_t(k) * dx] = src[4 * k];
          break;
      }
      if (colorType == 3) maxIndex = std::max(maxIndex, seen);
      return;
    }
    // Truecolour, with or without alpha.
    const size_t step = size_t(Channels(colorType)) * size_t(depth / 8);
    // A 16-bit sample has its high byte first, so reading at multiples of this distance keeps the
    // high bytes and drops the low ones.
    const size_t off = depth / 8;  // distance between samples
    QRgb* dst = reinterpret_cast<QRgb*>(line) + x0;
    if (gamma) {
      for (uint32_t k = 0; k < count; ++k, src += step)
        dst[size_t(k) * dx] =
            0xFF000000u | (uint32_t(gamma[src[0]]) << 16) | (uint32_t(gamma[src[off]]) << 8) | gamma[src[2 * off]];
    } else if (dx == 1 && (step == 3 || step == 4)) {
      // R, G, B (and one more byte) read as one 32-bit word: byte-swapped,
      // red comes out on top. For 3-byte pixels the last read goes one byte
      // past the row, into the buffer's slack.
      for (uint32_t k = 0; k < count; ++k, src += step) {
        uint32_t v;
        std::memcpy(&v, src, 4);
        dst[k] = 0xFF000000u | (__builtin_bswap32(v) >> 8);
      }
    } else {
      for (uint32_t k = 0; k < count; ++k, src += step)
        dst[size_t(k) * dx] = 0xFF000000u | (uint32_t(src[0]) << 16) | (uint32_t(src[off]) << 8) | src[2 * off];
    }
  }
};

}  // namespace

void TChunkIDAT::Decode() {
  TPNGImage* img = Image();
  // The header has to be the first chunk, not merely present, and exactly 13 bytes long.
  auto* ihdr = dynamic_cast<TChunkIHDR*>(owner_->Item(0));
  if (!ihdr || ihdr->Data().size() != 13) RaisePNGError(PNGNoIHDR);
  const uint32_t width = ihdr->Width(), height = ihdr->Height();
  const int depth = ihdr->BitDepth(), colorType = ihdr->ColorType(), interlace = ihdr->InterlaceMethod();

  // The header is checked completely before sizes are computed, because the row and filter
  // arithmetic below relies on a legal type and depth.
  if (colorType != 0 && colorType != 2 && colorType != 3 && colorType != 4 && colorType != 6)
    RaisePNGError(PNGUnknownColorType);
  if (!LegalDepth(colorType, depth)) RaisePNGError(PNGInvalidBitDepth);
  if (interlace > 1) RaisePNGError(PNGUnknownInterlace);
  if (width == 0 || height == 0 || width > kPNGMaxDimension || height > kPNGMaxDimension) RaisePNGError(PNGInvalidSize);
  // Multiplied in 64 bits, so the product cannot wrap and slip under the limit.
  if (uint64_t(width) * height > kPNGMaxPixels) RaisePNGError(PNGTooLarge);

  // The raw bytes the image needs; deflate cannot make them from much less.
  uint64_t needed = 0;
  if (interlace == 0) {
    // Each row has one extra byte for its filter type: 100 by 50 pixels of 8-bit truecolour need
    // 50 * 301 = 15050 bytes.
    needed = uint64_t(height) * (RowBytes(colorType, depth, width) + 1);
  } else {
    for (const auto& p : kPasses) {
      uint64_t pw = PassExtent(width, p.col, p.colStep), ph = PassExtent(height, p.row, p.rowStep);
      if (pw && ph) needed += ph * (RowBytes(colorType, depth, pw) + 1);
    }
  }
  // 100 bytes of data allow for 100 * 1032 + 1024 = 104224 raw bytes; the constant leaves room for
  // very small files.
  if (needed > uint64_t(data_.size()) * kMaxDeflateRatio + 1024) RaisePNGError(PNGTooLittleData);

  const TChunkGAMA* gammaChunk = GammaWithTables(*owner_);
  const uint8_t* gamma = gammaChunk ? gammaChunk->GammaTable().data() : nullptr;
  img->gammaUsed_ = gammaChunk != nullptr;
  // The image keeps its own copy, so that the transparent colour is later put through the same
  // table as the pixels.
  if (gammaChunk) img->gammaTable_ = gammaChunk->GammaTable();

  // The palette.
  QList<QRgb> table;
  auto corrected = [&](int r, int g, int b) {
    if (gamma) return qRgb(gamma[r], gamma[g], gamma[b]);
    return qRgb(r, g, b);
  };
  if (colorType == 3) {
    auto* plte = owner_->First<TChunkPLTE>();
    if (!plte) RaisePNGError(PNGNoPalette);
    const auto& pd = plte->Data();
    // Three bytes for each entry, at least one entry and at most 256, the range of an 8-bit index.
    if (pd.size() % 3 != 0 || pd.empty() || pd.size() > 3 * 256) RaisePNGError(PNGInvalidPalette);
    for (size_t i = 0; i < pd.size(); i += 3) table.push_back(corrected(pd[i], pd[i + 1], pd[i + 2]));
  } else if (colorType == 0 || colorType == 4) {
    int entries = depth >= 8 ? 256 : 1 << depth;
    for (int i = 0; i < entries; ++i) {
      // Spreads the grey levels evenly from black to white: 2 bits give 0, 85, 170 and 255.
      int v = MulDivRound(i, 255, entries - 1);
      table.push_back(corrected(v, v, v));
    }
  }
  if (depth == 2 && table.size() < 16) {
    // The bitmap has 4 bits per pixel; the four values sit at 0, 5, 10, 15.
    QList<QRgb> wide(16, qRgb(0, 0, 0));
    for (int i = 0; i < 4 && i < table.size(); ++i) wide[i * 5] = table[i];
    table = wide;
  }

  const bool palette = colorType != 2 && colorType != 6;
  // Palette and greyscale pictures take one byte per pixel at every depth; pixelBits_ remembers
  // the depth to save with.
  QImage bitmap(int(width), int(height), palette ? QImage::Format_Indexed8 : QImage::Format_RGB32);
  if (bitmap.isNull()) RaisePNGError(PNGTooLarge);
  // Every pixel is written below (rows the data does not reach too).
  img->pixelBits_ = palette ? (depth == 1 ? 1 : depth <= 4 ? 4 : 8) : 24;

  // In palette pictures the colour table is already corrected, so the indexes must not go through
  // the gamma table.
  RowPlacer placer{colorType, depth, palette ? nullptr : gamma};
  const int bpp = FilterBpp(colorType, depth);
  // The stream's own Adler-32 is checked as well as the chunk CRCs.
  TZDecompressionStream z(data_.data(), data_.size(), true);
  const qsizetype stride = bitmap.bytesPerLine();
  uchar* bits = bitmap.bits();

  // Rows are inflated many at a time (zlib runs fastest with a large output
  // window) and unfiltered in place; the previous row of the first row of a
  // batch is kept aside.
  const size_t maxRow = size_t(RowBytes(colorType, depth, width));
  // At least one full row with its filter byte fits, however wide the picture is.
  const size_t batchBytes = std::max<size_t>(maxRow + 1, 256 * 1024);
  // Each buffer has room past its last row for the filters' wide loads.
  constexpr size_t kSlack = 16;
  std::vector<uint8_t> batch(batchBytes + kSlack, 0), prevRow(maxRow + 1 + kSlack, 0), zeros(maxRow + 1 + kSlack, 0);
  // Shared by the interlace passes: once the data has run out, later passes read nothing more.
  bool ended = false;

  auto decodeRows = [&](uint32_t passWidth, uint32_t rows, uint32_t y0, uint32_t dy, uint32_t x0, uint32_t dx,
                        int pass) {
    const size_t n = size_t(RowBytes(colorType, depth, passWidth));
    const size_t rowStride = n + 1;
    const uint32_t perBatch = uint32_t(std::max<size_t>(1, batchBytes / rowStride));
    // Each pass is filtered as a picture of its own, so the row above its first one counts as
    // zeros.
    std::fill(prevRow.begin(), prevRow.begin() + ptrdiff_t(rowStride), 0);
    const uint8_t* prev = prevRow.data();
    // If a pass gets no data at all, its rows are placed from these zeros.
    const uint8_t* last = zeros.data();  // the last row decoded in this pass
    for (uint32_t j = 0; j < rows;) {
      const uint32_t k = std::min(perBatch, rows - j);
      size_t got = 0;
      if (!ended) {
        got = z.Read(batch.data(), size_t(k) * rowStride);
        if (got < size_t(k) * rowStride) {
          // The data ends early: no error, unless the deflate stream ended
          // far short of the picture (whatever bytes follow it): the rows
          // it does not reach would cost what the picture claims, not what
          // the data holds.
          ended = true;
          if (needed > z.InputUsed() * kMaxDeflateRatio + 1024) RaisePNGError(PNGTooLittleData);
        }
      }
      for (uint32_t r = 0; r < k; ++r, ++j) {
        uint8_t* cur = batch.data() + size_t(r) * rowStride;
        // A row counts as reached once its filter byte has arrived, even if the rest of it is
        // missing.
        if (size_t(r) * rowStride < got) {
          Unfilter(cur[0], cur + 1, prev + 1, n, bpp);
          // The row is unfiltered in place and then serves as the row above for the next one,
          // without a copy.
          prev = last = cur;
        }
        // A row the data did not reach repeats the last one decoded.
        placer.Place(last + 1, passWidth, bits + stride * qsizetype(y0 + j * dy), x0, dx);
        if (img->OnProgress) {
          // Plain pictures report the share of rows done, interlaced ones the pass: pass 3 gives
          // 42, pass 7 gives 100.
          if (interlace == 0) {
            img->OnProgress(int(uint64_t(j + 1) * 100 / height));
          } else {
            img->OnProgress(pass * 100 / 7);
          }
        }
      }
      // The next read overwrites the batch, so the last decoded row is copied out first and both
      // pointers are moved to the copy.
      if (prev != prevRow.data() && prev != zeros.data()) {
        std::memcpy(prevRow.data(), prev, rowStride);
        prev = prevRow.data();
        if (last != zeros.data()) last = prevRow.data();
      }
    }
  };

  if (interlace == 0) {
    decodeRows(width, height, 0, 1, 0, 1, 0);
  } else {
    for (int p = 0; p < 7; ++p) {
      const auto& ps = kPasses[p];
      uint32_t pw = PassExtent(width, ps.col, ps.colStep), ph = PassExtent(height, ps.row, ps.rowStep);
      if (pw == 0 || ph == 0) continue;  // an empty pass has no bytes at all
      decodeRows(pw, ph, ps.row, ps.rowStep, ps.col, ps.colStep, p + 1);
    }
  }

  // Past the last row: the stream's end, where its checksum is compared
  // (data beyond the image is not inflated further).
  if (!ended) {
    uint8_t rest;
    z.Read(&rest, 1);
  }

  if (palette) {
    // Indexes beyond the palette show black instead of reading past it.
    int needEntries = std::max<int>(placer.maxIndex + 1, int(table.size()));
    while (table.size() < needEntries) table.push_back(qRgb(0, 0, 0));
    bitmap.setColorTable(table);
  }
  // Handed over last, so an exception above does not leave a half-filled bitmap in the image.
  img->bitmap_ = std::move(bitmap);
}

// ---------------------------------------------------------------- encoding

void TChunkIDAT::Encode() {
  // Works from the IHDR chunk as TChunkIHDR::SaveToStream has just rewritten it, so depth and
  // colour type fit the current bitmap.
  TPNGImage* img = Image();
  auto* ihdr = owner_->First<TChunkIHDR>();
  const int depth = ihdr->BitDepth(), colorType = ihdr->ColorType();
  if (colorType != 0 && colorType != 2 && colorType != 3 && colorType != 4 && colorType != 6)
    RaisePNGError(PNGUnknownColorType);
  const uint32_t width = ihdr->Width(), height = ihdr->Height();
  const size_t n = size_t(RowBytes(colorType, depth, width));
  const int d = FilterBpp(colorType, depth);
  const TChunkGAMA* g = GammaWithTables(*owner_);

  // The compression stream appends to data_, so the old contents must go first.
  data_.clear();
  TZCompressionStream zs(data_, 2);
  img->interlace_ = 0;
  const uint8_t filters = img->FilterSet();
  std::vector<uint8_t> raw(n), prev(n, 0), filtered[5];
  for (auto& f : filtered) f.resize(n);

  QImage source = img->Bitmap();
  // The rows are read as QRgb values below, which holds for just these two 32-bit formats here;
  // others are converted.
  if (colorType == 2 && source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32)
    source = source.convertToFormat(QImage::Format_RGB32);
  for (uint32_t y = 0; y < height; ++y) {
    const uchar* line = source.constScanLine(int(y));
    if (colorType == 3) {
      // The bits of small depths are merged in with "or", and after the swap at the end of the
      // loop raw still holds an older row.
      std::fill(raw.begin(), raw.end(), 0);
      for (uint32_t x = 0; x < width; ++x) {
        uint8_t v = line[x];
        if (depth == 8) {
          raw[x] = v;
        } else if (depth == 4) {
          // The left pixel of a pair takes the high half of the byte: indexes 3 and 10 give 0x3A.
          raw[x >> 1] |= uint8_t((v & 15) << ((x & 1) ? 0 : 4));
        } else {
          raw[x >> 3] |= uint8_t((v & 1) << (7 - (x & 7)));
        }
      }
    } else {
      const QRgb* px = reinterpret_cast<const QRgb*>(line);
      for (uint32_t x = 0; x < width; ++x) {
        uint8_t r = uint8_t(qRed(px[x])), gr = uint8_t(qGreen(px[x])), b = uint8_t(qBlue(px[x]));
        if (g) {
          r = g->InverseTable()[r];
          gr = g->InverseTable()[gr];
          b = g->InverseTable()[b];
        }
        raw[3 * x] = r;
        raw[3 * x + 1] = gr;
        raw[3 * x + 2] = b;
      }
    }
    uint8_t type = 0;
    const uint8_t* chosen = raw.data();
    // With the plain filter alone there is nothing to compare, so the row goes out as it is with
    // type 0.
    if (filters != 1) {
      int best = -1;
      for (int t = 0; t <= 4; ++t) {
        if (!(filters & (1 << t))) continue;
        const uint8_t* row = raw.data();
        if (t > 0) {
          Filter(t, raw.data(), prev.data(), n, d, filtered[t].data());
          row = filtered[t].data();
        }
        int score = RunScore(row, n);
        // Starting from -1 accepts the first permitted filter even with a score of 0, and on a tie
        // the lower filter number stays.
        if (score > best) {
          best = score;
          type = uint8_t(t);
          chosen = row;
        }
      }
    }
    zs.Write(&type, 1);
    zs.Write(chosen, n);
    // The unfiltered row, not the chosen one, becomes the row above for the next round; swapping
    // avoids a copy.
    prev.swap(raw);
  }
  // Called here rather than left to the destructor, which would swallow a compression error.
  zs.Finish();
}

void TChunkIDAT::SaveToStream(std::string& out) {
  Encode();
  TChunk::SaveToStream(out);
}

// ---------------------------------------------------------------- image

TPNGImage::TPNGImage() : chunks_(this) { ResetChunks(); }
TPNGImage::~TPNGImage() = default;

// The smallest chunk list that can be saved, used for a new image and after a failed load.
void TPNGImage::ResetChunks() {
  chunks_.Clear();
  chunks_.Add("IHDR");
  chunks_.Add("IDAT");
  chunks_.Add("IEND");
}

void TPNGImage::Assign(const TPNGImage& source) {
  chunks_.Clear();
  for (int i = 0; i < source.chunks_.Count(); ++i) {
    const TChunk* c = source.chunks_.Item(i);
    auto copy = TChunkClasses::Make(&chunks_, c->Type());
    copy->Assign(*c);
    // Copying a chunk moves only its bytes, so the tables are computed again, but only if the
    // source had them; otherwise the copy would start correcting colours that the source leaves
    // alone.
    if (auto* g = dynamic_cast<TChunkGAMA*>(copy.get()); g && static_cast<const TChunkGAMA*>(c)->HasTables())
      g->Decode();
    chunks_.Add(std::move(copy));
  }
  filterSet_ = source.filterSet_;
  interlace_ = source.interlace_;
  bitmap_ = source.bitmap_;
  pixelBits_ = source.pixelBits_;
  transparent_ = source.transparent_;
  transparentColor_ = source.transparentColor_;
  gammaUsed_ = source.gammaUsed_;
  gammaTable_ = source.gammaTable_;
}

void TPNGImage::SetBitmap(const QImage& image, int bits) {
  // An indexed image keeps one byte per pixel whatever bits says. The indexes should fit the
  // depth, since Encode masks them: with 4 bits, index 17 is saved as 1.
  if (image.format() == QImage::Format_Indexed8 && (bits == 1 || bits == 4 || bits == 8)) {
    bitmap_ = image;
    pixelBits_ = bits;
  } else {
    bitmap_ = image.convertToFormat(QImage::Format_RGB32);
    pixelBits_ = bitmap_.isNull() ? 0 : 24;
  }
}

void TPNGImage::LoadFromStream(QIODevice& device) {
  QByteArray bytes = device.readAll();
  LoadFromMemory(bytes.constData(), size_t(bytes.size()));
}

void TPNGImage::LoadFromMemory(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  ResetChunks();
  bitmap_ = QImage();
  pixelBits_ = 0;
  transparent_ = false;
  gammaUsed_ = false;
  try {
    if (size < 8 || std::memcmp(p, kSignature, 8) != 0) RaisePNGError(PNGInvalidHeader);
    chunks_.Clear();
    size_t pos = 8;
    TChunk* firstIdat = nullptr;
    bool iend = false;
    while (!iend && pos < size) {
      // Length and type need 8 bytes. The bounds tests subtract pos from size instead of adding
      // the length to pos, so a huge length cannot wrap around.
      if (size - pos < 8) RaisePNGError(PNGCorrupted);
      const uint32_t length = ReadBE32(p + pos);
      const TChunkType type = {char(p[pos + 4]), char(p[pos + 5]), char(p[pos + 6]), char(p[pos + 7])};
      pos += 8;
      // The length may not exceed the format's limit nor the bytes present.
      if (length > 0x7FFFFFFFu || length > size - pos || size - pos - length < 4) RaisePNGError(PNGCorrupted);
      auto factory = TChunkClasses::Find(type);
      // A capital first letter marks a critical chunk, without which the picture cannot be shown
      // properly; unknown chunks with a small one are kept as raw bytes.
      if (!factory && !(type[0] & 0x20)) RaisePNGError(PNGUnknownCritical);
      uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
      crc = crc32(crc, p + pos, uInt(length));
      if (uint32_t(crc) != ReadBE32(p + pos + length)) RaisePNGError(PNGCorrupted);
      const bool isIdat = type == TChunkType{'I', 'D', 'A', 'T'};
      // The deflate stream may be split over several IDAT chunks at arbitrary places, so the
      // pieces are joined in the first one and decoded together.
      if (isIdat && firstIdat) {
        firstIdat->Data().insert(firstIdat->Data().end(), p + pos, p + pos + length);
      } else {
        auto chunk = factory ? factory(&chunks_, type) : std::make_unique<TChunk>(&chunks_, type);
        chunk->Data().assign(p + pos, p + pos + length);
        TChunk* c = chunks_.Add(std::move(chunk));
        if (isIdat) firstIdat = c;
        // Ends the loop, so bytes after IEND are ignored. A file that simply stops after a
        // complete chunk is accepted too.
        if (type == TChunkType{'I', 'E', 'N', 'D'}) iend = true;
      }
      pos += size_t(length) + 4;
    }
    // The count is tested first, because Item would raise a different error on an empty list.
    if (chunks_.Count() == 0 || !dynamic_cast<TChunkIHDR*>(chunks_.Item(0)) || chunks_.Item(0)->Data().size() != 13)
      RaisePNGError(PNGNoIHDR);
    if (!firstIdat) RaisePNGError(PNGNoData);
    for (int i = 0; i < chunks_.Count(); ++i) chunks_.Item(i)->Decode();
    auto* ihdr = static_cast<TChunkIHDR*>(chunks_.Item(0));
    // Must follow the decoding loop, since TransparentColor uses the gamma state that the image
    // data sets. Transparency of greyscale and palette pictures is not taken over.
    if (auto* trns = chunks_.First<TChunkTRNS>(); trns && ihdr->ColorType() == 2 && trns->Data().size() >= 6) {
      transparentColor_ = trns->TransparentColor();
      transparent_ = true;
    }
  } catch (...) {
    // Puts the image back into its empty state before passing the error on, so that callers do not
    // meet half-loaded chunks.
    ResetChunks();
    bitmap_ = QImage();
    pixelBits_ = 0;
    transparent_ = false;
    gammaUsed_ = false;
    throw;
  }
}

void TPNGImage::PrepareForSave() {
  if (chunks_.Count() == 0) ResetChunks();
  // IHDR must be the first chunk in the file; one found elsewhere is replaced by a fresh header,
  // which loses nothing because saving fills it in anew.
  if (!dynamic_cast<TChunkIHDR*>(chunks_.Item(0))) {
    if (TChunk* h = chunks_.Find("IHDR")) chunks_.Remove(h);
    chunks_.Insert(0, TChunkClasses::Make(&chunks_, MakeType("IHDR")));
  }
  const bool palette = pixelBits_ == 1 || pixelBits_ == 4 || pixelBits_ == 8;
  // Position 1 is right behind the header and so ahead of the image data, as the format demands of
  // a palette.
  if (palette && !chunks_.Find("PLTE")) chunks_.Insert(1, TChunkClasses::Make(&chunks_, MakeType("PLTE")));
  if (transparent_ && !palette) {
    if (!chunks_.Find("tRNS")) {
      // PNG wants tRNS after the palette, if there is one, and before the image data.
      TChunk* plte = chunks_.Find("PLTE");
      int at = plte ? chunks_.IndexOf(plte) + 1 : 1;
      chunks_.Insert(at, TChunkClasses::Make(&chunks_, MakeType("tRNS")));
    }
  } else {
    while (TChunk* t = chunks_.Find("tRNS")) chunks_.Remove(t);
  }
  if (!chunks_.Find("IEND")) chunks_.Add("IEND");
  if (!chunks_.Find("IDAT")) chunks_.Insert(1, TChunkClasses::Make(&chunks_, MakeType("IDAT")));
}

std::string TPNGImage::SaveToString() {
  std::string out(reinterpret_cast<const char*>(kSignature), 8);
  // Has to run before the loop, which writes the chunks exactly in the order of the list.
  PrepareForSave();
  for (int i = 0; i < chunks_.Count(); ++i) chunks_.Item(i)->SaveToStream(out);
  return out;
}

void TPNGImage::SaveToStream(QIODevice& device) {
  std::string bytes = SaveToString();
  device.write(bytes.data(), qint64(bytes.size()));
}
