// The scaling of doubles to exponent form, 1 <= |m| < 10 a decade at a time,
// for several numbers at once. Each number goes through exactly the steps it
// would go through alone (one rounded division or multiplication by ten per
// decade); the steps of different numbers are interleaved so that their
// divisions overlap instead of waiting on each other.
#pragma once

#include <cmath>

#include "common/consts.hpp"

namespace kestrom {

template <int N>
inline void to_expform_n(const double (&in)[N], double (&mant)[N], double (&expo)[N]) {
  const double TEN = CONSTS.TEN;
  const double ONE = CONSTS.ONE;
  double m[N];
  double e[N];
  for (int j = 0; j < N; ++j) {
    m[j] = in[j];
    e[j] = CONSTS.ZERO;
  }
  for (;;) {
    bool any = false;
    for (int j = 0; j < N; ++j) {
      const bool big = std::abs(m[j]) >= TEN;
      const double q = m[j] / TEN;
      m[j] = big ? q : m[j];
      e[j] = big ? e[j] + ONE : e[j];
      any = any || big;
    }
    if (!any) break;
  }
  for (int j = 0; j < N; ++j) {
    if (std::abs(m[j]) < ONE && m[j] != CONSTS.ZERO) {
      do {
        m[j] = m[j] * TEN;
        e[j] = e[j] - ONE;
      } while (std::abs(m[j]) < ONE);
    }
    mant[j] = m[j];
    expo[j] = e[j];
  }
}

}  // namespace kestrom
