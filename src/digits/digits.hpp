// The DigitArray (common/arrays.hpp) and its operations: the precision
// constants, their probe and the helpers that every pass over the digits
// shares. The passes
// themselves are armult, aradd and arsub (digits/armult.hpp, aradd.hpp,
// arsub.hpp), and the summation's product step built on them
// (digits/product_step.hpp).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/consts.hpp"
#include "common/arrays.hpp"

namespace kestrom {

// The precision of the digit arithmetic, fixed for IEEE doubles (53-bit
// significands, round to nearest): NBITS is what bits() finds there, the
// digits are base RADIX = 2^(NBITS/2) and the split parameters are scaled by
// PSCALE = 2^(NBITS/4); MACHDIG counts the decimal figures of 2^NBITS.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "the digit arithmetic is built for IEEE doubles");
inline constexpr int NBITS = 51;
inline constexpr int SHIFT = NBITS / 2;
inline constexpr double RADIX = 0x1p25;
inline constexpr double PSCALE = 0x1p12;
inline constexpr int MACHDIG = 15;
static_assert(RADIX == static_cast<double>(std::int64_t{1} << SHIFT) &&
              PSCALE == static_cast<double>(std::int64_t{1} << (NBITS / 4)));

// Significand bits of the double arithmetic minus two, probed at run time
// (NBITS on IEEE doubles).
double bits();

// Copies elements -1 .. L+1.
inline void copy_digits(const DigitArray& from, DigitArray& to, int L) {
  if (&from != &to) std::memcpy(to.v.data(), from.v.data(), sizeof(double) * (L + 3));
}

// The zero DigitArray: sign ONE, digits 0, exponent 0.
inline void set_zero(DigitArray& x, int L) {
  std::memset(x.v.data() + 1, 0, sizeof(double) * (L + 2));
  x[-1] = CONSTS.ONE;
}

// The fields of a result as the passes leave it: carry position 0, the
// sign and the exponent, or, where the leading digit is zero, the zero's
// sign ONE and exponent 0.
inline void set_fields(DigitArray& Y, double sign, double expo, int L) {
  Y[0] = 0.0;
  Y[-1] = sign;
  Y[L + 1] = expo;
  if (Y[1] < CONSTS.HALF) {
    Y[-1] = CONSTS.ONE;
    Y[L + 1] = 0.0;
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

}  // namespace kestrom
