// File URLs of any bytes turned into paths: no NUL may appear that the input
// did not hold, and the path never grows.
#include "html/base/html_utils.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  const std::string path = FileUrlToPath(url);
  if (path.size() > url.size()) __builtin_trap();
  if (url.find('\0') == std::string::npos && path.find('\0') != std::string::npos) __builtin_trap();
  (void)UrlToFilePath(url, "C:\\Site");
  std::string s = url;
  DecodePercentEscapes(s);
  return 0;
}
