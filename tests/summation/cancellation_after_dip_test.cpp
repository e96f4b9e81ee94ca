// Series whose terms dip just after a numerator next to a negative integer
// and then rise far above their first peak before they cancel: the digit
// count estimated from the first peak is far too small, and the sum carried
// with it is rounding. Every call comes back within 1e-10 of mpmath (or
// within the figures asked for), with no record but the near-integer
// warning. Values from reference/cancellation_after_dip_values.py.
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kestrom {
namespace {

using testing::Entry;
using testing::Outcome;

TEST(CancellationAfterADip, EveryCallIsWithinItsTolerance) {
  static const testing::ReferenceTable table("cancellation_after_dip_values.csv");
  const std::string near_a1 = " WARNING - A( 1) IS TOO NEAR A NEGATIVE INTEGER";
  for (const testing::ReferenceRow& row : table.rows()) {
    SCOPED_TRACE(row.text("name"));
    testing::Call call = row.call();
    call.nsig = row.integer("nsig");
    const Outcome o = testing::run(call, Entry::pfq);
    ASSERT_FALSE(o.stopped) << o.message;
    for (const std::string& r : o.records) EXPECT_EQ(r.substr(0, near_a1.size()), near_a1) << r;
    const double tol = call.nsig >= 15 ? 1e-10 : std::pow(10.0, 1 - call.nsig);
    const Complex want = row.value();
    const double err = call.lnpfq == 1 ? testing::log_err(o.value, want)
                                       : testing::rel_err(o.value, want);
    EXPECT_LT(err, tol) << o.value << " against " << want;
  }
}

}  // namespace
}  // namespace kestrom
