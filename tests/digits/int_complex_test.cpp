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

// Shapes of a high step's real part XR hr - XI hi that the one carry chain
// forms or must leave to the composition: each makes (XR, XI, hr, hi) for
// L digits; `fused` says whether the chain takes the real part.
struct PairShape {
  const char* name;
  bool fused;
  void (*make)(Rng&, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi);
};

// A non-zero array of sign s, exponent e, leading digit `lead`, the other
// digits random (often 0 or RADIX - 1).
DigitArray shaped(Rng& r, int L, double s, std::int64_t lead, int e) {
  DigitArray X = testing::random_array(r, L, 0, e, e);
  X[-1] = s;
  X[1] = static_cast<double>(lead);
  return X;
}

std::int64_t any_digit(Rng& r) { return r.in(1, static_cast<std::int64_t>(RADIX) - 1); }
double any_sign(Rng& r) { return r.chance(50) ? 1.0 : -1.0; }

constexpr std::int64_t IR = static_cast<std::int64_t>(RADIX);

// Products D places apart (at most L - 1), neither carrying a digit out:
// the second product's digits read D places down, in place for D up to 2
// and from a moved copy beyond.
template <int D>
void apart(Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
  const int d = std::min(D, L - 1);
  XR = shaped(r, L, any_sign(r), r.in(1, IR / 16), d);
  XI = shaped(r, L, any_sign(r), r.in(1, IR / 16), 0);
  if (r.chance(50)) std::swap(XR, XI);
  hr = static_cast<double>(r.in(1, 7)) * any_sign(r);
  hi = static_cast<double>(r.in(1, 7)) * any_sign(r);
}

const PairShape PAIR_SHAPES[] = {
    {"same signs, the sum carries a digit out", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       const double s = any_sign(r);
       XR = shaped(r, L, s, IR - 1 - r.in(0, 3), 2);
       XI = shaped(r, L, -s, IR - 1 - r.in(0, 3), 2);
       hr = 1.0;
       hi = 1.0;
     }},
    {"one product carries a digit, the other not", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = shaped(r, L, any_sign(r), IR / 2 + r.in(0, 1000), 0);
       XI = shaped(r, L, any_sign(r), r.in(1, 1000), 1);
       hr = 3.0;
       hi = static_cast<double>(r.in(2, 5000));
     }},
    {"opposite signs cancel leading digits", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = shaped(r, L, 1.0, any_digit(r), 1);
       XI = XR;
       const int keep = static_cast<int>(r.in(2, L));
       for (int i = keep; i <= L; ++i) XI[i] = static_cast<double>(any_digit(r));
       const double c = static_cast<double>(r.in(1, 7));
       hr = c;
       hi = c;
     }},
    {"equal products cancel to zero", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = shaped(r, L, any_sign(r), any_digit(r), static_cast<int>(r.in(-3, 3)));
       XI = XR;
       hr = hi = static_cast<double>(r.in(1, IR - 1)) * XR[-1];
     }},
    {"the second product larger at one exponent", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = shaped(r, L, 1.0, r.in(1, IR / 4), 0);
       XI = shaped(r, L, 1.0, r.in(IR / 2, IR - 1), 0);
       hr = 1.0;
       hi = 1.0;
     }},
    {"products one place apart", true, apart<1>},
    {"products two places apart", true, apart<2>},
    {"products three places apart (two where L is 3)", true, apart<3>},
    {"products L - 1 places apart", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = shaped(r, L, any_sign(r), any_digit(r) / 8 + 1, L - 1);
       XI = shaped(r, L, any_sign(r), IR - 1, 0);
       if (r.chance(50)) std::swap(XR, XI);
       hr = static_cast<double>(r.in(1, 7));
       hi = static_cast<double>(r.in(1, 7));
     }},
    {"products L places apart", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = shaped(r, L, any_sign(r), r.in(1, 1000), L);
       XI = shaped(r, L, any_sign(r), r.in(1, 1000), 0);
       if (r.chance(50)) std::swap(XR, XI);
       hr = static_cast<double>(r.in(1, 1000));
       hi = static_cast<double>(r.in(1, 1000));
     }},
    {"the real part's products L - 1 places apart, the imaginary part's L", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       // XI hi carries a digit out, XI hr and both products of XR do not.
       XR = shaped(r, L, any_sign(r), r.in(1, 1000), L);
       XI = shaped(r, L, any_sign(r), IR / 2 + r.in(0, 1000), 0);
       hr = any_sign(r);
       hi = 3.0 * any_sign(r);
     }},
    {"the leading digit leaves the length open", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       const std::int64_t c = 2 * r.in(1, 4) + 1;  // odd: (RADIX - 1)/c c < RADIX < that + c
       XR = shaped(r, L, any_sign(r), (IR - 1) / c, 0);
       XI = shaped(r, L, any_sign(r), any_digit(r), static_cast<int>(r.in(-1, 1)));
       hr = static_cast<double>(c);
       hi = static_cast<double>(r.in(1, 9));
     }},
    {"a multiplier of RADIX or more", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = shaped(r, L, any_sign(r), any_digit(r), 0);
       XI = shaped(r, L, any_sign(r), any_digit(r), 0);
       hr = static_cast<double>(IR + r.in(0, 100000));
       hi = static_cast<double>(r.in(1, 9));
     }},
    {"the first operand zero, the second far below the zero", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = testing::zero_array(L);
       XI = shaped(r, L, any_sign(r), any_digit(r), static_cast<int>(r.in(-L - 2, -L + 2)));
       hr = static_cast<double>(r.in(1, 9));
       hi = static_cast<double>(r.in(1, 9));
     }},
    {"the second operand zero, the first far below the zero", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = shaped(r, L, any_sign(r), any_digit(r), static_cast<int>(r.in(-L - 2, -L + 2)));
       XI = testing::zero_array(L);
       hr = static_cast<double>(r.in(1, 9));
       hi = static_cast<double>(r.in(1, 9));
     }},
    {"a zero multiplier", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, double& hr, double& hi) {
       XR = shaped(r, L, any_sign(r), any_digit(r), static_cast<int>(r.in(-L - 2, 2)));
       XI = shaped(r, L, any_sign(r), any_digit(r), static_cast<int>(r.in(-L - 2, 2)));
       hr = r.chance(50) ? 0.0 : static_cast<double>(r.in(1, IR - 1));
       hi = hr == 0.0 ? static_cast<double>(r.in(1, IR - 1)) : 0.0;
     }},
};

