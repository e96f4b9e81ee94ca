// Building exponent-form complexes for the tests.
#pragma once

#include "common/types.hpp"

namespace kestrom::testing {

// (rm * 10^re) + i (im * 10^ie).
inline ExpComplex ec(double rm, double re, double im, double ie) {
  ExpComplex c;
  c(1, 1) = rm;
  c(1, 2) = re;
  c(2, 1) = im;
  c(2, 2) = ie;
  return c;
}

}  // namespace kestrom::testing
