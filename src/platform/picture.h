// Loading the course's pictures: BMP through Qt's reader (the plain 24-bit
// kind the course uses through a decoder of its own, which is faster; a cut
// or over-claiming BMP is refused), JPEG through
// libjpeg, PNG through the decoder the HTML engine's image unit registers,
// chosen by the file's extension as the picture classes do; PNG bytes under
// another name (not ".bmp") go to that decoder too, never to Qt's reader.
#pragma once
#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Loads the picture at `path` (found through Resolve). A null image when
// the file is missing, damaged or cannot be decoded; `error` (when given)
// says why, in Polish (UTF-8), with the file's name in the system's
// separators.
// A picture is decoded once while its file keeps its size and time; later
// loads share the decoded pixels.
QImage LoadPicture(std::string_view path, std::string* error = nullptr);

// A decoder of one picture format: the picture of the bytes, or a null
// image with `error` (when given) saying why. It must not throw.
using PictureDecoder = QImage (*)(const unsigned char* data, size_t size, std::string* error);

// Sets the decoder of ".png" files (nullptr takes it away). The image unit
// registers its own at start-up; until one is set a PNG file gives no
// picture.
void SetPngDecoder(PictureDecoder decoder);

// Decodes the plain kind of BMP that course pictures are: an info header of
// 40 bytes, 24 bits per pixel, no compression, rows bottom-up or top-down,
// all rows present. A null image for any other bytes (which ReadWholeBmp
// then reads). The pixels are those Qt's reader gives, in Format_RGB32.
QImage DecodePlainBmp(const unsigned char* data, size_t size);

// The size of the picture at `path` when it is a plain BMP whole enough
// for DecodePlainBmp, from its header and its length alone; an invalid size
// for any other file.
QSize PlainBmpSize(std::string_view path);

// Whether BMP bytes hold the whole picture their header promises: an
// uncompressed picture must hold every row, and no header may claim more
// than MaxBmpPixelsPerByte pixels a byte of the file. Qt's reader fills
// the rows it cannot read with whatever memory held and makes a huge
// picture out of a few bytes, so no other BMP goes to it.
constexpr uint64_t MaxBmpPixelsPerByte = 1024;
bool BmpIsWhole(const unsigned char* data, size_t size);

// Decodes BMP bytes with Qt's reader when BmpIsWhole; a null image for any
// other bytes.
QImage ReadWholeBmp(const unsigned char* data, size_t size);

// Decodes JPEG bytes with libjpeg; a null image on failure.
QImage DecodeJpeg(const unsigned char* data, size_t size, std::string* error = nullptr);

}  // namespace platform