// Each shape of operands, as a high step and as a full step (the same
// parts as its high and low products), in integer digits and by the
// composition; the real part's chain must take the shape or leave it as
// the table says.
template <int L>
void check_pair_shapes(Rng& r, int cases) {
  using A = IntArray<L>;
  for (const PairShape& shape : PAIR_SHAPES) {
    for (int n = 0; n < cases; ++n) {
      DigitArray XR, XI;
      double hr = 0.0, hi = 0.0;
      shape.make(r, L, XR, XI, hr, hi);
      A xr, xi;
      xr.load(XR);
      xi.load(XI);
      A probe;
      ASSERT_EQ(int_step::fused_pair(xr, int_part(hr), xi, int_part(hi), true, probe), shape.fused)
          << shape.name << ", L " << L << "\n  X " << testing::show(XR, L) << "\n  + i "
          << testing::show(XI, L) << "\n  hr " << hr << " hi " << hi;
      for (bool low : {false, true}) {
        const Split s = low ? Split{hr, hi, hi, hr} : Split{hr, 0.0, hi, 0.0};
        DigitArray wantR = XR, wantI = XI;
        reference_step(wantR, wantI, s.hr, s.lr, s.hi, s.li, L);
        A yr = xr, yi = xi;
        int_complex_product(yr, yi, int_complex_factor(s.hr, s.lr, s.hi, s.li));
        ASSERT_TRUE(stored_as(yr, yi, wantR, wantI, L))
            << shape.name << (low ? ", full step" : ", high step") << ", L " << L << "\n  X "
            << testing::show(XR, L) << "\n  + i " << testing::show(XI, L) << "\n  hr " << hr
            << " hi " << hi;
      }
    }
  }
}

