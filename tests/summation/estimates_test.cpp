// Term estimates: factor (ln Gamma(z + 1) by Stirling's series) and ipremax.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/stop.hpp"
#include "summation/estimates.hpp"
#include "support/records.hpp"
#include "support/reference_table.hpp"

namespace kestrom {
namespace {

// tests/data/factor.csv, written by reference/factor.py (mpmath).
const std::vector<testing::ReferenceRow>& reference_rows() {
  static const testing::ReferenceTable table("factor.csv");
  return table.rows();
}

TEST(Factor, ExactAtZeroAndOne) {
  EXPECT_EQ(factor(Complex(1.0, 0.0)), Complex(0.0, 0.0));
  EXPECT_EQ(factor(Complex(0.0, 0.0)), Complex(0.0, 0.0));
}

TEST(Factor, ListedValues) {
  struct Case {
    Complex z;
    double re, im;
  };
  const std::vector<Case> cases = {
      {{2.0, 0.0}, 0.6931507306, 0.0},
      {{2.5, 0.0}, 1.2009744113668, 0.0},
      {{10.0, 0.0}, 15.1044125731, 0.0},
      {{0.5, 0.0}, -0.1043673775, 0.0},  // |z| = 1/2: the series itself, no step
      {{-1.0, 0.0}, 1.83758932686, -1.57079632679},
      {{0.0, 1.0}, -0.65185779359, -0.30150659851},
  };
  for (const auto& c : cases) {
    const Complex f = factor(c.z);
    EXPECT_NEAR(f.real(), c.re, 1e-10) << c.z;
    EXPECT_NEAR(f.imag(), c.im, 1e-10) << c.z;
  }
}

TEST(Factor, MatchesTheSeriesFromAnIndependentEvaluation) {
  // Every row of kind "series" is the nested Stirling series (stepped up
  // below |z| = 1/2) evaluated in 50-digit arithmetic.
  int n = 0;
  for (const testing::ReferenceRow& r : reference_rows()) {
    if (r.text("kind") != "series") continue;
    const Complex z = r.complex("z"), want = r.value();
    ++n;
    const Complex f = factor(z);
    const double tol = 1e-14 * std::max(1.0, std::abs(want));
    EXPECT_NEAR(f.real(), want.real(), tol) << z;
    EXPECT_NEAR(f.imag(), want.imag(), tol) << z;
  }
  EXPECT_GT(n, 20);
}

TEST(Factor, SteppedUpNearZeroTracksLnGamma) {
  // Without the step the correction terms grow like 1/z^5: factor(-0.008)
  // would be about -2.4e7. Stepped up to |z + n| >= 1 it is as good as the
  // series at 1, within about 6e-4 of ln Gamma(z + 1).
  const Complex f = factor(Complex(-0.008, 0.0));
  EXPECT_NEAR(f.real(), 0.0046705694755, 1e-5);
  EXPECT_EQ(f.imag(), 0.0);
  for (const testing::ReferenceRow& r : reference_rows()) {
    if (r.text("kind") != "lngamma") continue;
    const Complex z = r.complex("z"), want = r.value();
    const Complex g = factor(z);
    EXPECT_NEAR(g.real(), want.real(), 1e-3) << z;
    EXPECT_NEAR(g.imag(), want.imag(), 1e-3) << z;
  }
}

TEST(Factor, StepBoundaryIsHalf) {
  // Just inside |z| = 1/2 the value is stepped up and lands near
  // ln Gamma(1.5) = -0.12078; at 1/2 itself the coarse series stays.
  const double inside = factor(Complex(0.4999999999999999, 0.0)).real();
  const double at = factor(Complex(0.5, 0.0)).real();
  EXPECT_NEAR(inside, -0.1207822376, 1e-4);
  EXPECT_NEAR(at, -0.1043673775, 1e-10);
}

TEST(Factor, NegativeRealAxisUsesArgumentPi) {
  // The principal logarithm gives +pi for a negative real z, also when the
  // imaginary part is a negative zero.
  const Complex plus = factor(Complex(-1.0, 0.0));
  const Complex minus = factor(Complex(-1.0, -0.0));
  EXPECT_EQ(plus, minus);
  EXPECT_NEAR(plus.imag(), -M_PI / 2, 1e-15);
  EXPECT_EQ(factor(Complex(-0.25, 0.0)), factor(Complex(-0.25, -0.0)));
}

TEST(Factor, ModulusOfARealArgumentIsItsMagnitude) {
  // factor steps up where |z| < 1/2 and takes |x| for |z| when the
  // imaginary part is zero: hypot(x, +-0) must be |x| exactly.
  std::mt19937_64 gen(20261222);
  std::uniform_real_distribution<double> expo(-320.0, 308.0);
  for (int i = 0; i < 100000; ++i) {
    const double x = (i % 2 ? -1.0 : 1.0) * std::pow(10.0, expo(gen));
    ASSERT_EQ(std::abs(Complex(x, 0.0)), std::fabs(x)) << x;
    ASSERT_EQ(std::abs(Complex(x, -0.0)), std::fabs(x)) << x;
  }
}

TEST(FactorMemo, GivesTheBitsOfFactor) {
  // Whole real arguments (from the thread's table, at its ends and past
  // them, +-0, a negative zero imaginary part), other real and complex ones
  // (the shared slots: more of them than the slots hold, and arguments a
  // few units apart, as the digit count asks), each asked for several times,
  // by one memo and by the next, as the next call does.
  std::vector<Complex> args = {{0.0, 0.0},    {-0.0, 0.0},   {0.0, -0.0},  {1.0, 0.0},
                               {-128.0, 0.0}, {-129.0, 0.0}, {255.0, 0.0}, {256.0, 0.0},
                               {7.0, -0.0},   {-3.0, 0.0},   {0.5, 0.0},   {2.0, 1.0},
                               {2.0, -1.0},   {2.0, -0.0},   {2.5, 1.0},   {2.5, -1.0}};
  std::mt19937_64 gen(7);
  std::uniform_int_distribution<int> whole(-140, 270);
  std::uniform_real_distribution<double> real(-50.0, 50.0);
  for (int i = 0; i < 700; ++i) {
    args.emplace_back(static_cast<double>(whole(gen)), 0.0);
    args.emplace_back(real(gen), i % 3 == 0 ? real(gen) : 0.0);
  }
  for (int k = 0; k < 40; ++k) args.emplace_back(2.5 + k, k % 2 ? 0.0 : 1.0);
  for (int k = 1; k < 600; ++k) args.emplace_back(2.0, 0.5 * k);
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int round = 0; round < 2; ++round) {
    FactorTables tables;
    FactorMemo memo(tables);
    for (int pass = 0; pass < 3; ++pass) {
      for (const Complex& z : args) ASSERT_TRUE(same(memo(z), factor(z).real())) << z;
    }
  }
}

TEST(Factor, RealArithmeticGivesTheRealPartOfTheComplexSeries) {
  // factor_real(x) against factor(x + 0i): both signs, below 1/2 (the
  // stepped series), at 1/2 and 1, where 1 - 2/(7 x^2) cancels to zero or
  // nearly, whole and half-whole numbers, large and past 2^200.
  std::vector<double> xs = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.4999999999999999,
                            1e-300, -1e-300, 0x1p200, 0x1p201, 1e300, -1e300,
                            std::numeric_limits<double>::infinity()};
  double near = std::sqrt(2.0 / 7.0);
  for (int k = 0; k < 200; ++k) {
    xs.push_back(near);
    xs.push_back(-near);
    near = std::nextafter(near, 1.0);
  }
  std::mt19937_64 gen(20261222);
  std::uniform_real_distribution<double> expo(-20.0, 70.0);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 100000; ++i) {
    xs.push_back(unit(gen) * std::pow(2.0, expo(gen)));
    xs.push_back(std::round(unit(gen) * 400.0) / 2.0);
  }
  for (double x : xs) {
    const double want = factor(Complex(x, 0.0)).real();
    const double got = factor_real(x);
    ASSERT_TRUE(std::memcmp(&want, &got, sizeof got) == 0) << x << ": " << got << " " << want;
  }
}

