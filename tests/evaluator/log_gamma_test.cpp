// ln Gamma for the routes of 2F1 against mpmath (reference/log_gamma.py),
// also far left of the imaginary axis with a small imaginary part, where
// cgamma's unshifted Stirling series misses a term and a shift by as many
// steps as |Re x| is no option.
#include "evaluator/log_gamma.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kestrom {
namespace {

TEST(LogGamma, AgreesWithMpmathModuloTwoPi) {
  int rows = 0;
  const testing::ReferenceTable table("log_gamma.csv");
  for (const testing::ReferenceRow& r : table.rows()) {
    const Complex x = r.complex("x"), want = r.value();
    const Complex got = log_gamma(x);
    const double d_im = std::remainder(got.imag() - want.imag(), 2.0 * std::numbers::pi);
    // Relative to the size of the logarithm: a phase of 1e141 keeps its
    // value modulo 2 pi only as far as its own rounding does.
    const double scale = std::max(1.0, std::abs(want));
    EXPECT_LE(std::fabs(got.real() - want.real()) / scale, 4e-15) << x << ": " << got;
    if (std::abs(want) < 1e15) {
      EXPECT_LE(std::fabs(d_im) / scale, 4e-15) << x << ": " << got;
    }
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace kestrom