TEST(IntComplexProduct, PartsInOneCarryChainAgreeWithTheCompositionOrFallBack) {
  Rng r(13);
  check_pair_shapes<3>(r, 400);
  check_pair_shapes<5>(r, 400);
  check_pair_shapes<8>(r, 400);
  check_pair_shapes<12>(r, 400);
}

// Shapes of a step with a third part, f = hr + lr/RADIX + i (hi + li/RADIX)
// and f3 = l2r + i l2i, whose real part (XR hr - XI hi) + (XR lr - XI li)/RADIX
// + (XR l2r - XI l2i)/RADIX^2 one pass of carry chains forms or must leave
// to the steps; `fused` says which.
struct ThirdSumShape {
  const char* name;
  bool fused;
  void (*make)(Rng&, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i);
};

// XR > 0 and XI < 0 at exponent 0 with leading digits in [lo, hi]: the
// real part's products all of one sign for positive multipliers.
void one_sign(Rng& r, int L, std::int64_t lo, std::int64_t hi, DigitArray& XR, DigitArray& XI) {
  XR = shaped(r, L, 1.0, r.in(lo, hi), 0);
  XI = shaped(r, L, -1.0, r.in(lo, hi), 0);
}

double in_d(Rng& r, std::int64_t lo, std::int64_t hi) { return static_cast<double>(r.in(lo, hi)); }

