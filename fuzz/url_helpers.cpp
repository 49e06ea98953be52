// URL combining, splitting and searching on any bytes: the first line is the
// base, the rest the relative reference.
#include "html/base/url_helpers.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t nl = text.find('\n');
  const std::string base = nl == std::string::npos ? text : text.substr(0, nl);
  const std::string rel = nl == std::string::npos ? std::string() : text.substr(nl + 1);
  const std::string combined = UrlCombine(base, rel);
  (void)UrlIsFull(combined);
  (void)UrlProtocol(rel);
  std::string protocol, user, password, host, port, path;
  UrlSplit(text, protocol, user, password, host, port, path);
  UrlSplit(combined, protocol, user, password, host, port, path);
  const int n = size ? static_cast<int8_t>(data[0]) : 0;
  const int pos = NthPos(rel.substr(0, 3), base, n);
  if (n < 0 && (pos < 0 || pos > static_cast<int>(base.size()))) __builtin_trap();
  return 0;
}
