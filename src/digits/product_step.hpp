// The summation's product step: a complex DigitArray times a split complex
// multiplier, formed as cmpmul by the high and by the low parts and cmpadd
// of the two would form it, through armult, aradd and arsub, with the
// products and sums whose operands are zero left out.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/consts.hpp"
#include "common/arrays.hpp"
#include "digits/aradd.hpp"
#include "digits/armult.hpp"
#include "digits/arsub.hpp"
#include "digits/digits.hpp"
#include "digits/fixed_counts.hpp"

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
inline Part sum(Part x, Part y, bool negate_y, DigitArray& out, int L) {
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
    arsub(X, Y, out, L);
  } else {
    aradd(X, Y, out, L);
  }
  return Part{&out, 0.0};
}

// A product X * c that is zero needs no pass; m = multiplier(c).
inline Part product(const DigitArray& X, const Multiplier& m, DigitArray& T, int L) {
  if (m.zero || X[1] <= CONSTS.EPS) return zero_part();
  armult(X, m, T, L);
  return Part{&T, 0.0};
}

inline Part product(const DigitArray& X, double c, DigitArray& T, int L) {
  return product(X, multiplier(c), T, L);
}

// (R, I) = (XR + i XI) * (br + i bi) as cmpmul forms it, with the products
// that are zero left out. T1..T4 hold the four products, R and I the sums.
inline void cmul(const DigitArray& XR, const DigitArray& XI, double br, double bi, DigitArray& T1,
                 DigitArray& T2, DigitArray& T3, DigitArray& T4, DigitArray& OR, DigitArray& OI,
                 Part& R, Part& I, int L) {
  const Multiplier mr = multiplier(br);
  const Multiplier mi = multiplier(bi);
  const Part p1 = product(XR, mr, T1, L);
  const Part p2 = product(XI, mi, T2, L);
  R = sum(p1, p2, true, OR, L);
  const Part p3 = product(XR, mi, T3, L);
  const Part p4 = product(XI, mr, T4, L);
  I = sum(p3, p4, false, OI, L);
}

// Stores a part into X.
inline void store(const Part& p, DigitArray& X, int L) {
  if (p.a == nullptr) {
    if (!is_canonical_zero(X, L)) set_zero(X, L);
  } else {
    copy_digits(*p.a, X, L);
  }
}

// The same where X may have been overwritten by a product formed in place
// (`written`): a zero then replaces whatever X holds.
inline void store(const Part& p, DigitArray& X, int L, bool written) {
  if (p.a == nullptr && written) {
    set_zero(X, L);
  } else {
    store(p, X, L);
  }
}

}  // namespace step

// The multipliers of a split complex factor hr + lr/RADIX + i (hi + li/RADIX),
// found once for all the arrays the factor multiplies.
struct Factor {
  Multiplier hr, lr, hi, li;
  bool low_zero = false;  // lr and li are zero
  bool real = false;      // hi and li are zero
};

// multiplier(c) with the common zero parts found without the whole-number
// test: multiplier(+-0) has sign ONE, |c| 0, zero set and `whole` as the
// test gives it for 0.
inline Multiplier part_multiplier(double c) {
  if (c == 0.0) return Multiplier{CONSTS.ONE, 0.0, true, true};
  return multiplier(c);
}

inline Factor factor(double hr, double lr, double hi, double li) {
  const Multiplier mlr = part_multiplier(lr);
  const Multiplier mhi = part_multiplier(hi);
  const Multiplier mli = part_multiplier(li);
  return Factor{multiplier(hr), mlr, mhi, mli, mlr.zero && mli.zero,
                mhi.zero && mli.zero};
}

