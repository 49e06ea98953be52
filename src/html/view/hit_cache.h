// The character count a hit test measured last. It is remembered for one
// line of one section in one layout, so an answer never outlives the layout
// it was measured in, nor passes to another document whose section happens
// to reuse the same memory.
#pragma once
#include <cstdint>
#include <optional>

namespace hitcache {

// A number for each layout, never repeated while the program runs.
std::uint64_t NextLayoutSerial();

struct TCharCountKey {
  const void* Section = nullptr;
  int Line = -1;
  std::uint64_t LayoutSerial = 0;
  int Start = -1;  // the first character measured
  int Width = -1;  // the width the characters had to fit
  bool operator==(const TCharCountKey&) const = default;
};

class TCharCountCache {
 public:
  std::optional<int> Find(const TCharCountKey& key) const {
    if (valid_ && key == key_) return count_;
    return std::nullopt;
  }
  void Store(const TCharCountKey& key, int count) {
    key_ = key;
    count_ = count;
    valid_ = true;
  }
  void Clear() { valid_ = false; }

 private:
  TCharCountKey key_;
  int count_ = 0;
  bool valid_ = false;
};

}  // namespace hitcache
