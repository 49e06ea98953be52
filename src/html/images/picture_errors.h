// Exceptions of the picture decoders (PNG, GIF, zlib streams).
#pragma once
#include "platform/exception.h"

// Every error of the PNG reader and writer. The message carries the
// handler's prefix (see png_image.h).
class EPNGImageException : public Exception {
 public:
  using Exception::Exception;
};

// An inflate stream failed or was used the wrong way.
class EZDecompressionError : public Exception {
 public:
  using Exception::Exception;
};

// A deflate stream failed.
class EZCompressionError : public Exception {
 public:
  using Exception::Exception;
};

// A picture could not be decoded or built ("TGif: ..." for GIF pictures).
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};
