// Randomized check of the digit arithmetic against exact integers.
//
// The reference holds a value as sign * M * RADIX^k with M a GMP integer and
// models the truncation explicitly: in a sum, the operand with the smaller
// exponent loses its digits beyond position L after alignment, and the last
// digit goes when a carry adds a position; in a product by a whole number,
// the digits beyond the leading L are dropped.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "digit_fixture.hpp"
#include "digits/aradd.hpp"
#include "digits/armult.hpp"
#include "digits/arsub.hpp"
#include "digits/digits.hpp"
#include "support/plain_complex_digits.hpp"

namespace kestrom {
namespace {

using testing::blank;
using testing::cmpadd;
using testing::cmpmul;
using testing::cmpsub;
using testing::junk;
using testing::normalised;
using testing::same_digits;
using testing::untouched_beyond;

using testing::Rng;

// The magnitude m stays non-negative with the sign held apart, so right shifts drop low digits
// toward zero for either sign. A zero is m == 0, whatever sign and k say.
struct Exact {
  int sign;    // +1 or -1
  mpz_class m; // magnitude in units RADIX^k
  long k;
};

// Both fields must describe the same radix: the reference shifts and masks by b, while the checks
// pass r on to normalised.
struct Radix {
  double r;
  int b;  // r = 2^b
};

// Reads the digits as one integer, Horner fashion, with element 0 ignored. The exponent belongs to
// the leading digit, so the last digit has weight RADIX^(exponent + 1 - L): with L = 3, exponent 2
// and digits 1, 2, 3, k is 0 and m is RADIX^2 + 2 RADIX + 3.
Exact exact_of(const DigitArray& a, int L, const Radix& rx) {
  Exact e{a[-1] < 0 ? -1 : 1, 0, static_cast<long>(a[L + 1]) + 1 - L};
  for (int i = 1; i <= L; ++i) {
    e.m <<= rx.b;
    e.m += static_cast<unsigned long>(a[i]);
  }
  return e;
}

// The normalised DigitArray of an exact value of at most L digits.
DigitArray digits_of(const Exact& e, int L, const Radix& rx) {
  DigitArray a = blank();
  for (int i = -1; i <= L + 1; ++i) a[i] = 0.0;
  // Zero has one form here: sign +1, all digits and the exponent 0. It must leave before the digit
  // count, because mpz_sizeinbase reports one bit even for 0.
  if (e.m == 0) {
    a[-1] = 1.0;
    return a;
  }
  // The bit length rounded up to whole digits. A value shorter than L digits is left-aligned: with
  // L = 4, m = RADIX + 5 and k = -3, n is 2, the digits are 1, 5, 0, 0 and the exponent is -3 + 2
  // - 1 = -2.
  const int n = static_cast<int>((mpz_sizeinbase(e.m.get_mpz_t(), 2) + rx.b - 1) / rx.b);
  EXPECT_LE(n, L) << "reference value too long";
  mpz_class m = e.m;
  const mpz_class mask = (mpz_class(1) << rx.b) - 1;
  for (int i = n; i >= 1; --i) {
    a[i] = mpz_class(m & mask).get_d();
    m >>= rx.b;
  }
  a[-1] = e.sign;
  a[L + 1] = static_cast<double>(e.k + n - 1);
  return a;
}

// Relies on normalisation: a non-zero array has a leading digit of at least 1, so the other digits
// need no look.
bool is_zero(const DigitArray& a) { return a[1] < 0.5; }

// X + Y as the digit addition forms it.
DigitArray ref_add(const DigitArray& X, const DigitArray& Y, int L, const Radix& rx) {
  const long ediff = static_cast<long>(X[L + 1] - Y[L + 1]);
  // The order of these two tests matters when one operand is zero with exponent 0. A zero X gives
  // Y at once, but a zero Y lying L or more places above X wins: with L = 3 and X at exponent -5,
  // ediff is -5 and the result is 0, while the swapped operands give the non-zero one. The trip
  // through exact_of and digits_of also resets a negated zero's sign to +1.
  if (is_zero(X) || ediff <= -L) return digits_of(exact_of(Y, L, rx), L, rx);
  if (is_zero(Y) || ediff >= L) return digits_of(exact_of(X, L, rx), L, rx);
  const bool x_upper = ediff >= 0;
  Exact u = exact_of(x_upper ? X : Y, L, rx);
  Exact v = exact_of(x_upper ? Y : X, L, rx);
  const long d = x_upper ? ediff : -ediff;
  // The shift also brings V to U's unit, since v.k + d equals u.k. With L = 3, d = 1 and digits 7,
  // 8, 9, V' is 7 RADIX + 8 and the 9 is lost before the sum is formed.
  v.m >>= d * rx.b;  // V' : V without its digits beyond position L
  mpz_class s = u.sign * u.m + v.sign * v.m;  // units RADIX^(u.k)
  Exact r{sgn(s) < 0 ? -1 : 1, abs(s), u.k};
  // Both operands are below RADIX^L, so the sum is below 2 RADIX^L and gains at most one digit; a
  // single shift is enough. After cancellation the sum is shorter instead, and digits_of moves it
  // left and lowers the exponent.
  if (mpz_sizeinbase(r.m.get_mpz_t(), 2) > static_cast<std::size_t>(L * rx.b)) {
    r.m >>= rx.b;  // the carry's new position pushes out the last digit
    r.k += 1;
  }
  return digits_of(r, L, rx);
}

// A zero comes out with sign -1, which is not the canonical form; the result is meant for ref_add,
// whose digits_of restores +1.
DigitArray negated(const DigitArray& a) {
  DigitArray n = a;
  n[-1] = -n[-1];
  return n;
}

// X * c for a whole c, the digits beyond the leading L dropped.
DigitArray ref_mult(const DigitArray& X, std::int64_t c, int L, const Radix& rx) {
  Exact r = exact_of(X, L, rx);
  if (c == 0 || r.m == 0) return digits_of(Exact{1, 0, 0}, L, rx);
  r.m *= mpz_class(static_cast<unsigned long>(c < 0 ? -c : c));
  if (c < 0) r.sign = -r.sign;
  // The whole product is formed before anything is dropped, so carries out of the low digits
  // count. With L = 3 and every digit RADIX - 1, doubling gives n = 4: one digit goes and k rises
  // by one.
  const long n = static_cast<long>((mpz_sizeinbase(r.m.get_mpz_t(), 2) + rx.b - 1) / rx.b);
  if (n > L) {
    r.m >>= (n - L) * rx.b;
    r.k += n - L;
  }
  return digits_of(r, L, rx);
}

// Exact comparison of magnitudes |a| vs the exact x op y: the digit sum
// never exceeds the exact sum of same-signed operands.
mpq_class value_of(const DigitArray& a, int L, const Radix& rx) {
  const Exact e = exact_of(a, L, rx);
  mpq_class q(e.m);
  // A negative k makes the value a fraction, so the power is built from |k| and then divided out
  // or multiplied in as a rational, without rounding.
  mpz_class p = mpz_class(1) << (rx.b * (e.k < 0 ? -e.k : e.k));
  if (e.k < 0) {
    q /= p;
  } else {
    q *= p;
  }
  return e.sign * q;
}

struct Gen {
  Rng rng;
  int L;
  Radix rx;
  std::int64_t R() const { return std::int64_t{1} << rx.b; }

