/*
 * Decodes JPEG, PNG and BMP files into QImage and keeps the results in a cache limited by size.
 * LoadPicture resolves the path, takes the file's version and asks the cache; on a miss the file
 * is read whole and DecodeBytes picks a decoder by extension and leading bytes. Damaged or cut
 * files give a null image rather than a partly filled one where the JPEG and BMP checks find the
 * damage, and failed pictures are never cached. PNG goes to a decoder set from outside, and
 * changing it empties the cache.
 */
#include "platform/picture.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QImageReader>

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <list>
#include <unordered_map>

#include <unistd.h>

extern "C" {
#include <jpeglib.h>
}

namespace platform {
namespace {

struct JpegError {
  // Must stay the first member: the library knows only this part, and OnJpegError casts its
  // address back to the whole struct.
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  // The library requires that its error handler does not return, so control goes back to the
  // setjmp in DecodeJpegInto, with the message already stored.
  std::longjmp(err->jump, 1);
}

// A warning means corrupt or cut data that the library would paper over
// (grey rows, a made-up end): such a picture is refused.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  // Warnings have a negative level; the trace messages, from 0 up, are dropped.
  if (level < 0) OnJpegError(cinfo);
}

PictureDecoder pngDecoder = nullptr;

// The decoding steps that may jump back to the error handler's setjmp.
// Its own frame holds no object with a destructor, and `out` lives in the
// caller's, so a jump leaves nothing half-built behind.
bool DecodeJpegInto(jpeg_decompress_struct* cinfo, JpegError* err, const unsigned char* data, size_t size, QImage* out,
                    const char8_t** limit) {
  // setjmp gives 0 when first called and 1 after a jump from OnJpegError. It must come before the
  // first library call, as any of them may fail.
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  cinfo->out_color_space = JCS_EXT_BGRX;  // matches QImage::Format_RGB32 in memory
  // Checked once the header is known and before any memory is taken for the pixels. The limit is
  // 67,108,864 pixels, so 8192 x 8192 still passes.
  if (static_cast<unsigned long long>(cinfo->image_width) * cinfo->image_height > 64ull * 1024 * 1024) {
    *limit = u8"JPEG: obrazek jest za duży";
    return false;
  }
  jpeg_start_decompress(cinfo);
  *out = QImage(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height), QImage::Format_RGB32);
  if (out->isNull()) {
    *limit = u8"JPEG: za mało pamięci na obrazek";
    return false;
  }
  while (cinfo->output_scanline < cinfo->output_height) {
    // Each row is decoded straight into the image's own memory, which works because the colour
    // space set above has the same four bytes per pixel.
    JSAMPROW row = out->scanLine(static_cast<int>(cinfo->output_scanline));
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

std::string LowerExtension(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: "a.b/pic" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

namespace {

// The top byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

namespace {

// Where the rows of a plain BMP lie, from its first 54 bytes and the size
// of the whole file; false for any other kind of file.
struct PlainBmpLayout {
  int32_t width = 0;
  // The number of rows, positive whichever way they are stored.
  int64_t rows = 0;
  bool bottomUp = true;
  uint32_t offset = 0;
  // Bytes from one stored row to the next, padding included.
  int64_t stride = 0;
};

constexpr size_t kPlainBmpHeader = 14 + 40;

// `data` needs only the first 54 bytes, while `fileSize` is that of the whole file, so
// PlainBmpSize can check a picture without reading its pixels. Accepted are uncompressed 24-bit
// pictures with a 40-byte info header; `l` may be partly filled when the result is false.
bool ReadPlainBmpLayout(const unsigned char* data, size_t headerBytes, uint64_t fileSize, PlainBmpLayout& l) {
  if (!data || headerBytes < kPlainBmpHeader || data[0] != 'B' || data[1] != 'M') return false;
  const unsigned char* info = data + 14;
  l.offset = Le32(data + 10);
  l.width = static_cast<int32_t>(Le32(info + 4));
  const int32_t height = static_cast<int32_t>(Le32(info + 8));
  if (Le32(info) != 40 || Le16(info + 12) != 1 || Le16(info + 14) != 24 || Le32(info + 16) != 0 || l.width <= 0 ||
      height == 0 || height == INT32_MIN || l.offset < kPlainBmpHeader)
    return false;
  // A negative height means that the top row is stored first.
  l.bottomUp = height > 0;
  l.rows = l.bottomUp ? height : -int64_t(height);
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  l.stride = (int64_t(l.width) * 3 + 3) / 4 * 4;
  // The order of the tests matters. The pixel limit keeps the product of stride and rows small,
  // and the offset is compared with the file size before the subtraction, which would otherwise
  // wrap round.
  return int64_t(l.width) * l.rows <= 16ll * 1024 * 1024 && l.offset <= fileSize &&
         uint64_t(l.stride * l.rows) <= fileSize - l.offset;
}

}  // namespace

QImage DecodePlainBmp(const unsigned char* data, size_t size) {
  PlainBmpLayout l;
  if (!ReadPlainBmpLayout(data, size, size, l)) return QImage();
  QImage image(l.width, static_cast<int>(l.rows), QImage::Format_RGB32);
  if (image.isNull()) return QImage();
  for (int64_t y = 0; y < l.rows; ++y) {
    // Image row 0 is the top one; in a bottom-up file of 3 rows it is read from stored row 2.
    const unsigned char* src = data + l.offset + l.stride * (l.bottomUp ? l.rows - 1 - y : y);
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    // The file stores blue, green, red; the alpha byte is set to opaque.
    for (int32_t x = 0; x < l.width; ++x, src += 3) dst[x] = 0xFF000000u | (src[2] << 16) | (src[1] << 8) | src[0];
  }
  return image;
}

// Checks from the header alone that the file is long enough for the rows it claims, before Qt's
// reader sees it. 26 bytes reach the end of the short 12-byte header, and the longer kinds need 34
// to include the compression field.
bool BmpIsWhole(const unsigned char* p, size_t size) {
  if (!p || size < 26 || p[0] != 'B' || p[1] != 'M' || size > static_cast<size_t>(std::numeric_limits<int>::max()))
    return false;
  const uint32_t offBits = Le32(p + 10), headerSize = Le32(p + 14);
  uint64_t width, height, bits, compression = 0;
  if (headerSize == 12) {
    width = Le16(p + 18);
    height = Le16(p + 20);
    bits = Le16(p + 24);
  } else {
    if (size < 34) return false;
    // Widened to 64 bits before abs, since the lowest 32-bit value has no positive counterpart in
    // 32 bits.
    width = uint64_t(std::abs(int64_t(int32_t(Le32(p + 18)))));
    height = uint64_t(std::abs(int64_t(int32_t(Le32(p + 22)))));
    bits = Le16(p + 28);
    compression = Le32(p + 30);
  }
  // Ties the claimed pixels to the bytes really present, so a tiny file cannot ask for a huge
  // image. It comes before the run-length case, which has no other size check here.
  if (width * height > size * MaxBmpPixelsPerByte) return false;
  // Run-length data: its length says nothing of the rows; the reader checks it.
  if (compression != 0 && compression != 3) return true;
  // Rounds the row's bits up to whole 32-bit words: 33 pixels of 1 bit take 8 bytes.
  const uint64_t rowBytes = (bits * width + 31) / 32 * 4;
  return uint64_t(offBits) + rowBytes * height <= size;
}

QImage ReadWholeBmp(const unsigned char* data, size_t size) {
  if (!BmpIsWhole(data, size)) return QImage();
  // Wraps the caller's bytes without copying them, so `data` must stay valid until the read below
  // is over.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  // Qt's reader reads the header for itself: what it makes of it is held to
  // the same limit.
  const QSize claimed = reader.size();
  if (!claimed.isValid() || uint64_t(claimed.width()) * uint64_t(claimed.height()) > size * MaxBmpPixelsPerByte)
    return QImage();
  return reader.read();
}

QImage DecodeJpeg(const unsigned char* data, size_t size, std::string* error) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  // Zeroed so that jpeg_destroy_decompress finds nothing to free if creating the decoder itself
  // fails.
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.emit_message = OnJpegMessage;
  err.message[0] = 0;
  QImage image;
  const char8_t* limit = nullptr;
  const bool ok = DecodeJpegInto(&cinfo, &err, data, size, &image, &limit);
  // Runs after success, a refused size and a jump alike, so the decoder's memory is released on
  // each way out.
  jpeg_destroy_decompress(&cinfo);
  if (ok) return image;
  // `limit` is set only when our own checks refused the picture; otherwise the text is the one
  // OnJpegError stored.
  if (error) *error = limit ? Utf8Bytes(limit) : std::string("JPEG: ") + err.message;
  return QImage();
}

namespace {

// The extensions jpg, jpeg, png and bmp decide by themselves; with any other, the leading bytes
// do. PNG data named "x.dat" thus goes to the PNG decoder, but named "x.bmp" it is treated as a
// BMP. `reason` must not be null.
QImage DecodeBytes(const unsigned char* data, size_t size, const std::string& ext, std::string* reason) {
  if (ext == "jpg" || ext == "jpeg") return DecodeJpeg(data, size, reason);
  static const unsigned char kPngSignature[4] = {0x89, 'P', 'N', 'G'};
  const bool pngBytes = size >= 4 && std::memcmp(data, kPngSignature, 4) == 0;
  if (ext == "png" || (ext != "bmp" && pngBytes)) {
    if (pngDecoder) return pngDecoder(data, size, reason);
    *reason = Utf8Bytes(u8"brak dekodera PNG");
    return QImage();
  }
  const bool bmpBytes = size >= 2 && data[0] == 'B' && data[1] == 'M';
  if (ext == "bmp" || bmpBytes) {
    // The plain decoder takes the common 24-bit layout; whatever it turns down gets a second
    // chance with Qt's reader.
    if (QImage plain = DecodePlainBmp(data, size); !plain.isNull()) return plain;
    return ReadWholeBmp(data, size);
  }
  QImage image;
  if (size <= static_cast<size_t>(std::numeric_limits<int>::max())) image.loadFromData(data, static_cast<int>(size));
  return image;
}

QImage DecodePictureFile(std::string_view path, std::string* error) {
  // The bytes are only read here, never cleared first.
  FileBuffer bytes;
  if (!ReadFileBuffer(path, bytes)) {
    if (error) *error = Utf8Bytes(u8"Nie można otworzyć obrazka: ") + ToSlashes(path);
    return QImage();
  }
  std::string reason;
  QImage image =
      DecodeBytes(reinterpret_cast<const unsigned char*>(bytes.begin()), bytes.size, LowerExtension(path), &reason);
  if (image.isNull() && error)
    *error = Utf8Bytes(u8"Obrazek jest uszkodzony albo niepełny: ") + ToSlashes(path) +
             (reason.empty() ? std::string() : " (" + reason + ")");
  return image;
}

// Decoded pictures by their real file, while the file keeps its size and
// time: screens share many pictures (button strips, headers, tab pictures),
// and each is decoded once. The least recently used go first beyond the
// limit; an image handed out stays valid (images share their pixels).
class PictureCache {
 public:
  QImage Find(const std::string& real, const TFileVersion& version) {
    auto it = entries_.find(real);
    if (it == entries_.end()) return QImage();
    // The file has changed since it was decoded, so the old picture is dropped and the caller
    // decodes it again.
    if (!(it->second.version == version)) {
      Drop(it);
      return QImage();
    }
    // splice moves the list node without copying it, so the iterator stored in `place` stays
    // valid.
    order_.splice(order_.begin(), order_, it->second.place);
    return it->second.image;
  }
  void Clear() {
    entries_.clear();
    order_.clear();
    bytes_ = 0;
  }
  void Keep(const std::string& real, const TFileVersion& version, const QImage& image) {
    const size_t bytes = static_cast<size_t>(image.sizeInBytes());
    // A picture above a quarter of the limit (12 MiB, or 2048 x 1536 at four bytes a pixel) is not
    // kept, as it would push out many small ones.
    if (bytes > kLimit / 4) return;
    // The old entry goes first; otherwise its list node would stay behind and its bytes would be
    // counted twice.
    if (auto it = entries_.find(real); it != entries_.end()) Drop(it);
    order_.push_front(real);
    entries_[real] = Entry{image, version, bytes, order_.begin()};
    bytes_ += bytes;
    while (bytes_ > kLimit && !order_.empty()) Drop(entries_.find(order_.back()));
  }

 private:
  static constexpr size_t kLimit = 48u << 20;
  struct Entry {
    QImage image;
    TFileVersion version;
    size_t bytes;
    std::list<std::string>::iterator place;
  };
  // The one place that removes a single entry, keeping the map, the list and the byte count in
  // step. The map entry is erased last because the other two steps read from it.
  void Drop(std::unordered_map<std::string, Entry>::iterator it) {
    bytes_ -= it->second.bytes;
    order_.erase(it->second.place);
    entries_.erase(it);
  }
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> order_;  // most recently used first
  size_t bytes_ = 0;
};

PictureCache& Cache() {
  static PictureCache cache;
  return cache;
}

}  // namespace

void SetPngDecoder(PictureDecoder decoder) {
  if (decoder == pngDecoder) return;
  pngDecoder = decoder;
  Cache().Clear();  // what was decoded with another decoder
}

QImage LoadPicture(std::string_view path, std::string* error) {
  const std::string real = Resolve(path);
  const std::optional<TFileVersion> version = real.empty() ? std::nullopt : FileVersionOf(real);
  if (!version) return DecodePictureFile(path, error);  // says why
  if (QImage cached = Cache().Find(real, *version); !cached.isNull()) return cached;
  // The version was taken before this decoding. If the file is replaced meanwhile, the picture is
  // stored under the old version and the next Find drops it.
  QImage image = DecodePictureFile(path, error);
  if (!image.isNull()) Cache().Keep(real, *version, image);
  return image;
}

// Reads only the header, for callers that need the size before the pixels. The result is invalid
// for any BMP that DecodePlainBmp would turn down by its layout, even if LoadPicture can still
// show it.
QSize PlainBmpSize(std::string_view path) {
  uint64_t size = 0;
  const int fd = OpenPlainFile(path, &size);
  if (fd < 0) return QSize();
  unsigned char head[kPlainBmpHeader];
  const bool read = ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
  ::close(fd);
  PlainBmpLayout l;
  if (!read || !ReadPlainBmpLayout(head, sizeof head, size, l)) return QSize();
  return QSize(l.width, static_cast<int>(l.rows));
}

}  // namespace platform
