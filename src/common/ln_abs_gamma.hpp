// ln |Gamma(x)| for real x without the global sign that std::lgamma writes
// (signgam): calls on several threads would race on it.
#pragma once

#include <math.h>

namespace kestrom {

inline double ln_abs_gamma(double x) {
  int sign = 0;
  return ::lgamma_r(x, &sign);
}

}  // namespace kestrom
