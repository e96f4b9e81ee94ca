// The nearest-integer test shared by cgamma's pole test and the screening
// of the 2F1 continuation.
#pragma once

#include <cmath>
#include <cstdint>

namespace kestrom {

// The integer nearest to x, halves away from zero (x +- 0.5, then truncation),
// as a 32-bit integer. Returns false, without converting, when that integer
// lies outside the 32-bit range (or x is not finite): such an x is never
// taken for an integer.
inline bool nearest_int32(double x, std::int32_t& n) {
  const double t = x >= 0.0 ? x + 0.5 : x - 0.5;
  // Truncation toward zero fits in 32 bits exactly when -2^31 - 1 < t < 2^31.
  if (!(t > -2147483649.0 && t < 2147483648.0)) return false;
  n = static_cast<std::int32_t>(t);
  return true;
}

// Whether x lies within tol of the integer nearest_int32 finds (false when
// there is none).
inline bool near_int32(double x, double tol) {
  std::int32_t n = 0;
  return nearest_int32(x, n) && std::fabs(static_cast<double>(n) - x) <= tol;
}

}  // namespace kestrom