TEST(Ipremax, ListedIndices) {
  struct Case {
    const char* what;
    std::vector<Complex> a, b;
    Complex z;
    int want;
  };
  const std::vector<Case> cases = {
      {"exp series, z = 10.5", {}, {}, {10.5, 0.0}, 11},
      {"exp series, z = 100.5", {}, {}, {100.5, 0.0}, 101},
      {"exp series, z = 0.1: falls from the start", {}, {}, {0.1, 0.0}, 3},
      {"exp series, z = 1.5: index 2 does not end the search", {}, {}, {1.5, 0.0}, 3},
      {"exp series, z = 0: every estimate is -inf", {}, {}, {0.0, 0.0}, 3},
      {"2F1(10, 20; 5; 0.9)", {{10, 0}, {20, 0}}, {{5, 0}}, {0.9, 0.0}, 220},
      {"2F1(1.5, 2.5; 3.5; 0.5 + 0.2i)", {{1.5, 0}, {2.5, 0}}, {{3.5, 0}}, {0.5, 0.2}, 3},
  };
  for (const auto& c : cases) {
    const int got = ipremax(c.a.data(), c.b.data(), static_cast<int>(c.a.size()),
                            static_cast<int>(c.b.size()), c.z);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(Ipremax, NeverReturnsBelowThree) {
  for (double z : {1e-300, 1e-3, 0.5, 1.0, 2.0, 2.9}) {
    const Complex Z(z, 0.0);
    EXPECT_GE(ipremax(nullptr, nullptr, 0, 0, Z), 3) << z;
  }
  const Complex a[] = {{-0.5, 0.0}};
  const Complex b[] = {{50.0, 3.0}};
  EXPECT_EQ(ipremax(a, b, 1, 1, Complex(0.3, -0.4)), 3);
}

TEST(Ipremax, TerminatingSeriesStopsAtItsLastTerm) {
  // 1F1(-2; 1; 10000) has three terms; the estimates alone would climb to
  // about index 10^4.
  const Complex a[] = {{-2.0, 0.0}};
  const Complex b[] = {{1.0, 0.0}};
  const Complex Z(10000.0, 0.0);
  const int free_search = ipremax(a, b, 1, 1, Z);
  EXPECT_GT(free_search, 1000);
  EXPECT_EQ(ipremax(a, b, 1, 1, Z, 2), 3);
  EXPECT_EQ(ipremax(a, b, 1, 1, Z, 0), 3);
  EXPECT_EQ(ipremax(a, b, 1, 1, Z, 40), 40);
  // A peak before NLAST still ends the search at the peak.
  EXPECT_EQ(ipremax(nullptr, nullptr, 0, 0, Complex(10.5, 0.0), 50), 11);
  // No NLAST: the plain search.
  EXPECT_EQ(ipremax(a, b, 1, 1, Z, -1), free_search);
}

TEST(Ipremax, NoMaximumWritesTheErrorAndStops) {
  testing::RecordCapture cap;
  const Complex Z(200000.0, 0.0);
  try {
    ipremax(nullptr, nullptr, 0, 0, Z);
    ADD_FAILURE() << "no stop";
  } catch (const Stop& s) {
    EXPECT_FALSE(s.has_code());
  }
  ASSERT_EQ(cap.lines.size(), 1u);
  EXPECT_EQ(cap.lines[0], "  ERROR IN IPREMAX--DID NOT FIND MAXIMUM EXPONENT");
}

TEST(Ipremax, NlastAvoidsTheSearchError) {
  testing::RecordCapture cap;
  const Complex Z(200000.0, 0.0);
  EXPECT_EQ(ipremax(nullptr, nullptr, 0, 0, Z, 5), 5);
  // An NLAST past the end of the search returns at its last index.
  EXPECT_EQ(ipremax(nullptr, nullptr, 0, 0, Z, 3000000000LL), 100000);
  EXPECT_TRUE(cap.lines.empty());
}

}  // namespace
}  // namespace kestrom
