// arydiv: the quotient of two complex DigitArrays as a value or a logarithm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/probes.hpp"
#include "common/stop.hpp"
#include "digits/digits.hpp"
#include "summation/arydiv.hpp"
#include "support/arydiv_composed.hpp"
#include "support/records.hpp"

namespace kestrom {
namespace {

constexpr int L = 5;
const double LN2 = std::log(2.0);
const double PI = std::acos(-1.0);

// A DigitArray of L digits; the storage past L+1 is filled with junk that
// arydiv must not read.
DigitArray digits(std::initializer_list<double> d, double expo, double sign = 1.0) {
  DigitArray a;
  a.v.fill(12345.0);
  a[-1] = sign;
  a[0] = 0.0;
  int i = 1;
  for (double x : d) a[i++] = x;
  for (; i <= L; ++i) a[i] = 0.0;
  a[L + 1] = expo;
  return a;
}

const DigitArray one = digits({1}, 0);
const DigitArray two = digits({2}, 0);
const DigitArray minus_one = digits({1}, 0, -1.0);
const DigitArray zero = digits({0}, 0);

Complex div(const DigitArray& sr, const DigitArray& si, const DigitArray& dr,
            const DigitArray& di, int lnpfq) {
  Complex v(-99.0, -99.0);
  arydiv(sr, si, dr, di, v, L, lnpfq);
  return v;
}

TEST(Arydiv, DecadeCountsAre322And323) {
  EXPECT_EQ(decade_passes(), 322);      // conv21's limit
  EXPECT_EQ(decade_passes() + 1, 323);  // TENMAX
}

struct Case {
  const char* what;
  DigitArray sr, si, dr, di;
  int lnpfq;
  Complex want;
  double tol;
};

TEST(Arydiv, ValuesAndLogarithms) {
  const std::vector<Case> cases = {
      {"1/1", one, zero, one, zero, 0, {1.0, 0.0}, 0.0},
      {"ln(1/1)", one, zero, one, zero, 1, {0.0, 0.0}, 5e-16},
      {"ln(2/1)", two, zero, one, zero, 1, {LN2, 0.0}, 1e-15},
      {"-1/1", minus_one, zero, one, zero, 0, {-1.0, 0.0}, 1e-15},
      {"ln(i/1)", zero, one, one, zero, 1, {0.0, PI / 2}, 1e-15},
      {"1/i", one, zero, zero, one, 0, {0.0, -1.0}, 1e-15},
      {"ln(1/i)", one, zero, zero, one, 1, {0.0, -PI / 2}, 1e-15},
      {"(3+4i)/(1+2i)", digits({3}, 0), digits({4}, 0), one, two, 0, {2.2, -0.4}, 1e-14},
      {"ln((3+4i)/(1+2i))", digits({3}, 0), digits({4}, 0), one, two, 1,
       {0.80471895621705, -0.17985349979248}, 1e-13},
      {"ln 2^2500", digits({1}, 100), zero, one, zero, 1, {2500 * LN2, 0.0}, 1e-11},
      {"2^-225", digits({1}, -9), zero, one, zero, 0, {std::ldexp(1.0, -225), 0.0},
       1e-13 * std::ldexp(1.0, -225)},
      {"ln 2^-150", digits({1}, -6), zero, one, zero, 1, {-150 * LN2, 0.0}, 1e-12},
      {"ln(0/1) is -inf", zero, zero, one, zero, 1,
       {-std::numeric_limits<double>::infinity(), 0.0}, 0.0},
      {"divisor sign and a 2^-1000 / 2^-1000 quotient", digits({1}, -40), zero,
       digits({1}, -40, -1.0), zero, 0, {-1.0, 0.0}, 1e-13},
  };
  for (const auto& c : cases) {
    const Complex v = div(c.sr, c.si, c.dr, c.di, c.lnpfq);
    if (c.tol == 0.0) {
      EXPECT_EQ(v.real(), c.want.real()) << c.what;
      EXPECT_EQ(v.imag(), c.want.imag()) << c.what;
    } else {
      EXPECT_NEAR(v.real(), c.want.real(), c.tol) << c.what;
      EXPECT_NEAR(v.imag(), c.want.imag(), c.tol) << c.what;
    }
  }
}

TEST(Arydiv, OnlyThreeDigitsAreReadThroughAPowerOfTen) {
  // RADIX + 5 comes back to about 1e-15 relative, not exactly.
  const Complex v = div(digits({1, 5}, 1), zero, one, zero, 0);
  EXPECT_NEAR(v.real(), RADIX + 5, 1e-15 * 4 * RADIX);
  EXPECT_EQ(v.imag(), 0.0);
  // The fourth digit and beyond do not enter: 1 + 7/RADIX^3 reads as 1.
  const Complex w = div(digits({1, 0, 0, 7}, 0), zero, digits({1, 0, 0, 0}, 0), zero, 0);
  const Complex u = div(one, zero, one, zero, 0);
  EXPECT_EQ(w, u);
}

TEST(Arydiv, QuotientBeyondTheLimitStopsForTheValue) {
  // 2^2500 is about 10^752.6, beyond conv21's 322.
  testing::RecordCapture cap;
  Complex v(-99.0, -99.0);
  try {
    arydiv(digits({1}, 100), zero, one, zero, v, L, 0);
    ADD_FAILURE() << "no stop";
  } catch (const Stop& s) {
    EXPECT_FALSE(s.has_code());
  }
  const std::vector<std::string> want = {
      " ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER",
      " THAN THE MAXIMUM MACHINE EXPONENT 322",
      " SUGGESTIONS:",
      " 1) RE-RUN USING LNPFQ=1.",
      " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION",
  };
  EXPECT_EQ(cap.lines, want);
  EXPECT_EQ(v, Complex(-99.0, -99.0));
}

TEST(Arydiv, QuotientPastTheDoubleRangeWithinTheLimitIsInfinite) {
  // 2^1050 (about 10^316) is past the double range but within 322 decades.
  testing::RecordCapture cap;
  const Complex v = div(digits({1}, 42), zero, one, zero, 0);
  EXPECT_TRUE(std::isinf(v.real()));
  EXPECT_GT(v.real(), 0.0);
  EXPECT_TRUE(cap.lines.empty());
}

TEST(Arydiv, LogarithmOfANegativeRealQuotientHasArgumentPi) {
  // ln(-1) = i pi: the sign of a negative real quotient is kept in the
  // argument, whichever operand carries it and however large it is.
  const std::vector<Case> cases = {
      {"-1/1", minus_one, zero, one, zero, 1, {0.0, PI}, 5e-16},
      {"1/-1", one, zero, minus_one, zero, 1, {0.0, PI}, 5e-16},
      {"-2/1", digits({2}, 0, -1.0), zero, one, zero, 1, {LN2, PI}, 1e-15},
      {"-2^2500", digits({1}, 100, -1.0), zero, one, zero, 1, {2500 * LN2, PI}, 1e-11},
      {"-2^-1000 (past the double range below)", digits({1}, -40, -1.0), zero, one, zero, 1,
       {-1000 * LN2, PI}, 1e-11},
      // A positive real quotient keeps exactly 0.
      {"2/1", two, zero, one, zero, 1, {LN2, 0.0}, 1e-15},
      {"-1/-1", minus_one, zero, minus_one, zero, 1, {0.0, 0.0}, 5e-16},
  };
  for (const auto& c : cases) {
    const Complex v = div(c.sr, c.si, c.dr, c.di, c.lnpfq);
    EXPECT_NEAR(v.real(), c.want.real(), c.tol) << c.what;
    EXPECT_EQ(v.imag(), c.want.imag()) << c.what;
  }
  // The value itself is unchanged: -1.
  EXPECT_NEAR(div(minus_one, zero, one, zero, 0).real(), -1.0, 1e-15);
}

TEST(Arydiv, RealPartDominatingBeyondTenmaxGivesTheArgumentOfItsSign) {
  // Real part 2^2500 (10^752.6), imaginary part 2^-1250 (10^-376.3):
  // dexp = 1129 > 323, so x is an infinity of the real part's sign and
  // atan2 yields 0, pi or -pi.
  const DigitArray big = digits({1}, 100);
  const DigitArray big_neg = digits({1}, 100, -1.0);
  const DigitArray tiny = digits({1}, -48);
  const DigitArray tiny_neg = digits({1}, -48, -1.0);
  const double re = 2500 * LN2;
  const std::vector<Case> cases = {
      {"+big + i tiny", big, tiny, one, zero, 1, {re, 0.0}, 1e-11},
      {"+big - i tiny", big, tiny_neg, one, zero, 1, {re, -0.0}, 1e-11},
      {"-big + i tiny", big_neg, tiny, one, zero, 1, {re, PI}, 1e-11},
      {"-big - i tiny", big_neg, tiny_neg, one, zero, 1, {re, -PI}, 1e-11},
  };
  for (const auto& c : cases) {
    const Complex v = div(c.sr, c.si, c.dr, c.di, c.lnpfq);
    EXPECT_NEAR(v.real(), c.want.real(), c.tol) << c.what;
    EXPECT_EQ(v.imag(), c.want.imag()) << c.what;
    EXPECT_EQ(std::signbit(v.imag()), std::signbit(c.want.imag())) << c.what;
  }
}

TEST(Arydiv, ImaginaryPartDominatingBeyondTenmaxGivesHalfPi) {
  // dexp < -323: x = 0, so the argument is +-pi/2.
  const Complex v = div(digits({1}, -48, -1.0), digits({1}, 100), one, zero, 1);
  EXPECT_NEAR(v.real(), 2500 * LN2, 1e-11);
  EXPECT_EQ(v.imag(), PI / 2);
  const Complex w = div(digits({1}, -48), digits({1}, 100, -1.0), one, zero, 1);
  EXPECT_EQ(w.imag(), -PI / 2);
}

TEST(Arydiv, OperandsAreNotChanged) {
  DigitArray sr = digits({3, 1, 4}, 2), si = digits({1, 5}, -1, -1.0);
  DigitArray dr = digits({2, 7}, 0), di = digits({1}, 1);
  const DigitArray sr0 = sr, si0 = si, dr0 = dr, di0 = di;
  Complex v;
  arydiv(sr, si, dr, di, v, L, 1);
  arydiv(sr, si, dr, di, v, L, 0);
  EXPECT_EQ(sr.v, sr0.v);
  EXPECT_EQ(si.v, si0.v);
  EXPECT_EQ(dr.v, dr0.v);
  EXPECT_EQ(di.v, di0.v);
}

TEST(Arydiv, LogarithmAgreesWithTheValue) {
  // Within the double range, exp of the logarithm is the value itself.
  const std::vector<std::vector<DigitArray>> ops = {
      {digits({3, 1, 4}, 2), digits({1, 5}, -1, -1.0), digits({2, 7}, 0), digits({1}, 1)},
      {digits({9, 0, 1}, -1, -1.0), digits({0}, 0), digits({5}, 1), digits({4, 4}, 1, -1.0)},
      {digits({7}, 3, -1.0), digits({2}, 3, -1.0), digits({1}, -2), digits({3}, -2)},
  };
  for (const auto& o : ops) {
    const Complex v = div(o[0], o[1], o[2], o[3], 0);
    const Complex lv = div(o[0], o[1], o[2], o[3], 1);
    const Complex back = std::exp(lv);
    EXPECT_NEAR(back.real(), v.real(), 1e-13 * std::abs(v));
    EXPECT_NEAR(back.imag(), v.imag(), 1e-13 * std::abs(v));
  }
}

// arydiv takes shortcuts of the exponent-form routines (real operands, the
// steps inline); each must give the doubles, records and stops of the
// routines composed one by one. Random leading digits of every kind: zero
// and non-zero parts of both signs, exponents near 0, across the stop limit,
// far beyond it, up to 2^60 digits and near the largest double, zero parts with exponents of their
// own, real and complex operands, both LNPFQ.
TEST(Arydiv, ShortcutsGiveTheBitsOfTheComposedRoutines) {
  std::mt19937_64 rng(20261222);
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto whole = [&](double lo, double hi) { return std::floor(uniform(lo, hi + 1.0)); };
  auto exponent = [&]() {
    switch (pick(7)) {
      case 0: return whole(-2, 2);
      case 1: return whole(-12, 12);
      case 2: return whole(-50, 50);
      case 3: return whole(-400, 400);
      case 4: return whole(-1e6, 1e6);
      case 5: return std::ldexp(whole(-64, 64), 52) + whole(-8, 8);
      default: return whole(-64, 64) * 0x1p1010; return std::ldexp(whole(-64, 64), 52) + whole(-8, 8);
    }
  };
  auto part = [&](bool is_zero) {
    LeadingDigits x;
    x.sign = pick(2) == 0 ? 1.0 : -1.0;
    if (is_zero) {
      // The zero the operations leave, or one with a sign and exponent.
      if (pick(2) == 0) x.sign = 1.0;
      x.expo = pick(2) == 0 ? 0.0 : exponent();
      return x;
    }
    // A leading digit of 1 or RADIX - 1 often: the decade steps' ends.
    const int k = pick(4);
    x.d1 = k == 0 ? 1.0 : k == 1 ? RADIX - 1.0 : whole(1, RADIX - 1.0);
    x.d2 = pick(3) == 0 ? 0.0 : whole(0, RADIX - 1.0);
    x.d3 = pick(3) == 0 ? 0.0 : whole(0, RADIX - 1.0);
    x.expo = exponent();
    return x;
  };
  auto same = [](const Complex& x, const Complex& y) { return std::memcmp(&x, &y, sizeof x) == 0; };

  testing::RecordCapture cap;
  // The first pass of every summation, 1/1, whose quotients are kept once
  // formed, and operands next to it.
  const LeadingDigits lead_one{1.0, 1.0, 0.0, 0.0, 0.0}, lead_zero{1.0, 0.0, 0.0, 0.0, 0.0};
  LeadingDigits lead_minus_one = lead_one, lead_one_up = lead_one, lead_one_more = lead_one;
  lead_minus_one.sign = -1.0;
  lead_one_up.expo = 1.0;
  lead_one_more.d3 = 1.0;
  for (const LeadingDigits& d : {lead_one, lead_minus_one, lead_one_up, lead_one_more}) {
    for (int lnpfq : {0, 1, 0}) {
      DecadeMemoTable memo{};
      Complex v(-99.0, -99.0), w(-99.0, -99.0);
      arydiv(lead_one, lead_zero, d, lead_zero, v, lnpfq, memo);
      arydiv_composed(lead_one, lead_zero, d, lead_zero, w, lnpfq);
      ASSERT_TRUE(same(v, w)) << v << " against " << w << " (lnpfq " << lnpfq << ")";
    }
  }
  for (int n = 0; n < 400000; ++n) {
    // Real operands half the time; the divisor is never zero.
    const bool real = pick(2) == 0;
    const LeadingDigits sr = part(pick(8) == 0);
    const LeadingDigits si = part(real || pick(8) == 0);
    const bool dr_zero = !real && pick(4) == 0;
    const LeadingDigits dr = part(dr_zero);
    const LeadingDigits di = part(real || (!dr_zero && pick(4) == 0));
    // Near exponents for the two parts now and then: their sums cancel.
    LeadingDigits si2 = si, di2 = di;
    if (!real && pick(2) == 0) {
      si2.expo = sr.expo + whole(-1, 1);
      di2.expo = dr.expo + whole(-1, 1);
    }
    const int lnpfq = pick(2);
    DecadeMemoTable memo{};
    Complex v(-99.0, -99.0), w(-99.0, -99.0);
    bool v_stop = false, w_stop = false;
    cap.lines.clear();
    try {
      arydiv(sr, si2, dr, di2, v, lnpfq, memo);
    } catch (const Stop&) {
      v_stop = true;
    }
    const std::vector<std::string> v_lines = cap.lines;
    cap.lines.clear();
    try {
      arydiv_composed(sr, si2, dr, di2, w, lnpfq);
    } catch (const Stop&) {
      w_stop = true;
    }
    ASSERT_EQ(v_stop, w_stop) << n;
    ASSERT_EQ(v_lines, cap.lines) << n;
    ASSERT_TRUE(same(v, w)) << n << ": " << v << " against " << w << " (lnpfq " << lnpfq
                            << ", exponents " << sr.expo << " " << si2.expo << " " << dr.expo
                            << " " << di2.expo << ")";
  }
}

// The real entry, which the summation takes where the imaginary arrays are
// the plain zeros set_one leaves, gives the bits, stops and records of the
// general one on those zeros: the quotient 1/1 and operands next to it,
// and random real operands across the exponent range, both LNPFQ.
TEST(Arydiv, RealEntryGivesTheBitsOfTheGeneralOne) {
  std::mt19937_64 rng(20261226);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto whole = [&](double lo, double hi) {
    return std::floor(std::uniform_real_distribution<double>(lo, hi + 1.0)(rng));
  };
  const LeadingDigits plain_zero{1.0, 0.0, 0.0, 0.0, 0.0};
  auto part = [&]() {
    if (pick(10) == 0) return plain_zero;
    LeadingDigits x;
    x.sign = pick(2) == 0 ? 1.0 : -1.0;
    x.d1 = pick(4) == 0 ? 1.0 : whole(1, RADIX - 1.0);
    x.d2 = pick(3) == 0 ? 0.0 : whole(0, RADIX - 1.0);
    x.d3 = pick(3) == 0 ? 0.0 : whole(0, RADIX - 1.0);
    const double spans[] = {2, 12, 50, 400, 1e6};
    x.expo = pick(5) == 0 ? 0.0 : whole(-spans[pick(5)], spans[pick(5)]);
    return x;
  };
  auto same = [](const Complex& x, const Complex& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const LeadingDigits unit{1.0, 1.0, 0.0, 0.0, 0.0};
  LeadingDigits unit_minus = unit, unit_up = unit, unit_more = unit;
  unit_minus.sign = -1.0;
  unit_up.expo = 1.0;
  unit_more.d3 = 1.0;
  std::vector<std::pair<LeadingDigits, LeadingDigits>> cases;
  for (const LeadingDigits& d : {unit, unit_minus, unit_up, unit_more}) {
    cases.push_back({unit, d});
    cases.push_back({d, unit});
  }
  for (int n = 0; n < 100000; ++n) {
    LeadingDigits dr = part();
    if (dr.d1 == 0.0) dr = unit;  // the divisor is never zero
    cases.push_back({part(), dr});
  }
  testing::RecordCapture cap;
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const auto& [sr, dr] = cases[n];
    for (int lnpfq : {0, 1}) {
      DecadeMemoTable memo_v{}, memo_w{};
      Complex v(-99.0, -99.0), w(-99.0, -99.0);
      bool v_stop = false, w_stop = false;
      cap.lines.clear();
      try {
        arydiv_real(sr, dr, v, lnpfq, memo_v);
      } catch (const Stop&) {
        v_stop = true;
      }
      const std::vector<std::string> v_lines = cap.lines;
      cap.lines.clear();
      try {
        arydiv(sr, plain_zero, dr, plain_zero, w, lnpfq, memo_w);
      } catch (const Stop&) {
        w_stop = true;
      }
      ASSERT_EQ(v_stop, w_stop) << n;
      ASSERT_EQ(v_lines, cap.lines) << n;
      ASSERT_TRUE(same(v, w)) << n << ": " << v << " against " << w << " (lnpfq " << lnpfq
                              << ", exponents " << sr.expo << " " << dr.expo << ")";
    }
  }
}

}  // namespace
}  // namespace kestrom