namespace step {

// X_j = X_j * m in place for the N distinct arrays X_j, none of them zero,
// m whole with 1 <= |m| < RADIX = 2^SHIFT: armult's integer pass, with the
// digits of all N arrays formed in one loop (N independent carry chains).
// Every carry is at most |m| - 1, so an array whose leading digit times |m|
// reaches RADIX carries a single digit out of digit 1: its digits go one
// place lower as they are formed, the last one into the exponent's place,
// which is set afterwards, as armult drops it. Any other array carries at
// most 1 out of digit 1, which armult's shift then takes in.
// FL is a fixed digit count or 0 (digits/fixed_counts.hpp): the digit loop
// is unrolled for a fixed one.
template <int N, int FL = 0>
[[gnu::always_inline]] inline void armult_whole_in_place(DigitArray* const* X,
                                                         const Multiplier& m, int L_) {
  const int L = digit_count_of<FL>(L_);
  const double ONE = CONSTS.ONE;
  const double HALF = CONSTS.HALF;
  const double ac = m.ac;
  constexpr std::int64_t mask = (std::int64_t{1} << SHIFT) - 1;
  double expo[N];
  bool top[N];
  const double* in[N];
  double* out[N];
  std::int64_t k[N];
  for (int j = 0; j < N; ++j) {
    DigitArray& Y = *X[j];
    expo[j] = Y[L + 1];
    top[j] = Y[1] * ac >= RADIX;
    in[j] = &Y[0];
    out[j] = top[j] ? &Y[1] : &Y[0];
    k[j] = 0;
  }
#pragma GCC unroll 8
  for (int i = L; i >= 1; --i) {
    for (int j = 0; j < N; ++j) {
      const std::int64_t v = static_cast<std::int64_t>(in[j][i] * ac) + k[j];
      k[j] = v >> SHIFT;
      out[j][i] = static_cast<double>(v & mask);
    }
  }
  for (int j = 0; j < N; ++j) {
    DigitArray& Y = *X[j];
    const double sign = m.s * Y[-1];
    if (top[j]) {
      Y[1] = static_cast<double>(k[j]);
      Y[0] = 0.0;
      Y[-1] = sign;
      Y[L + 1] = expo[j] + ONE;
      continue;
    }
    const double carry = static_cast<double>(k[j]);
    double e = expo[j];
    if (carry >= HALF) {
      for (int i = L; i >= 2; --i) Y[i] = Y[i - 1];
      Y[1] = carry;
      e = e + ONE;
    }
    set_fields(Y, sign, e, L);
  }
}

// The pass above, formed for the counts of WholePassCounts.
template <int N>
[[gnu::always_inline]] inline void armult_whole_in_place_l(DigitArray* const* X,
                                                           const Multiplier& m, int L) {
  if (!WholePassCounts::dispatch(L, [&](auto n) __attribute__((always_inline)) {
        armult_whole_in_place<N, decltype(n)::value>(X, m, L);
      })) {
    armult_whole_in_place<N>(X, m, L);
  }
}

// armult(X_j, m, X_j) for the n <= 4 distinct non-zero arrays X_j, m not
// zero; whole multipliers below RADIX take the pass above.
[[gnu::always_inline]] inline void armult_in_place(DigitArray* const* X, int n,
                                                 const Multiplier& m, int L) {
  if (m.whole && m.ac < RADIX) {
    switch (n) {
      case 4:
        armult_whole_in_place_l<4>(X, m, L);
        return;
      case 3:
        armult_whole_in_place_l<3>(X, m, L);
        return;
      case 2:
        armult_whole_in_place_l<2>(X, m, L);
        return;
      case 1:
        armult_whole_in_place_l<1>(X, m, L);
        return;
      default:
        break;
    }
  }
  for (int j = 0; j < n; ++j) armult(*X[j], m, *X[j], L);
}

// X_j = X_j * m in place for up to four distinct arrays, a zero product
// stored as zero (the array left alone when it already is the zero).
[[gnu::always_inline]] inline void scale_in_place(DigitArray* const* X, int n,
                                                const Multiplier& m, int L) {
  DigitArray* active[4];
  int na = 0;
  for (int j = 0; j < n; ++j) {
    DigitArray& Y = *X[j];
    if (m.zero || !(Y[1] > CONSTS.EPS)) {
      if (!is_canonical_zero(Y, L)) set_zero(Y, L);
    } else {
      active[na++] = &Y;
    }
  }
  armult_in_place(active, na, m, L);
}

// The low product is RADIX times smaller, also when it is zero.
inline void lower(Part& q, int L) {
  if (q.a == nullptr) {
    q.e = q.e - 1.0;
  } else {
    (*q.a)[L + 1] -= 1.0;
  }
}

// XR, a real part, times a real factor hr + lr/RADIX with a low part, as
// the full step forms it where the products by the zero imaginary parts are
// zeros of exponent 0: XR hr and XR lr into T0 and T1, each kept against
// the zero, the second RADIX times smaller, and their sum into XR.
inline void real_low_product(DigitArray& XR, const Multiplier& hr, const Multiplier& lr,
                             DigitArray& T0, DigitArray& T1, int L) {
  const Part z0 = zero_part();
  const Part r1 = sum(product(XR, hr, T0, L), z0, true, XR, L);
  Part r2 = sum(product(XR, lr, T1, L), z0, true, XR, L);
  lower(r2, L);
  store(sum(r1, r2, false, XR, L), XR, L);
}

// The same for an imaginary part XI: the zero of exponent 0 plus XI hr, and
// plus XI lr.
inline void imag_low_product(DigitArray& XI, const Multiplier& hr, const Multiplier& lr,
                             DigitArray& T0, DigitArray& T1, int L) {
  const Part z0 = zero_part();
  const Part i1 = sum(z0, product(XI, hr, T0, L), false, XI, L);
  Part i2 = sum(z0, product(XI, lr, T1, L), false, XI, L);
  lower(i2, L);
  store(sum(i1, i2, false, XI, L), XI, L);
}

// X times a real factor, as the full step forms it with the products by the
// zero imaginary parts left out: the real part is (XR hr - 0) + (XR lr - 0)/RADIX,
// the imaginary part (0 + XI hr) + (0 + XI lr)/RADIX. Without a low part
// each product is formed in place; the exponent difference rounds
// monotonically, so a real part kept against the zero of exponent 0 is also
// kept against the one of exponent -1.
inline void real_factor_step(DigitArray& XR, DigitArray& XI, const Factor& f,
                             DigitArray* const (&scratch)[12], int L) {
  const Part z0 = zero_part();
  if (f.low_zero) {
    const Part pr = product(XR, f.hr, XR, L);
    store(sum(pr, z0, true, XR, L), XR, L, pr.a != nullptr);
    const Part pi = product(XI, f.hr, XI, L);
    store(sum(sum(z0, pi, false, XI, L), zero_part(-1.0), false, XI, L), XI, L,
          pi.a != nullptr);
    return;
  }
  real_low_product(XR, f.hr, f.lr, *scratch[0], *scratch[1], L);
  imag_low_product(XI, f.hr, f.lr, *scratch[2], *scratch[3], L);
}

// X times a complex factor without a low part: the four products of the
// high part, two of them formed in X itself once X has been read for the
// last time, and their sum and difference, each then against the zero of
// exponent -1 that the low product adds.
inline void high_factor_step(DigitArray& XR, DigitArray& XI, const Factor& f,
                             DigitArray* const (&scratch)[12], int L) {
  const Part p1 = product(XR, f.hr, *scratch[0], L);
  const Part p3 = product(XR, f.hi, *scratch[1], L);
  const Part p2 = product(XI, f.hi, XR, L);
  const Part p4 = product(XI, f.hr, XI, L);
  const Part zl = zero_part(-1.0);
  store(sum(sum(p1, p2, true, XR, L), zl, false, XR, L), XR, L, p2.a != nullptr);
  store(sum(sum(p3, p4, false, XI, L), zl, false, XI, L), XI, L, p4.a != nullptr);
}

// X times a complex factor with a low part: the two complex products into
// the work arrays, the low one lowered by RADIX, and their sum into X.
inline void full_factor_step(DigitArray& XR, DigitArray& XI, const Factor& f,
                             DigitArray* const (&scratch)[12], int L) {
  DigitArray* const (&T)[12] = scratch;
  const Part p1 = product(XR, f.hr, *T[0], L);
  const Part p2 = product(XI, f.hi, *T[1], L);
  const Part p3 = product(XR, f.hi, *T[2], L);
  const Part p4 = product(XI, f.hr, *T[3], L);
  const Part p5 = product(XR, f.lr, *T[4], L);
  const Part p6 = product(XI, f.li, *T[5], L);
  const Part p7 = product(XR, f.li, *T[6], L);
  const Part p8 = product(XI, f.lr, *T[7], L);
  const Part r1 = sum(p1, p2, true, *T[0], L);
  const Part i1 = sum(p3, p4, false, *T[2], L);
  Part r2 = sum(p5, p6, true, *T[4], L);
  Part i2 = sum(p7, p8, false, *T[6], L);
  lower(r2, L);
  lower(i2, L);
  store(sum(r1, r2, false, XR, L), XR, L);
  store(sum(i1, i2, false, XI, L), XI, L);
}

}  // namespace step

