// The summation's product step, as product_step forms it (zero
// products left out, the high product in place when the low part is zero),
// against the composition it stands for: cmpmul by the high and by the low
// parts, the second product's exponents lowered by one, cmpadd into X. Every
// element -1..L+1 must agree, for zero and non-zero parts, signs, carries,
// multipliers up to the exact range, and exponents far enough apart for the
// rule that a zero lying L or more places above the other operand wins.
#include "digits/digit_fixture.hpp"
#include "digits/product_step.hpp"
#include "support/plain_complex_digits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace kestrom {
namespace {

using testing::FACTOR_SHAPES;
using testing::FactorShape;

using testing::Rng;

// A normalised DigitArray with an exponent within 3L of zero.
DigitArray random_array(Rng& r, int L, int zero_percent) {
  return testing::random_array(r, L, zero_percent, -3 * L, 3 * L);
}

// A whole multiplier: zero, small, or up to the exact range 2^53/RADIX.
double random_multiplier(Rng& r, int zero_percent) {
  if (r.chance(zero_percent)) return 0.0;
  const auto top = static_cast<std::uint64_t>(0x1p53 / RADIX) - 1;
  // Now and then one beyond the exact range, where armult takes its pass in
  // doubles.
  const std::uint64_t m = r.chance(40)   ? 1 + r.below(9)
                          : r.chance(5) ? top + 1 + r.below(3 * top)
                                        : 1 + r.below(top);
  return r.chance(30) ? -static_cast<double>(m) : static_cast<double>(m);
}

// A whole multiplier where armult is exact, as the summation uses them:
// below 2^53/RADIX and below RADIX^2 (a carry of at most two digits).
// Beyond, a zero that the composition leaves may hold digits of the
// inexact passes, which the zero products left out do not reproduce.
double random_exact_multiplier(Rng& r) {
  const auto top = static_cast<std::uint64_t>(std::min(0x1p53 / RADIX, RADIX * RADIX)) - 1;
  const std::uint64_t m = r.chance(40) ? 1 + r.below(9) : 1 + r.below(top);
  return r.chance(30) ? -static_cast<double>(m) : static_cast<double>(m);
}

void reference_step(DigitArray& XR, DigitArray& XI, double hr, double lr, double hi, double li,
                    int L) {
  DigitArray QR1, QI1, QR2, QI2;
  testing::cmpmul(XR, XI, hr, hi, QR1, QI1, L);
  testing::cmpmul(XR, XI, lr, li, QR2, QI2, L);
  QR2[L + 1] -= 1.0;
  QI2[L + 1] -= 1.0;
  testing::cmpadd(QR1, QI1, QR2, QI2, XR, XI, L);
}

TEST(ProductStep, AgreesWithTheCmpmulCmpaddComposition) {
  Rng r;

  // Multipliers within the exact range take the integer passes, those
  // beyond it the passes in doubles.
  {
    for (int L : {1, 2, 3, 4, 5, 6, 7, 8, 13, 40}) {
      for (int n = 0; n < 9000; ++n) {
        // Real and complex X, real and complex factors, zero low parts.
        const int zero_im = r.chance(50) ? 100 : 20;
        DigitArray XR = random_array(r, L, 10);
        DigitArray XI = random_array(r, L, zero_im);
        const double hr = random_multiplier(r, 10);
        const double hi = random_multiplier(r, zero_im == 100 ? 70 : 30);
        const bool low_zero = r.chance(30);
        const double lr = low_zero ? 0.0 : random_multiplier(r, 20);
        const double li = low_zero ? 0.0 : random_multiplier(r, 50);

        DigitArray wantR = XR, wantI = XI;
        reference_step(wantR, wantI, hr, lr, hi, li, L);

        DigitArray gotR = XR, gotI = XI;
        DigitArray S[12];
        for (DigitArray& s : S) s = testing::junk(L);
        DigitArray* scratch[12];
        for (int k = 0; k < 12; ++k) scratch[k] = &S[k];
        product_step(gotR, gotI, hr, lr, hi, li, scratch, L);

        for (int i = -1; i <= L + 1; ++i) {
          ASSERT_EQ(gotR[i], wantR[i]) << "real part, element " << i << ", L " << L << ", case " << n;
          ASSERT_EQ(gotI[i], wantI[i]) << "imaginary part, element " << i << ", L " << L
                                       << ", case " << n;
        }
        // Elements beyond L+1 are left alone.
        for (int i = L + 2; i <= LMAX + 1; ++i) {
          ASSERT_EQ(gotR[i], testing::SENTINEL);
          ASSERT_EQ(gotI[i], testing::SENTINEL);
        }
      }
    }
  }
}

// An exponent for an array that meets the zero of exponent 0 or -1 in a
// sum: often within two places of -L, where the rule that the zero wins
// turns on, otherwise anywhere within 3L.
double random_exponent(Rng& r, int L) {
  if (r.chance(40)) return static_cast<double>(-L - 2 + static_cast<int>(r.below(5)));
  return static_cast<double>(static_cast<std::int64_t>(r.below(6 * L + 1)) - 3 * L);
}

// Each path of the product step (real factors, factors without a low part,
// the full step), with the factor's multipliers found once by factor(),
// against the composition, for every digit count up to 20.
TEST(ProductStep, EveryFactorShapeAgreesWithTheComposition) {
  Rng r;
  for (const FactorShape& shape : FACTOR_SHAPES) {
    {
      for (int L = 1; L <= 20; ++L) {
        for (int n = 0; n < 900; ++n) {
          auto part = [&](bool nonzero) { return nonzero ? random_exact_multiplier(r) : 0.0; };
          const double hr = part(shape.hr), lr = part(shape.lr);
          const double hi = part(shape.hi), li = part(shape.li);
          // Zero parts of X in every combination; exponents near the rule.
          DigitArray XR = random_array(r, L, 25);
          DigitArray XI = random_array(r, L, 25);
          for (DigitArray* X : {&XR, &XI}) {
            if ((*X)[1] >= 1.0) (*X)[L + 1] = random_exponent(r, L);
          }

          DigitArray wantR = XR, wantI = XI;
          reference_step(wantR, wantI, hr, lr, hi, li, L);

          const std::string where =
              std::string(shape.name) + ", L " + std::to_string(L) + ", case " + std::to_string(n);
          // The step formed for a fixed digit count too, where the
          // summation has one.
          const bool fixed = L == 5;
          for (bool use_fixed : {false, true}) {
            if (use_fixed && !fixed) continue;
            DigitArray gotR = XR, gotI = XI;
            DigitArray S[12];
            for (DigitArray& s : S) s = testing::junk(L);
            DigitArray* scratch[12];
            for (int k = 0; k < 12; ++k) scratch[k] = &S[k];
            const Factor f = factor(hr, lr, hi, li);
            if (use_fixed) {
              product_step<5>(gotR, gotI, f, scratch, L);
            } else {
              product_step(gotR, gotI, f, scratch, L);
            }
            ASSERT_TRUE(testing::same_digits(gotR, wantR, L)) << "real part, " << where;
            ASSERT_TRUE(testing::same_digits(gotI, wantI, L)) << "imaginary part, " << where;
            ASSERT_TRUE(testing::untouched_beyond(gotR, L)) << where;
            ASSERT_TRUE(testing::untouched_beyond(gotI, L)) << where;
          }
        }
      }
    }
  }
}

// Two complex arrays that take one factor (the sum and the denominator of
// the series) go through it together: each must come out as it would
// alone, whichever of their parts are zero.
TEST(ProductStep, ArraysSharingAFactorComeOutAsEachAlone) {
  Rng r;
  for (const FactorShape& shape : FACTOR_SHAPES) {
    {
      for (int L = 1; L <= 20; ++L) {
        for (int n = 0; n < 450; ++n) {
          auto part = [&](bool nonzero) { return nonzero ? random_exact_multiplier(r) : 0.0; };
          const double hr = part(shape.hr), lr = part(shape.lr);
          const double hi = part(shape.hi), li = part(shape.li);
          DigitArray X[4];
          for (DigitArray& x : X) {
            x = random_array(r, L, 20);
            if (x[1] >= 1.0) x[L + 1] = random_exponent(r, L);
          }
          DigitArray want[4] = {X[0], X[1], X[2], X[3]};
          reference_step(want[0], want[1], hr, lr, hi, li, L);
          reference_step(want[2], want[3], hr, lr, hi, li, L);

          DigitArray S[12];
          for (DigitArray& s : S) s = testing::junk(L);
          DigitArray* scratch[12];
          for (int k = 0; k < 12; ++k) scratch[k] = &S[k];
          DigitArray* const re[2] = {&X[0], &X[2]};
          DigitArray* const im[2] = {&X[1], &X[3]};
          product_steps(re, im, 2, factor(hr, lr, hi, li), scratch, L);

          for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(testing::same_digits(X[k], want[k], L))
                << "array " << k << ", " << shape.name << ", L " << L
                << ", case " << n;
            ASSERT_TRUE(testing::untouched_beyond(X[k], L));
          }
        }
      }
    }
  }
}

