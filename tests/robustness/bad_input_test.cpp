// Refused arguments at the library's surface, in one table: each call gets
// its own message, in the order of the checks, and nothing else happens (no
// other record, no change to the caller's Z or NSIG, no parameter table
// written before the summation's set-up).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "summation/storage.hpp"
#include "support/records.hpp"
#include "robustness/pfq_contract.hpp"
#include "support/reference_table.hpp"

namespace {

using kestrom::Complex;
using kestrom::testing::Call;
using kestrom::testing::Entry;
using kestrom::testing::Outcome;
using Records = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const Records kLnpfq = {"  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1"};
const Records kFinite = {"  ERROR IN INPUT ARGUMENTS: A, B AND Z MUST BE FINITE"};
const Records kCounts = {" ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10"};
const Records kDigits = {" ERROR IN FN HYPER: L MUST BE <  777"};

Records divergence(const std::string& line) {
  return {"", line, " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE"};
}

// z and the parameters of a call, with room for twelve of each.
Call call_of(std::vector<Complex> a, std::vector<Complex> b, Complex z) {
  Call c;
  c.ip = static_cast<int>(a.size());
  c.iq = static_cast<int>(b.size());
  a.resize(kestrom::testing::MAX_DRAWN, Complex(0.5, 0.0));
  b.resize(kestrom::testing::MAX_DRAWN, Complex(2.0, 0.0));
  c.a = std::move(a);
  c.b = std::move(b);
  c.z = z;
  return c;
}

// 1F1(0.5; 2; 0.5) and its mpmath value (reference/robustness_values.py).
const kestrom::testing::ReferenceRow& kummer_row() {
  static const kestrom::testing::ReferenceTable values("robustness_values.csv");
  return values.row("1F1(0.5; 2; 0.5)");
}

// 1F1(0.5; 2; 0.5) with room for twelve parameters of each kind.
Call kummer() {
  const kestrom::testing::ReferenceRow& r = kummer_row();
  return call_of(r.list("a"), r.list("b"), r.complex("z"));
}

template <class F>
Call with(F change) {
  Call c = kummer();
  change(c);
  return c;
}

// Equal, a NaN counting as equal to a NaN.
bool same(const Complex& x, const Complex& y) {
  auto eq = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
  return eq(x.real(), y.real()) && eq(x.imag(), y.imag());
}

struct Case {
  const char* what;
  Call call;
  Records records;
  // Refused before the summation's set-up writes its tables (and the digit
  // count lowers NSIG).
  bool before_setup = true;
};

TEST(BadInput, EachRefusalWritesItsRecordAndStops) {
  const Case cases[] = {
      {"LNPFQ = 2", with([](Call& c) { c.lnpfq = 2; }), kLnpfq},
      {"LNPFQ = -1", with([](Call& c) { c.lnpfq = -1; }), kLnpfq},
      {"LNPFQ = INT_MIN", with([](Call& c) { c.lnpfq = INT_MIN; }), kLnpfq},
      {"LNPFQ = 2 before a NaN", with([](Call& c) { c.lnpfq = 2, c.z = {kNaN, 0}; }), kLnpfq},
      {"NaN in Re a(1)", with([](Call& c) { c.a[0] = {kNaN, 0}; }), kFinite},
      {"-inf in Im a(1)", with([](Call& c) { c.a[0] = {0.5, -kInf}; }), kFinite},
      {"+inf in Re b(1)", with([](Call& c) { c.b[0] = {kInf, 0}; }), kFinite},
      {"NaN in Im b(1)", with([](Call& c) { c.b[0] = {2, kNaN}; }), kFinite},
      {"NaN in Re z", with([](Call& c) { c.z = {kNaN, 0}; }), kFinite},
      {"+inf in Im z", with([](Call& c) { c.z = {0, kInf}; }), kFinite},
      {"the last of ten parameters infinite",
       with([](Call& c) { c.ip = 10, c.a[9] = {-kInf, 0}; }), kFinite},
      // Divergence would also fail for |z| = inf; finiteness is checked first.
      {"2F0 at z = inf", with([](Call& c) { c.ip = 2, c.iq = 0, c.z = {kInf, 0}; }), kFinite},
      {"a NaN among eleven parameters", with([](Call& c) { c.ip = 11, c.a[10] = {kNaN, 0}; }),
       kFinite},
      {"IP = 11", with([](Call& c) { c.ip = 11; }), kCounts},
      {"IQ = 11", with([](Call& c) { c.iq = 11; }), kCounts},
      {"IP = IQ = 12", with([](Call& c) { c.ip = 12, c.iq = 12; }), kCounts},
      {"IP = -1", with([](Call& c) { c.ip = -1; }), kCounts},
      {"IQ = INT_MIN", with([](Call& c) { c.iq = INT_MIN; }), kCounts},
      {"NTERMS = 777", with([](Call& c) { c.nterms = 777; }), kDigits, false},
      {"NTERMS = INT_MAX", with([](Call& c) { c.nterms = INT_MAX; }), kDigits, false},
      {"NTERMS = 777 with NSIG = 20: no precision warning",
       with([](Call& c) { c.nterms = 777, c.nsig = 20; }), kDigits, false},
      // The checks in their order.
      {"LNPFQ before the convergence check",
       with([](Call& c) { c = call_of({1.0, 1.0, 1.0}, {2.0, 2.0}, {1.5, 0.0}), c.lnpfq = 2; }),
       kLnpfq},
      {"LNPFQ before the finite check", with([](Call& c) { c.a[0] = kInf, c.lnpfq = 5; }), kLnpfq},
      {"an infinite z before the convergence check",
       with([](Call& c) { c = call_of({1.0, 1.0, 1.0}, {2.0, 2.0}, {0.0, -kInf}); }), kFinite},
      {"an infinite a before hyper's limit on the counts",
       with([](Call& c) { c = call_of({kInf}, {}, {0.5, 0.0}); }), kFinite},
      {"NaN z of 0F0", with([](Call& c) { c = call_of({}, {}, {kNaN, 0.0}); }), kFinite},
      // Divergence: IP > IQ and |z| > 1.
      {"3F2 at 1.5", with([](Call& c) { c = call_of({1.0, 1.0, 1.0}, {2.0, 2.0}, {1.5, 0.0}); }),
       divergence(" IP= 3   IQ= 2   AND ABS(Z)= 0.15000E+01")},
      {"2F1 at -1.2: never the continuation",
       with([](Call& c) { c = call_of({1.0, 1.0}, {2.0}, {-1.2, 0.0}); }),
       divergence(" IP= 2   IQ= 1   AND ABS(Z)= 0.12000E+01")},
      {"1F0 just outside the unit circle",
       with([](Call& c) { c = call_of({1.0}, {}, {1.0, 1e-7}); }),
       divergence(" IP= 1   IQ= 0   AND ABS(Z)= 0.10000E+01")},
      // The summation's screening of B reaches the caller.
      {"b = 0", with([](Call& c) { c.b[0] = 0.0; }), {" ERROR - ARGUMENT B( 1) WAS EQUAL TO ZERO"},
       false},
  };
  kestrom::HyperStorage& h = kestrom::storage().hyper;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A table entry that a refused count must leave alone.
    h.AR[1] = h.CR[1] = -12345.0;
    const Outcome out = kestrom::testing::run(c.call, Entry::pfq);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(out.code, "");
    EXPECT_EQ(out.records, c.records);
    EXPECT_TRUE(same(out.z_after, c.call.z)) << out.z_after;
    if (c.before_setup) {
      EXPECT_EQ(out.nsig_after, c.call.nsig);
      EXPECT_EQ(h.AR[1], -12345.0);
      EXPECT_EQ(h.CR[1], -12345.0);
    }
  }
}

