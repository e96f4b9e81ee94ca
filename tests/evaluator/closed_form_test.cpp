// 0F0 = e^z and 1F0 = (1 - z)^(-a) by their closed forms: values and
// principal logarithms against mpmath, and the summation's records and stops
// where they still apply.
// The evaluator's headers first: <signal.h>, which gtest brings in, defines a
// macro NSIG that would replace their parameter name.
#include "summation/hyper_support.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Entry;
using testing::Outcome;
using testing::Records;

Outcome run_pfq(const Call& c) { return testing::run(c, Entry::pfq); }

const Records EXPONENT_RECORDS = {
    " ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER",
    " THAN THE MAXIMUM MACHINE EXPONENT 322", " SUGGESTIONS:", " 1) RE-RUN USING LNPFQ=1.",
    " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION"};

const Records NSIG_RECORDS = {"  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
                              "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER",
                              "WILL BE ACCURATE TO ONLY 15 DIGITS"};

// 1F0 at a real z < 1 forms ln(1 - z) without hypot and atan2: it relies on
// the C library giving, in long double, hypot(u, +-0) = |u| and
// atan2(-+0, u) = -+0 for u = 1 - z > 0, bit for bit.
TEST(ClosedForm, RealBinomialLogarithmNeedsNoHypotOrAtan2) {
  std::vector<long double> us = {1.0L, 2.0L, 0.5L, 1.75L, 1e-300L, 1.0L - 0x1p-53L, 1.0L + 0x1p-60L};
  for (double x : {0.3, -0.7, 0.999999, -1.0, 1e-9, -1e-300, 0.5}) us.push_back(1.0L - x);
  auto same = [](long double a, long double b) {
    return std::signbit(a) == std::signbit(b) && (a == b);
  };
  for (long double u : us) {
    for (long double y : {0.0L, -0.0L}) {
      EXPECT_TRUE(same(std::hypot(u, y), u)) << static_cast<double>(u);
      EXPECT_TRUE(same(std::atan2(-y, u), -y)) << static_cast<double>(u);
    }
  }
}

// Values and logarithms within a few units of rounding of mpmath's, without
// records, the caller's z and nsig as they were; the phase in (-pi, pi], +0
// where the value is real.
TEST(ClosedForm, ValuesAndLogarithmsAgreeWithMpmath) {
  const testing::ReferenceTable table("closed_forms.csv");
  for (const auto& row : table.rows()) {
    SCOPED_TRACE(row.text("name"));
    const Call c{row.list("a"), {}, row.complex("z"), row.integer("log")};
    const Outcome o = run_pfq(c);
    ASSERT_FALSE(o.stopped) << o.message;
    EXPECT_TRUE(o.records.empty());
    EXPECT_EQ(o.z_after, c.z);
    EXPECT_EQ(o.nsig_after, 15);
    EXPECT_LE(testing::rel_err(o.value, row.value()), row.number("tol"))
        << o.value << " want " << row.value();
    if (c.lnpfq == 1) {
      EXPECT_GT(o.value.imag(), -std::numbers::pi);
      EXPECT_LE(o.value.imag(), std::numbers::pi);
    }
    if (row.value().imag() == 0.0) {
      EXPECT_FALSE(std::signbit(o.value.imag()));
    }
  }
}