// Up to four arrays scaled in place together by one multiplier: each as
// armult alone forms it, with carries out of the leading digit or not, and
// zero arrays and multipliers left the canonical zero.
TEST(ProductStep, ArraysScaledTogetherComeOutAsEachAlone) {
  Rng r;
  {
    for (int L = 1; L <= 20; ++L) {
      for (int n = 0; n < 1200; ++n) {
        const int count = 1 + static_cast<int>(r.below(4));
        // Often below RADIX, where the arrays share one loop.
        const double c = r.chance(50) ? static_cast<double>(1 + r.below(static_cast<std::uint64_t>(RADIX) - 1))
                                      : random_multiplier(r, 10);
        DigitArray X[4], want[4];
        DigitArray* ptr[4];
        for (int k = 0; k < count; ++k) {
          X[k] = random_array(r, L, 15);
          want[k] = X[k];
          if (product_is_zero(want[k], c)) {
            set_zero(want[k], L);
          } else {
            armult(want[k], c, want[k], L);
          }
          ptr[k] = &X[k];
        }
        step::scale_in_place(ptr, count, multiplier(c), L);
        for (int k = 0; k < count; ++k) {
          ASSERT_TRUE(testing::same_digits(X[k], want[k], L))
              << "array " << k << " of " << count << ", multiplier " << c << ", L " << L
              << ", case " << n;
          ASSERT_TRUE(testing::untouched_beyond(X[k], L));
        }
      }
    }
  }
}

}  // namespace
}  // namespace kestrom
