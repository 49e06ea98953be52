// Loading the course's pictures: BMP through Qt's reader, JPEG through
// libjpeg, PNG through the decoder the HTML engine's image unit registers,
// chosen by the file's extension as the picture classes do; PNG bytes under
// another name (not ".bmp") go to that decoder too, never to Qt's reader.
#pragma once
#include <QImage>
#include <string>
#include <string_view>

namespace platform {

// Loads the picture at `path` (found through Resolve). A null image when
// the file is missing or cannot be decoded; `error` (when given) says why.
QImage LoadPicture(std::string_view path, std::string* error = nullptr);

// A decoder of one picture format: the picture of the bytes, or a null
// image with `error` (when given) saying why. It must not throw.
using PictureDecoder = QImage (*)(const unsigned char* data, size_t size, std::string* error);

// Sets the decoder of ".png" files (nullptr takes it away). The image unit
// registers its own at start-up; until one is set a PNG file gives no
// picture.
void SetPngDecoder(PictureDecoder decoder);

// Decodes JPEG bytes with libjpeg; a null image on failure.
QImage DecodeJpeg(const unsigned char* data, size_t size, std::string* error = nullptr);

}  // namespace platform
