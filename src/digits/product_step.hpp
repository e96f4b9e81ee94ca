// The summation's product step: a complex DigitArray times a split complex
// multiplier, formed as cmpmul by the high and by the low parts and cmpadd
// of the two would form it, through armult, aradd and arsub, with the
// products and sums whose operands are zero left out.
#pragma once

#include <cmath>

#include "common/consts.hpp"
#include "common/arrays.hpp"
#include "digits/aradd.hpp"
#include "digits/armult.hpp"
#include "digits/arsub.hpp"
#include "digits/digits.hpp"

namespace kestrom {

namespace step {

// An intermediate result of a complex operation: held in an array, or known
// to be zero (digits 0, sign ONE) with exponent e and held nowhere.
struct Part {
  DigitArray* a = nullptr;
  double e = 0.0;
};

inline Part zero_part(double e = 0.0) { return Part{nullptr, e}; }

// Whether sum(x, y) with X = *x.a and y a zero of exponent e returns x
// (otherwise it returns a zero).
inline bool sum_with_zero_keeps(const DigitArray& X, double e, int L) {
  const double HALF = CONSTS.HALF;
  if (X[1] < HALF && X[1] > -HALF) return false;
  // As in aradd: the rounded difference is <= -L exactly when d - HALF is.
  const double d = X[L + 1] - e;
  return d > 0.0 || !(d - HALF <= -static_cast<double>(L));
}

// x + y, or x - y when `negate_y`, with the outcome of aradd: an operand that
// is zero is taken over from the other one, including the rule that a zero y
// whose exponent lies L or more places above that of x gives zero. A general
// sum goes into `out`; otherwise the result may be an operand's array (whose
// sign is negated in place when y is taken over for a difference).
inline Part sum(Part x, Part y, bool negate_y, DigitArray& out, int L, double RADIX) {
  const double HALF = CONSTS.HALF;
  if (x.a == nullptr) {
    if (y.a == nullptr) return zero_part();
    DigitArray& Y = *y.a;
    if (Y[1] < HALF) return zero_part();
    if (negate_y) Y[-1] = -CONSTS.ONE * Y[-1];
    return y;
  }
  const DigitArray& X = *x.a;
  if (y.a == nullptr) return sum_with_zero_keeps(X, y.e, L) ? x : zero_part();
  const DigitArray& Y = *y.a;
  if (negate_y) {
    arsub(X, Y, out, L, RADIX);
  } else {
    aradd(X, Y, out, L, RADIX);
  }
  return Part{&out, 0.0};
}

// A product X * c that is zero needs no pass; m = multiplier(c).
inline Part product(const DigitArray& X, const Multiplier& m, DigitArray& T, int L, double RADIX,
                    int shift) {
  if (m.zero || X[1] <= CONSTS.EPS) return zero_part();
  armult(X, m, T, L, RADIX, shift);
  return Part{&T, 0.0};
}

inline Part product(const DigitArray& X, double c, DigitArray& T, int L, double RADIX,
                    int shift) {
  return product(X, multiplier(c, RADIX, shift), T, L, RADIX, shift);
}

// (R, I) = (XR + i XI) * (br + i bi) as cmpmul forms it, with the products
// that are zero left out. T1..T4 hold the four products, R and I the sums.
inline void cmul(const DigitArray& XR, const DigitArray& XI, double br, double bi, DigitArray& T1,
                 DigitArray& T2, DigitArray& T3, DigitArray& T4, DigitArray& OR, DigitArray& OI,
                 Part& R, Part& I, int L, double RADIX, int shift) {
  const Multiplier mr = multiplier(br, RADIX, shift);
  const Multiplier mi = multiplier(bi, RADIX, shift);
  const Part p1 = product(XR, mr, T1, L, RADIX, shift);
  const Part p2 = product(XI, mi, T2, L, RADIX, shift);
  R = sum(p1, p2, true, OR, L, RADIX);
  const Part p3 = product(XR, mi, T3, L, RADIX, shift);
  const Part p4 = product(XI, mr, T4, L, RADIX, shift);
  I = sum(p3, p4, false, OI, L, RADIX);
}

// Stores a part into X.
inline void store(const Part& p, DigitArray& X, int L) {
  if (p.a == nullptr) {
    if (!is_canonical_zero(X, L)) set_zero(X, L);
  } else {
    copy_digits(*p.a, X, L);
  }
}

}  // namespace step

// X = X * (hr + lr/RADIX + i (hi + li/RADIX)) as the summation's product
// step forms it: cmpmul by (hr, hi) and by (lr, li), the second product's
// exponents lowered by one (zero included), and cmpadd of the two into X.
// Products that are zero (a zero part of X or of the factor) are left out
// with the outcome they would have had; a zero low part lets the high
// product be formed in place. `scratch` holds twelve arrays distinct from X.
inline void product_step(DigitArray& XR, DigitArray& XI, double hr, double lr, double hi,
                         double li, DigitArray* const (&scratch)[12], int L, double R) {
  const bool low_zero = std::fabs(lr) <= CONSTS.EPS && std::fabs(li) <= CONSTS.EPS;
  if (low_zero && XI[1] <= CONSTS.EPS && std::fabs(hi) <= CONSTS.EPS) {
    // (XR * hr - 0) + 0/RADIX, and an imaginary part that stays zero: the
    // product stays unless sum() turns it into zero against either zero.
    // The exponent difference rounds monotonically, so keeping it against
    // the zero of exponent 0 keeps it against the one of exponent -1 too.
    bool kept = false;
    if (!product_is_zero(XR, hr)) {
      armult(XR, hr, XR, L, R);
      kept = step::sum_with_zero_keeps(XR, 0.0, L);
    }
    if (!kept) step::store(step::zero_part(), XR, L);
    step::store(step::zero_part(), XI, L);
    return;
  }
  const int shift = radix_shift(R);
  step::Part q1r, q1i, q2r, q2i;
  step::cmul(XR, XI, hr, hi, *scratch[0], *scratch[1], *scratch[2], *scratch[3], *scratch[4],
             *scratch[5], q1r, q1i, L, R, shift);
  if (low_zero) {
    q2r = step::zero_part(-1.0);
    q2i = step::zero_part(-1.0);
  } else {
    step::cmul(XR, XI, lr, li, *scratch[6], *scratch[7], *scratch[8], *scratch[9],
               *scratch[10], *scratch[11], q2r, q2i, L, R, shift);
    // The low product is RADIX times smaller, also when it is zero.
    for (step::Part* q : {&q2r, &q2i}) {
      if (q->a == nullptr) {
        q->e = q->e - 1.0;
      } else {
        (*q->a)[L + 1] -= 1.0;
      }
    }
  }
  step::store(step::sum(q1r, q2r, false, XR, L, R), XR, L);
  step::store(step::sum(q1i, q2i, false, XI, L, R), XI, L);
}

}  // namespace kestrom
