// The exponent-form operations on values, inline: each reads its operands
// before it forms anything, so a composition of them is free of aliasing and
// the compiler keeps the parts in registers. emult, ediv, eadd and esub are
// these; a composition gives the doubles the routines give one by one.
#pragma once

#include <cmath>

#include "common/consts.hpp"
#include "expform/pow10.hpp"

namespace kestrom::ex {

// m * 10^e.
struct Num {
  double m;
  double e;
};

inline Num mul(Num a, Num b) {
  Num r{a.m * b.m, a.e + b.e};
  // Two normalised mantissas give a product below 100: one step suffices.
  if (std::abs(r.m) >= CONSTS.TEN) {
    r.m = r.m / CONSTS.TEN;
    r.e = r.e + CONSTS.ONE;
  }
  return r;
}

inline Num div(Num a, Num b) {
  Num r{a.m / b.m, a.e - b.e};
  // The quotient of two normalised non-zero mantissas lies above 0.1.
  if (std::abs(r.m) < CONSTS.ONE && r.m != CONSTS.ZERO) {
    r.m = r.m * CONSTS.TEN;
    r.e = r.e - CONSTS.ONE;
  }
  return r;
}

// The scaling of a sum to 1 <= |m| < 10; an exact zero stays zero with its
// exponent.
inline Num normalised(double s, double e) {
  while (std::abs(s) >= CONSTS.TEN) {
    s = s / CONSTS.TEN;
    e = e + CONSTS.ONE;
  }
  if (std::abs(s) < CONSTS.ONE && s != CONSTS.ZERO) {
    do {
      s = s * CONSTS.TEN;
      e = e - CONSTS.ONE;
    } while (std::abs(s) < CONSTS.ONE);
  }
  return Num{s, e};
}

inline Num add(Num a, Num b) {
  const double d = a.e - b.e;
  // An operand more than 36 decades below the other is dropped, unless the
  // larger one is zero: a zero mantissa carries no weight whatever its exponent.
  if (d > 36.0) return a.m == CONSTS.ZERO ? b : a;
  if (d < -36.0) return b.m == CONSTS.ZERO ? a : b;
  return normalised(a.m * pow_ten(d) + b.m, b.e);
}

inline Num sub(Num a, Num b) { return add(a, Num{-CONSTS.ONE * b.m, b.e}); }

}  // namespace kestrom::ex
