// 2F1 near the unit circle: which calls leave the series, the 1 - z formula's
// two transformed summations, and its values against mpmath.
#include "common/stop.hpp"
#include "evaluator/cgamma.hpp"
#include "evaluator/f21_one_minus_z.hpp"
#include "evaluator/f21.hpp"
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
  const testing::ReferenceTable table("f21_one_minus_z.csv");
  for (const testing::ReferenceRow& r : table.rows()) {
    const std::vector<Complex> a = r.list("a");
    if (a.size() != 2) throw std::runtime_error("f21_one_minus_z.csv: a row without a1, a2");
    rows.push_back({{a[0], a[1], r.complex("b"), r.complex("z")}, r.value(), r.number("cancellation")});
  }
  return rows;
}

// Against mpmath (reference/f21_one_minus_z.py), for 0.9 < |z| <= 1: by the
// 1 - z formula where |1 - z| < |z/(z - 1)|, by Pfaff's transformation
// elsewhere, by the series itself where it settles within a hundred terms.
// Each series is summed with its parameters and its argument held at the
// precision of their doubles; where the two halves of the 1 - z formula
// cancel by more than 10 the series itself is summed, so that the
// cancellation does not multiply the doubles' own rounding: every row within
// 1e-10. Where
// both transformed arguments exceed 0.97 the evaluation stops.
TEST(F21Reference, TransformationsAgreeWithMpmath) {
  double worst = 0.0;
  for (const RefRow& row : reference_rows()) {
    SCOPED_TRACE(describe(row.f));
    const double absz = std::abs(row.f.z);
    EXPECT_GT(absz, 0.9);
    EXPECT_LE(absz, 1.0);
    const F21Route route = f21_route(row.f.a1, row.f.a2, row.f.c, row.f.z);
    // Only a large c lets the series settle that fast here.
    EXPECT_EQ(route == F21Route::Direct, std::abs(row.f.c) > 100.0);
    const Outcome out = evaluate(row.f, Entry::pfq);
    if (route == F21Route::Ode) {
      EXPECT_TRUE(out.stopped);
      continue;
    }
    ASSERT_FALSE(out.stopped);
    const double err = rel_err(out.value, row.want);
    EXPECT_LE(err, 1e-10);
    worst = std::max(worst, err);
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3g", worst);
  RecordProperty("worst_relative_error", buf);

  const Outcome minus095 = evaluate({0.3, 0.7, 1.9, -0.95}, Entry::pfq);
  ASSERT_FALSE(minus095.stopped);
  EXPECT_NEAR(minus095.value.real(), 0.920789266932679, 1e-12);
}

struct BranchCase {
  const char* what;
  int IP, IQ, lnpfq;
  Complex z;
};

// Only 2F1 with |z| > 0.9 leaves the series: every other call is exactly the
// direct summation.
TEST(F21Branch, OtherCallsAreTheSeriesItself) {
  const std::vector<BranchCase> cases = {
      {"|z| = 0.9 exactly", 2, 1, 0, 0.9},
      {"|z| = 0.9 exactly, logarithm", 2, 1, 1, 0.9},
      {"|z| = 0.95, 2F2", 2, 2, 0, 0.95},
      {"|z| = 0.95, 1F1", 1, 1, 0, 0.95},
      {"|z| = 0.95, 3F2", 3, 2, 0, 0.95},
      {"|z| = 0.8", 2, 1, 0, 0.8},
  };
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.what);
    const F21 f{0.3, 0.7, 1.9, c.z};
    expect_same(evaluate(f, Entry::pfq, c.IP, c.IQ, c.lnpfq),
                evaluate(f, Entry::hyper, c.IP, c.IQ, c.lnpfq));
  }
}

struct ScreenCase {
  const char* what;
  F21 f;
};

