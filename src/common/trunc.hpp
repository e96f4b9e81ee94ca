// std::trunc without the library call (a call at -msse2, which has no
// rounding instruction): the same double for every argument.
#pragma once

#include <cmath>
#include <cstdint>

namespace kestrom {

// Below 2^52 in magnitude the conversion to a 64-bit integer truncates
// exactly and the sign restores -0 for (-1, 0]; from 2^52 on, and for
// infinities and NaN, std::trunc itself.
inline double trunc_exact(double x) {
  if (std::fabs(x) < 0x1p52) {
    return std::copysign(static_cast<double>(static_cast<std::int64_t>(x)), x);
  }
  return std::trunc(x);
}

}  // namespace kestrom