const ThirdSumShape THIRD_SUM_SHAPES[] = {
    {"a split z: each product a digit longer, the low pair one place below", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       one_sign(r, L, IR / 4, IR / 2, XR, XI);
       s = Split{in_d(r, 1000, 2000), in_d(r, IR / 2, IR - 1), in_d(r, 1000, 2000),
                 in_d(r, IR / 2, IR - 1)};
       l2r = in_d(r, IR / 4, IR / 2);
       l2i = in_d(r, IR / 4, IR / 2);
     }},
    {"the low pair at the pair's exponent, of the other sign", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       one_sign(r, L, IR / 4, IR / 2 - 2, XR, XI);
       s = Split{1.0, -in_d(r, IR / 8, IR / 4), 1.0, -in_d(r, IR / 8, IR / 4)};
       l2r = in_d(r, IR / 8, IR / 4);
       l2i = in_d(r, IR / 8, IR / 4);
     }},
    {"the second product larger at one exponent: every sum negative", true,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       XR = shaped(r, L, 1.0, r.in(IR / 8, IR / 4), 0);
       XI = shaped(r, L, 1.0, r.in(IR / 2, 3 * IR / 4), 0);
       const double lo = in_d(r, IR / 16, IR / 8);
       s = Split{1.0, lo, 1.0, lo};
       l2r = l2i = in_d(r, IR / 8, IR / 4);
     }},
    {"the pair cancels to zero", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       XR = shaped(r, L, any_sign(r), any_digit(r), static_cast<int>(r.in(-2, 2)));
       XI = XR;
       const double c = in_d(r, 1, 7);
       s = Split{c, in_d(r, 1, IR / 8), c, in_d(r, IR / 8 + 1, IR / 4)};
       l2r = in_d(r, 1, IR / 8);
       l2i = in_d(r, IR / 8 + 1, IR / 4);
     }},
    {"the pair loses leading digits", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       XR = shaped(r, L, 1.0, any_digit(r), 1);
       XI = XR;
       const int keep = static_cast<int>(r.in(2, L));
       for (int i = keep; i <= L; ++i) XI[i] = static_cast<double>(any_digit(r));
       if (XI[L] == XR[L]) XI[L] = XR[L] == 1.0 ? 2.0 : 1.0;
       // A multiplier of 1: a larger one may carry into the leading digit.
       s = Split{1.0, in_d(r, 1, IR / 8), 1.0, in_d(r, IR / 8 + 1, IR / 4)};
       l2r = in_d(r, 1, IR / 8);
       l2i = in_d(r, IR / 8 + 1, IR / 4);
     }},
    {"the pair carries a digit out", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       one_sign(r, L, IR - 4, IR - 1, XR, XI);
       s = Split{1.0, in_d(r, IR / 8, IR / 4), 1.0, in_d(r, IR / 8, IR / 4)};
       l2r = in_d(r, IR / 8, IR / 4);
       l2i = in_d(r, IR / 8, IR / 4);
     }},
    {"the pair and the low pair at one exponent carry a digit out", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       one_sign(r, L, 3 * IR / 8, IR / 2 - 2, XR, XI);
       s = Split{1.0, in_d(r, IR / 2, IR - 1), 1.0, in_d(r, IR / 2, IR - 1)};
       l2r = in_d(r, IR / 8, IR / 4);
       l2i = in_d(r, IR / 8, IR / 4);
     }},
    {"the pair carries a digit out, the low pair takes it back", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       const std::int64_t a = IR / 2 + r.in(0, 1000);
       XR = shaped(r, L, 1.0, a, 0);
       XI = shaped(r, L, -1.0, IR - a + r.in(1, 1000), 0);
       s = Split{1.0, -4096.0, 1.0, -4096.0};
       l2r = l2i = in_d(r, IR / 8, IR / 4);
     }},
    {"the first sum carries a digit out, the third part takes it back", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       // Leading digits a + b = RADIX - k, the rest zero, and a low part
       // k + 1 make the first sum RADIX^L + (RADIX - k^2 - k) RADIX^(L-2),
       // which X (l2r + i l2i)/RADIX^2 brings below RADIX^L.
       const std::int64_t k = r.in(4500, 5500);
       const std::int64_t a = IR / 2 - r.in(0, 1000);
       XR = testing::zero_array(L);
       XI = testing::zero_array(L);
       XR[-1] = 1.0;
       XR[1] = static_cast<double>(a);
       XI[-1] = -1.0;
       XI[1] = static_cast<double>(IR - k - a);
       const double lo = static_cast<double>(k + 1);
       s = Split{1.0, lo, 1.0, lo};
       l2r = l2i = -in_d(r, IR / 2 - 100, IR / 2 - 1);
     }},
    {"the pair's leading digit too small for the sums below it", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       // X hr a digit longer with leading digit 1, X hi two places below.
       XR = shaped(r, L, 1.0, r.in(IR / 2, 3 * IR / 4 - 1), 0);
       XI = shaped(r, L, -1.0, r.in(1, IR / 4), -1);
       s = Split{2.0, -in_d(r, IR / 2, IR - 1), 2.0, -in_d(r, IR / 2, IR - 1)};
       l2r = in_d(r, IR / 4, IR / 2);
       l2i = in_d(r, IR / 4, IR / 2);
     }},
    {"the low pair two places below", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       one_sign(r, L, IR / 4, IR / 2 - 2, XR, XI);
       const double c = in_d(r, IR / 4, IR / 2);
       s = Split{c, 1.0, c, 1.0};
       l2r = in_d(r, IR / 8, IR / 4);
       l2i = in_d(r, IR / 8, IR / 4);
     }},
    {"the third part's product zero", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       XR = shaped(r, L, any_sign(r), any_digit(r), 0);
       XI = XR;
       const double c = in_d(r, 1, 7);
       s = Split{c, in_d(r, 1, IR / 8), c + in_d(r, 1, 7), in_d(r, IR / 8 + 1, IR / 4)};
       l2r = l2i = in_d(r, 1, IR / 2);
     }},
    {"products three or more places apart", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       XR = shaped(r, L, any_sign(r), r.in(1, IR / 16), static_cast<int>(r.in(3, L + 1)));
       XI = shaped(r, L, any_sign(r), r.in(1, IR / 16), 0);
       if (r.chance(50)) std::swap(XR, XI);
       s = Split{in_d(r, 1, 7), in_d(r, 1, IR / 2), in_d(r, 1, 7), in_d(r, 1, IR / 2)};
       l2r = in_d(r, 1, IR / 2);
       l2i = in_d(r, 1, IR / 2);
     }},
    {"a zero part of X", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       XR = shaped(r, L, any_sign(r), any_digit(r), static_cast<int>(r.in(-L - 2, 2)));
       XI = testing::zero_array(L);
       if (r.chance(50)) std::swap(XR, XI);
       s = Split{in_d(r, 1, 2000), in_d(r, 1, IR - 1), in_d(r, 1, 2000), in_d(r, 1, IR - 1)};
       l2r = in_d(r, 1, IR / 2);
       l2i = in_d(r, 1, IR / 2);
     }},
    {"a multiplier of RADIX or more", false,
     [](Rng& r, int L, DigitArray& XR, DigitArray& XI, Split& s, double& l2r, double& l2i) {
       one_sign(r, L, IR / 4, IR / 2, XR, XI);
       s = Split{in_d(r, IR, IR + 100000), in_d(r, 1, IR - 1), in_d(r, 1, 2000),
                 in_d(r, 1, IR - 1)};
       l2r = in_d(r, 1, IR / 2);
       l2i = in_d(r, 1, IR / 2);
     }},
};

