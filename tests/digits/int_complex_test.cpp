// The product step on complex arrays in integer digits against the
// composition it stands for: cmpmul by the high and by the low parts of the
// split factor, the second product's exponents lowered by one, cmpadd into
// X. Every element -1..L+1 of both parts must agree once stored, for every
// shape of factor (zero, real, imaginary, with and without low parts), zero
// parts of X, signs, one- and two-digit carries and exponents near the rule
// that a product lying L or more places below a zero becomes zero; also
// along chains of steps, where zeros formed by one step enter the next.
// A third split part l2r + i l2i adds X (l2r + i l2i), formed by the same
// composition from X as it was, lowered by two digits, to each part last.
#include "digits/aradd.hpp"
#include "digits/armult.hpp"
#include "digits/digit_fixture.hpp"
#include "digits/int_complex.hpp"
#include "support/plain_complex_digits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace kestrom {
namespace {

using testing::FACTOR_SHAPES;
using testing::FactorShape;

using testing::Rng;

// A normalised array, its exponent often within two places of -L.
DigitArray random_array(Rng& r, int L, int zero_percent) {
  DigitArray X = testing::random_array(r, L, zero_percent, -3 * L, 3 * L);
  if (X[1] >= 1.0 && r.chance(40)) {
    X[L + 1] = static_cast<double>(-L - 2 + static_cast<int>(r.below(5)));
  }
  return X;
}

// A whole part where armult is exact: below 2^53/RADIX and RADIX^2; often
// small or next to RADIX, where carries change length.
double random_part(Rng& r) {
  const auto top = static_cast<std::uint64_t>(std::min(0x1p53 / RADIX, RADIX * RADIX)) - 1;
  const auto R = static_cast<std::uint64_t>(RADIX);
  const std::uint64_t m = r.chance(30)   ? 1 + r.below(9)
                          : r.chance(20) ? R - 2 + r.below(5)
                                         : 1 + r.below(top);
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

struct Split {
  double hr, lr, hi, li;
};

Split random_factor(Rng& r, const FactorShape& shape) {
  auto part = [&](bool nonzero) { return nonzero ? random_part(r) : 0.0; };
  return Split{part(shape.hr), part(shape.lr), part(shape.hi), part(shape.li)};
}

// `steps` product steps of one complex array by factors of one shape, in
// integer digits and by the composition, compared after each.
// The run's two arrays, stored, against the composition's digits.
template <class A>
::testing::AssertionResult stored_as(const A& xr, const A& xi, const DigitArray& wantR,
                                     const DigitArray& wantI, int L) {
  DigitArray gotR = testing::junk(L), gotI = testing::junk(L);
  xr.store(gotR);
  xi.store(gotI);
  if (auto r = testing::same_digits(gotR, wantR, L); !r) {
    return ::testing::AssertionFailure() << "real part: " << r.message();
  }
  if (auto r = testing::same_digits(gotI, wantI, L); !r) {
    return ::testing::AssertionFailure() << "imaginary part: " << r.message();
  }
  return ::testing::AssertionSuccess();
}

template <int L>
void check_chains(Rng& r, int chains, int steps) {
  using A = IntArray<L>;
  for (const FactorShape& shape : FACTOR_SHAPES) {
    for (int n = 0; n < chains; ++n) {
      DigitArray wantR = random_array(r, L, 25);
      DigitArray wantI = random_array(r, L, 25);
      A xr, xi;
      xr.load(wantR);
      xi.load(wantI);
      for (int k = 0; k < steps; ++k) {
        const Split s = random_factor(r, shape);
        const std::string where = std::string(shape.name) + ", L " + std::to_string(L) +
                                  ", chain " + std::to_string(n) + ", step " + std::to_string(k) +
                                  "\n  X " + testing::show(wantR, L) + "\n  + i " +
                                  testing::show(wantI, L);
        reference_step(wantR, wantI, s.hr, s.lr, s.hi, s.li, L);
        int_complex_product(xr, xi, int_complex_factor(s.hr, s.lr, s.hi, s.li));
        ASSERT_TRUE(stored_as(xr, xi, wantR, wantI, L)) << where;
      }
    }
  }
}

TEST(IntComplexProduct, SingleStepsAgreeWithTheComposition) {
  Rng r;
  check_chains<3>(r, 3000, 1);
  check_chains<5>(r, 3000, 1);
  check_chains<8>(r, 3000, 1);
  check_chains<12>(r, 3000, 1);
}

TEST(IntComplexProduct, ChainsOfStepsAgreeWithTheComposition) {
  Rng r(7);
  check_chains<5>(r, 400, 8);
  check_chains<7>(r, 400, 8);
  check_chains<12>(r, 400, 8);
}

// Which parts of a third split part l2r + i l2i are non-zero.
struct ThirdShape {
  const char* name;
  bool r, i;
};

constexpr ThirdShape THIRD_SHAPES[] = {
    {"real third part", true, false},
    {"imaginary third part", false, true},
    {"complex third part", true, true},
};

// A third part as the split forms it: whole, |l2| <= RADIX/2.
double random_third(Rng& r) {
  const auto H = static_cast<std::uint64_t>(RADIX / 2);
  const std::uint64_t m = r.chance(30)   ? 1 + r.below(9)
                          : r.chance(20) ? H - 3 + r.below(4)
                                         : 1 + r.below(H);
  return r.chance(40) ? -static_cast<double>(m) : static_cast<double>(m);
}

// X = X (hr + lr/RADIX + i (hi + li/RADIX)) + X (l2r + i l2i)/RADIX^2 as the
// DigitArray pass forms it: X l2 by the composition first, then the step,
// then each non-zero part of X l2, lowered by two digits, added to (or, where
// that part of X is zero, taken over by) the part of X.
void reference_third_step(DigitArray& XR, DigitArray& XI, const Split& s, double l2r, double l2i,
                          int L) {
  DigitArray TR = XR, TI = XI;
  reference_step(TR, TI, l2r, 0.0, l2i, 0.0, L);
  reference_step(XR, XI, s.hr, s.lr, s.hi, s.li, L);
  for (auto [X, T] : {std::pair{&XR, &TR}, std::pair{&XI, &TI}}) {
    if ((*T)[1] < CONSTS.HALF) continue;
    (*T)[L + 1] -= 2.0;
    if ((*X)[1] >= CONSTS.HALF) {
      aradd(*X, *T, *X, L);
    } else {
      *X = *T;
    }
  }
}

// Chains of steps by factors of one shape with third parts of one shape, in
// integer digits and by the composition, compared after each.
template <int L>
void check_third_chains(Rng& r, int chains, int steps) {
  using A = IntArray<L>;
  for (const FactorShape& shape : FACTOR_SHAPES) {
    for (const ThirdShape& third : THIRD_SHAPES) {
      for (int n = 0; n < chains; ++n) {
        DigitArray wantR = random_array(r, L, 25);
        DigitArray wantI = random_array(r, L, 25);
        A xr, xi;
        xr.load(wantR);
        xi.load(wantI);
        for (int k = 0; k < steps; ++k) {
          const Split s = random_factor(r, shape);
          const double l2r = third.r ? random_third(r) : 0.0;
          const double l2i = third.i ? random_third(r) : 0.0;
          const std::string where = std::string(shape.name) + ", " + third.name + " (" +
                                    std::to_string(l2r) + ", " + std::to_string(l2i) + "), L " +
                                    std::to_string(L) + ", chain " + std::to_string(n) +
                                    ", step " + std::to_string(k) + "\n  X " +
                                    testing::show(wantR, L) + "\n  + i " + testing::show(wantI, L);
          reference_third_step(wantR, wantI, s, l2r, l2i, L);
          int_complex_product3(xr, xi, int_complex_factor(s.hr, s.lr, s.hi, s.li), true,
                               int_complex_factor(l2r, 0.0, l2i, 0.0));
          ASSERT_TRUE(stored_as(xr, xi, wantR, wantI, L)) << where;
        }
      }
    }
  }
}

TEST(IntComplexProduct, StepsWithAThirdPartAgreeWithTheComposition) {
  Rng r(5);
  check_third_chains<3>(r, 1000, 1);
  check_third_chains<5>(r, 1000, 1);
  check_third_chains<8>(r, 1000, 1);
  check_third_chains<12>(r, 1000, 1);
  check_third_chains<5>(r, 150, 8);
  check_third_chains<12>(r, 150, 8);
}

// A scaling by a whole number is armult of each part, zero arrays and a
// zero multiplier giving the zero.
TEST(IntComplexProduct, ScalingIsArmult) {
  Rng r(11);
  constexpr int L = 6;
  for (int n = 0; n < 20000; ++n) {
    const DigitArray X = random_array(r, L, 15);
    const double m = r.chance(10) ? 0.0 : random_part(r);
    DigitArray want = X;
    armult(X, m, want, L);
    IntArray<L> x;
    x.load(X);
    int_scale(x, int_part(m));
    DigitArray got = testing::junk(L);
    x.store(got);
    ASSERT_TRUE(testing::same_digits(got, want, L)) << "X " << testing::show(X, L) << " m " << m;
  }
}

}  // namespace
}  // namespace kestrom
