// 2F1 near the unit circle: the choice of the continuation, its screening,
// its two transformed summations and its values against mpmath.
// The evaluator's headers come first: <signal.h>, which gtest brings in,
// defines a macro NSIG that would replace their parameter name.
#include "common/stop.hpp"
#include "evaluator/cgamma.hpp"
#include "evaluator/continuation.hpp"
#include "evaluator/pfq.hpp"
#include "summation/hyper.hpp"
#include "support/call.hpp"
#include "summation/hyper_support.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrom {
namespace {


const char* const EXACT_RANGE_RECORD =
    " ERROR IN FN HYPER: TERMS EXCEED THE EXACT RANGE OF THE DIGIT ARITHMETIC";

struct F21 {
  Complex a1, a2, c, z;
};

std::string describe(const F21& f) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "2F1(%.17g%+.17gi, %.17g%+.17gi; %.17g%+.17gi; %.17g%+.17gi)",
                f.a1.real(), f.a1.imag(), f.a2.real(), f.a2.imag(), f.c.real(), f.c.imag(),
                f.z.real(), f.z.imag());
  return buf;
}

using testing::Entry;

// One evaluation, and whether it went through the continuation.
struct Outcome : testing::Outcome {
  bool continued = false;
};

// 2F1(a1, a2; c; z), or with IP = 3 or IQ = 2 the series with one more
// parameter, 0.25 or 1.75.
testing::Outcome run_once(const F21& f, Entry entry, int IP, int IQ, int lnpfq, int nsig) {
  testing::Call call{{f.a1, f.a2, Complex(0.25, 0.0)}, {f.c, Complex(1.75, 0.0)}, f.z, lnpfq, 0,
                     nsig};
  call.ip = IP;
  call.iq = IQ;
  return testing::run(call, entry);
}

bool same_outcome(const testing::Outcome& x, const testing::Outcome& y) {
  auto bits = [](const Complex& v) { return std::bit_cast<std::array<std::uint64_t, 2>>(v); };
  return x.stopped == y.stopped && x.code == y.code && x.records == y.records &&
         (x.stopped || bits(x.value) == bits(y.value));
}

// Through pfq, the evaluation counts as continued when its outcome is not
// that of direct summation by hyper on the same arguments.
Outcome evaluate(const F21& f, Entry entry, int IP = 2, int IQ = 1, int lnpfq = 0, int nsig = 15) {
  Outcome out{run_once(f, entry, IP, IQ, lnpfq, nsig)};
  if (entry == Entry::pfq) {
    out.continued = !same_outcome(out, run_once(f, Entry::hyper, IP, IQ, lnpfq, nsig));
  }
  return out;
}

double rel_err(const Complex& got, const Complex& want) { return std::abs(got - want) / std::abs(want); }

// Two outcomes that must be the same evaluation, bit for bit.
void expect_same(const Outcome& got, const Outcome& direct) {
  EXPECT_EQ(got.stopped, direct.stopped);
  EXPECT_EQ(got.code, direct.code);
  EXPECT_EQ(got.records, direct.records);
  if (!got.stopped && !direct.stopped) {
    EXPECT_EQ(got.value.real(), direct.value.real());
    EXPECT_EQ(got.value.imag(), direct.value.imag());
  }
}

struct RefRow {
  F21 f;
  Complex want;
  double cancellation;
};

std::vector<RefRow> reference_rows() {
  std::vector<RefRow> rows;
  const testing::ReferenceTable table("f21_continuation.csv");
  for (const testing::ReferenceRow& r : table.rows()) {
    const std::vector<Complex> a = r.list("a");
    if (a.size() != 2) throw std::runtime_error("f21_continuation.csv: a row without a1, a2");
    rows.push_back({{a[0], a[1], r.complex("b"), r.complex("z")}, r.value(), r.number("cancellation")});
  }
  return rows;
}

bool inside_transform(const Complex& z) {
  const double re = 1.0 - z.real(), im = 0.0 - z.imag();
  return std::sqrt(re * re + im * im) < 1.0;
}

