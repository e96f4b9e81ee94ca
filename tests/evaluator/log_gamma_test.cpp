// ln Gamma for the routes of 2F1 against mpmath (reference/log_gamma.py),
// also far left of the imaginary axis with a small imaginary part, where
// cgamma's unshifted Stirling series misses a term and a shift by as many
// steps as |Re x| is no option.
#include "evaluator/csv_rows.hpp"
#include "evaluator/f21.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kestrom {
namespace {

TEST(LogGamma, AgreesWithMpmathModuloTwoPi) {
  int rows = 0;
  for (const auto& r : testing::read_csv_rows("tests/data/log_gamma.csv")) {
    ASSERT_EQ(r.size(), 4u);
    const Complex x(r[0], r[1]), want(r[2], r[3]);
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
