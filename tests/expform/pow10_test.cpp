// The powers of ten by table: the doubles std::pow gives, for every exponent.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "expform/pow10.hpp"

namespace kestrom {
namespace {

std::uint64_t bits_of(double x) { return std::bit_cast<std::uint64_t>(x); }

// std::pow at run time: the exponent goes through a volatile, so that the
// compiler cannot fold the call into its own (correctly rounded) value.
double library_pow(double x) {
  volatile double e = x;
  return std::pow(10.0, e);
}

TEST(PowTen, TableHoldsTheLibraryPowerForEveryWholeExponent) {
  // Written out once from this library's pow (scripts/pow10_values.sh);
  // where pow is not correctly rounded (10^23 here) the table keeps pow's
  // double, and a library that gives another one shows here.
  for (int k = -POW10_TABLE_MAX; k <= POW10_TABLE_MAX; ++k) {
    ASSERT_EQ(bits_of(POW10_VALUES[static_cast<std::size_t>(k + POW10_TABLE_MAX)]),
              bits_of(library_pow(k)))
        << "k = " << k;
  }
}

TEST(PowTen, EveryExponentGivesThePowerOfTheLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Whole exponents inside the table, at its ends and beyond them; others
  // fall through to pow.
  for (double x : {0.0, -0.0, 1.0, -1.0, 22.0, 23.0, 210.0, 308.0, 309.0, -307.0, -323.0, -324.0,
                   400.0, -400.0, 401.0, -401.0, 1e6, -1e6, 0.5, -2.25, 307.9, -323.5, inf, -inf}) {
    EXPECT_EQ(bits_of(pow_ten(x)), bits_of(library_pow(x))) << "x = " << x;
  }
  EXPECT_TRUE(std::isnan(pow_ten(nan)));
}

}  // namespace
}  // namespace kestrom
