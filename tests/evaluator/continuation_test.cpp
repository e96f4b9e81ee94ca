// 2F1 near the unit circle: the choice of the continuation, its screening,
// its two transformed summations and its values against mpmath.
// The evaluator's headers come first: <signal.h>, which gtest brings in,
// defines a macro NSIG that would replace their parameter name.
#include "common/stop.hpp"
#include "common/storage.hpp"
#include "evaluator/cgamma.hpp"
#include "evaluator/continuation.hpp"
#include "evaluator/csv_rows.hpp"
#include "evaluator/pfq.hpp"
#include "summation/hyper.hpp"
#include "support/records.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::RecordCapture;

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

// What one evaluation did: its value or its stop, its records, whether it
// went through the continuation, and the caller's Z and NSIG afterwards.
struct Outcome {
  Complex value;
  bool stopped = false;
  std::string code;
  std::vector<std::string> records;
  bool continued = false;
  Complex z_after;
  int nsig_after = 0;
};

// The continuation leaves the parameters of its second transformed series in
// A1; direct summation does not touch A1.
const Complex SENTINEL(12345.0, -6789.0);

enum class Entry { Pfq, Hyper };

Outcome evaluate(const F21& f, Entry entry, int IP = 2, int IQ = 1, int lnpfq = 0, int nsig = 15) {
  Outcome out;
  storage().A1[0] = SENTINEL;
  const Complex A[3] = {f.a1, f.a2, Complex(0.25, 0.0)};
  const Complex B[2] = {f.c, Complex(1.75, 0.0)};
  Complex Z = f.z;
  int nsig_io = nsig;
  {
    RecordCapture cap;
    try {
      out.value = entry == Entry::Pfq ? pfq(A, B, IP, IQ, Z, lnpfq, 0, nsig_io)
                                      : hyper(A, B, IP, IQ, Z, lnpfq, 0, nsig_io);
    } catch (const Stop& s) {
      out.stopped = true;
      out.code = s.code();
    }
    out.records = cap.lines;
  }
  out.continued = storage().A1[0] != SENTINEL;
  out.z_after = Z;
  out.nsig_after = nsig_io;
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
  for (const auto& r : testing::read_csv_rows("tests/data/f21_continuation.csv")) {
    if (r.size() != 11) {
      ADD_FAILURE() << "malformed row";
      continue;
    }
    rows.push_back({{{r[0], r[1]}, {r[2], r[3]}, {r[4], r[5]}, {r[6], r[7]}}, {r[8], r[9]}, r[10]});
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
    const Outcome out = evaluate(row.f, Entry::Pfq);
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
    const Outcome out = evaluate(row.f, Entry::Pfq);
    EXPECT_FALSE(out.continued);
    expect_same(out, evaluate(row.f, Entry::Hyper));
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

  const Outcome minus095 = evaluate({0.3, 0.7, 1.9, -0.95}, Entry::Pfq);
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
    const Outcome out = evaluate(f, Entry::Pfq, c.IP, c.IQ, c.lnpfq);
    EXPECT_EQ(out.continued, c.continued);
    if (c.continued) {
      EXPECT_FALSE(out.stopped);
      EXPECT_TRUE(out.records.empty());
    } else {
      expect_same(out, evaluate(f, Entry::Hyper, c.IP, c.IQ, c.lnpfq));
    }
  }
}

// After the continuation A1 and B1 hold the second transformed series.
TEST(F21Branch, LeavesTheSecondSeriesInStorage) {
  const F21 f{Complex(0.5, 0.5), 0.3, Complex(1.2, -0.4), 0.95};
  ASSERT_TRUE(evaluate(f, Entry::Pfq).continued);
  EXPECT_EQ(storage().A1[0], f.c - f.a1);
  EXPECT_EQ(storage().A1[1], f.c - f.a2);
  EXPECT_EQ(storage().B1[0], ((Complex(1.0, 0.0) - f.a1) - f.a2) + f.c);
}

struct ScreenCase {
  const char* what;
  F21 f;
  bool transformed = false;  // the transform ran, then its result was refused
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
      {"gamma products beyond the double range", {0.3, 0.4, 165.0, 0.95}, true},
      {"z = 1 with Re(c - a1 - a2) < 0: infinite power", {1.0, 1.0, 1.5, 1.0}, true},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = evaluate(c.f, Entry::Pfq);
    EXPECT_EQ(out.continued, c.transformed);
    expect_same(out, evaluate(c.f, Entry::Hyper));
  }
}

// A gamma argument left of the imaginary axis with |x| >= 10 and a small
// imaginary part: the unreflected Stirling series would be percent-level off,
// so the case is summed directly and comes out right (mpmath values).
TEST(F21Screening, LeftHalfPlaneGammaArgumentsAreSummedDirectly) {
  const struct {
    F21 f;
    Complex want;
  } cases[] = {
      {{0.5, 0.3, Complex(-15.0, 0.5), 0.95}, {2.344657685959944e19, 2.471601808999374e18}},
      {{0.5, 0.3, Complex(-12.5, -1.5), 0.95}, {2.0079589547395993e14, 6.085650898858832e14}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.f));
    const Outcome out = evaluate(c.f, Entry::Pfq);
    ASSERT_FALSE(out.stopped);
    EXPECT_FALSE(out.continued);
    EXPECT_LT(rel_err(out.value, c.want), 1e-8);
  }
  // With a large imaginary part the series is accurate: the continuation runs.
  EXPECT_TRUE(evaluate({0.5, 0.3, Complex(-15.0, 7.0), 0.95}, Entry::Pfq).continued);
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
    const Outcome out = evaluate(c.f, Entry::Pfq);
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
  const Outcome out = evaluate({-3e9, 0.5, 1.7, 0.95}, Entry::Pfq);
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
  const Outcome out = evaluate(f, Entry::Pfq);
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
  const Outcome out = evaluate({0.3, 0.7, 1.9, 0.95}, Entry::Pfq, 2, 1, 0, 20);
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
    const Outcome out = evaluate(f, Entry::Pfq);
    ASSERT_FALSE(out.stopped);
    const Complex gauss = cgamma(f.c, 0) * cgamma(f.c - f.a1 - f.a2, 0) /
                          (cgamma(f.c - f.a1, 0) * cgamma(f.c - f.a2, 0));
    EXPECT_LE(rel_err(out.value, gauss), 1e-13);
  }
}

}  // namespace
}  // namespace kestrom
