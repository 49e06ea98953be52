// The one exception tree of the program. Library code throws these; the
// program body reports what reaches it in a message box and goes on.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/paths.h"

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A text that should hold a number does not.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A file could not be opened, read or written.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// The error for a file that cannot be opened, its name given with the
// system's separators (course names come with backslashes).
inline EInOutError CannotOpenFile(std::string_view path) {
  return EInOutError("Cannot open file \"" + platform::ToSlashes(path) + "\"");
}

// Malformed input to a parser or decoder.
class EParseError : public Exception {
 public:
  using Exception::Exception;
};
