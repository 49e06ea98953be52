#include "platform/picture.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace platform {
namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// A warning means corrupt or cut data that the library would paper over
// (grey rows, a made-up end): such a picture is refused.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnJpegError(cinfo);
}

PictureDecoder pngDecoder = nullptr;

// The decoding steps that may jump back to the error handler's setjmp.
// Its own frame holds no object with a destructor, and `out` lives in the
// caller's, so a jump leaves nothing half-built behind.
bool DecodeJpegInto(jpeg_decompress_struct* cinfo, JpegError* err, const unsigned char* data, size_t size,
                    QImage* out, const char** limit) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  cinfo->out_color_space = JCS_EXT_BGRX;  // matches QImage::Format_RGB32 in memory
  if (static_cast<unsigned long long>(cinfo->image_width) * cinfo->image_height > 64ull * 1024 * 1024) {
    *limit = "JPEG: picture too large";
    return false;
  }
  jpeg_start_decompress(cinfo);
  *out = QImage(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height), QImage::Format_RGB32);
  if (out->isNull()) {
    *limit = "JPEG: out of memory";
    return false;
  }
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = out->scanLine(static_cast<int>(cinfo->output_scanline));
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

std::string LowerExtension(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

void SetPngDecoder(PictureDecoder decoder) { pngDecoder = decoder; }

QImage DecodeJpeg(const unsigned char* data, size_t size, std::string* error) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.emit_message = OnJpegMessage;
  err.message[0] = 0;
  QImage image;
  const char* limit = nullptr;
  const bool ok = DecodeJpegInto(&cinfo, &err, data, size, &image, &limit);
  jpeg_destroy_decompress(&cinfo);
  if (ok) return image;
  if (error) *error = limit ? std::string(limit) : std::string("JPEG: ") + err.message;
  return QImage();
}

QImage LoadPicture(std::string_view path, std::string* error) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) {
    if (error) *error = "cannot open " + std::string(path);
    return QImage();
  }
  const std::string ext = LowerExtension(path);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
  if (ext == "jpg" || ext == "jpeg") return DecodeJpeg(data, bytes->size(), error);
  static const unsigned char kPngSignature[4] = {0x89, 'P', 'N', 'G'};
  const bool pngBytes = bytes->size() >= 4 && std::memcmp(data, kPngSignature, 4) == 0;
  if (ext == "png" || (ext != "bmp" && pngBytes)) {
    if (pngDecoder) return pngDecoder(data, bytes->size(), error);
    if (error) *error = "no PNG decoder for " + std::string(path);
    return QImage();
  }
  QImage image;
  if (!image.loadFromData(data, static_cast<int>(bytes->size()), ext == "bmp" ? "BMP" : nullptr)) {
    if (error) *error = "cannot read the picture " + std::string(path);
    return QImage();
  }
  return image;
}

}  // namespace platform