  // The ends of the digit range come up often because a carry runs on through RADIX - 1 and a
  // borrow through 0, which uniform digits would rarely show.
  double digit() {
    switch (rng.in(0, 5)) {
      case 0: return 0.0;
      case 1: return 1.0;
      case 2: return static_cast<double>(R() - 1);
      case 3: return static_cast<double>(R() - 2);
      default: return static_cast<double>(rng.in(0, R() - 1));
    }
  }

  DigitArray number(long exponent) {
    DigitArray a = blank();
    // A zero ignores the requested exponent and keeps 0, so its distance from the other operand is
    // set by that operand's exponent alone.
    if (rng.one_in(16)) {
      for (int i = -1; i <= L + 1; ++i) a[i] = 0.0;
      a[-1] = 1.0;
      return a;
    }
    a[-1] = rng.one_in(2) ? 1.0 : -1.0;
    a[0] = 0.0;
    // Mode 0 fills the array with the largest digit, so a carry can run its whole length; mode 1
    // leaves a lone leading digit, so a borrow can do the same. The other modes mix digits.
    const int mode = static_cast<int>(rng.in(0, 3));
    for (int i = 1; i <= L; ++i) {
      a[i] = mode == 0 ? static_cast<double>(R() - 1) : mode == 1 ? 0.0 : digit();
    }
    // Keeps the number normalised; without a leading digit of at least 1, is_zero would take it
    // for zero.
    if (a[1] < 1.0) a[1] = static_cast<double>(rng.in(1, R() - 1));
    a[L + 1] = static_cast<double>(exponent);
    return a;
  }

