/*
 * Pins the exact text of the fixed-width number fields by comparing whole strings, padding
 * included, so a shifted column fails as surely as a wrong digit. Tables of value and expected
 * text drive the ordinary cases, and single checks cover rounding, the limits of double and
 * non-finite values.
 */
#include "common/format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrom {
namespace {

struct IntCase {
  long long n;
  int width;
  const char* text;
};

// The sign takes a column too: -5 fills width 2, while -10 needs three and becomes asterisks, as
// 100 does.
TEST(FormatInt, RightAlignedOrAsterisks) {
  const IntCase cases[] = {
      {3, 2, " 3"},   {10, 2, "10"},   {100, 2, "**"},  {-5, 2, "-5"}, {-10, 2, "**"},
      {322, 3, "322"}, {15, 3, " 15"}, {777, 4, " 777"}, {0, 4, "   0"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_int(c.n, c.width), c.text) << c.n;
}

struct RealCase {
  double x;
  const char* text;
};

// An exponent of three digits displaces the letter E, which keeps the field at 12 characters. The
// leading zero shifts the exponent by one, so 1.0e-100 is 0.1 times 10^-99 and still keeps its E.
TEST(FormatE12, FiveDigitsAfterLeadingZero) {
  const RealCase cases[] = {
      {1.5, " 0.15000E+01"},
      {-1.5, "-0.15000E+01"},
      {0.0, " 0.00000E+00"},
      {1.0, " 0.10000E+01"},
      {0.95, " 0.95000E+00"},
      {1.0e100, " 0.10000+101"},
      {-1.0e100, "-0.10000+101"},
      {1.0e-100, " 0.10000E-99"},
      {1.0e-101, " 0.10000-100"},
      {2.5e-150, " 0.25000-149"},
      {1.0e99, " 0.10000+100"},  // 0.1e100: three exponent digits
      {9.999996e98, " 0.10000+100"},  // rounding carries into the exponent
      {9.99994e98, " 0.99999E+99"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_e12(c.x), c.text) << c.x;
}

TEST(FormatE12, RoundsTheBinaryValueCorrectly) {
  // 0.123455 is below the decimal tie in binary; 0.125 ties to even in print.
  EXPECT_EQ(fmt_e12(0.123455), " 0.12345E+00");
  EXPECT_EQ(fmt_e12(0.1234550000001), " 0.12346E+00");
  // 0.9999996 rounds up to 1.00000, so the digits restart at 0.10000 and the exponent goes from 1
  // to 2.
  EXPECT_EQ(fmt_e12(9.999996), " 0.10000E+02");
  EXPECT_EQ(fmt_e12(1.4142135623730951), " 0.14142E+01");
}

TEST(FormatD14, OneDigitSevenAfterThePoint) {
  const RealCase cases[] = {
      {-3.0, "-3.0000000D+00"},
      {3.0, " 3.0000000D+00"},
      {0.0, " 0.0000000D+00"},
      {857.93366982617, " 8.5793367D+02"},
      {8.5793366982617e102, " 8.5793367+102"},
      {-8.5793366982617e102, "-8.5793367+102"},
      {4.440892098500626e-16, " 4.4408921D-16"},
      {1.0e-300, " 1.0000000-300"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_d14(c.x), c.text) << c.x;
}

TEST(FormatFields, ExtremeDoublesStillFitThreeExponentDigits) {
  EXPECT_EQ(fmt_d14(4.9406564584124654e-324), " 4.9406565-324");
  EXPECT_EQ(fmt_e12(4.9406564584124654e-324), " 0.49407-323");
  EXPECT_EQ(fmt_e12(std::numeric_limits<double>::max()), " 0.17977+309");
}

// Non-finite values are padded on the left to the same 12 or 14 columns as numbers.
TEST(FormatFields, NonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(fmt_e12(inf), "    Infinity");
  EXPECT_EQ(fmt_d14(-inf), "     -Infinity");
  EXPECT_EQ(fmt_d14(std::nan("")), "           NaN");
}

}  // namespace
}  // namespace kestrom