// X = X * (hr + lr/RADIX + i (hi + li/RADIX)) as the summation's product
// step forms it: cmpmul by (hr, hi) and by (lr, li), the second product's
// exponents lowered by one (zero included), and cmpadd of the two into X.
// Products that are zero (a zero part of X or of the factor) are left out
// with the outcome they would have had, and products are formed in place
// where X is no longer read. f = factor(hr, lr, hi, li); `scratch` holds
// twelve arrays distinct from X. FL is a fixed digit count or 0
// (digits/fixed_counts.hpp).
template <int FL = 0>
[[gnu::noinline, gnu::flatten]] inline void product_step(DigitArray& XR, DigitArray& XI,
                                                         const Factor& f,
                                                         DigitArray* const (&scratch)[12],
                                                         int L_) {
  const int L = digit_count_of<FL>(L_);
  if (f.real) {
    step::real_factor_step(XR, XI, f, scratch, L);
  } else if (f.low_zero) {
    step::high_factor_step(XR, XI, f, scratch, L);
  } else {
    step::full_factor_step(XR, XI, f, scratch, L);
  }
}

// product_step for n <= 2 complex arrays (XR_j, XI_j) that take the same
// factor. A real factor without a low part multiplies all of their parts
// in one pass; the real parts are then kept against the zero of exponent 0
// (and so of -1), the imaginary parts against that of exponent -1, as
// real_factor_step keeps them.
template <int FL = 0>
[[gnu::flatten]] inline void product_steps(DigitArray* const* XR, DigitArray* const* XI, int n,
                                           const Factor& f, DigitArray* const (&scratch)[12],
                                           int L) {
  if (!(f.real && f.low_zero)) {
    for (int j = 0; j < n; ++j) {
      product_step<FL>(*XR[j], *XI[j], f, scratch, L);
    }
    return;
  }
  DigitArray* active[4];
  bool formed[4];
  int na = 0;
  for (int j = 0; j < 2 * n; ++j) {
    DigitArray& X = j % 2 == 0 ? *XR[j / 2] : *XI[j / 2];
    formed[j] = !(f.hr.zero || X[1] <= CONSTS.EPS);
    if (formed[j]) active[na++] = &X;
  }
  step::armult_in_place(active, na, f.hr, L);
  const step::Part z0 = step::zero_part();
  for (int j = 0; j < n; ++j) {
    DigitArray& Y = *XR[j];
    const step::Part pr = formed[2 * j] ? step::Part{&Y, 0.0} : z0;
    step::store(step::sum(pr, z0, true, Y, L), Y, L, formed[2 * j]);
    DigitArray& Z = *XI[j];
    const step::Part pi = formed[2 * j + 1] ? step::Part{&Z, 0.0} : z0;
    step::store(step::sum(step::sum(z0, pi, false, Z, L), step::zero_part(-1.0), false, Z, L),
                Z, L, formed[2 * j + 1]);
  }
}

inline void product_step(DigitArray& XR, DigitArray& XI, double hr, double lr, double hi,
                         double li, DigitArray* const (&scratch)[12], int L) {
  product_step(XR, XI, factor(hr, lr, hi, li), scratch, L);
}

}  // namespace kestrom
