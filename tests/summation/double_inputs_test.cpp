// Every parameter and z enters the sum at the precision of its double: the
// series whose condition amplifies a rounding of their decimal inputs, and
// small parameters, agree with mpmath at exactly those doubles (values from
// reference/double_inputs_values.py), without a record.
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestrom {
namespace {

TEST(DoubleInputs, ConditionedSeriesAgreeWithMpmathAtTheDoubles) {
  static const testing::ReferenceTable table("double_inputs_values.csv");
  const char* names[] = {
      "1F0 a=4 z=0.999",          // condition 4000 in z
      "3F2 a=2 2 2 b=1 1 z=0.999",
      "3F2 a=5 5 5 b=1 1 z=0.999",
      "P_200(0.7)",               // terms of 1e58 cancel to 3e-3
      "2F1 a=161.275 223.66 b=13.735 z=0.1833",
      "2F1 a=-50.5 60 b=10 z=0.4",
      "2F1 a=10 12 b=0.7 z=0.001",
      "1F1 a=3e-12 z=1",          // small parameters, held to 2^-63
      "2F1 a=1e-11 1 b=2 z=0.5",
      "1F1 a=0.1 b=0.3 z=-7.7",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const testing::ReferenceRow& row = table.row(name);
    const testing::Outcome o = testing::run(row.call(), testing::Entry::pfq);
    ASSERT_FALSE(o.stopped);
    EXPECT_EQ(o.records, testing::Records{});
    EXPECT_LE(testing::rel_err(o.value, row.value()), 1e-12) << o.value;
  }
}

}  // namespace
}  // namespace kestrom
