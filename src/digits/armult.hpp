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

// Y = X * c for a whole number c (0 or 1 <= |c| < 2^53/RADIX); Y may be X.
// `shift` is radix_shift(RADIX), m = multiplier(c, RADIX, shift).
// Inlined wherever it is called: every caller passes a constant or a
// per-run digit count, and the pass is a few instructions a digit.
[[gnu::always_inline]] inline void armult(const DigitArray& X, const Multiplier& m, DigitArray& Y,
                                          int L, double RADIX, int shift) {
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

inline void armult(const DigitArray& X, double c, DigitArray& Y, int L, double RADIX, int shift) {
  armult(X, multiplier(c, RADIX, shift), Y, L, RADIX, shift);
}

inline void armult(const DigitArray& X, double c, DigitArray& Y, int L, double RADIX) {
  armult(X, c, Y, L, RADIX, radix_shift(RADIX));
}

}  // namespace kestrom
