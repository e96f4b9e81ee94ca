// The passes over the digits behind armult and aradd, written so that the
// result may be the operand itself and no work array is needed: each pass
// runs from the last digit up, reads a digit before it writes that position,
// and keeps the carry in a register. They do the same double operations, in
// the same order, as the routines they serve, so the digits come out the same.
// On top of them, the summation's product step (product_step), which leaves
// out the products and sums whose operands are zero.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/consts.hpp"
#include "common/types.hpp"

namespace kestrom::kernels {

// RADIX is a power of two: v / RADIX is exactly v times its reciprocal.
inline bool power_of_two(double r) {
  const std::uint64_t u = std::bit_cast<std::uint64_t>(r);
  const std::uint64_t expo = (u >> 52) & 0x7ffU;
  if (expo != 0 && expo != 0x7ffU) return (u & ((std::uint64_t{1} << 52) - 1)) == 0;
  int e = 0;
  return std::frexp(r, &e) == CONSTS.HALF;
}

// k when RADIX = 2^k with 1 <= k <= 30, else 0: a positive double whose
// fraction bits are all zero and whose biased exponent is 1023 + k.
inline int radix_shift(double r) {
  const std::uint64_t u = std::bit_cast<std::uint64_t>(r);
  const std::uint64_t top = u >> 52;  // sign and biased exponent
  if ((u << 12) != 0 || top - 1024 >= 30) return 0;
  return static_cast<int>(top - 1023);
}

// Elements -1 .. L+1.
inline void copy(const DigitArray& from, DigitArray& to, int L) {
  if (&from != &to) std::memcpy(to.v.data(), from.v.data(), sizeof(double) * (L + 3));
}

// The zero DigitArray: sign ONE, digits 0, exponent 0.
inline void set_zero(DigitArray& x, int L) {
  std::memset(x.v.data() + 1, 0, sizeof(double) * (L + 2));
  x[-1] = CONSTS.ONE;
}

// Whether armult of X by c gives zero without a pass.
inline bool product_is_zero(const DigitArray& X, double c) {
  return std::fabs(c) <= CONSTS.EPS || X[1] <= CONSTS.EPS;
}

// What a product pass needs of its multiplier c, found once for the
// products that share it.
struct Multiplier {
  double s = 0.0;     // sign of c, +-ONE
  double ac = 0.0;    // |c|
  bool zero = false;  // |c| <= EPS: the product is zero
  bool whole = false; // the integer pass applies (see mult)
};

inline Multiplier multiplier(double c, double RADIX, int shift) {
  Multiplier m;
  m.s = c >= 0.0 ? CONSTS.ONE : -CONSTS.ONE;
  m.ac = std::fabs(c);
  m.zero = std::fabs(c) <= CONSTS.EPS;
  // ac * RADIX < 2^53 with RADIX >= 2 puts ac below 2^52, where the
  // conversion tells whether it is whole.
  m.whole = shift != 0 && m.ac * RADIX < 0x1p53 &&
            static_cast<double>(static_cast<std::int64_t>(m.ac)) == m.ac;
  return m;
}

// Y = X * c; Y may be X. `shift` is radix_shift(RADIX), m = multiplier(c).
inline void mult(const DigitArray& X, const Multiplier& m, DigitArray& Y, int L, double RADIX,
                 int shift) {
  const double HALF = CONSTS.HALF;
  const double ONE = CONSTS.ONE;
  const double s = m.s;
  const double ac = m.ac;
  if (m.zero || X[1] <= CONSTS.EPS) {
    set_zero(Y, L);
    return;
  }
  const double sign = s * X[-1];
  double expo = X[L + 1];
  double carry = 0.0;
  if (m.whole) {
    // Whole digits below RADIX = 2^shift times a whole multiplier below
    // 2^53/RADIX: every product and sum is a whole number below 2^53, so the
    // pass is the same in 64-bit integers, with the carry a shift and the
    // digit a mask, and the dependency from digit to digit one addition.
    const std::int64_t mask = (std::int64_t{1} << shift) - 1;
    std::int64_t k = 0;
    if (ac < RADIX && X[1] * ac >= RADIX) {
      // The carry out of digit 1 is sure to be a single digit (ac < RADIX
      // keeps every carry at most ac): the digits go straight to their
      // places one lower, the last one dropped, as the shift below does.
      k = static_cast<std::int64_t>(X[L] * ac) >> shift;
      for (int i = L - 1; i >= 1; --i) {
        const std::int64_t v = static_cast<std::int64_t>(X[i] * ac) + k;
        k = v >> shift;
        Y[i + 1] = static_cast<double>(v & mask);
      }
      Y[1] = static_cast<double>(k);
      Y[0] = 0.0;
      Y[-1] = sign;
      Y[L + 1] = expo + ONE;
      return;
    }
    for (int i = L; i >= 1; --i) {
      const std::int64_t v = static_cast<std::int64_t>(X[i] * ac) + k;
      k = v >> shift;
      Y[i] = static_cast<double>(v & mask);
    }
    carry = static_cast<double>(k);
  } else {
    const bool pow2 = power_of_two(RADIX);
    const double inv = ONE / RADIX;
    for (int i = L; i >= 1; --i) {
      const double v = X[i] * ac + carry;
      if (v >= RADIX) {
        const double q = pow2 ? v * inv : v / RADIX;
        carry = static_cast<double>(static_cast<std::int64_t>(q));
        Y[i] = v - carry * RADIX;
      } else {
        Y[i] = v;
        carry = 0.0;
      }
    }
  }
  if (carry >= HALF) {
    // The carry becomes the leading digit; the last digit is dropped.
    for (int i = L; i >= 2; --i) Y[i] = Y[i - 1];
    Y[1] = carry;
    expo = expo + ONE;
    if (Y[1] >= RADIX) {
      // A carry of two digits: shift once more and split it.
      const double C = carry;
      for (int i = L; i >= 2; --i) Y[i] = Y[i - 1];
      const double high = std::trunc(C / RADIX);
      const double low = C - high * RADIX;
      Y[1] = high;
      // With one digit the low part lands on the exponent's place.
      if (L >= 2) {
        Y[2] = low;
        expo = expo + ONE;
      } else {
        expo = low + ONE;
      }
    }
  }
  Y[0] = 0.0;
  Y[-1] = sign;
  Y[L + 1] = expo;
  if (Y[1] < HALF) {
    Y[-1] = ONE;
    Y[L + 1] = 0.0;
  }
}

inline void mult(const DigitArray& X, double c, DigitArray& Y, int L, double RADIX, int shift) {
  mult(X, multiplier(c, RADIX, shift), Y, L, RADIX, shift);
}

inline void mult(const DigitArray& X, double c, DigitArray& Y, int L, double RADIX) {
  mult(X, c, Y, L, RADIX, radix_shift(RADIX));
}

// S = X + Y, where the sign of X is taken as xs and that of Y as ys (so that
// ys = -Y(-1) subtracts). S may be X or Y.
inline void add(const DigitArray& X, double xs, const DigitArray& Y, double ys, DigitArray& S,
                int L, double RADIX) {
  const double HALF = CONSTS.HALF;
  const double ONE = CONSTS.ONE;

  // The exponent difference rounded to the nearest whole number, halves
  // away from zero: ediff = trunc(h) with h = d +- HALF. For a whole n,
  // trunc(h) <= -n exactly when h <= -n (h <= 0 here) and trunc(h) >= n
  // exactly when h >= n (h > 0), so the tests need not form ediff; where
  // neither holds |h| < L and the conversion to int is trunc itself.
  const double d = X[L + 1] - Y[L + 1];
  const bool up = d > 0.0;
  const double h = up ? d + HALF : d - HALF;
  const double Ld = static_cast<double>(L);

  if ((X[1] < HALF && X[1] > -HALF) || (!up && h <= -Ld)) {
    copy(Y, S, L);
    S[-1] = ys;
  } else if ((Y[1] < HALF && Y[1] > -HALF) || (up && h >= Ld)) {
    copy(X, S, L);
    S[-1] = xs;
  } else {
    const int ed = static_cast<int>(h);
    const double ediff = static_cast<double>(ed);
    const double sdiff = xs - ys;
    const bool same_sign = sdiff < HALF && sdiff > -HALF;
    const int D = ed >= 0 ? ed : -ed;
    double sign = xs;
    double expo = 0.0;
    double carry = 0.0;

    if (same_sign) {
      const DigitArray& U = ediff >= 0.0 ? X : Y;
      const DigitArray& V = ediff >= 0.0 ? Y : X;
      expo = U[L + 1];
      for (int i = L; i > D; --i) {
        const double v = U[i] + V[i - D] + carry;
        if (v >= RADIX) {
          S[i] = v - RADIX;
          carry = ONE;
        } else {
          S[i] = v;
          carry = 0.0;
        }
      }
      for (int i = D; i >= 1; --i) {
        const double v = U[i] + carry;
        if (v >= RADIX) {
          S[i] = v - RADIX;
          carry = ONE;
        } else {
          S[i] = v;
          carry = 0.0;
        }
      }
      if (carry > HALF) {
        // Carry out of digit 1: one more position, the last digit is dropped.
        for (int i = L; i >= 2; --i) S[i] = S[i - 1];
        S[1] = carry;
        expo = expo + 1.0;
      }
      carry = 0.0;
    } else {
      int larger = 0;  // 1: X, -1: Y, 0: equal
      if (ediff > 0.0) {
        larger = 1;
      } else if (ediff < 0.0) {
        larger = -1;
      } else {
        for (int i = 1; i <= L; ++i) {
          if (X[i] > Y[i]) {
            larger = 1;
            break;
          }
          if (X[i] < Y[i]) {
            larger = -1;
            break;
          }
        }
      }
      if (larger != 0) {
        const DigitArray& U = larger > 0 ? X : Y;
        const DigitArray& V = larger > 0 ? Y : X;
        if (larger < 0) sign = ys;
        expo = U[L + 1];
        for (int i = L; i > D; --i) {
          const double v = U[i] - V[i - D] + carry;
          if (v >= 0.0) {
            S[i] = v;
            carry = 0.0;
          } else {
            S[i] = v + RADIX;
            carry = -ONE;
          }
        }
        for (int i = D; i >= 1; --i) {
          const double v = U[i] + carry;
          if (v >= 0.0) {
            S[i] = v;
            carry = 0.0;
          } else {
            S[i] = v + RADIX;
            carry = -ONE;
          }
        }
      } else {
        for (int i = 1; i <= L; ++i) S[i] = 0.0;
      }
    }

    // Normalise: bring the first nonzero digit to position 1.
    int first = 1;
    while (first <= L && S[first] < HALF) ++first;
    if (first > L) {
      sign = ONE;
      expo = 0.0;
    } else if (first > 1) {
      const int shift = first - 1;
      for (int j = 1; j <= L - shift; ++j) S[j] = S[j + shift];
      for (int j = L - shift + 1; j <= L; ++j) S[j] = 0.0;
      expo = expo - static_cast<double>(shift);
    }
    S[-1] = sign;
    S[0] = carry;
    S[L + 1] = expo;
  }

  // Zero always has sign ONE and exponent 0.
  if (S[1] < HALF) {
    S[-1] = ONE;
    S[L + 1] = 0.0;
  }
}

// Whether x is the zero DigitArray exactly as the operations leave it: sign
// ONE, carry position 0, exponent 0 and leading digit 0 (a normalised array
// with a zero leading digit has every digit 0).
inline bool is_canonical_zero(const DigitArray& x, int L) {
  // The leading digit first (most arrays stop there), the rest on the bits
  // without branches: +-0 is zero once the sign bit is shifted out, and ONE
  // has a single pattern.
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  return x[1] == 0.0 &&
         (((bits(x[0]) | bits(x[L + 1])) << 1) | (bits(x[-1]) ^ bits(CONSTS.ONE))) == 0;
}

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
  // As in add: the rounded difference is <= -L exactly when d - HALF is.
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
  add(X, X[-1], Y, negate_y ? -CONSTS.ONE * Y[-1] : Y[-1], out, L, RADIX);
  return Part{&out, 0.0};
}

