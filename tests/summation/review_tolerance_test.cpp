// A requested NSIG of zero or less is not refused: the tolerance is then
// 10^-NSIG >= 1 and the loop finishes after few terms. 0F0(;;1) = e, whose
// partial sums are 1, 2, 5/2, 8/3, 65/24, 163/60, 1957/720, ...
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Outcome;

TEST(ReviewTolerance, SmallOrNegativeNsigFinishesEarly) {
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
    const Outcome v = testing::run(Call{{}, {}, {1.0, 0.0}, 0, 0, c.nsig});
    EXPECT_FALSE(v.stopped);
    EXPECT_TRUE(v.records.empty());
    EXPECT_EQ(v.nsig_after, c.nsig);  // only lowered, never raised
    EXPECT_LE(testing::rel_err(v.value, {c.partial_sum, 0.0}), 1e-15) << v.value;

    // The logarithm: the first pass gives ln 1 within rounding (about 2.2e-16,
    // not exactly 0), so with TOL > 1 it finishes there as well.
    const Outcome l = testing::run(Call{{}, {}, {1.0, 0.0}, 1, 0, c.nsig});
    EXPECT_FALSE(l.stopped);
    EXPECT_TRUE(l.records.empty());
    EXPECT_LE(std::abs(l.value - Complex(std::log(c.partial_sum), 0.0)), 1e-15) << l.value;
  }
}

}  // namespace
}  // namespace kestrom
