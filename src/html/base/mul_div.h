// a × b / c over 32-bit sizes, worked out in 64 bits so the product never
// overflows. Two kinds, named by how they end: sharing widths among table
// columns drops the fraction (the caller hands out what is left over);
// scaling a page's measures or a picture's grey levels rounds to the
// nearest.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace muldiv_detail {
inline int ClampToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace muldiv_detail

// a × b / c with the fraction dropped (towards zero), held within the int
// range; 0 when c is 0.
inline int MulDivTrunc(int a, int b, int c) {
  if (c == 0) return 0;
  return muldiv_detail::ClampToInt(std::int64_t{a} * b / c);
}

// a × b / c rounded to the nearest integer, halves away from zero, held
// within the int range; -1 when c is 0 (nothing to scale by).
inline int MulDivRound(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = std::int64_t{a} * b;
  std::int64_t q = product / c;
  const std::int64_t r = product % c;
  // |r| is below |c|, so twice it stays far inside 64 bits.
  if (2 * (r < 0 ? -r : r) >= (c < 0 ? -std::int64_t{c} : std::int64_t{c})) q += (product < 0) != (c < 0) ? -1 : 1;
  return muldiv_detail::ClampToInt(q);
}
