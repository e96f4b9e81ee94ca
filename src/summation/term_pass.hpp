// The term pass of the summation, written once for every representation of
// its arrays: from term n to term n + 1 SUM and DENOM are multiplied by the
// denominator factors b_j + n and by n + 1, NUM by the numerator factors
// a_i + n and by z. Every factor enters as PSCALE times its value (the
// split parts of the parameters, NSCALED = (n + 1) PSCALE), so the side
// with fewer factors is scaled by PSCALE once for each factor the other
// side has in excess.
//
// A representation R multiplies SUM and DENOM together, or NUM, by
//   sum_den_by_b(j)       the split factor of b_j (its high real part
//                         advanced by PSCALE a pass),
//   sum_den_by_whole(n)   the whole number n = NSCALED,
//   sum_den_by_pscale()   PSCALE,
//   num_by_a(i)           the split factor of a_i,
//   num_by_z()            the split factor of z,
//   num_by_pscale()       PSCALE.
// The representations are in summation/hyper_loop.cpp: complex DigitArrays
// (ComplexDigits), real ones (RealDigits), and real and complex ones in
// 64-bit integer digits (IntRun::Digits, ComplexIntRun::Digits); the digit
// counts with code of their own are listed in digits/fixed_counts.hpp.
#pragma once

namespace kestrom::detail {

template <class R>
[[gnu::always_inline]] inline void term_pass(int IP, int IQ, double NSCALED, R& r) {
  for (int j = 1; j <= IQ; ++j) r.sum_den_by_b(j);
  r.sum_den_by_whole(NSCALED);
  for (int k = IQ; k < IP; ++k) r.sum_den_by_pscale();
  for (int i = 1; i <= IP; ++i) r.num_by_a(i);
  r.num_by_z();
  for (int k = IP; k < IQ; ++k) r.num_by_pscale();
}

}  // namespace kestrom::detail