// Against mpmath (reference/f21_continuation.py), for 0.9 < |z| <= 1 and
// |1 - z| < 1. Each half of the connection formula is summed with its
// parameters and 1 - z held to 2^-38 absolute, which leaves about 1e-10
// relative; the cancellation of the two halves multiplies that.
TEST(F21Reference, ContinuationAgreesWithMpmath) {
  double worst = 0.0, worst_ratio = 0.0;
  int continued = 0;
  for (const RefRow& row : reference_rows()) {
    if (!inside_transform(row.f.z)) continue;
    SCOPED_TRACE(describe(row.f));
    const double absz = std::abs(row.f.z);
    EXPECT_GT(absz, 0.9);
    EXPECT_LE(absz, 1.0);
    const Outcome out = evaluate(row.f, Entry::pfq);
    ASSERT_FALSE(out.stopped);
    if (out.continued) ++continued;
    const double err = rel_err(out.value, row.want);
    const double tol = 1e-10 * row.cancellation;
    EXPECT_LE(err, tol);
    worst = std::max(worst, err);
    worst_ratio = std::max(worst_ratio, err / tol);
  }
  EXPECT_GE(continued, 20);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3g", worst);
  RecordProperty("worst_relative_error", buf);
  std::snprintf(buf, sizeof buf, "%.3g", worst_ratio);
  RecordProperty("worst_error_over_tolerance", buf);
}

// |1 - z| >= 1: the transformed series would diverge, so the case is summed
// directly. It gives the value, or on the unit circle, where the series
// converges too slowly for the digit arithmetic, the exactness-bound stop:
// never a wrong number.
TEST(F21Reference, OutsideTheTransformSumsDirectly) {
  int values = 0, stops = 0;
  for (const RefRow& row : reference_rows()) {
    if (inside_transform(row.f.z)) continue;
    SCOPED_TRACE(describe(row.f));
    const Outcome out = evaluate(row.f, Entry::pfq);
    EXPECT_FALSE(out.continued);
    expect_same(out, evaluate(row.f, Entry::hyper));
    if (out.stopped) {
      ++stops;
      EXPECT_NEAR(std::abs(row.f.z), 1.0, 1e-15);
      EXPECT_EQ(out.records, std::vector<std::string>{EXACT_RANGE_RECORD});
    } else {
      ++values;
      EXPECT_LE(rel_err(out.value, row.want), 1e-11);
    }
  }
  EXPECT_GE(values, 4);
  EXPECT_GE(stops, 1);

  const Outcome minus095 = evaluate({0.3, 0.7, 1.9, -0.95}, Entry::pfq);
  ASSERT_FALSE(minus095.stopped);
  EXPECT_NEAR(minus095.value.real(), 0.920789266932679, 1e-12);
}

struct BranchCase {
  const char* what;
  int IP, IQ, lnpfq;
  Complex z;
  bool continued;
};

// The choice of method: 2F1, 0.9 < |z| <= 1, LNPFQ = 0 and |1 - z| < 1.
// Every case that is not continued is exactly the direct summation.
TEST(F21Branch, TakenOnlyWhereTheTransformConverges) {
  const double above09 = std::nextafter(0.9, 1.0);
  const double r = std::sqrt(0.5);
  const std::vector<BranchCase> cases = {
      {"|z| = 0.9 exactly", 2, 1, 0, 0.9, false},
      {"just above 0.9", 2, 1, 0, above09, true},
      {"|z| = 0.95", 2, 1, 0, 0.95, true},
      {"|z| = 0.95, logarithm", 2, 1, 1, 0.95, false},
      {"z = 1", 2, 1, 0, 1.0, true},
      {"z = 1, logarithm (the series stops at the exactness bound)", 2, 1, 1, 1.0, false},
      {"e^(i pi/4)", 2, 1, 0, Complex(r, r), true},
      {"|z| = 0.95 at z = -0.95, |1 - z| > 1", 2, 1, 0, -0.95, false},
      {"|z| = 0.95 at z = 0.95i, |1 - z| > 1", 2, 1, 0, Complex(0.0, 0.95), false},
      {"|z| = 0.95, 2F2", 2, 2, 0, 0.95, false},
      {"|z| = 0.95, 1F1", 1, 1, 0, 0.95, false},
      {"|z| = 0.95, 3F2", 3, 2, 0, 0.95, false},
      {"|z| = 0.8", 2, 1, 0, 0.8, false},
  };
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.what);
    const F21 f{0.3, 0.7, 1.9, c.z};
    const Outcome out = evaluate(f, Entry::pfq, c.IP, c.IQ, c.lnpfq);
    EXPECT_EQ(out.continued, c.continued);
    if (c.continued) {
      EXPECT_FALSE(out.stopped);
      EXPECT_TRUE(out.records.empty());
    } else {
      expect_same(out, evaluate(f, Entry::hyper, c.IP, c.IQ, c.lnpfq));
    }
  }
}

struct ScreenCase {
  const char* what;
  F21 f;
};

