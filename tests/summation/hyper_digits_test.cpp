// The digit count of hyper: NSIG and its warning, the tolerance, the count L
// from the estimate of the largest term, and the digit-count error.
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "summation/hyper_internal.hpp"

namespace kestrom {
namespace {

using testing::Call;
using testing::Outcome;
using testing::Records;
using testing::run;

const Records digit_error{" ERROR IN FN HYPER: L MUST BE <  777"};
const Records precision_warning{"  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
                                "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER",
                                "WILL BE ACCURATE TO ONLY 15 DIGITS"};

// ln of a largest term whose decimal exponent truncates to `dexp`.
double ln_term(double dexp) { return (dexp + (dexp < 0 ? -0.5 : 0.5)) / std::log10(std::exp(1.0)); }

TEST(HyperDigits, CountFromTheLargestTerm) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double lntmax;
    int nsig, nterms;
    std::int64_t L;  // 777 stands for any count of 777 or more
  };
  const std::vector<Case> cases = {
      {"DEXP = 20", ln_term(20), 15, 0, 11},
      {"DEXP = 20, NTERMS raises it", ln_term(20), 15, 12, 12},
      {"DEXP = 20, NTERMS never lowers it", ln_term(20), 15, 8, 11},
      {"DEXP = -3", ln_term(-3), 15, 0, 5},
      {"ln(1/8): DEXP = 0, L0 = 3", std::log(0.125), 15, 0, 5},
      {"ln(1/8) with NTERMS 9", std::log(0.125), 15, 9, 9},
      {"a negative NSIG", 0.0, -30, 0, 5},
      {"DEXP = 1934: the largest count", ln_term(1934), 15, 0, 776},
      {"DEXP = 1935: one too many", ln_term(1935), 15, 0, 777},
      {"z = 0: -inf gives the least count", -inf, 15, 0, 5},
      {"-inf with NTERMS", -inf, 15, 12, 12},
      {"hugely negative", -1e300, 15, 0, 5},
      {"+inf", inf, 15, 0, 777},
      {"NaN", std::nan(""), 15, 0, 777},
      {"huge", 1e300, 15, 0, 777},
      // 6 * DEXP = 2.6e9 wraps in 32 bits and would give L = 5.
      {"6 DEXP beyond 32 bits", 1e9, 15, 0, 777},
      {"DEXP beyond 32 bits", 1e10, 15, 0, 777},
  };
  for (const Case& c : cases) {
    const std::int64_t L = detail::digit_count(c.lntmax, c.nsig, c.nterms);
    if (c.L == 777) {
      EXPECT_GE(L, 777) << c.what;
    } else {
      EXPECT_EQ(L, c.L) << c.what;
    }
  }
}

// L and TOL as the set-up and the digit count of one call leave them.
struct Counted {
  int L;
  double TOL;
  int nsig;
  std::vector<std::string> records;
};

Counted count(const Call& call) {
  testing::RecordCapture cap;
  Complex z = call.z;
  int nsig = call.nsig;
  detail::HyperCall c;
  EvalStorage& s = storage();
  Complex early;
  EXPECT_FALSE(detail::hyper_setup(call.a.data(), call.b.data(), static_cast<int>(call.a.size()),
                                   static_cast<int>(call.b.size()), z, call.lnpfq, call.nsig, c,
                                   s.hyper, early));
  detail::hyper_digits(call.a.data(), call.b.data(), z, call.nterms, nsig, c, s.factors);
  return {c.L, c.TOL, nsig, cap.lines};
}