// Where the series had a limit that the closed form does not: the digit
// count at |z| ~ 4470 and the term search of the logarithm, the exponent of
// the partial sums of a small value, the series at |z| = 1.
TEST(ClosedForm, NoLimitOfTheSeriesRemains) {
  struct Case {
    const char* what;
    Call call;
    Complex want;
  };
  const std::vector<Case> cases = {
      {"ln e^z beyond the digit limit", {{}, {}, {4470.0, 0.0}, 1}, {4470.0, 0.0}},
      {"ln e^z beyond the term search", {{}, {}, {1e6, -2.0}, 1}, {1e6, -2.0}},
      {"e^-800 below the double range", {{}, {}, {-800.0, 0.0}}, {0.0, 0.0}},
      {"(1 - z)^-a on the circle where the series diverges",
       {{2.0}, {}, {-1.0, 0.0}},
       {0.25, 0.0}},
      {"(1 - i)^2, a polynomial, exactly", {{-2.0}, {}, {0.0, 1.0}}, {0.0, -2.0}},
      {"a = 0", {{0.0}, {}, {0.5, 0.5}}, {1.0, 0.0}},
      {"0^3 at z = 1", {{-3.0}, {}, {1.0, 0.0}}, {0.0, 0.0}},
      {"ln 0^3 at z = 1", {{-3.0}, {}, {1.0, 0.0}, 1}, {-INFINITY, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = run_pfq(c.call);
    ASSERT_FALSE(o.stopped) << o.message;
    EXPECT_TRUE(o.records.empty());
    EXPECT_EQ(o.value, c.want);
  }
}

// The summation's records and stops that still apply: a part below 2^-63
// set to zero with its warning (and z written back), nsig above 15 lowered
// with its warning, NTERMS beyond the arrays, a value beyond the double
// range; 1F0 at z = 1 with a not a whole number <= 0 stays with the series.
TEST(ClosedForm, KeepsTheSeriesRecordsAndStops) {
  struct Case {
    const char* what;
    Call call;
    Records records;
    Complex z_after;
    int nsig_after;
    Complex want;  // NaN for a stop
  };
  const double nan = std::nan("");
  const std::vector<Case> cases = {
      {"a part of z set to zero, nsig 20",
       {{}, {}, {1e-20, 0.5}, 0, 0, 20},
       {"  WARNING - REAL PART OF Z WAS SET TO ZERO", NSIG_RECORDS[0], NSIG_RECORDS[1],
        NSIG_RECORDS[2]},
       {0.0, 0.5},
       15,
       std::exp(Complex(0.0, 0.5))},
      {"a part of a and of z set to zero",
       {{{2.0, 1e-20}}, {}, {0.5, -1e-20}, 1},
       {" WARNING - IMAG PART OF A( 1) WAS SET TO ZERO",
        "  WARNING - IMAG PART OF Z WAS SET TO ZERO"},
       {0.5, 0.0},
       15,
       {std::log(4.0), 0.0}},
      {"a set to zero, the controls not read", {{1e-20}, {}, {0.5, 0.0}, 0, 0, 20},
       {" WARNING - REAL PART OF A( 1) WAS SET TO ZERO"}, {0.5, 0.0}, 20, {1.0, 0.0}},
      {"nsig below 1 gives the value all the same", {{}, {}, {1.0, 0.0}, 0, 0, -3}, {},
       {1.0, 0.0}, -3, {std::exp(1.0), 0.0}},
      {"e^800", {{}, {}, {800.0, 0.0}}, EXPONENT_RECORDS, {800.0, 0.0}, 15, {nan, nan}},
      {"(1 - z)^-a beyond the double range", {{400.0}, {}, {0.9, 0.0}}, EXPONENT_RECORDS,
       {0.9, 0.0}, 15, {nan, nan}},
      {"NTERMS 777", {{}, {}, {1.0, 0.0}, 1, 777}, {" ERROR IN FN HYPER: L MUST BE <  777"},
       {1.0, 0.0}, 15, {nan, nan}},
      {"1F0 at z = 1 by the series",
       {{0.5}, {}, {1.0, 0.0}},
       {" ERROR IN FN HYPER: TERMS EXCEED THE EXACT RANGE OF THE DIGIT ARITHMETIC"},
       {1.0, 0.0},
       15,
       {nan, nan}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = run_pfq(c.call);
    EXPECT_EQ(o.records, c.records);
    EXPECT_EQ(o.z_after, c.z_after);
    EXPECT_EQ(o.nsig_after, c.nsig_after);
    if (std::isnan(c.want.real())) {
      ASSERT_TRUE(o.stopped);
      EXPECT_TRUE(o.stop_carries_its_records());
    } else {
      ASSERT_FALSE(o.stopped) << o.message;
      EXPECT_LE(testing::rel_err(o.value, c.want), 2.3e-16) << o.value;
    }
  }
}

}  // namespace
}  // namespace kestrom
