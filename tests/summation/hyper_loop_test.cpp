// The summation loop of hyper: its ways out, the exactness bound of the
// digit arithmetic, and the runs with more digits when cancellation took
// more than the count allowed.
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::mpmath_call;
using testing::mpmath_value;
using testing::Outcome;
using testing::Records;
using testing::run;

TEST(HyperLoop, SeriesOfEveryShape) {
  struct Case {
    const char* what;
    Call call;
    Complex want;
    double tol;
  };
  const std::vector<Case> cases = {
      {"terminating 2F1(-2, 1; 1; 0.5)", {{-2.0, 1.0}, {1.0}, {0.5, 0.0}}, {0.25, 0.0}, 0.0},
      {"1F0(1;;0.5): IP > IQ", {{1.0}, {}, {0.5, 0.0}}, {2.0, 0.0}, 1e-14},
      {"0F0(;;1)", {{}, {}, {1.0, 0.0}}, {std::numbers::e, 0.0}, 1e-15},
      {"0F0(;;2) as a logarithm", {{}, {}, {2.0, 0.0}, 1}, {2.0, 0.0}, 1e-15},
      {"IP = 3, IQ = 1", mpmath_call("3F1 terminating"), mpmath_value("3F1 terminating"), 1e-15},
      {"IP = 1, IQ = 3", mpmath_call("1F3"), mpmath_value("1F3"), 1e-14},
      {"IP = 4, IQ = 2", {{-2.0, 1.0, 1.5, 2.0}, {3.0, 0.5}, {0.5, 0.0}}, {0.25, 0.0}, 1e-15},
      {"z = 0", {{1.5}, {2.5}, {0.0, 0.0}}, {1.0, 0.0}, 0.0},
      {"a denominator just inside the exact range", {{1.0}, {65000.0}, {0.5, 0.0}},
       {1.0 + 0.5 / 65000.0 + 0.25 / (65000.0 * 65001.0) + 0.125 / (65000.0 * 65001.0 * 65002.0), 0.0},
       1e-15},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.call);
    EXPECT_FALSE(o.stopped) << c.what;
    EXPECT_TRUE(o.records.empty()) << c.what;
    EXPECT_LE(testing::rel_err(o.value, c.want), c.tol) << c.what << ": " << o.value;
  }
}

// An unchanged finite value finishes the loop: the logarithm of a sum that
// stays exactly one is exactly zero on every pass.
TEST(HyperLoop, UnchangedValueFinishes) {
  for (const Call& call : {Call{{}, {}, {0.0, 0.0}, 1}, Call{{1.5}, {2.5}, {0.0, 0.0}, 1},
                           Call{{2.0, 1.0}, {3.0, 0.5}, {0.0, 0.0}, 1}}) {
    const Outcome o = run(call);
    EXPECT_FALSE(o.stopped);
    EXPECT_EQ(o.value, Complex(0.0, 0.0));
  }
}

// A partial sum can leave the double range and come back: equal infinities
// on consecutive passes do not finish the loop.
TEST(HyperLoop, EqualInfinitiesDoNotFinish) {
  // The terms of exp(-715) reach 10^308.7.
  Outcome o = run({{}, {}, {-715.0, 0.0}});
  EXPECT_FALSE(o.stopped);
  EXPECT_TRUE(o.records.empty());
  // A subnormal result: the last power of ten is itself subnormal.
  EXPECT_LT(testing::rel_err(o.value, {3.01609793413353538e-311, 0.0}), 1e-11) << o.value;

  o = run({{}, {}, {-715.0, 0.0}, 1});
  EXPECT_LT(testing::rel_err(o.value, {-715.0, 0.0}), 1e-14) << o.value;
}

// Before each pass adds a term, every multiplier must keep the digit
// products exact (below 2^53 / RADIX = 2^28). That bounds every loop.
TEST(HyperLoop, ExactnessBound) {
  const Records exact_range{" ERROR IN FN HYPER: TERMS EXCEED THE EXACT RANGE OF THE DIGIT ARITHMETIC"};
  const Records exponent{" ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER",
                         " THAN THE MAXIMUM MACHINE EXPONENT 322", " SUGGESTIONS:",
                         " 1) RE-RUN USING LNPFQ=1.",
                         " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION"};
  struct Case {
    const char* what;
    Call call;
    Records records;
  };
  const std::vector<Case> cases = {
      {"b = 70000 on the first pass", {{1.0}, {70000.0}, {0.5, 0.0}}, exact_range},
      {"b = 65535.9 on the second pass", {{1.0}, {65535.9}, {0.5, 0.0}}, exact_range},
      {"a = 1e5 + 2i", {{{1e5, 2.0}}, {1.0}, {0.5, 0.0}}, exact_range},
      {"an imaginary part of b", {{1.0}, {{1.0, 7e4}}, {0.5, 0.0}}, exact_range},
      {"z = 70000", {{}, {60000.0, 60000.0}, {70000.0, 0.0}}, exact_range},
      {"Im z = -70000", {{}, {60000.0, 60000.0}, {0.0, -70000.0}}, exact_range},
      {"NSCALED after 65535 terms of 1F0(1;;0.9999)", {{1.0}, {}, {0.9999, 0.0}}, exact_range},
      {"1F0(0.5;;-1) converges too slowly", {{0.5}, {}, {-1.0, 0.0}}, exact_range},
      {"the same as a logarithm", {{0.5}, {}, {-1.0, 0.0}, 1}, exact_range},
      // (1 - 0.9)^-310 = 10^310: the value stays infinite until the bound.
      {"1F0(310;;0.9) beyond the double range", {{310.0}, {}, {0.9, 0.0}}, exponent},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.call);
    EXPECT_TRUE(o.stopped) << c.what;
    EXPECT_EQ(o.records, c.records) << c.what;
  }

  // With LNPFQ = 1 the same sum is found.
  const Outcome o = run({{310.0}, {}, {0.9, 0.0}, 1});
  EXPECT_FALSE(o.stopped);
  EXPECT_LT(testing::rel_err(o.value, {-310.0 * std::log1p(-0.9), 0.0}), 1e-13) << o.value;
}