  long exponent() { return rng.one_in(20) ? rng.in(-3000, 3000) : rng.in(-12, 12); }

  // A partner for x: exponents 0..L+1 apart, often of nearly the same size.
  DigitArray partner(const DigitArray& x) {
    // Same exponent and the same digits before a random position: with opposite effective signs
    // the leading digits cancel, and the result must be shifted left by several places, or vanish.
    if (rng.one_in(4) && !is_zero(x)) {
      DigitArray y = x;
      if (rng.one_in(2)) y[-1] = -y[-1];
      const int from = static_cast<int>(rng.in(1, L));
      for (int i = from; i <= L; ++i) {
        if (rng.one_in(2)) y[i] = digit();
      }
      if (y[1] < 1.0) y[1] = 1.0;
      return y;
    }
    // The distance reaches past L on both sides, so the cases fall on either side of the bound
    // where ref_add returns one operand unchanged.
    const long e = static_cast<long>(x[L + 1]) - rng.in(-(L + 1), L + 1);
    return number(e);
  }

  std::int64_t multiplier() {
    const std::int64_t r = R();
    // With c below 2^53/RADIX, a digit times c plus a carry of at most c stays below 2^53, where
    // doubles hold whole numbers exactly. The bound RADIX^2 keeps c to two digits.
    const std::int64_t top = std::min<std::int64_t>((std::int64_t{1} << 53) / r, r * r) - 1;
    std::int64_t c = 0;
    switch (rng.in(0, 7)) {
      case 0: c = rng.in(0, 2); break;
      case 1: c = rng.in(2, 64); break;
      // Around RADIX the multiplier passes from one digit to two; RADIX itself must leave the
      // digits alone and raise the exponent by one.
      case 2: c = r + rng.in(-2, 2); break;
      case 3: c = 3 * r + rng.in(-2, 2); break;
      case 4: c = top - rng.in(0, 2); break;
      case 5: c = rng.in(1, r); break;
      default: c = rng.in(1, top); break;
    }
    return rng.one_in(2) ? -c : c;
  }
};

// Where results go: their own arrays, or an operand's storage.
enum Into { Own = 0, IntoX = 1, IntoY = 2 };

void check_sums(Gen& g, int cases) {
  const int L = g.L;
  const double R = g.rx.r;
  for (int n = 0; n < cases; ++n) {
    const DigitArray x0 = g.number(g.exponent());
    const DigitArray y0 = g.partner(x0);
    const bool subtract = g.rng.one_in(2);
    const int into = static_cast<int>(g.rng.in(0, 2));
    DigitArray x = x0, y = y0, own = junk(L);
    // The result may share storage with an operand, so the expected value is taken from the
    // unchanged copies x0 and y0.
    DigitArray& s = into == IntoX ? x : into == IntoY ? y : own;
    if (subtract) {
      arsub(x, y, s, L);
    } else {
      aradd(x, y, s, L);
    }
    const DigitArray want = ref_add(x0, subtract ? negated(y0) : y0, L, g.rx);
    SCOPED_TRACE("case " + std::to_string(n) + (subtract ? " X - Y" : " X + Y") + " into " +
                 std::to_string(into) + "\n  X " + testing::show(x0, L) + "\n  Y " +
                 testing::show(y0, L));
    ASSERT_TRUE(same_digits(s, want, L));
    ASSERT_TRUE(normalised(s, L, R));
    for (const DigitArray* a : {&x, &y, &own}) ASSERT_TRUE(untouched_beyond(*a, L));

    // Truncation never rounds up: for same signs the sum never exceeds the
    // exact one, for opposite signs the difference never falls below it.
    const long ediff = static_cast<long>(x0[L + 1] - y0[L + 1]);
    // Zeros must stay out of the bounds below: when a zero Y wins over a far smaller X, the result
    // is 0 although the exact sum is not, and the second bound would not hold.
    if (!is_zero(x0) && !is_zero(y0) && ediff > -L && ediff < L) {
      const mpq_class yv = subtract ? -value_of(y0, L, g.rx) : value_of(y0, L, g.rx);
      const mpq_class exact = abs(value_of(x0, L, g.rx) + yv);
      const mpq_class got = abs(value_of(s, L, g.rx));
      if (sgn(value_of(x0, L, g.rx)) == sgn(yv)) {
        ASSERT_LE(got, exact);
      } else {
        // Dropping digits of the smaller operand means too little is subtracted, so the difference
        // can only come out too large. At equal exponents nothing is dropped and the two agree.
        ASSERT_GE(got, exact);
      }
    }
  }
}

void check_products(Gen& g, int cases) {
  const int L = g.L;
  const double R = g.rx.r;
  for (int n = 0; n < cases; ++n) {
    const DigitArray x0 = g.number(g.exponent());
    const std::int64_t c = g.multiplier();
    const bool shared = g.rng.one_in(2);
    DigitArray x = x0, own = junk(L);
    DigitArray& y = shared ? x : own;
    armult(x, static_cast<double>(c), y, L);
    SCOPED_TRACE("case " + std::to_string(n) + " X * " + std::to_string(c) + "\n  X " +
                 testing::show(x0, L));
    ASSERT_TRUE(same_digits(y, ref_mult(x0, c, L, g.rx), L));
    ASSERT_TRUE(normalised(y, L, R));
    for (const DigitArray* a : {&x, &own}) ASSERT_TRUE(untouched_beyond(*a, L));
  }
}

void check_complex_products(Gen& g, int cases) {
  const int L = g.L;
  const double R = g.rx.r;
  for (int n = 0; n < cases; ++n) {
    const DigitArray xr0 = g.number(g.exponent());
    const DigitArray xi0 = g.rng.one_in(2) ? g.partner(xr0) : g.number(g.exponent());
    const std::int64_t br = g.multiplier(), bi = g.multiplier();
    const bool shared = g.rng.one_in(2);
    DigitArray xr = xr0, xi = xi0, ownr = junk(L), owni = junk(L);
    // In shared mode both results overwrite the inputs, though each part of the product needs both
    // XR and XI.
    DigitArray& yr = shared ? xr : ownr;
    DigitArray& yi = shared ? xi : owni;
    cmpmul(xr, xi, static_cast<double>(br), static_cast<double>(bi), yr, yi, L);
    // Each product is cut to L digits before the sum, as two separate truncations. The XR term
    // comes first in both parts, which matters because ref_add is not symmetric when a term is
    // zero.
    const DigitArray wr = ref_add(ref_mult(xr0, br, L, g.rx), negated(ref_mult(xi0, bi, L, g.rx)),
                                  L, g.rx);
    const DigitArray wi = ref_add(ref_mult(xr0, bi, L, g.rx), ref_mult(xi0, br, L, g.rx), L, g.rx);
    SCOPED_TRACE("case " + std::to_string(n) + " (XR + i XI)(" + std::to_string(br) + " + i " +
                 std::to_string(bi) + ")\n  XR " + testing::show(xr0, L) + "\n  XI " +
                 testing::show(xi0, L));
    ASSERT_TRUE(same_digits(yr, wr, L));
    ASSERT_TRUE(same_digits(yi, wi, L));
    ASSERT_TRUE(normalised(yr, L, R));
    ASSERT_TRUE(normalised(yi, L, R));
    for (const DigitArray* a : {&xr, &xi, &ownr, &owni}) {
      ASSERT_TRUE(untouched_beyond(*a, L));
    }
  }
}

void check_complex_sums(Gen& g, int cases) {
  const int L = g.L;
  for (int n = 0; n < cases; ++n) {
    const DigitArray xr0 = g.number(g.exponent()), xi0 = g.number(g.exponent());
    const DigitArray yr0 = g.partner(xr0), yi0 = g.partner(xi0);
    const bool subtract = g.rng.one_in(2);
    const bool shared = g.rng.one_in(2);
    DigitArray xr = xr0, xi = xi0, yr = yr0, yi = yi0, ownr = junk(L), owni = junk(L);
    DigitArray& sr = shared ? xr : ownr;
    DigitArray& si = shared ? xi : owni;
    if (subtract) {
      cmpsub(xr, xi, yr, yi, sr, si, L);
    } else {
      cmpadd(xr, xi, yr, yi, sr, si, L);
    }
    SCOPED_TRACE("case " + std::to_string(n));
    ASSERT_TRUE(same_digits(sr, ref_add(xr0, subtract ? negated(yr0) : yr0, L, g.rx), L));
    ASSERT_TRUE(same_digits(si, ref_add(xi0, subtract ? negated(yi0) : yi0, L, g.rx), L));
    for (const DigitArray* a : {&xr, &xi, &yr, &yi, &ownr, &owni}) {
      ASSERT_TRUE(untouched_beyond(*a, L));
    }
  }
}

// The engine's radix.
const Radix kRadices[] = {{RADIX, SHIFT}};

TEST(DigitProperties, SumsAndDifferencesMatchTruncatedExactValues) {
  for (const Radix& rx : kRadices) {
    for (int L = 3; L <= 8; ++L) {
      SCOPED_TRACE("RADIX 2^" + std::to_string(rx.b) + ", L = " + std::to_string(L));
      // A fixed seed for each L makes a run repeatable, so the case number in the trace finds the
      // same operands again. A failed ASSERT leaves only the check function, and the loop goes on
      // to the next L.
      Gen g{Rng{0x5eed0001u + static_cast<unsigned>(L * 31 + rx.b)}, L, rx};
      check_sums(g, 1400);
    }
  }
}

TEST(DigitProperties, ProductsByWholeNumbersMatchTruncatedExactValues) {
  for (const Radix& rx : kRadices) {
    for (int L = 3; L <= 8; ++L) {
      SCOPED_TRACE("RADIX 2^" + std::to_string(rx.b) + ", L = " + std::to_string(L));
      Gen g{Rng{0x5eed0002u + static_cast<unsigned>(L * 31 + rx.b)}, L, rx};
      check_products(g, 1400);
    }
  }
}

TEST(DigitProperties, ComplexOperationsComposeTheRealOnes) {
  for (const Radix& rx : kRadices) {
    for (int L = 3; L <= 8; ++L) {
      SCOPED_TRACE("RADIX 2^" + std::to_string(rx.b) + ", L = " + std::to_string(L));
      Gen g{Rng{0x5eed0003u + static_cast<unsigned>(L * 31 + rx.b)}, L, rx};
      check_complex_products(g, 600);
      // The sums draw on from the generator state the products leave, so changing the number of
      // product cases also changes the sums tested.
      check_complex_sums(g, 400);
    }
  }
}

}  // namespace
}  // namespace kestrom
