// The logarithm of a value near 1 keeps the relative accuracy of ln F on the
// routes beside the series (Gauss's sum, the continuation along the
// differential equation, the series at z = 1, and the function layer's
// continuations beyond the disc), where ln F taken from F in doubles would
// keep only its absolute accuracy: against mpmath (values from
// reference/route_log_near_one_values.py), without a record.
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"
#include "function/function_support.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrom {
namespace {

TEST(RouteLogNearOne, AgreesWithMpmathRelativeToTheLogarithm) {
  static const testing::ReferenceTable table("route_log_near_one_values.csv");
  for (const testing::ReferenceRow& row : table.rows()) {
    SCOPED_TRACE(row.text("name"));
    const Complex want = row.value();
    Complex got;
    if (row.text("entry") == "pfq") {
      const testing::Outcome o = testing::run({row.list("a"), row.list("b"), row.complex("z"), 1}, testing::Entry::pfq);
      ASSERT_FALSE(o.stopped);
      EXPECT_EQ(o.records, testing::Records{});
      got = o.value;
    } else {
      FunctionOptions opt;
      opt.log = true;
      const testing::FunctionOutcome o = testing::run_function(row.list("a"), row.list("b"), row.complex("z"), opt);
      ASSERT_FALSE(o.stop) << o.stop->message();
      EXPECT_TRUE(o.records.empty());
      got = o.value;
    }
    EXPECT_LE(std::abs(got - want) / std::abs(want), 1e-13) << got << " want " << want;
  }
}

}  // namespace
}  // namespace kestrom
