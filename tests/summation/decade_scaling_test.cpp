// The decade scaling of a leading value: MF 10^N10 = M r^(e - 2), with
// MF = M 10^F, F formed to a few units of rounding at every exponent the
// quotient skip allows (|E10| < 1e9), so that the scaling's relative error
// stays below the 14u the skip's bound grants it, against mpmath.
#include <gtest/gtest.h>

#include <cmath>

#include "summation/arydiv.hpp"
#include "summation/storage.hpp"
#include "support/reference_table.hpp"

namespace kestrom {
namespace {

TEST(DecadeScaling, ErrorStaysBelowFourteenUnitsAtEveryExponent) {
  constexpr double u = 0x1p-53;
  constexpr double M = 0x1p50;  // digits 1, 0, 0: M = RADIX^2
  const testing::ReferenceTable table("decade_scaling.csv");
  for (const testing::ReferenceRow& row : table.rows()) {
    const double e = row.number("e");
    DecadeMemoTable memo{};
    double MF = 0.0, N10 = 0.0;
    leading_value(LeadingDigits{1.0, 1.0, 0.0, 0.0, e}, memo.data(), MF, N10);
    // 10^(E10 - N10) from the reference's 10^(E10 - floor E10): N10 is the
    // truncation, at most one below or above the floor.
    const double shift = row.number("floor") - N10;
    ASSERT_LE(std::fabs(shift), 1.0) << "e = " << e;
    double p = row.number("p");
    if (shift > 0.0) p *= 10.0;
    if (shift < 0.0) p /= 10.0;
    // The reference's rounding and the shift add 2u at most.
    EXPECT_LE(std::fabs(MF / M / p - 1.0), 10.0 * u) << "e = " << e;
  }
}

}  // namespace
}  // namespace kestrom
