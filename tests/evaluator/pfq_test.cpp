// pfq: its argument checks, their order and records, and the direct
// summation by hyper.
// The evaluator's headers first: <signal.h>, which gtest brings in, defines
// a macro NSIG that would replace their parameter name.
#include "common/io.hpp"
#include "summation/hyper_support.hpp"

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

const Records lnpfq_error{"  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1"};
const Records finite_error{"  ERROR IN INPUT ARGUMENTS: A, B AND Z MUST BE FINITE"};

Records divergence(const std::string& line) {
  return {"", line, " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE"};
}

TEST(Pfq, RefusedArguments) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Call call;
    Records records;
  };
  const std::vector<Case> cases = {
      {"LNPFQ 2", {{1.0}, {2.0}, {0.5, 0.0}, 2}, lnpfq_error},
      {"LNPFQ -1", {{1.0}, {2.0}, {0.5, 0.0}, -1}, lnpfq_error},
      {"LNPFQ first, before the convergence check", {{1.0, 1.0, 1.0}, {2.0, 2.0}, {1.5, 0.0}, 2},
       lnpfq_error},
      {"LNPFQ first, before the finite check", {{inf}, {2.0}, {0.5, 0.0}, 5}, lnpfq_error},
      {"an infinite numerator parameter", {{1.0, inf}, {2.0}, {0.5, 0.0}}, finite_error},
      {"a NaN imaginary part of b", {{1.0}, {{2.0, nan}}, {0.5, 0.0}}, finite_error},
      {"an infinite z, before the convergence check", {{1.0, 1.0, 1.0}, {2.0, 2.0}, {0.0, -inf}},
       finite_error},
      {"a NaN z", {{}, {}, {nan, 0.0}}, finite_error},
      {"before hyper's limit on the counts", {{inf}, {}, {0.5, 0.0}}, finite_error},
      {"3F2 at 1.5", {{1.0, 1.0, 1.0}, {2.0, 2.0}, {1.5, 0.0}},
       divergence(" IP= 3   IQ= 2   AND ABS(Z)= 0.15000E+01")},
      {"2F1 at -1.2: never the continuation", {{1.0, 1.0}, {2.0}, {-1.2, 0.0}},
       divergence(" IP= 2   IQ= 1   AND ABS(Z)= 0.12000E+01")},
      {"1F0 just outside the unit circle", {{1.0}, {}, {1.0, 1e-7}},
       divergence(" IP= 1   IQ= 0   AND ABS(Z)= 0.10000E+01")},
      {"hyper's errors reach the caller", {{1.0}, {0.0}, {0.5, 0.0}},
       {" ERROR - ARGUMENT B( 1) WAS EQUAL TO ZERO"}},
  };
  for (const Case& c : cases) {
    IO = 5;
    const Outcome o = run_pfq(c.call);
    EXPECT_EQ(IO, 6) << c.what;
    EXPECT_TRUE(o.stopped) << c.what;
    EXPECT_EQ(o.records, c.records) << c.what;
  }
}

TEST(Pfq, CountsBeyondTenAreRefusedByHyper) {
  const std::vector<Complex> eleven(11, Complex(2.0, 0.0));
  testing::RecordCapture cap;
  Complex z(0.5, 0.0);
  int nsig = 15;
  EXPECT_THROW(pfq(eleven.data(), eleven.data(), 11, 11, z, 0, 0, nsig), Stop);
  EXPECT_EQ(cap.lines, Records{" ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10"});
}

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
      {{{0.5, 1.0}, {200.0}, {0.95, 0.0}}, StopKind::out_of_range, "010802",
       "evaluation stopped with stop code 010802: value beyond the double range (***** ERROR IN "
       "SUBROUTINE CGAMMA ***** ARGUMENT TO EXPONENTIAL FUNCTION ( 8.5793367D+02) OUT OF RANGE.)"},
      {{{1.0}, {2.0}, {0.5, 0.0}, 0, 777}, StopKind::digit_limit, "",
       "evaluation stopped: more digits needed than the arrays hold (ERROR IN FN HYPER: L MUST BE < "
       "777)"},
      {{{1.0}, {70000.0}, {0.5, 0.0}}, StopKind::exactness_bound, "",
       "evaluation stopped: terms beyond the exact range of the digits (ERROR IN FN HYPER: TERMS "
       "EXCEED THE EXACT RANGE OF THE DIGIT ARITHMETIC)"},
      {{{}, {}, {200000.0, 0.0}}, StopKind::search_failure, "",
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

// What passes the checks is summed by hyper, and pfq returns hyper's result
// unchanged.
TEST(Pfq, DirectSummation) {
  struct Case {
    const char* what;
    Call call;
    const char* mpmath;  // or nullptr: checked against `want`
    Complex want;
    double tol;
  };
  const std::vector<Case> cases = {
      {"3F2 at |z| = 1 exactly", {{-3.0, 2.0, 1.5}, {4.0, 2.5}, {1.0, 0.0}}, "3F2 terminating at 1",
       {}, 1e-15},
      {"4F2 at |z| = 0.5: only the counts and |z| are compared",
       {{-2.0, 1.0, 1.5, 2.0}, {3.0, 0.5}, {0.5, 0.0}}, nullptr, {0.25, 0.0}, 1e-15},
      {"2F1 at |z| = 0.9", {{0.5, 1.0}, {1.5}, {0.9, 0.0}}, "2F1 |z|=0.9", {}, 1e-10},
      {"2F1 at |z| = 0.95 as a logarithm", {{0.5, 1.0}, {1.5}, {0.95, 0.0}, 1}, "2F1 |z|=0.95 log", {},
       1e-10},
      {"2F2 at |z| = 0.95", {{0.5, 1.0}, {1.5, 2.0}, {0.0, 0.95}}, "2F2 |z|=0.95", {}, 1e-10},
      {"1F1 at |z| = 0.95", {{0.5}, {1.5}, {-0.95, 0.0}}, "1F1 |z|=0.95", {}, 1e-10},
      {"0F0", {{}, {}, {0.25, -0.5}}, "0F0 at 0.25-0.5i", {}, 1e-15},
      {"1F0 on the unit circle", {{-2.0}, {}, {0.0, 1.0}}, nullptr, {0.0, -2.0}, 1e-15},
  };
  for (const Case& c : cases) {
    const Outcome o = run_pfq(c.call);
    ASSERT_FALSE(o.stopped) << c.what;
    EXPECT_TRUE(o.records.empty()) << c.what;
    const Complex want = c.mpmath ? testing::mpmath_value(c.mpmath) : c.want;
    EXPECT_LT(testing::rel_err(o.value, want), c.tol) << c.what << ": " << o.value;
    const Outcome h = testing::run(c.call, Entry::hyper);
    EXPECT_EQ(o.value, h.value) << c.what;
  }
}

// hyper's stores into Z and NSIG reach pfq's caller.
TEST(Pfq, CallersZAndNsigAreUpdated) {
  const Outcome o = run_pfq({{}, {}, {1e-13, 0.5}, 0, 0, 20});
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