// Each shape as a step with a third part, in integer digits and by the
// composition; the real part's one pass must take the shape or leave it as
// the table says.
template <int L>
void check_third_sum_shapes(Rng& r, int cases) {
  using A = IntArray<L>;
  for (const ThirdSumShape& shape : THIRD_SUM_SHAPES) {
    for (int n = 0; n < cases; ++n) {
      DigitArray XR, XI;
      Split s{};
      double l2r = 0.0, l2i = 0.0;
      shape.make(r, L, XR, XI, s, l2r, l2i);
      const std::string where = std::string(shape.name) + ", L " + std::to_string(L) + "\n  X " +
                                testing::show(XR, L) + "\n  + i " + testing::show(XI, L) +
                                "\n  f " + std::to_string(s.hr) + " " + std::to_string(s.lr) +
                                " " + std::to_string(s.hi) + " " + std::to_string(s.li) +
                                ", f3 " + std::to_string(l2r) + " " + std::to_string(l2i);
      const IntComplexFactor f = int_complex_factor(s.hr, s.lr, s.hi, s.li);
      const IntComplexFactor f3 = int_complex_factor(l2r, 0.0, l2i, 0.0);
      A xr, xi;
      xr.load(XR);
      xi.load(XI);
      // The real part's operands as the step forms them.
      A p5, tr, probe;
      int_step::pair<true>(xr, f.lr, xi, f.li, true, p5);
      int_step::pair<true>(xr, f3.hr, xi, f3.hi, true, tr);
      int_step::keep_against(tr, -1.0);
      ASSERT_EQ(int_step::third_sum_fused(xr, f.hr, xi, f.hi, true, p5, tr, probe), shape.fused)
          << where;
      DigitArray wantR = XR, wantI = XI;
      reference_third_step(wantR, wantI, s, l2r, l2i, L);
      int_complex_product3(xr, xi, f, true, f3);
      ASSERT_TRUE(stored_as(xr, xi, wantR, wantI, L)) << where;
    }
  }
}

TEST(IntComplexProduct, ThirdPartSumsInOnePassAgreeWithTheCompositionOrFallBack) {
  Rng r(19);
  check_third_sum_shapes<3>(r, 400);
  check_third_sum_shapes<5>(r, 400);
  check_third_sum_shapes<8>(r, 400);
  check_third_sum_shapes<12>(r, 400);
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

// The scaling by PSCALE moves the digits' bits: armult by PSCALE, also for
// leading digits next to RADIX/PSCALE, where the product gains a digit.
template <int L>
void check_pscale(Rng& r, int cases) {
  const auto edge = static_cast<std::uint64_t>(RADIX / PSCALE);
  for (int n = 0; n < cases; ++n) {
    DigitArray X = random_array(r, L, 10);
    if (X[1] >= 1.0 && r.chance(40)) X[1] = static_cast<double>(edge - 2 + r.below(4));
    DigitArray want = X;
    armult(X, PSCALE, want, L);
    IntArray<L> x;
    x.load(X);
    int_scale_pscale(x);
    DigitArray got = testing::junk(L);
    x.store(got);
    ASSERT_TRUE(testing::same_digits(got, want, L)) << "L " << L << " X " << testing::show(X, L);
  }
}

TEST(IntComplexProduct, ScalingByPscaleIsArmult) {
  Rng r(17);
  check_pscale<3>(r, 20000);
  check_pscale<5>(r, 20000);
  check_pscale<12>(r, 20000);
}

}  // namespace
}  // namespace kestrom