TEST(HyperDigits, CountsOfSomeSeries) {
  struct Case {
    const char* what;
    Call call;
    int L;
    double TOL;
    int nsig;
    Records records;
  };
  const std::vector<Case> cases = {
      {"1F0(1;;0.5)", {{1.0}, {}, {0.5, 0.0}}, 5, 1e-15, 15, {}},
      {"1F0(1;;0.5), NTERMS 9", {{1.0}, {}, {0.5, 0.0}, 0, 9}, 9, 1e-15, 15, {}},
      {"0F0 at 50: largest term 10^20.4", {{}, {}, {50.0, 0.0}}, 11, 1e-15, 15, {}},
      {"z = 0", {{1.5}, {2.5}, {0.0, 0.0}}, 5, 1e-15, 15, {}},
      {"z = 0, NTERMS 12", {{1.5}, {2.5}, {0.0, 0.0}, 0, 12}, 12, 1e-15, 15, {}},
      {"NSIG 10", {{1.0}, {}, {0.5, 0.0}, 0, 0, 10}, 5, 1e-10, 10, {}},
      {"NSIG 20 is lowered, with the warning", {{1.0}, {}, {0.5, 0.0}, 0, 0, 20}, 5, 1e-15, 15,
       precision_warning},
      {"NSIG 0", {{1.0}, {}, {0.5, 0.0}, 0, 0, 0}, 5, 1.0, 0, {}},
      {"NTERMS 776", {{1.0}, {}, {0.5, 0.0}, 0, 776}, 776, 1e-15, 15, {}},
  };
  for (const Case& c : cases) {
    const Counted got = count(c.call);
    EXPECT_EQ(got.L, c.L) << c.what;
    EXPECT_EQ(got.TOL, c.TOL) << c.what;
    EXPECT_EQ(got.nsig, c.nsig) << c.what;
    EXPECT_EQ(got.records, c.records) << c.what;
  }
}

// What the caller sees: records, stops, the lowered NSIG.
TEST(HyperDigits, RecordsAndStops) {
  struct Case {
    const char* what;
    Call call;
    Records records;
    bool stopped;
    int nsig_after;
  };
  const std::vector<Case> cases = {
      {"NSIG 20 warns and is lowered", {{}, {}, {1.0, 0.0}, 0, 0, 20}, precision_warning, false, 15},
      {"NSIG 15 keeps", {{}, {}, {1.0, 0.0}, 0, 0, 15}, {}, false, 15},
      {"NSIG 10 keeps", {{}, {}, {1.0, 0.0}, 0, 0, 10}, {}, false, 10},
      {"NTERMS 776 sums", {{}, {}, {1.0, 0.0}, 0, 776}, {}, false, 15},
      {"NTERMS 777", {{}, {}, {1.0, 0.0}, 0, 777}, digit_error, true, 15},
      {"NTERMS 800", {{}, {}, {1.0, 0.0}, 0, 800}, digit_error, true, 15},
      {"the error comes before the warning", {{}, {}, {1.0, 0.0}, 0, 800, 20}, digit_error, true, 15},
      {"the error comes after the set-up's warnings", {{{0.5, 1e-20}}, {1.0}, {1.0, 0.0}, 0, 800},
       {" WARNING - IMAG PART OF A( 1) WAS SET TO ZERO", digit_error[0]}, true, 15},
      {"a largest term of 10^2170", {{}, {}, {5000.0, 0.0}}, digit_error, true, 15},
      // ln Gamma of 1e308 overflows: the estimate is not a number (the search
      // ends at the last term, 2).
      {"an estimate that is not a number", {{-2.0, 1e308}, {1.0}, {0.5, 0.0}}, digit_error, true, 15},
      {"the search fails first, and nothing follows",
       {{}, {}, {200000.0, 0.0}, 0, 0, 20}, {"  ERROR IN IPREMAX--DID NOT FIND MAXIMUM EXPONENT"}, true,
       15},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.call);
    EXPECT_EQ(o.stopped, c.stopped) << c.what;
    EXPECT_EQ(o.records, c.records) << c.what;
    EXPECT_EQ(o.nsig_after, c.nsig_after) << c.what;
    if (!c.stopped) {
      EXPECT_LT(testing::rel_err(o.value, {std::exp(1.0), 0.0}), std::pow(10.0, -o.nsig_after))
          << c.what;
    }
  }
}

// A terminating series has no terms past NLAST: the search for the largest
// term stops there instead of running to its end.
TEST(HyperDigits, TerminatingSeriesStopsTheSearch) {
  // 1F1(-2; 1; 10000) = 1 - 2*10000 + 10000^2/2 = 49980001.
  Outcome o = run({{-2.0}, {1.0}, {10000.0, 0.0}});
  EXPECT_FALSE(o.stopped);
  EXPECT_TRUE(o.records.empty());
  EXPECT_LT(testing::rel_err(o.value, {49980001.0, 0.0}), 1e-15);

  o = run({{-2.0}, {1.0}, {10000.0, 0.0}, 1});
  EXPECT_LT(std::abs(o.value - Complex(std::log(49980001.0), 0.0)), 1e-14);
}

