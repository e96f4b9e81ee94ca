// The integer-digit real array against the DigitArray passes it stands for:
// a product by a split real factor against the composition cmpmul by the
// high and by the low part (imaginary parts zero), the second lowered by one
// place, cmpadd of the two; a plain product against armult; a sum against
// aradd. Every element -1..L+1 must agree once the integer array is stored,
// for zero operands and factors, signs, one- and two-digit carries,
// cancellation down to zero, and exponents near the rule that a product
// lying L or more places below a zero of exponent 0 becomes zero.
#include "digits/aradd.hpp"
#include "digits/armult.hpp"
#include "digits/digit_fixture.hpp"
#include "digits/int_array.hpp"
#include "support/plain_complex_digits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace kestrom {
namespace {

using testing::Rng;
using testing::zero_array;

// A normalised array with an exponent around -L, where products start to
// vanish.
DigitArray random_array(Rng& r, int L, int zero_percent) {
  return testing::random_array(r, L, zero_percent, -2 * L - 3, L + 2);
}

// A whole part of a split factor: zero, small, near RADIX, or up to the
// loop's exact range 2^28 (two-digit carries).
double random_part(Rng& r, int zero_percent) {
  if (r.chance(zero_percent)) return 0.0;
  const std::uint64_t m = r.chance(30)   ? 1 + r.below(9)
                          : r.chance(30) ? static_cast<std::uint64_t>(RADIX) - 2 + r.below(5)
                                         : 1 + r.below(std::uint64_t{1} << 28);
  return r.chance(30) ? -static_cast<double>(m) : static_cast<double>(m);
}

// The product step's real part for a real X and a real factor hr + lr/RADIX.
DigitArray reference_product(const DigitArray& X, double hr, double lr, int L) {
  DigitArray XR = X;
  DigitArray XI = zero_array(L);
  DigitArray QR1, QI1, QR2, QI2;
  testing::cmpmul(XR, XI, hr, 0.0, QR1, QI1, L);
  testing::cmpmul(XR, XI, lr, 0.0, QR2, QI2, L);
  QR2[L + 1] -= 1.0;
  QI2[L + 1] -= 1.0;
  testing::cmpadd(QR1, QI1, QR2, QI2, XR, XI, L);
  return XR;
}

template <int L>
void check_products(Rng& r) {
  using A = IntArray<L>;
  for (int n = 0; n < 20000; ++n) {
    const DigitArray X = random_array(r, L, 10);
    const bool keep = r.chance(70);
    const double hr = random_part(r, 10);
    const double lr = keep && r.chance(60) ? random_part(r, 15) : 0.0;

    DigitArray want = X;
    if (keep) {
      want = reference_product(X, hr, lr, L);
    } else {
      armult(X, hr, want, L);
    }
    A x;
    x.load(X);
    int_product(x, int_factor(hr, lr, keep));
    DigitArray got = X;
    x.store(got);
    ASSERT_TRUE(testing::same_digits(got, want, L))
        << "L " << L << " X " << testing::show(X, L) << " factor " << hr << " + " << lr
        << "/RADIX" << (keep ? " (product step)" : " (armult)");
  }
}

TEST(IntArray, ProductsAgreeWithTheDigitArrayPasses) {
  Rng r;
  check_products<3>(r);
  check_products<5>(r);
  check_products<8>(r);
}

// A whole number of [1, RADIX) for a part of a three-part factor, often at
// an end of the range, at RADIX/2, or (`x1` the leading digit of the array)
// where the leading digit's product x1 m lies near RADIX, so that the sums
// of the parts carry out or lose their leading digit; negative in
// `negative` percent of the draws.
double random_split_part(Rng& r, double x1, int negative) {
  const auto R = static_cast<std::uint64_t>(RADIX);
  std::uint64_t m = 0;
  switch (r.below(6)) {
    case 0: m = 1 + r.below(3); break;
    case 1: m = R - 1 - r.below(3); break;
    case 2: m = R / 2 - 1 + r.below(3); break;
    case 3: {
      const auto x = static_cast<std::uint64_t>(std::max(x1, 1.0));
      m = std::clamp<std::uint64_t>(R / x - 1 + r.below(3), 1, R - 1);
      break;
    }
    default: m = 1 + r.below(R - 1);
  }
  return r.chance(negative) ? -static_cast<double>(m) : static_cast<double>(m);
}

// X (hr + lr/RADIX + l2/RADIX^2) against its plain composition: the product
// step's two parts, then X l2 (cmpmul, kept against the zero of exponent 0)
// lowered by two digits and added by aradd where it is not zero.
template <int L>
void check_third_products(Rng& r) {
  using A = IntArray<L>;
  for (int n = 0; n < 40000; ++n) {
    const DigitArray X = r.chance(40) ? testing::random_array(r, L, 5, -L - 1, 3)
                                      : random_array(r, L, 5);
    const double hr = r.chance(90) ? random_split_part(r, X[1], 20) : random_part(r, 10);
    const double lr = r.chance(90) ? random_split_part(r, X[1], 50) : random_part(r, 30);
    double l2 = random_split_part(r, X[1], 50);
    l2 = std::fabs(l2) > RADIX / 2 ? std::copysign(RADIX / 2, l2) : l2;

    const DigitArray two = reference_product(X, hr, lr, L);
    DigitArray want = two;
    DigitArray TR, TI;
    testing::cmpmul(X, zero_array(L), l2, 0.0, TR, TI, L);
    if (TR[1] >= 1.0) {
      TR[L + 1] -= 2.0;
      aradd(two, TR, want, L);
    }
    A x;
    x.load(X);
    int_product_third(x, int_factor(hr, lr, true), l2);
    DigitArray got = X;
    x.store(got);
    ASSERT_TRUE(testing::same_digits(got, want, L))
        << "L " << L << " X " << testing::show(X, L) << " factor " << hr << " + " << lr
        << "/RADIX + " << l2 << "/RADIX^2";
  }
}

TEST(IntArray, ThreePartProductsAgreeWithTheirComposition) {
  Rng r;
  check_third_products<3>(r);
  check_third_products<5>(r);
  check_third_products<8>(r);
}

template <int L>
void check_sums(Rng& r) {
  using A = IntArray<L>;
  for (int n = 0; n < 20000; ++n) {
    const DigitArray X = random_array(r, L, 10);
    DigitArray Y = random_array(r, L, 10);
    if (r.chance(20) && X[1] >= 1.0) {
      // Near cancellation: the same digits but perhaps the last, opposite
      // signs.
      Y = X;
      Y[-1] = -X[-1];
      if (r.chance(50)) Y[L] = static_cast<double>(r.below(static_cast<std::uint64_t>(RADIX)));
    }
    DigitArray want = X;
    aradd(X, Y, want, L);
    A x, y;
    x.load(X);
    y.load(Y);
    int_add(x, y, x);
    DigitArray got = X;
    x.store(got);
    ASSERT_TRUE(testing::same_digits(got, want, L))
        << "L " << L << " X " << testing::show(X, L) << " Y " << testing::show(Y, L);
  }
}

TEST(IntArray, SumsAgreeWithAradd) {
  Rng r;
  check_sums<3>(r);
  check_sums<5>(r);
  check_sums<8>(r);
}

// Where the sum reads the smaller operand's digits: in place for operands
// up to two places apart, from a moved copy beyond. Each gap D from 0 to
// L + 1, either operand the larger, both sign pairs, leading digits where
// the sum carries out or the difference loses digits, and the sum written
// to a third array, over X or over Y.
enum class Into { Third, X, Y };

template <int L>
void check_sums_apart(Rng& r) {
  using A = IntArray<L>;
  const auto R = static_cast<std::int64_t>(RADIX);
  for (int D = 0; D <= L + 1; ++D) {
    for (Into into : {Into::Third, Into::X, Into::Y}) {
      for (int n = 0; n < 600; ++n) {
        const int e = static_cast<int>(r.in(-L - 2, 3));
        DigitArray U = testing::random_array(r, L, 0, e + D, e + D);
        DigitArray V = testing::random_array(r, L, 0, e, e);
        U[-1] = r.chance(50) ? 1.0 : -1.0;
        V[-1] = r.chance(50) ? 1.0 : -1.0;
        switch (r.below(3)) {
          case 0:  // near a carry out of the leading digit
            U[1] = static_cast<double>(R - 1 - r.in(0, 2));
            if (D == 0) V[1] = static_cast<double>(R - 1 - r.in(0, 2));
            break;
          case 1:  // at one exponent, leading digits that cancel
            if (D == 0) {
              const int k = static_cast<int>(r.in(1, L));
              for (int i = 1; i <= k; ++i) V[i] = U[i];
              V[1] = std::clamp(V[1] + static_cast<double>(r.in(-1, 1)), 1.0, RADIX - 1);
            }
            break;
          default: break;
        }
        const bool swap = r.chance(50);
        const DigitArray& X = swap ? V : U;
        const DigitArray& Y = swap ? U : V;
        DigitArray want = testing::junk(L);
        aradd(X, Y, want, L);
        A x, y, s;
        x.load(X);
        y.load(Y);
        A& out = into == Into::X ? x : into == Into::Y ? y : s;
        int_add(x, y, out);
        DigitArray got = testing::junk(L);
        out.store(got);
        ASSERT_TRUE(testing::same_digits(got, want, L))
            << "L " << L << " D " << D << " into " << static_cast<int>(into) << " X "
            << testing::show(X, L) << " Y " << testing::show(Y, L);
      }
    }
  }
}

TEST(IntArray, SumsOfOperandsPlacesApartAgreeWithAradd) {
  Rng r(3);
  check_sums_apart<3>(r);
  check_sums_apart<5>(r);
  check_sums_apart<8>(r);
}

TEST(IntArray, LeadingPartsAreWhatTheLoopReads) {
  // A zero array reads as the zero DigitArray, a non-zero one as its sign,
  // first three digits and exponent.
  using A = IntArray<5>;
  A z;
  z.set_zero_value();
  DigitArray X = testing::make(-1.0, {7, 8, 9, 10, 11}, 4);
  z.store_leading(X);
  EXPECT_EQ(X[-1], 1.0);
  EXPECT_EQ(X[1], 0.0);
  EXPECT_EQ(X[2], 0.0);
  EXPECT_EQ(X[3], 0.0);
  EXPECT_EQ(X[6], 0.0);
  A a;
  a.load(testing::make(-1.0, {3, 4, 5, 6, 7}, -2));
  DigitArray Y = testing::make(1.0, {0, 0, 0, 0, 0}, 0);
  a.store_leading(Y);
  EXPECT_EQ(Y[-1], -1.0);
  EXPECT_EQ(Y[1], 3.0);
  EXPECT_EQ(Y[2], 4.0);
  EXPECT_EQ(Y[3], 5.0);
  EXPECT_EQ(Y[6], -2.0);
}

}  // namespace
}  // namespace kestrom
