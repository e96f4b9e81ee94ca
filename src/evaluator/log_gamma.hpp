// ln Gamma for the routes of 2F1, and where cgamma's Stirling series is
// unreliable.
#pragma once

#include <cmath>

#include "common/types.hpp"

namespace kestrom {

// A complex gamma argument in the left half-plane with |x| >= 10 and a small
// imaginary part: there cgamma's unshifted Stirling series misses a term of
// order exp(-2 pi |Im x|).
inline bool stirling_unreliable(const Complex& x) {
  return x.imag() != 0.0 && x.real() < 0.0 && std::fabs(x.imag()) < 6.0 &&
         std::hypot(x.real(), x.imag()) >= 10.0;
}

// ln Gamma(x) (phase not reduced), also where stirling_unreliable(x).
Complex log_gamma(const Complex& x);

}  // namespace kestrom
