// The warning where the split form's error on the input, exact to 2^-38,
// is large against the distance that matters: a parameter next to a
// non-positive integer -n (or next to zero), whose terms from n + 1 on carry
// the factor (p + n), as far as those terms weigh in the result; or a small z
// whose result is the z-dependent part. A call either carries the warning,
// and is then as accurate as it says, or is within 1e-8 of mpmath (values
// from reference/split_error_values.py).
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"

#include <gtest/gtest.h>

#include "digits/digits.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Entry;
using testing::Outcome;
using testing::Records;

// The calls of tests/data/split_error_values.csv, with their mpmath values.
const testing::ReferenceRow& split_error_row(const std::string& name) {
  static const testing::ReferenceTable table("split_error_values.csv");
  return table.row(name);
}

std::string digits(int d) {
  return "--FINAL ANSWER WILL BE ACCURATE TO ONLY" + std::string(d < 10 ? "  " : " ") +
         std::to_string(d) + " DIGITS";
}
std::string near_a(int i, int d) {
  return " WARNING - A( " + std::to_string(i) + ") IS TOO NEAR A NEGATIVE INTEGER" + digits(d);
}
std::string zero_a(int i, int d) {
  return " WARNING - A( " + std::to_string(i) + ") IS TOO NEAR ZERO" + digits(d);
}
std::string near_b(int i, int d) {
  return " WARNING - B( " + std::to_string(i) + ") IS TOO NEAR A NONPOSITIVE INTEGER" + digits(d);
}
std::string small_z(int d) { return " WARNING - Z IS TOO SMALL" + digits(d); }

struct Case {
  const char* name;  // of a call in split_error_values.csv
  Records records;
  int least_digits;  // the smallest count the records give
  int nsig = 15;
};

// Relative error, also of a logarithm: the warning speaks of the digits of
// the result as returned.
void check(const Case& c) {
  SCOPED_TRACE(c.name);
  const testing::ReferenceRow& row = split_error_row(c.name);
  const Complex want = row.value();
  Call call = row.call();
  call.nsig = c.nsig;
  const Outcome o = testing::run(call, Entry::pfq);
  ASSERT_FALSE(o.stopped);
  EXPECT_EQ(o.records, c.records);
  const double err = testing::rel_err(o.value, want);
  if (c.records.empty()) {
    EXPECT_LE(err, 1e-8) << o.value;
  } else {
    // First-order estimate: within a factor of ten of the error.
    EXPECT_LE(err, std::pow(10.0, 1 - c.least_digits)) << o.value;
  }
}

TEST(SplitErrorWarning, NearSingularCallsWarnOrKeepEightDigits) {
  const std::vector<Case> cases = {
      // a denominator next to 0 or -n: every term from n + 1 on has 1/(b + n)
      {"1F1 b=1e-9", {near_b(1, 2)}, 2},
      {"2F1 b=3e-8", {near_b(1, 4)}, 4},
      {"1F1 b=1e-7", {near_b(1, 5)}, 5},
      {"1F1 b=1e-5", {near_b(1, 6)}, 6},
      {"1F1 b=-2.9999999", {near_b(1, 5)}, 5},
      {"0F2 b=-2.88508e-08", {near_b(1, 4)}, 4},
      {"2F2 b=3.22135e-07", {near_b(1, 5)}, 5},
      {"1F1 b=-1+1e-8i", {near_b(1, 3)}, 3},
      {"2F1 b=1e-7-2e-7i", {near_b(1, 5)}, 5},
      {"1F1 b=-4.9999", {near_b(1, 7)}, 7},
      {"1F1 b=-4.9999 log", {near_b(1, 7)}, 7},
      // a numerator next to -n: every term from n + 1 on has the factor (a + n)
      // (at z = 200 the asymptotic expansion takes a as it is: no warning)
      {"1F1 a=-1.99999999", {}, 15},
      {"1F1 a=-2+1e-9i", {near_a(1, 2)}, 2},
      {"1F1 a=-3.0000001+1e-7i", {near_a(1, 8)}, 8},
      {"1F1 a=-2.001", {near_a(1, 7)}, 7},
      {"2F2 a=-1.9999999 b=-3.000001", {near_a(1, 5), near_b(1, 6)}, 5},
      // split parts of -2 exactly: the series ends, the true one does not
      {"1F1 a=-2+1e-13", {near_a(1, 0)}, 0},
      // a numerator next to 0: the result 1 + a S, where a S weighs
      {"1F1 a=1e-9 z=30", {zero_a(1, 2)}, 2},
      {"1F1 a=-2e-8-2e-10i z=28.76+6.34i", {zero_a(1, 3)}, 3},
      {"2F2 a=3.4e-11", {zero_a(1, 1)}, 1},
      {"2F1 a=1e-8 z=0.95", {zero_a(1, 8)}, 8},
      // and a logarithm near zero is a S itself
      {"1F1 a=1e-9 z=0.5 log", {zero_a(1, 2)}, 2},
      {"1F1 a=1e-6 z=-3 log", {zero_a(1, 6)}, 6},
      // the terms cancel to 1e-11 of their moduli: the weight's bound in
      // double precision warns where the result holds
      {"1F1 a=1.58e-11 z=-44.8653", {zero_a(1, 5)}, 5},
      // the loop's stopping test ends the sum before the terms from 24 on,
      // which weigh 2.7e-6, or, for eight digits, before the terms from 7 on
      {"1F1 b=-22.999999999887422 z=-2.9302", {near_b(1, 5)}, 5},
      {"1F1 b=-6.0000001 z=-0.05", {near_b(1, 4)}, 4, 8},
      // or, for six digits, at a small first term of those, before they rise
      {"1F1 a=-1.0957825700615401e-07 z=8.4403", {zero_a(1, 5)}, 5, 6},
      {"1F1 a=-2+1e-9i", {near_a(1, 0)}, 0, 6},
      // a small z: the logarithm of a value near 1, or a first term large against 1
      {"1F1 z=1e-11 log", {small_z(0)}, 0},
      {"1F1 z=1e-6 log", {small_z(6)}, 6},
      {"0F1 z=1e-4 log", {small_z(7)}, 7},
      {"1F1 b=1e-6 z=1e-5", {near_b(1, 6), small_z(6)}, 6},
      // the value itself stays accurate: 1 + 5e-12
      {"1F1 z=1e-11", {}, 0},
  };
  for (const Case& c : cases) check(c);
}