// Runs one call through the three phases; returns the result and the digit
// counts before and after the summation.
struct Summed {
  Complex value;
  int L_estimated;
  int L_used;
};

Summed sum_phases(Call call) {
  detail::HyperCall c;
  EvalStorage& s = storage();
  Complex early;
  EXPECT_FALSE(detail::hyper_setup(call.a.data(), call.b.data(), static_cast<int>(call.a.size()),
                                   static_cast<int>(call.b.size()), call.z, call.lnpfq, call.nsig,
                                   c, s.hyper, early));
  detail::hyper_digits(call.a.data(), call.b.data(), call.z, call.nterms, call.nsig, c, s.factors);
  const int L = c.L;
  const Complex v = detail::hyper_sum(c, s);
  return {v, L, c.L};
}

// The estimate of the digit count follows the terms to their first peak
// only; when they dip and rise again the sum is run again with the digits
// that cancellation took, until a run's count covers its own cancellation.
TEST(HyperLoop, DigitCountCheckedAgainstCancellation) {
  // 1F1(-2.992; 1; -100): with the estimated count it came back 2e-3 off.
  Summed s = sum_phases(mpmath_call("1F1 near -3"));
  EXPECT_GT(s.L_used, s.L_estimated);
  EXPECT_LT(testing::rel_err(s.value, mpmath_value("1F1 near -3")), 1e-10) << s.value;

  // Through the entry, with no record of its own.
  const Outcome o = run(mpmath_call("1F1 near -3"));
  EXPECT_TRUE(o.records.empty());
  EXPECT_EQ(o.value, s.value);

  // Where the estimate was enough nothing is repeated.
  for (const Call& call : {Call{{}, {}, {-20.0, 0.0}}, Call{{0.5}, {1.5}, {-30.0, 0.0}},
                           Call{{50.0, 60.0}, {70.0}, {0.5, 0.0}}, Call{{}, {}, {-715.0, 0.0}}}) {
    s = sum_phases(call);
    EXPECT_EQ(s.L_used, s.L_estimated) << call.z;
  }

  // A zero sum is not checked: 1F1(-1; 2; 2) = 1 - 2/2 = 0.
  s = sum_phases({{-1.0}, {2.0}, {2.0, 0.0}});
  EXPECT_EQ(s.value, Complex(0.0, 0.0));
  EXPECT_EQ(s.L_used, s.L_estimated);
}

// A requested NSIG of zero or less is not refused: the tolerance is then
// 10^-NSIG >= 1 and the loop finishes after few terms. 0F0(;;1) = e, whose
// partial sums are 1, 2, 5/2, 8/3, 65/24, 163/60, 1957/720, ...
TEST(HyperLoop, SmallOrNegativeNsigFinishesEarly) {
  struct Case {
    const char* what;
    int nsig;
    double partial_sum;  // the partial sum the loop finishes on
  };
  const std::vector<Case> cases = {
      // TOL = 10 > 1: the first pass compares 1 with 0 and finishes.
      {"NSIG -1: the first pass", -1, 1.0},
      {"NSIG -5", -5, 1.0},
      // TOL = 1: |1 - 2| < 1 * 2 on the second pass.
      {"NSIG 0: the second pass", 0, 2.0},
      // |5/2 - 8/3| = 1/6 < 0.1 * 8/3
      {"NSIG 1", 1, 8.0 / 3.0},
      // |163/60 - 1957/720| = 1/720 < 1e-3 * 1957/720
      {"NSIG 3", 3, 1957.0 / 720.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome v = run(Call{{}, {}, {1.0, 0.0}, 0, 0, c.nsig});
    EXPECT_FALSE(v.stopped);
    EXPECT_TRUE(v.records.empty());
    EXPECT_EQ(v.nsig_after, c.nsig);  // only lowered, never raised
    EXPECT_LE(testing::rel_err(v.value, {c.partial_sum, 0.0}), 1e-15) << v.value;

    // The logarithm: the first pass gives ln 1 within rounding (about 2.2e-16,
    // not exactly 0), so with TOL > 1 it finishes there as well.
    const Outcome l = run(Call{{}, {}, {1.0, 0.0}, 1, 0, c.nsig});
    EXPECT_FALSE(l.stopped);
    EXPECT_TRUE(l.records.empty());
    EXPECT_LE(std::abs(l.value - Complex(std::log(c.partial_sum), 0.0)), 1e-15) << l.value;
  }
}

}  // namespace
}  // namespace kestrom