// Parameters within 1/2 of 1, end to end through pfq. The count rests on
// log-factorials at a - 1 and b - 1, where the plain Stirling series is
// useless (factor(-0.008) would be -2.4e7): the count would come out far
// too large (the digit-count error) or far too small (a wrong logarithm with
// no record).
TEST(HyperDigits, ParametersNearOneGetTheDigitsTheyNeed) {
  const char* const names[] = {
      "1F1 a near 1", "1F1 b near 1 log", "1F1 complex a near 1 log", "1F1 complex b near 1 log",
      // a - 1 = -0.4 steps up twice: |-0.4 + 1| is still below 1
      "1F1 a = 0.6 log", "1F1 b = 1.3", "2F1 a and c near 1", "2F1 a near 1 complex z",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const Call call = testing::mpmath_call(name);
    const Complex want = testing::mpmath_value(name);
    const Outcome o = run(call, testing::Entry::pfq);
    ASSERT_FALSE(o.stopped) << o.message;
    EXPECT_TRUE(o.records.empty());
    // Parameters are held at the precision of their doubles.
    const double err =
        call.lnpfq == 1 ? testing::log_err(o.value, want) : testing::rel_err(o.value, want);
    EXPECT_LT(err, 1e-13) << o.value;
  }
  // The logarithm of 1F1(0.5; 0.992; -1000), a small positive number, is
  // -4.0372 + 0i, not 919.46 + pi i; and 1F1(0.992; 0.744; -4.1411) does not
  // stop with the digit-count error.
  EXPECT_EQ(run(testing::mpmath_call("1F1 b near 1 log"), testing::Entry::pfq).value.imag(), 0.0);
  EXPECT_EQ(run(testing::mpmath_call("1F1 a near 1"), testing::Entry::pfq).value.imag(), 0.0);
}

}  // namespace
}  // namespace kestrom

namespace kestrom {
namespace {

// ln |z| by the real steps of the complex logarithm: the same bits as
// std::log(z).real() for real z at the ends of the ranges where the steps
// differ and across every decade, and for complex z of every size.
TEST(HyperDigits, LnAbsZIsTheComplexLogarithmsRealPart) {
  const double big = std::numeric_limits<double>::max();
  const double small = std::numeric_limits<double>::min();
  std::vector<double> xs = {0.0, 1.0, 0.5, 2.0, small, big, big / 2.0, small / 2.0, 1e-320,
                            std::numeric_limits<double>::denorm_min()};
  for (double x : {0.5, 1.0, 2.0, small, big / 2.0}) {
    xs.push_back(std::nextafter(x, 0.0));
    xs.push_back(std::nextafter(x, big));
  }
  std::mt19937_64 rng(20261225);
  std::uniform_real_distribution<double> expo(-1074.0, 1024.0), near_one(0.25, 4.0);
  for (int n = 0; n < 200000; ++n) {
    xs.push_back(std::exp2(expo(rng)));
    xs.push_back(near_one(rng));
  }
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (double x : xs) {
    for (double s : {1.0, -1.0}) {
      for (double y : {0.0, -0.0}) {
        const Complex z(s * x, y);
        ASSERT_EQ(bits(detail::ln_abs_z(z)), bits(std::log(z).real())) << z;
      }
    }
  }
  // Complex z: parts of every size and both signs, pairs near each other,
  // and the pure imaginary ones.
  std::uniform_int_distribution<int> pick(0, 3);
  for (int n = 0; n < 400000; ++n) {
    const double x = std::exp2(expo(rng)), y = std::exp2(expo(rng));
    const double s = pick(rng) < 2 ? 1.0 : -1.0, t = pick(rng) % 2 == 0 ? 1.0 : -1.0;
    for (const Complex z : {Complex(s * x, t * y), Complex(s * near_one(rng), t * near_one(rng)),
                            Complex(s * near_one(rng), t * y), Complex(s * x * 0.0, t * x)}) {
      ASSERT_EQ(bits(detail::ln_abs_z(z)), bits(std::log(z).real())) << z;
    }
  }
  for (const Complex z : {Complex(3.0, 4.0), Complex(0.0, -2.0), Complex(1e-300, 1e-310),
                          Complex(2.0, 2.0), Complex(0.5, 0.5), Complex(big / 2.0, big / 2.0),
                          Complex(small, small), Complex(small / 2.0, small / 4.0)}) {
    EXPECT_EQ(bits(detail::ln_abs_z(z)), bits(std::log(z).real())) << z;
  }
}

}  // namespace
}  // namespace kestrom
