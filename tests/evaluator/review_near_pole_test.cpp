// 2F1 near the unit circle with c - a1 - a2 next to an integer: the two halves
// of the connection formula would cancel and the transformed denominator
// parameter would sit by a pole, so the case goes by the expansion in the
// distance to the integer (values from reference/review_values.py).
// The evaluator's headers first: <signal.h>, which gtest brings in, defines
// a macro NSIG that would replace their parameter name.
#include "summation/hyper_support.hpp"
#include "summation/review_values.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Entry;
using testing::Outcome;

TEST(ReviewNearPole, ExpandedInTheDistanceToTheInteger) {
  struct Case {
    const char* name;
    Call call;
  };
  const std::vector<Case> cases = {
      {"2F1 c-a-b = 2+1e-6", {{0.3, 0.7}, {3.0 + 1e-6}, {0.95, 0.0}}},
      {"2F1 c-a-b = 1e-14", {{0.5, 0.5}, {1.0 + 1e-14}, {0.95, 0.0}}},
      {"2F1 c-a-b = 2+1e-10", {{0.3, 0.7}, {3.0 + 1e-10}, {0.97, 0.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Complex want = testing::review_value(c.name);
    ASSERT_FALSE(std::isnan(want.real())) << "no reference value";
    const Outcome o = testing::run(c.call, Entry::pfq);
    ASSERT_FALSE(o.stopped);
    EXPECT_TRUE(o.records.empty());
    EXPECT_LT(testing::rel_err(o.value, want), 2e-11) << o.value;
  }
}

}  // namespace
}  // namespace kestrom