TEST(SplitErrorWarning, OrdinaryCallsDoNotWarn) {
  const std::vector<Case> cases = {
      {"1F1 a=-2.992+0.001i", {}, 0},
      {"1F1 a=-2.5", {}, 0},
      {"1F1 b=-2.5", {}, 0},
      {"2F1 b=0.1", {}, 0},
      {"1F1 b=0.02 log", {}, 0},
      {"1F1 complex b=-0.7+0.2i", {}, 0},
      {"1F0 z=0.1+0.05i log", {}, 0},
      // a numerator next to 0 leaves 1 + a S, accurate where a S is small
      {"1F1 a=1e-9", {}, 0},
      {"2F1 a=1e-7 z=0.3", {}, 0},
      {"1F1 a=1e-8-2e-8i z=-0.5", {}, 0},
      {"2F1 a=1e-4 z=0.99", {}, 0},
      {"1F1 a=-1.0957825700615401e-07 z=8.4403", {}, 0},
      // the terms that carry the factor of a parameter next to -n weigh little
      {"1F1 a=-1.99999999 z=0.5", {}, 0},
      {"1F1 a=-1.99999999 z=0.5 log", {}, 0},
      {"1F1 a=-3+1e-9i z=1", {}, 0},
      {"2F1 a=-4.0000001 z=0.2", {}, 0},
      {"1F1 b=-100.00001", {}, 0},
      {"3F2 a=-8 -4.7953 -4.0015", {}, 0},
      {"1F1 b=-6.0000001 z=-0.05", {}, 0},
      // the loop stops before terms that weigh 1e-14
      {"1F1 b=-50.000000017629134 z=-9.5882", {}, 0},
      // the series ends before the term that carries the near parameter
      {"2F1 a=-2 ends before b=-3.0000001", {}, 0},
      {"2F1 a=-2 ends before a=-4.9999999", {}, 0},
      // equal numerator and denominator: their factors cancel in every term
      {"2F2 a and b both -1.99999999", {}, 0},
  };
  for (const Case& c : cases) check(c);

}

// The judgement follows the screening: where the set-up returns 1 or stops,
// or z = 0 makes the result 1, no warning is written.
TEST(SplitErrorWarning, NoneWhereTheSetUpSettlesTheCall) {
  struct Stopless {
    const char* what;
    Call call;
  };
  const std::vector<Stopless> ones = {
      {"z = 0", {{-1.99999999}, {1e-9}, {0.0, 0.0}}},
      {"a zero numerator parameter", {{-1.99999999, 0.0}, {1e-9}, {200.0, 0.0}}},
  };
  for (const Stopless& c : ones) {
    const Outcome o = testing::run(c.call);
    EXPECT_FALSE(o.stopped) << c.what;
    EXPECT_TRUE(o.records.empty()) << c.what;
    EXPECT_EQ(o.value, Complex(1.0, 0.0)) << c.what;
  }
  const Outcome o = testing::run({{-1.99999999}, {1e-9, -3.0}, {0.5, 0.0}});
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.records, Records{" ERROR - ARGUMENT B( 2) WAS A NEGATIVE INTEGER"});
}

TEST(SplitErrorWarning, SmallZWarnsWhereItsRelativeErrorReachesTheThreshold) {
  // The logarithm of 0F0 takes z's relative split error whole: the warning
  // comes exactly where hypot(er, ei) / |z| >= 1e-9, er and ei the errors
  // of the two parts, also where the set-up first sees that it cannot.
  std::mt19937_64 gen(20261222);
  std::uniform_real_distribution<double> expo(-8.0, 1.0);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  auto part = [&](int kind) {
    switch (kind) {
      case 0: return 0.0;
      case 1: return unit(gen) * std::pow(10.0, expo(gen));
      case 2: return std::ldexp(std::round(unit(gen) * 64.0), -40);  // splits exactly or nearly
      default: return unit(gen) * std::pow(10.0, 40.0 * expo(gen));
    }
  };
  for (int n = 0; n < 20000; ++n) {
    Complex z(part(static_cast<int>(gen() % 4)), part(static_cast<int>(gen() % 4)));
    if (z == Complex(0.0, 0.0)) continue;
    testing::RecordCapture cap;
    detail::HyperCall c;
    Complex early;
    detail::hyper_setup(nullptr, nullptr, 0, 0, z, 1, 15, c, storage().hyper, early);
    auto error = [](double x) {
      double high = 0.0, low = 0.0;
      detail::split_part(x, high, low);
      return ((x * PSCALE - high) * RADIX - low) / (RADIX * PSCALE);
    };
    const bool want = z != Complex(0.0, 0.0) &&
                      std::hypot(error(z.real()), error(z.imag())) / std::abs(z) >= 1.0e-9;
    const bool warned =
        std::any_of(cap.lines.begin(), cap.lines.end(), [](const std::string& line) {
          return line.rfind(" WARNING - Z IS TOO SMALL", 0) == 0;
        });
    ASSERT_EQ(warned, want) << z;
  }
}

}  // namespace
}  // namespace kestrom