// Each screened quantity hands the case to direct summation, with the same
// value, records and stop as hyper called directly on the caller's arguments;
// so does a combination that comes out infinite or undefined.
TEST(F21Screening, EachQuantitySendsTheCaseToDirectSummation) {
  const double tiny = std::ldexp(1.0, -51);  // 2 MACHEPS
  const std::vector<ScreenCase> cases = {
      {"c = -2", {0.3, 0.7, -2.0, 0.95}},
      {"c = 0", {0.3, 0.7, 0.0, 0.95}},
      {"c - a1 - a2 = 0", {0.5, 0.5, 1.0, 0.95}},
      {"a1 + a2 - c = -2", {0.5, 0.5, 3.0, 0.95}},
      {"c - a1 = -1", {2.5, 0.3, 1.5, 0.95}},
      {"c - a2 = -2", {0.4, 3.2, 1.2, 0.95}},
      {"a1 = -2", {-2.0, 0.5, 1.7, 0.95}},
      {"a2 = -3", {0.5, -3.0, 1.7, 0.97}},
      {"a1 within 2 MACHEPS of -2", {-2.0 + tiny, 0.5, 1.7, 0.95}},
      {"c - a1 - a2 = 2 + 1e-6", {0.3, 0.7, 3.0 + 1e-6, 0.95}},
      {"c - a1 - a2 = 1e-14 from 0", {0.5, 0.5, 1.0 + 1e-14, 0.95}},
      {"c - a1 - a2 = 1.04", {0.3, 0.66, 2.0, 0.95}},
      {"c - a1 - a2 = -0.97", {0.6, 0.7, 0.33, 0.95}},
      {"c - a1 - a2 = 5e-5", {0.5, 0.5, 1.00005, 0.95}},
      {"c - a1 - a2 = 1 + 0.04i", {0.3, 0.7, Complex(2.0, 0.04), 0.95}},
      {"c = -15 + 0.5i: Stirling's series unreliable there", {0.5, 0.3, Complex(-15.0, 0.5), 0.95}},
      {"c - a1 = -12.8 - 1.5i", {0.3, 0.5, Complex(-12.5, -1.5), 0.95}},
      // The transform runs, and its result is refused.
      {"gamma products beyond the double range", {0.3, 0.4, 165.0, 0.95}},
      {"z = 1 with Re(c - a1 - a2) < 0: infinite power", {1.0, 1.0, 1.5, 1.0}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = evaluate(c.f, Entry::pfq);
    EXPECT_FALSE(out.continued);
    expect_same(out, evaluate(c.f, Entry::hyper));
  }
}

// A gamma argument left of the imaginary axis with |x| >= 10 and a small
// imaginary part: the unreflected Stirling series would be percent-level off,
// so the case is summed directly and comes out right (mpmath values).
TEST(F21Screening, LeftHalfPlaneGammaArgumentsAreSummedDirectly) {
  for (const char* name : {"2F1 c=-15+0.5i", "2F1 c=-12.5-1.5i"}) {
    SCOPED_TRACE(name);
    const testing::Call call = testing::mpmath_call(name);
    const F21 f{call.a[0], call.a[1], call.b[0], call.z};
    const Outcome out = evaluate(f, Entry::pfq);
    ASSERT_FALSE(out.stopped);
    EXPECT_FALSE(out.continued);
    EXPECT_LT(rel_err(out.value, testing::mpmath_value(name)), 1e-8);
  }
  // With a large imaginary part the series is accurate: the continuation runs.
  EXPECT_TRUE(evaluate({0.5, 0.3, Complex(-15.0, 7.0), 0.95}, Entry::pfq).continued);
}

// Quantities the screening lets through: the continuation runs.
TEST(F21Screening, NearMissesStayOnTheContinuation) {
  const std::vector<ScreenCase> cases = {
      {"a1 at 4 MACHEPS from -2", {-2.0 + std::ldexp(1.0, -50), 0.5, 1.7, 0.95}},
      {"c = -2 + 1e-10i: an imaginary part never counts", {0.3, 0.45, Complex(-2.0, 1e-10), 0.95}},
      {"c = 3 by itself", {0.3, 0.45, 3.0, 0.95}},
      {"c - a1 - a2 = 1.06", {0.3, 0.64, 2.0, 0.95}},
      {"c - a1 - a2 = 2e-4", {0.5, 0.5, 1.0002, 0.95}},
      {"c - a1 - a2 = 1 + 0.06i", {0.3, 0.7, Complex(2.0, 0.06), 0.95}},
      {"c - a1 - a2 = 1.01 at z = 1", {0.3, 0.69, 2.0, 1.0}},
      {"c - a1 - a2 = 1e-5 at z = 1", {0.5, 0.5, 1.00001, 1.0}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = evaluate(c.f, Entry::pfq);
    EXPECT_FALSE(out.stopped);
    EXPECT_TRUE(out.continued);
    EXPECT_TRUE(out.records.empty());
    EXPECT_TRUE(std::isfinite(out.value.real()) && std::isfinite(out.value.imag()));
  }
}

// A parameter whose nearest integer is beyond the 32-bit range is not taken
// for an integer: the continuation runs, and the gamma function's range stop
// for G(c - a1 - a2) ends it before the transformed series.
TEST(F21Screening, BeyondTheIntegerRangeIsNoInteger) {
  const Outcome out = evaluate({-3e9, 0.5, 1.7, 0.95}, Entry::pfq);
  ASSERT_TRUE(out.stopped);
  EXPECT_EQ(out.code, "010802");
  EXPECT_EQ(out.records,
            (std::vector<std::string>{" ***** ERROR IN SUBROUTINE CGAMMA *****",
                                      " ARGUMENT TO EXPONENTIAL FUNCTION ( 6.2465634D+10) OUT OF RANGE."}));
}

// Both transformed summations share z1: the first sets its tiny imaginary
// part to zero with one warning, the second sees zero and writes none. The
// caller's Z is untouched and the power still sees the imaginary part.
TEST(F21Summations, OneWarningForZ1AndTheUnalteredPower) {
  const F21 f{0.3, 0.7, 1.9, Complex(0.95, 1e-13)};
  const Outcome out = evaluate(f, Entry::pfq);
  ASSERT_FALSE(out.stopped);
  EXPECT_TRUE(out.continued);
  EXPECT_EQ(out.records, std::vector<std::string>{"  WARNING - IMAG PART OF Z WAS SET TO ZERO"});
  EXPECT_EQ(out.z_after, f.z);
  EXPECT_GT(out.value.imag(), 0.0);  // both series are real: only the power is not
  EXPECT_LE(rel_err(out.value, Complex(1.2052508930051755, 6.2966e-14)), 1e-10);
}

// The first summation lowers NSIG with the precision warning; the second
// runs with the lowered value and writes nothing.
TEST(F21Summations, OnePrecisionWarningAcrossBothSeries) {
  const Outcome out = evaluate({0.3, 0.7, 1.9, 0.95}, Entry::pfq, 2, 1, 0, 20);
  ASSERT_FALSE(out.stopped);
  EXPECT_TRUE(out.continued);
  EXPECT_EQ(out.records, (std::vector<std::string>{
                             "  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
                             "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER",
                             "WILL BE ACCURATE TO ONLY 15 DIGITS"}));
  EXPECT_EQ(out.nsig_after, 15);
}

// Gauss's sum: 2F1(a, b; c; 1) = G(c) G(c-a-b) / (G(c-a) G(c-b)) for
// Re(c - a - b) > 0.
TEST(F21Gauss, SumAtOne) {
  const std::vector<F21> cases = {
      {0.3, 0.4, 2.5, 1.0},
      {1.2, 2.3, 4.1, 1.0},
      {Complex(0.5, 1.0), Complex(0.25, -0.5), Complex(2.0, 0.3), 1.0},
      {-1.5, 0.75, 0.6, 1.0},
      {2.0, 0.5, Complex(4.2, 1.0), 1.0},
      {5.5, 7.25, 20.0, 1.0},
      {0.5, 0.5, 1.00001, 1.0},
  };
  for (const F21& f : cases) {
    SCOPED_TRACE(describe(f));
    const Outcome out = evaluate(f, Entry::pfq);
    ASSERT_FALSE(out.stopped);
    const Complex gauss = cgamma(f.c, 0) * cgamma(f.c - f.a1 - f.a2, 0) /
                          (cgamma(f.c - f.a1, 0) * cgamma(f.c - f.a2, 0));
    EXPECT_LE(rel_err(out.value, gauss), 1e-13);
  }
}

// c - a1 - a2 next to an integer near the unit circle: the two halves of the
// connection formula would cancel and the transformed denominator parameter
// would sit by a pole, so the case is summed directly, and that comes out to
// about 1e-11 (mpmath values).
TEST(F21Screening, NextToAnIntegerExponentTheDirectSumIsAccurate) {
  for (const char* name : {"2F1 c-a-b = 2+1e-6", "2F1 c-a-b = 1e-14", "2F1 c-a-b = 2+1e-10"}) {
    SCOPED_TRACE(name);
    const testing::Call call = testing::mpmath_call(name);
    const testing::Outcome o = testing::run(call, Entry::pfq);
    ASSERT_FALSE(o.stopped);
    EXPECT_TRUE(o.records.empty());
    EXPECT_LT(testing::rel_err(o.value, testing::mpmath_value(name)), 2e-11) << o.value;
    // The direct summation itself, bit for bit.
    EXPECT_EQ(o.value, testing::run(call, Entry::hyper).value);
  }
}

}  // namespace
}  // namespace kestrom
