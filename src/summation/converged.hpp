// The summation's convergence test |p - c| < tol |c| on complex values.
#pragma once

#include <cmath>

#include "common/types.hpp"

namespace kestrom::detail {

// With finite parts the moduli |p - c| and |c| can still overflow (parts
// near the largest double): the test is then decided on the values scaled
// by 1/4, exactly, where an infinite |c| would pass any distance.
inline bool moduli_fit(const Complex& p, const Complex& c, double tol) {
  const double cm = std::abs(c);
  if (cm <= 0x1.fffffffffffffp1023) return true;
  if (!(std::isfinite(p.real()) && std::isfinite(p.imag()) && std::isfinite(c.real()) &&
        std::isfinite(c.imag()))) {
    return true;
  }
  const Complex ps = p * 0.25, cs = c * 0.25;
  return std::abs(ps - cs) < tol * std::abs(cs);
}

// std::abs(p - c) < tol * std::abs(c), decided where it can be on the
// squared moduli, without the two hypot calls. With a = |p - c|^2 and
// b = |c|^2 formed in doubles (the difference rounded as p - c rounds it)
// and t = tol^2 b: where a, b and t lie in [2^-960, 2^960] and tol in
// [2^-60, 2^60], nothing overflows or underflows (an underflowed square is
// off by at most 2^-1075, far below a), so a and t are within 4u of the
// exact squares and hypot and the product by tol within 3u of the moduli
// (u = 2^-53). A relative gap of 2^-30 between a and t then decides the
// comparison of the moduli the same way; p - c = 0 makes the left side 0
// against a positive right side. Everything else, NaN and infinities
// among it, takes the expression itself.
inline bool converged(const Complex& p, const Complex& c, double tol) {
  const Complex d = p - c;
  const double a = d.real() * d.real() + d.imag() * d.imag();
  const double b = c.real() * c.real() + c.imag() * c.imag();
  const double t = (tol * tol) * b;
  constexpr double lo = 0x1p-960, hi = 0x1p960, gap = 0x1p-30;
  if (tol >= 0x1p-60 && tol <= 0x1p60 && b >= lo && b <= hi && t >= lo && t <= hi) {
    if (d.real() == 0.0 && d.imag() == 0.0) return true;
    if (a >= lo && a <= hi) {
      if (a < t * (1.0 - gap)) return true;
      if (a > t * (1.0 + gap)) return false;
    }
  }
  return std::abs(d) < tol * std::abs(c) && moduli_fit(p, c, tol);
}

}  // namespace kestrom::detail
