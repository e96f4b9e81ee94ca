// pfq: the kind and message of every stop, the direct summation by hyper,
// and the caller's variables. The refused arguments are the table of
// tests/robustness/bad_input_test.cpp.
#include "summation/hyper_support.hpp"
#include "support/beyond_continuation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Entry;
using testing::Outcome;
using testing::Records;

Outcome run_pfq(const Call& c) { return testing::run(c, Entry::pfq); }

// Every way an evaluation stops, with the kind, the code and the one-line
// message a caller gets (the records in it are those the other tests check).
TEST(Pfq, EveryStopHasItsKindAndMessage) {
  struct Case {
    Call call;
    StopKind kind;
    const char* code;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{{1.0}, {2.0}, {0.5, 0.0}, 2}, StopKind::bad_argument, "",
       "evaluation stopped: argument refused (ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1)"},
      {{{}, {NAN}, {0.5, 0.0}}, StopKind::bad_argument, "",
       "evaluation stopped: argument refused (ERROR IN INPUT ARGUMENTS: A, B AND Z MUST BE FINITE)"},
      {{std::vector<Complex>(11, 1.0), {}, {0.5, 0.0}}, StopKind::bad_argument, "",
       "evaluation stopped: argument refused (ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10)"},
      {{{1.0, 1.0, 1.0}, {2.0, 2.0}, {1.5, 0.0}}, StopKind::divergent_series, "",
       "evaluation stopped: series does not converge (IP= 3 IQ= 2 AND ABS(Z)= 0.15000E+01 WHICH IS "
       "GREATER THAN ONE--SERIES DOES NOT CONVERGE)"},
      {{{1.0}, {0.0}, {0.5, 0.0}}, StopKind::pole, "",
       "evaluation stopped: parameter at a pole (ERROR - ARGUMENT B( 1) WAS EQUAL TO ZERO)"},
      {{{1.0}, {-2.0}, {0.5, 0.0}}, StopKind::pole, "",
       "evaluation stopped: parameter at a pole (ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER)"},
      {{{1.0}, {2.0}, {800.0, 0.0}}, StopKind::out_of_range, "",
       "evaluation stopped: value beyond the double range (ERROR - VALUE OF EXPONENT REQUIRED FOR "
       "SUMMATION WAS LARGER THAN THE MAXIMUM MACHINE EXPONENT 322 SUGGESTIONS: 1) RE-RUN USING "
       "LNPFQ=1. 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION)"},
      {{{testing::BEYOND_CONTINUATION_A[0], testing::BEYOND_CONTINUATION_A[1]},
        {testing::BEYOND_CONTINUATION_B},
        testing::E_I_PI_3},
       StopKind::slow_convergence,
       "",
       testing::BEYOND_CONTINUATION_MESSAGE},
      {{{1.0}, {2.0}, {0.5, 0.0}, 0, 777}, StopKind::digit_limit, "",
       "evaluation stopped: more digits needed than the arrays hold (ERROR IN FN HYPER: L MUST BE < "
       "777)"},
      {{{1.0}, {70000.0}, {0.5, 0.0}}, StopKind::exactness_bound, "",
       "evaluation stopped: terms beyond the exact range of the digits (ERROR IN FN HYPER: TERMS "
       "EXCEED THE EXACT RANGE OF THE DIGIT ARITHMETIC)"},
      {{{1.0, 1.0}, {2.0, 2.0}, {200000.0, 0.0}, 1}, StopKind::search_failure, "",
       "evaluation stopped: largest term not found (ERROR IN IPREMAX--DID NOT FIND MAXIMUM "
       "EXPONENT)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = run_pfq(c.call);
    ASSERT_TRUE(o.stopped);
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.message, c.message);
  }
}

// What passes the checks and has no route of its own is summed by hyper,
// and pfq returns hyper's result unchanged.
TEST(Pfq, DirectSummation) {
  struct Case {
    const char* what;
    Call call;
    Complex want;
    double tol;
  };
  auto mpmath = [](const char* name, double tol) {
    return Case{name, testing::mpmath_call(name), testing::mpmath_value(name), tol};
  };
  const std::vector<Case> cases = {
      mpmath("3F2 terminating at 1", 1e-15),  // |z| = 1 exactly
      {"4F2 at |z| = 0.5: only the counts and |z| are compared",
       {{-2.0, 1.0, 1.5, 2.0}, {3.0, 0.5}, {0.5, 0.0}}, {0.25, 0.0}, 1e-15},
      mpmath("2F1 |z|=0.9", 1e-10),
      mpmath("2F2 |z|=0.95", 1e-10),
      mpmath("1F1 |z|=0.95", 1e-10),
  };
  for (const Case& c : cases) {
    const Outcome o = run_pfq(c.call);
    ASSERT_FALSE(o.stopped) << c.what;
    EXPECT_TRUE(o.records.empty()) << c.what;
    EXPECT_LT(testing::rel_err(o.value, c.want), c.tol) << c.what << ": " << o.value;
    const Outcome h = testing::run(c.call, Entry::hyper);
    EXPECT_EQ(o.value, h.value) << c.what;
  }
}

// The logarithm of a 2F1 with |z| > 0.9 leaves the series too, through the
// transformations: at 0.95 through 1 - z.
TEST(Pfq, LogarithmOf2F1NearTheUnitCircleIsTransformed) {
  const Outcome o = run_pfq({{0.5, 1.0}, {1.5}, {0.95, 0.0}, 1});
  ASSERT_FALSE(o.stopped);
  EXPECT_TRUE(o.records.empty());
  EXPECT_LT(testing::log_err(o.value, testing::mpmath_value("2F1 |z|=0.95 log")), 1e-12) << o.value;
  EXPECT_EQ(o.value.imag(), 0.0);
}

// hyper's stores into Z and NSIG reach pfq's caller.
TEST(Pfq, CallersZAndNsigAreUpdated) {
  const Outcome o = run_pfq({{}, {}, {1e-20, 0.5}, 0, 0, 20});
  EXPECT_FALSE(o.stopped);
  EXPECT_EQ(o.z_after, Complex(0.0, 0.5));
  EXPECT_EQ(o.nsig_after, 15);
  EXPECT_EQ(o.records, (Records{"  WARNING - REAL PART OF Z WAS SET TO ZERO",
                                "  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
                                "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER",
                                "WILL BE ACCURATE TO ONLY 15 DIGITS"}));
  EXPECT_LT(testing::rel_err(o.value, std::exp(Complex(0.0, 0.5))), 1e-15);
}

}  // namespace
}  // namespace kestrom
