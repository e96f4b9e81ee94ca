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
  // A value of 10^14 or more takes at least 13 steps: after k < 13 of them
  // it is above 10^(14-k) (1 - 13u) > 10, so the loop's test would pass.
  // Those steps are taken without it.
  bool many[N];
  bool any_big = false;
  for (int j = 0; j < N; ++j) {
    many[j] = std::abs(m[j]) >= 1.0e14;
    any_big = any_big || many[j];
  }
  if (any_big) {
    for (int k = 0; k < 13; ++k) {
      for (int j = 0; j < N; ++j) {
        const double q = m[j] / TEN;
        m[j] = many[j] ? q : m[j];
      }
    }
    for (int j = 0; j < N; ++j) e[j] = many[j] ? 13.0 : e[j];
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
