// Bounds of the modulus std::abs returns, without calling it: a decision
// that only compares moduli takes std::abs's outcome wherever the bounds
// settle it, and calls std::abs only where they do not.
#pragma once

#include <cmath>

#include "common/types.hpp"

namespace kestrom {

// lo <= std::abs(x) <= hi for every x. std::abs (hypot) lies within 2 ulp
// of |x|, and max(|Re x|, |Im x|) <= |x| <= |Re x| + |Im x|; the bounds are
// widened by 2^-50 (4 ulp) and, near the subnormal range, to 0 and by
// 2^-1060. A NaN part gives hi NaN (every comparison with it fails) and
// lo 0.
struct AbsBounds {
  double lo, hi;
};

inline AbsBounds abs_bounds(const Complex& x) {
  const double u = std::fabs(x.real()), v = std::fabs(x.imag());
  const double mx = u > v ? u : v;
  return {mx >= 0x1p-1000 ? mx * (1.0 - 0x1p-50) : 0.0, (u + v) * (1.0 + 0x1p-50) + 0x1p-1060};
}

// std::fmax without the call, as glibc forms it: y where x > y fails,
// unless y is NaN.
inline double max_of(double x, double y) { return x > y || std::isnan(y) ? x : y; }

}  // namespace kestrom
