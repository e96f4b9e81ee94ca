// The function layer's long double arithmetic: its complex type and unit,
// and the path of the Taylor steps of a differential equation singular at 0
// and 1. Internal.
#pragma once

#include <cmath>
#include <complex>

#include "common/types.hpp"

namespace kestrom {

using LComplex = std::complex<long double>;

// The unit roundoff of long double (64-bit significand).
inline constexpr long double LONG_UNIT = 0x1p-63L;

inline LComplex lc(const Complex& x) { return {x.real(), x.imag()}; }

// From t straight to end in at most max_steps steps, each at most half the
// distance from its start to 0 and 1, so that its Taylor series converges at
// least as 2^-n: step(t, h) takes the solution from t to t + h, false where
// it does not settle. True where t reached end.
template <class Step>
bool walk(LComplex& t, const LComplex& end, int max_steps, Step&& step) {
  for (int k = 0; k < max_steps && t != end; ++k) {
    const long double dist = std::fmin(std::abs(t), std::abs(1.0L - t));
    LComplex h = end - t;
    if (std::abs(h) > 0.5L * dist) h *= 0.5L * dist / std::abs(h);
    if (!step(t, h)) return false;
    t = std::abs(end - (t + h)) < 1e-18L ? end : t + h;
  }
  return t == end;
}

}  // namespace kestrom
