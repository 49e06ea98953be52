#include "html/view/hit_cache.h"

namespace hitcache {

std::uint64_t NextLayoutSerial() {
  // One thread draws and lays out; a plain counter is enough.
  static std::uint64_t serial = 0;
  return ++serial;
}

}  // namespace hitcache
