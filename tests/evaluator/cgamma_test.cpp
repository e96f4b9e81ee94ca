#include "evaluator/cgamma.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "common/stop.hpp"
#include "support/reference_table.hpp"
#include "support/records.hpp"

namespace kestrom {
namespace {

using testing::RecordCapture;

Complex gamma_of(double re, double im, int lf) { return cgamma(Complex(re, im), lf); }

// The difference of two phases, reduced to (-pi, pi].
double phase_gap(double a, double b) { return std::remainder(a - b, 2.0 * std::numbers::pi); }

// Against mpmath (reference/cgamma.py): ln Gamma with its real part to 1e-13
// relative (absolute below 1) and its phase modulo 2 pi to the same; Gamma to
// the relative error that an exponent of that size carries, 1e-15 |ln Gamma|
// (at least 2e-14).
TEST(CgammaReference, AgreesWithMpmath) {
  const testing::ReferenceTable table("cgamma.csv");
  ASSERT_GE(table.rows().size(), 30u);
  double worst = 0.0;
  for (const testing::ReferenceRow& r : table.rows()) {
    const Complex z = r.complex("z");
    const int lf = r.integer("lf");
    const Complex want = r.value();
    RecordCapture cap;
    const Complex got = cgamma(z, lf);
    EXPECT_TRUE(cap.lines.empty());
    SCOPED_TRACE("z = " + std::to_string(z.real()) + " + " + std::to_string(z.imag()) + "i, LF " +
                 std::to_string(lf));
    double err = 0.0;
    if (lf == 1) {
      const double scale = std::max(1.0, std::abs(want.real()));
      err = std::max(std::abs(got.real() - want.real()),
                     std::abs(phase_gap(got.imag(), want.imag()))) /
            scale;
      EXPECT_LE(err, 1e-13);
    } else {
      // Subnormal results carry few digits: allow their spacing.
      const double rel = 1e-15 * std::max(20.0, std::abs(std::log(std::abs(want))));
      const double tol = std::max(rel * std::abs(want), 1e-322);
      EXPECT_LE(std::abs(got - want), tol);
      err = std::abs(got - want) / std::abs(want);
    }
    worst = std::max(worst, err);
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", worst);
  RecordProperty("worst_relative_error", buf);
}

// The phase of ln Gamma: exactly 0 or pi for a real argument, and for a
// complex one the principal arguments of the shift, not the continuous branch.
TEST(CgammaPhase, RealArgumentsAndShiftedBranch) {
  EXPECT_EQ(gamma_of(3.5, 0.0, 1).imag(), 0.0);
  EXPECT_EQ(gamma_of(-2.5, 0.0, 1).imag(), std::numbers::pi);
  EXPECT_EQ(gamma_of(-7.3, 0.0, 1).imag(), 0.0);
  // ln Gamma(1.5 + 2i): continuous phase 0.733280681691, this one 2 pi more.
  const Complex l = gamma_of(1.5, 2.0, 1);
  EXPECT_NEAR(l.real(), -1.49919637259, 1e-11);
  EXPECT_NEAR(l.imag(), 7.01646598887, 1e-11);
  EXPECT_NEAR(l.imag() - 2.0 * std::numbers::pi, 0.733280681691, 1e-11);
}

// Gamma of a negative real through the reflection: the imaginary part is the
// modulus times sin of the double nearest pi, not zero.
TEST(CgammaPhase, ReflectedValuesKeepTheSineOfPi) {
  const Complex g25 = gamma_of(-2.5, 0.0, 0);
  EXPECT_NEAR(g25.real(), -0.945308720483, 1e-12);
  EXPECT_NEAR(g25.imag() / std::sin(std::numbers::pi), 0.945308720483, 1e-12);
  EXPECT_GT(g25.imag(), 1.1e-16);
  const Complex g05 = gamma_of(-0.5, 0.0, 0);
  EXPECT_NEAR(g05.real(), -3.54490770181, 1e-11);
  EXPECT_NEAR(g05.imag(), 4.3e-16, 0.05e-16);
}

// Far in the left half-plane with |z| >= 10 the series is summed at z itself,
// without shift or reflection. Stirling's series is not valid there: the true
// ln Gamma(-150 + 0.1i) is -602.7339 - 472.3083i; this design gives -603.4964.
TEST(CgammaPhase, LeftHalfPlaneGoesStraightIntoTheSeries) {
  const Complex l = gamma_of(-150.0, 0.1, 1);
  EXPECT_NEAR(l.real(), -603.4964, 1e-4);
  EXPECT_NEAR(l.imag(), -472.3083, 1e-4);
}

TEST(CgammaRepeat, SameArgumentSameResult) {
  for (const Complex z : {Complex(0.2, -0.1), Complex(-2.5, 0.0), Complex(15.0, -11.0)}) {
    const Complex first = cgamma(z, 0);
    for (int i = 0; i < 3; ++i) {
      const Complex again = cgamma(z, 0);
      EXPECT_EQ(again.real(), first.real());
      EXPECT_EQ(again.imag(), first.imag());
    }
  }
}

struct StopCase {
  double re, im;
  int lf;
  const char* second_record;
  const char* code;
};

// Poles (both flags) and the range of the exponential (LF = 0 only).
TEST(CgammaStops, RecordsAndStopCodes) {
  const double near3 = -3.0 + std::ldexp(1.0, -51);  // exactly 2 MACHEPS from -3
  const std::vector<StopCase> cases = {
      {0.0, 0.0, 0, " ARGUMENT ( 0.0000000D+00, 0.0000000D+00) TOO CLOSE TO A POLE.", "010801"},
      {0.0, 0.0, 1, " ARGUMENT ( 0.0000000D+00, 0.0000000D+00) TOO CLOSE TO A POLE.", "010801"},
      {-3.0, 0.0, 0, " ARGUMENT (-3.0000000D+00, 0.0000000D+00) TOO CLOSE TO A POLE.", "010801"},
      {-3.0, 0.0, 1, " ARGUMENT (-3.0000000D+00, 0.0000000D+00) TOO CLOSE TO A POLE.", "010801"},
      {near3, 0.0, 0, " ARGUMENT (-3.0000000D+00, 0.0000000D+00) TOO CLOSE TO A POLE.", "010801"},
      {near3, 0.0, 1, " ARGUMENT (-3.0000000D+00, 0.0000000D+00) TOO CLOSE TO A POLE.", "010801"},
      // The most negative 32-bit integer is still tested as a pole.
      {-2147483648.0, 0.0, 1, " ARGUMENT (-2.1474836D+09, 0.0000000D+00) TOO CLOSE TO A POLE.",
       "010801"},
      {200.0, 0.0, 0, " ARGUMENT TO EXPONENTIAL FUNCTION ( 8.5793367D+02) OUT OF RANGE.", "010802"},
      // Above ln of the largest double, below EXPLIM: stopped too.
      {171.7, 0.0, 0, " ARGUMENT TO EXPONENTIAL FUNCTION ( 7.1017161D+02) OUT OF RANGE.", "010802"},
      {-180.5, 0.0, 0, " ARGUMENT TO EXPONENTIAL FUNCTION (-7.5970194D+02) OUT OF RANGE.", "010802"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.second_record);
    RecordCapture cap;
    try {
      (void)gamma_of(c.re, c.im, c.lf);
      ADD_FAILURE() << "no stop";
    } catch (const Stop& s) {
      EXPECT_EQ(s.code(), c.code);
      EXPECT_EQ(s.kind(), std::string(c.code) == "010801" ? StopKind::pole : StopKind::out_of_range);
      EXPECT_EQ(s.records(), cap.lines);
    }
    ASSERT_EQ(cap.lines.size(), 2u);
    EXPECT_EQ(cap.lines[0], " ***** ERROR IN SUBROUTINE CGAMMA *****");
    EXPECT_EQ(cap.lines[1], c.second_record);
  }
}

// Just outside the pole tolerance, and arguments whose nearest integer is
// beyond the 32-bit range, are not poles. ln Gamma has no range test.
TEST(CgammaStops, NotPoles) {
  RecordCapture cap;
  // -3 + 2^-50: the reflection's sine is dominated by the rounding of pi x,
  // which puts ln|Gamma| at 32.53 (exactly 32.87).
  const Complex l = gamma_of(-3.0 + std::ldexp(1.0, -50), 0.0, 1);
  EXPECT_NEAR(l.real(), 32.53, 0.01);
  EXPECT_EQ(l.imag(), std::numbers::pi);
  for (const double x : {-2147483649.0, -1e10, -1e300}) {
    const Complex g = gamma_of(x, 0.0, 1);
    EXPECT_FALSE(std::isnan(g.real())) << x;
  }
  const Complex big = gamma_of(200.0, 0.0, 1);
  EXPECT_NEAR(big.real(), 857.933669826, 1e-9);
  // A complex argument has no pole test, however close to a pole.
  EXPECT_NEAR(gamma_of(-3.0, 1e-10, 1).real(), 21.2340914607124, 1e-9);  // mpmath
  EXPECT_TRUE(cap.lines.empty());
}

// Gamma just below the overflow end is returned; the imaginary part of a
// real argument is exactly zero there.
TEST(CgammaStops, LargestRepresentableValues) {
  const Complex g = gamma_of(171.6, 0.0, 0);
  EXPECT_TRUE(std::isfinite(g.real()));
  EXPECT_EQ(g.imag(), 0.0);
  EXPECT_NEAR(g.real() / 1.585896909667256509e+308, 1.0, 1e-12);
}

}  // namespace
}  // namespace kestrom