// A product X * c that is zero needs no pass.
inline Part product(const DigitArray& X, const Multiplier& m, DigitArray& T, int L, double RADIX,
                    int shift) {
  if (m.zero || X[1] <= CONSTS.EPS) return zero_part();
  mult(X, m, T, L, RADIX, shift);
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
    copy(*p.a, X, L);
  }
}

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
      mult(XR, hr, XR, L, R);
      kept = sum_with_zero_keeps(XR, 0.0, L);
    }
    if (!kept) store(zero_part(), XR, L);
    store(zero_part(), XI, L);
    return;
  }
  const int shift = radix_shift(R);
  Part q1r, q1i, q2r, q2i;
  cmul(XR, XI, hr, hi, *scratch[0], *scratch[1], *scratch[2], *scratch[3], *scratch[4],
       *scratch[5], q1r, q1i, L, R, shift);
  if (low_zero) {
    q2r = zero_part(-1.0);
    q2i = zero_part(-1.0);
  } else {
    cmul(XR, XI, lr, li, *scratch[6], *scratch[7], *scratch[8], *scratch[9], *scratch[10],
         *scratch[11], q2r, q2i, L, R, shift);
    // The low product is RADIX times smaller, also when it is zero.
    for (Part* q : {&q2r, &q2i}) {
      if (q->a == nullptr) {
        q->e = q->e - 1.0;
      } else {
        (*q->a)[L + 1] -= 1.0;
      }
    }
  }
  store(sum(q1r, q2r, false, XR, L, R), XR, L);
  store(sum(q1i, q2i, false, XI, L, R), XI, L);
}

}  // namespace kestrom::kernels
