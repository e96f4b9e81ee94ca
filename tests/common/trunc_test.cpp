// trunc_exact gives std::trunc's double, sign of zero included, for every
// kind of argument.
#include "common/trunc.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace kestrom {
namespace {

void expect_same(double x) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(trunc_exact(x)), std::bit_cast<std::uint64_t>(std::trunc(x)))
      << std::hexfloat << x;
}

TEST(TruncExact, TheBitsOfStdTruncAtEveryKindOfArgument) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {0.0, -0.0, 0.5, -0.5, 0.999999, -0.999999, 1.0, -1.0, 1.5, -1.5, 0x1p-1074,
                   -0x1p-1074, 0x1p52 - 0.5, -(0x1p52 - 0.5), 0x1p52, -0x1p52, 0x1p52 + 1.0,
                   0x1p63, -0x1p63, 0x1p64, 1e300, -1e300, inf, -inf}) {
    expect_same(x);
  }
  EXPECT_TRUE(std::isnan(trunc_exact(std::numeric_limits<double>::quiet_NaN())));
  // Random bit patterns, and values of every size around the whole numbers.
  std::mt19937_64 gen(20261225);
  for (int i = 0; i < 200000; ++i) {
    const double x = std::bit_cast<double>(gen());
    if (!std::isnan(x)) expect_same(x);
    const double y = std::ldexp(static_cast<double>(gen() >> 11) * 0x1p-53, static_cast<int>(gen() % 70) - 8);
    expect_same(y);
    expect_same(-y);
  }
}

}  // namespace
}  // namespace kestrom
