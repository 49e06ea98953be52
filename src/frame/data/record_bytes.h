// Little-endian fields of the fixed-size records the learner's files hold.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace record_bytes {

// Stores integers and doubles in byte buffers least significant byte first, so the bytes are the
// same on every host: little-endian hosts copy them whole, others shift them one by one. Doubles
// pass through the 64-bit pair as bit patterns. The caller provides 4 or 8 bytes at p, with no
// alignment needed.
inline void PutLE32(uint8_t* p, int32_t v) {
  // Negative values keep their two's complement bits: -2 becomes 0xFFFFFFFE, stored as FE FF FF
  // FF.
  const uint32_t u = static_cast<uint32_t>(v);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &u, 4);
  } else {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
  }
}

inline int32_t GetLE32(const uint8_t* p) {
  uint32_t u = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&u, p, 4);
  } else {
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  }
  return static_cast<int32_t>(u);
}

inline void PutLE64(uint8_t* p, uint64_t u) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &u, 8);
  } else {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
  }
}

inline uint64_t GetLE64(const uint8_t* p) {
  uint64_t u = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&u, p, 8);
  } else {
    // Widened before the shift, since a promoted int cannot be shifted by 32 or more.
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  }
  return u;
}

// A double as its 8 IEEE bytes, least significant first.
inline void PutDouble(uint8_t* p, double d) { PutLE64(p, std::bit_cast<uint64_t>(d)); }

// Restores the exact bits, so -0.0 keeps its sign.
inline double GetDouble(const uint8_t* p) { return std::bit_cast<double>(GetLE64(p)); }

}  // namespace record_bytes
