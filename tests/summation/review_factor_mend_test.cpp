// Series with a parameter within 1/2 of 1, end to end through pfq. The digit
// count rests on log-factorials at a - 1 and b - 1; close to zero the plain
// Stirling series is useless there (factor(-0.008) would be -2.4e7), and the
// count came out far too large (the digit-count error) or far too small (a
// wrong logarithm with no record). Values from reference/review_values.py.
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"
#include "summation/review_values.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Entry;
using testing::Outcome;

TEST(ReviewFactorMend, ParametersNearOneSumToTheReferenceValue) {
  struct Case {
    const char* name;  // row of review_values.csv
    Call call;
  };
  const std::vector<Case> cases = {
      {"1F1 a near 1", {{0.992}, {0.744}, {-4.1411, 0.0}}},
      {"1F1 b near 1 log", {{0.5}, {0.992}, {-1000.0, 0.0}, 1}},
      {"1F1 complex a near 1 log", {{{1.004, 0.003}}, {2.5}, {-200.0, 0.0}, 1}},
      {"1F1 complex b near 1 log", {{2.5}, {{1.006, -0.004}}, {-300.0, 0.0}, 1}},
      // a - 1 = -0.4 steps up twice: |-0.4 + 1| is still below 1
      {"1F1 a = 0.6 log", {{0.6}, {1.45}, {-400.0, 0.0}, 1}},
      {"1F1 b = 1.3", {{1.7}, {1.3}, {-60.0, 0.0}}},
      {"2F1 a and c near 1", {{0.995, 1.5}, {0.99}, {0.6, 0.0}}},
      {"2F1 a near 1 complex z", {{1.01, 0.45}, {1.02}, {0.3, 0.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Complex want = testing::review_value(c.name);
    ASSERT_FALSE(std::isnan(want.real())) << "no reference value";
    const Outcome o = testing::run(c.call, Entry::pfq);
    EXPECT_TRUE(o.records.empty()) << o.records[0];
    if (o.stopped) {
      ADD_FAILURE() << "stopped";
      continue;
    }
    // Parameters are held to 2^-38 absolute: about 1e-10 relative.
    const double err = c.call.lnpfq == 1 ? testing::log_err(o.value, want)
                                         : testing::rel_err(o.value, want);
    EXPECT_LT(err, 1e-10) << o.value;
  }
}

// The two examples of the mend, pinned on their own: 1F1(0.992; 0.744; -4.1411)
// no longer stops with the digit-count error, and the logarithm of
// 1F1(0.5; 0.992; -1000), a small positive number, is -4.0372 + 0i, not
// 919.46 + pi i.
TEST(ReviewFactorMend, TheMotivatingExamples) {
  Outcome o = testing::run({{0.992}, {0.744}, {-4.1411, 0.0}}, Entry::pfq);
  EXPECT_FALSE(o.stopped);
  EXPECT_NE(o.records, testing::Records{" ERROR IN FN HYPER: L MUST BE <  777"});
  EXPECT_NEAR(o.value.real(), -0.0739132589647394, 1e-12);
  EXPECT_EQ(o.value.imag(), 0.0);

  o = testing::run({{0.5}, {0.992}, {-1000.0, 0.0}, 1}, Entry::pfq);
  EXPECT_FALSE(o.stopped);
  EXPECT_TRUE(o.records.empty());
  EXPECT_NEAR(o.value.real(), -4.03718520416355, 1e-9);
  EXPECT_EQ(o.value.imag(), 0.0);
}

}  // namespace
}  // namespace kestrom
