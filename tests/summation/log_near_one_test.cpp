// The logarithm of a sum near 1, ln(1 + w), keeps the relative accuracy of
// w: for |w| from 1e-3 down to 1e-14, real and complex (also with complex
// decimal denominator parameters, where SUM - DENOM cancels in both parts),
// and on either side of |w| = 1/8, it agrees with mpmath (values from
// reference/log_near_one_values.py) to 1e-13 of |ln F|, without a record.
// A sum of exactly 1 has the logarithm 0.
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"

#include <gtest/gtest.h>

namespace kestrom {
namespace {

TEST(LogNearOne, AgreesWithMpmathRelativeToTheLogarithm) {
  static const testing::ReferenceTable table("log_near_one_values.csv");
  for (const testing::ReferenceRow& row : table.rows()) {
    SCOPED_TRACE(row.text("name"));
    for (testing::Entry entry : {testing::Entry::hyper, testing::Entry::pfq}) {
      const testing::Outcome o = testing::run(row.call(), entry);
      ASSERT_FALSE(o.stopped);
      EXPECT_EQ(o.records, testing::Records{});
      EXPECT_LE(testing::rel_err(o.value, row.value()), 1e-13) << o.value;
    }
  }
}

TEST(LogNearOne, ASumOfExactlyOneHasTheLogarithmZero) {
  const testing::Call calls[] = {
      {{{1.0, 0.0}}, {{2.0, 0.0}}, {0.0, 0.0}, 1},             // z = 0
      {{{0.0, 0.0}, {3.0, 0.0}}, {{2.0, 0.0}}, {0.5, 0.0}, 1},  // a numerator 0
      {{{-1.0, 0.0}, {0.0, 1.0}}, {{2.0, 0.0}}, {0.0, 0.0}, 1},
  };
  for (const testing::Call& c : calls) {
    const testing::Outcome o = testing::run(c, testing::Entry::pfq);
    ASSERT_FALSE(o.stopped);
    EXPECT_EQ(o.value, Complex(0.0, 0.0));
  }
}

}  // namespace
}  // namespace kestrom
