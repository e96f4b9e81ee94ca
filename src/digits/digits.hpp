// The DigitArray (common/types.hpp) and its operations: the precision
// probe and the helpers that every pass over the digits shares. The passes
// themselves are armult, aradd and arsub (digits/armult.hpp, aradd.hpp,
// arsub.hpp), and the summation's product step built on them
// (digits/product_step.hpp).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/consts.hpp"
#include "common/arrays.hpp"

namespace kestrom {

// Significand bits of the double arithmetic minus two (51 for IEEE doubles).
double bits();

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

// Copies elements -1 .. L+1.
inline void copy_digits(const DigitArray& from, DigitArray& to, int L) {
  if (&from != &to) std::memcpy(to.v.data(), from.v.data(), sizeof(double) * (L + 3));
}

// The zero DigitArray: sign ONE, digits 0, exponent 0.
inline void set_zero(DigitArray& x, int L) {
  std::memset(x.v.data() + 1, 0, sizeof(double) * (L + 2));
  x[-1] = CONSTS.ONE;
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
