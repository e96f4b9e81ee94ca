// The complex digamma function against mpmath (reference/digamma.py): right
// and left half-planes, near the poles, large arguments.
#include "evaluator/digamma.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrom {
namespace {

// Within 4e-15 of max(|psi|, 1) everywhere, also 1e-9 from a pole, where the
// reflection's cotangent would lose its digits if pi x were not reduced first.
TEST(Digamma, AgreesWithMpmath) {
  int rows = 0;
  const testing::ReferenceTable table("digamma.csv");
  for (const testing::ReferenceRow& r : table.rows()) {
    const Complex x = r.complex("x"), want = r.value();
    const Complex got = digamma(x);
    const double scale = std::max(std::abs(want), 1.0);
    EXPECT_LE(std::abs(got - want) / scale, 4e-15) << x << ": " << got;
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

// Real arguments give real values; the poles are infinite.
TEST(Digamma, RealOnTheRealAxisAndInfiniteAtThePoles) {
  for (double x : {0.5, 3.0, -2.5, 17.25}) EXPECT_EQ(digamma(Complex(x, 0.0)).imag(), 0.0) << x;
  for (double x : {0.0, -1.0, -4.0}) EXPECT_FALSE(std::isfinite(std::abs(digamma(Complex(x, 0.0))))) << x;
}

}  // namespace
}  // namespace kestrom
