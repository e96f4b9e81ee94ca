// armult: a DigitArray times a whole number, in one pass from the last digit
// up that reads a digit before it writes that position and keeps the carry
// in a register, so the result may be the operand itself and no work array
// is needed.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/consts.hpp"
#include "common/arrays.hpp"
#include "digits/digits.hpp"

namespace kestrom {

// Whether armult of X by c gives zero without a pass.
inline bool product_is_zero(const DigitArray& X, double c) {
  return std::fabs(c) <= CONSTS.EPS || X[1] <= CONSTS.EPS;
}

// What a pass of armult needs of its multiplier c, found once for the
// products that share it.
struct Multiplier {
  double s = 0.0;      // sign of c, +-ONE
  double ac = 0.0;     // |c|
  bool zero = false;   // |c| <= EPS: the product is zero
  bool whole = false;  // the integer pass applies (see armult)
};

inline Multiplier multiplier(double c) {
  Multiplier m;
  m.s = c >= 0.0 ? CONSTS.ONE : -CONSTS.ONE;
  m.ac = std::fabs(c);
  m.zero = std::fabs(c) <= CONSTS.EPS;
  // ac * RADIX < 2^53 puts ac below 2^52, where the conversion tells
  // whether it is whole.
  m.whole = m.ac * RADIX < 0x1p53 &&
            static_cast<double>(static_cast<std::int64_t>(m.ac)) == m.ac;
  return m;
}

// Y = X * c for a whole number c (0 or 1 <= |c| < 2^53/RADIX); Y may be X.
// m = multiplier(c). Inlined wherever it is called: every caller passes a constant or a
// per-run digit count, and the pass is a few instructions a digit.
[[gnu::always_inline]] inline void armult(const DigitArray& X, const Multiplier& m, DigitArray& Y,
                                          int L) {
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
    // Whole digits below RADIX = 2^SHIFT times a whole multiplier below
    // 2^53/RADIX: every product and sum is a whole number below 2^53, so the
    // pass is the same in 64-bit integers, with the carry a shift and the
    // digit a mask, and the dependency from digit to digit one addition.
    constexpr std::int64_t mask = (std::int64_t{1} << SHIFT) - 1;
    std::int64_t k = 0;
    if (ac < RADIX && X[1] * ac >= RADIX) {
      // The carry out of digit 1 is sure to be a single digit (ac < RADIX
      // keeps every carry at most ac): the digits go straight to their
      // places one lower, the last one dropped, as the shift below does.
      k = static_cast<std::int64_t>(X[L] * ac) >> SHIFT;
      for (int i = L - 1; i >= 1; --i) {
        const std::int64_t v = static_cast<std::int64_t>(X[i] * ac) + k;
        k = v >> SHIFT;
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
      k = v >> SHIFT;
      Y[i] = static_cast<double>(v & mask);
    }
    carry = static_cast<double>(k);
  } else {
    constexpr double inv = 1.0 / RADIX;  // exact: RADIX is a power of two
    for (int i = L; i >= 1; --i) {
      const double v = X[i] * ac + carry;
      if (v >= RADIX) {
        const double q = v * inv;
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
  set_fields(Y, sign, expo, L);
}

inline void armult(const DigitArray& X, double c, DigitArray& Y, int L) {
  armult(X, multiplier(c), Y, L);
}

}  // namespace kestrom