// A terminating series or a non-positive integer c: the series itself, with
// the same value, records and stop as hyper called directly.
TEST(F21Screening, TerminatingSeriesAndPolesOfCAreSummedDirectly) {
  const double tiny = std::ldexp(1.0, -51);  // 2 MACHEPS
  const std::vector<F21> cases = {
      {0.3, 0.7, -2.0, 0.95}, {0.3, 0.7, 0.0, 0.95},        {-2.0, 0.5, 1.7, 0.95},
      {0.5, -3.0, 1.7, 0.97}, {-2.0 + tiny, 0.5, 1.7, 0.95}, {-3.0, 0.5, -5.0, 0.99},
  };
  for (const F21& f : cases) {
    SCOPED_TRACE(describe(f));
    EXPECT_EQ(f21_route(f.a1, f.a2, f.c, f.z), F21Route::Direct);
    expect_same(evaluate(f, Entry::pfq), evaluate(f, Entry::hyper));
  }
}

// A gamma argument left of the imaginary axis with |x| >= 10 and a small
// imaginary part: the unreflected Stirling series would be percent-level off,
// so its logarithm comes from the reflection, and the 1 - z formula comes out
// right (mpmath values).
TEST(F21Screening, LeftHalfPlaneGammaArgumentsAreReflected) {
  for (const char* name : {"2F1 c=-15+0.5i", "2F1 c=-12.5-1.5i"}) {
    SCOPED_TRACE(name);
    const testing::Call call = testing::mpmath_call(name);
    const F21 f{call.a[0], call.a[1], call.b[0], call.z};
    const Outcome out = evaluate(f, Entry::pfq);
    ASSERT_FALSE(out.stopped);
    EXPECT_TRUE(out.continued);
    EXPECT_LT(rel_err(out.value, testing::mpmath_value(name)), 1e-10);
  }
}

// A parameter whose nearest integer is beyond the 32-bit range is not taken
// for an integer: the 1 - z formula runs, with gamma values beyond the double
// range in logarithms, and its first series, a polynomial of degree 3e9,
// stops at the exactness bound.
TEST(F21Screening, BeyondTheIntegerRangeIsNoInteger) {
  EXPECT_EQ(f21_route(-3e9, 0.5, 1.7, 0.95), F21Route::OneMinusZ);
  const Outcome out = evaluate({-3e9, 0.5, 1.7, 0.95}, Entry::pfq);
  ASSERT_TRUE(out.stopped);
  EXPECT_EQ(out.code, "");
  EXPECT_EQ(out.records, std::vector<std::string>{EXACT_RANGE_RECORD});
}

// Both transformed summations share z1: the first sets its tiny imaginary
// part to zero with one warning, the second sees zero and writes none. The
// caller's Z is untouched and the power still sees the imaginary part.
TEST(F21Summations, OneWarningForZ1AndTheUnalteredPower) {
  const F21 f{0.3, 0.7, 1.9, Complex(0.95, 1e-20)};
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
// Re(c - a - b) > 0, also for an integer c - a - b.
TEST(F21Gauss, SumAtOne) {
  const std::vector<F21> cases = {
      {0.3, 0.4, 2.5, 1.0},
      {1.2, 2.3, 4.1, 1.0},
      {Complex(0.5, 1.0), Complex(0.25, -0.5), Complex(2.0, 0.3), 1.0},
      {-1.5, 0.75, 0.6, 1.0},
      {2.0, 0.5, Complex(4.2, 1.0), 1.0},
      {5.5, 7.25, 20.0, 1.0},
      {0.5, 0.5, 1.00001, 1.0},
      {1.0, 2.0, 4.0, 1.0},
      {-0.5, 0.5, 1.0, 1.0},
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
// would sit by a pole, so the case goes by the expansion in the distance to
// the integer (mpmath values).
TEST(F21Screening, NextToAnIntegerExponentTheExpansionIsAccurate) {
  for (const char* name : {"2F1 c-a-b = 2+1e-6", "2F1 c-a-b = 1e-14", "2F1 c-a-b = 2+1e-10"}) {
    SCOPED_TRACE(name);
    const testing::Call call = testing::mpmath_call(name);
    const testing::Outcome o = testing::run(call, Entry::pfq);
    ASSERT_FALSE(o.stopped);
    EXPECT_TRUE(o.records.empty());
    const F21Route route = f21_route(call.a[0], call.a[1], call.b[0], call.z);
    EXPECT_TRUE(route == F21Route::Band || route == F21Route::Integer);  // 1e-14: the integer
    EXPECT_LT(testing::rel_err(o.value, testing::mpmath_value(name)), 2e-11) << o.value;
  }
}

}  // namespace
}  // namespace kestrom