TEST(BadInput, OddButValidControlsAreEvaluated) {
  const Complex kummer_value = kummer_row().value();
  struct Valid {
    const char* what;
    Call call;
    Complex value;
    double rel;
    int nsig_after;
  };
  const Valid cases[] = {
      // TOL = 10^5 > 1: the first pass finishes with the first term.
      {"NSIG = -5", with([](Call& c) { c.nsig = -5; }), {1.0, 0.0}, 0.0, -5},
      {"NSIG = INT_MIN", with([](Call& c) { c.nsig = INT_MIN; }), {1.0, 0.0}, 0.0, INT_MIN},
      {"NTERMS = -1000000", with([](Call& c) { c.nterms = -1000000; }), kummer_value, 1e-14,
       15},
      {"NTERMS = INT_MIN", with([](Call& c) { c.nterms = INT_MIN; }), kummer_value, 1e-14, 15},
      {"NTERMS = 776", with([](Call& c) { c.nterms = 776; }), kummer_value, 1e-14, 15},
  };
  for (const Valid& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = kestrom::testing::run(c.call, Entry::pfq);
    ASSERT_FALSE(out.stopped);
    EXPECT_EQ(out.records, Records{});
    EXPECT_LE(std::abs(out.value - c.value), c.rel * std::abs(c.value)) << out.value;
    EXPECT_EQ(out.nsig_after, c.nsig_after);
  }
}

TEST(BadInput, NoParametersNeedNoStorage) {
  // IP = IQ = 0 reads neither list: 0F0(;;z) = exp z.
  kestrom::testing::RecordCapture capture;
  Complex z(1.0, 2.0);
  int nsig = 15;
  const Complex value = kestrom::pfq(nullptr, nullptr, 0, 0, z, 0, 0, nsig);
  EXPECT_LE(std::abs(value - std::exp(Complex(1.0, 2.0))), 1e-15 * std::exp(1.0));
  EXPECT_TRUE(capture.lines.empty());
}

}  // namespace
