// Loading the course's pictures: BMP through Qt's reader, JPEG through
// libjpeg, chosen by the file's extension as the picture classes do.
#pragma once
#include <QImage>
#include <string>
#include <string_view>

namespace platform {

// Loads the picture at `path` (found through Resolve). A null image when
// the file is missing or cannot be decoded; `error` (when given) says why.
QImage LoadPicture(std::string_view path, std::string* error = nullptr);

// Decodes JPEG bytes with libjpeg; a null image on failure.
QImage DecodeJpeg(const unsigned char* data, size_t size, std::string* error = nullptr);

}  // namespace platform
