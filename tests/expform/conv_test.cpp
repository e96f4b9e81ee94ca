// Conversions between ordinary complex numbers and exponent form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/probes.hpp"
#include "common/stop.hpp"
#include "expform/decades.hpp"
#include "expform/exp_support.hpp"
#include "expform/expform.hpp"
#include "support/records.hpp"

namespace kestrom {
namespace {

using testing::conv12;
using testing::ec;

// One conv12 call takes both parts, yet each gets its own mantissa and exponent: for 10 - i the
// real part becomes 1 with exponent 1 while the imaginary part stays at -1 with exponent 0.
TEST(Conv12, ScalesEachPartOnItsOwn) {
  struct Case {
    Complex z;
    double rm, re, im, ie;
  };
  // Exact where the decade steps are exact.
  const std::vector<Case> cases = {
      {{0.0, 5.0}, 0, 0, 5, 0},
      {{-7.0, 0.0}, -7, 0, 0, 0},
      {{10.0, -1.0}, 1, 1, -1, 0},
      {{1.0, -10.0}, 1, 0, -1, 1},
      {{0.1, 100.0}, 1, -1, 1, 2},
      {{9.5, -0.5}, 9.5, 0, -5, -1},
      {{0.0, 0.0}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Every entry starts at -9, a value no case expects, so an entry that conv12 leaves untouched
    // shows as a mismatch.
    ExpComplex out = ec(-9, -9, -9, -9);
    conv12(c.z, out);
    EXPECT_EQ(out(1, 1), c.rm) << c.z;
    EXPECT_EQ(out(1, 2), c.re) << c.z;
    EXPECT_EQ(out(2, 1), c.im) << c.z;
    EXPECT_EQ(out(2, 2), c.ie) << c.z;
  }

  ExpComplex out;
  // 250 takes two divisions, to 25 and then 2.5. -0.0031 takes three multiplications, whose
  // roundings may leave the last bits off -3.1, so the mantissas are compared to within a few
  // units in the last place and the exponents exactly.
  conv12(Complex(250.0, -0.0031), out);
  EXPECT_DOUBLE_EQ(out(1, 1), 2.5);
  EXPECT_EQ(out(1, 2), 2);
  EXPECT_DOUBLE_EQ(out(2, 1), -3.1);
  EXPECT_EQ(out(2, 2), -3);
}

TEST(Conv12, NormalisesAcrossTheWholeDoubleRange) {
  // Every finite non-zero part comes out with 1 <= |m| < 10 and m * 10^e
  // equal to the part up to the rounding of a few hundred decade steps.
  std::mt19937_64 gen(20240611);
  std::uniform_real_distribution<double> expo(-323.0, 308.0);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  std::vector<double> parts = {std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(), 9.999999999999998,
                               1.0000000000000002, 0.9999999999999999};
  for (int i = 0; i < 2000; ++i) {
    double x = unit(gen) * std::pow(10.0, std::floor(expo(gen)));
    if (x == 0.0 || !std::isfinite(x)) continue;
    parts.push_back(i % 2 ? x : -x);
  }
  for (double x : parts) {
    ExpComplex out;
    conv12(Complex(x, -x), out);
    for (int part : {1, 2}) {
      const double m = out(part, 1);
      const double e = out(part, 2);
      ASSERT_GE(std::abs(m), 1.0) << x;
      ASSERT_LT(std::abs(m), 10.0) << x;
      ASSERT_EQ(e, std::trunc(e));
      // Compare m with x * 10^-e in long double, away from the double range.
      const long double value = part == 1 ? x : -x;
      // The smallest subnormal, about 4.94e-324, comes out with exponent -324, and 10^-324 is zero
      // in double; the quotient needs the wider exponent range of long double.
      const long double back = value / std::pow(10.0L, static_cast<long double>(e));
      ASSERT_NEAR(static_cast<long double>(m), back, 1e-12L * std::abs(back)) << x;
    }
  }
}

// One number alone: a rounded division by ten per decade above, a rounded
// multiplication per decade below.
void decade_steps(double x, double& m, double& e) {
  m = x;
  e = 0.0;
  // x must be finite: an infinite one stays infinite under the division and the loop would not
  // end. 250 runs through 25 to 2.5 and leaves e at 2.
  while (std::abs(m) >= 10.0) {
    m = m / 10.0;
    e = e + 1.0;
  }
  // Zero times ten stays zero, so without this test the loop below would never end. A signed zero
  // leaves with its sign and e = 0.
  if (m != 0.0) {
    while (std::abs(m) < 1.0) {
      m = m * 10.0;
      e = e - 1.0;
    }
  }
}

TEST(Conv12, EachNumberTakesTheStepsItWouldTakeAlone) {
  // Scaled together, two or four numbers come out bit for bit as each
  // would alone: across the double range, at the ends of a decade and
  // around 1e14 (from where the first steps are taken without their test).
  std::mt19937_64 gen(20261222);
  std::uniform_real_distribution<double> expo(-323.0, 308.0);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  std::vector<double> pool = {0.0, -0.0, 1e14, 10.0, 1.0, 9.999999999999998, 1e23, 3.8e23,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min()};
  // Forty neighbouring doubles on each side of each power of ten, where one unit in the last place
  // can decide whether a further step is taken.
  for (double x : {1e13, 1e14, 1e15, 1e22}) {
    double up = x, down = x;
    for (int k = 0; k < 40; ++k) {
      up = std::nextafter(up, 2 * x);
      down = std::nextafter(down, 0.0);
      pool.push_back(up);
      pool.push_back(down);
    }
  }
  for (int i = 0; i < 4000; ++i) {
    const double x = unit(gen) * std::pow(10.0, std::floor(expo(gen)));
    if (std::isfinite(x)) pool.push_back(x);
    // The draw divided by 10 lies in [0.1, 1), so the exponent argument runs from 14.1 to just
    // under 24 and its floor from 14 to 23: a second sample packed into the decades from 1e14 up.
    pool.push_back(unit(gen) * std::pow(10.0, std::floor(13.0 + 11.0 * unit(gen) / 10.0)));
  }
  std::uniform_int_distribution<std::size_t> index(0, pool.size() - 1);
  // Compares the bytes, because == would accept 0.0 for -0.0.
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int i = 0; i < 20000; ++i) {
    double in[4];
    // Independent picks put numbers needing very different step counts side by side, so a step
    // wrongly applied to a neighbour would show. Negating 0.0 also yields -0.0.
    for (double& x : in) x = (gen() & 1) ? pool[index(gen)] : -pool[index(gen)];
    double m4[4], e4[4], m2[2], e2[2];
    to_expform_n<4>(in, m4, e4);
    // The pair is the first two of the four, so one reference result checks both widths.
    const double pair[2] = {in[0], in[1]};
    to_expform_n<2>(pair, m2, e2);
    for (int j = 0; j < 4; ++j) {
      double m = 0.0, e = 0.0;
      decade_steps(in[j], m, e);
      ASSERT_TRUE(same(m4[j], m) && same(e4[j], e)) << in[j] << " -> " << m4[j] << " " << e4[j];
      if (j < 2) {
        ASSERT_TRUE(same(m2[j], m) && same(e2[j], e)) << in[j];
      }
    }
  }
}

const std::vector<std::string> kExponentMessage = {
    " ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER",
    " THAN THE MAXIMUM MACHINE EXPONENT 322",
    " SUGGESTIONS:",
    " 1) RE-RUN USING LNPFQ=1.",
    " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION",
};

TEST(Conv21, DecimalLimitIs322) { EXPECT_EQ(decade_passes(), 322); }

TEST(Conv21, ExponentAboveTheLimitWritesFiveRecordsAndStops) {
  // Either part alone is enough to stop, and a zero mantissa does not excuse its exponent.
  const std::vector<ExpComplex> beyond = {ec(1, 323, 0, 0), ec(1, 0, 1, 323),
                                          ec(0, 323, 0, 0), ec(-5, 1e9, 2, 1e9)};
  for (const auto& c : beyond) {
    testing::RecordCapture cap;
    Complex z(-1.0, -1.0);
    try {
      conv21(c, z);
      ADD_FAILURE() << "no stop for exponents " << c(1, 2) << ", " << c(2, 2);
    } catch (const Stop& s) {
      EXPECT_FALSE(s.has_code());
    }
    EXPECT_EQ(cap.lines, kExponentMessage);
    EXPECT_EQ(z, Complex(-1.0, -1.0));  // nothing returned
  }
  testing::RecordCapture cap;
  Complex z;
  EXPECT_THROW(conv21(ec(1, 323, 1, 0), z), Stop);
}

TEST(Conv21, ConvertsWithinTheLimit) {
  struct Case {
    const char* what;
    ExpComplex c;
    Complex z;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The two parts differ at the bottom: a real exponent of -323 still yields the subnormal
  // 10^-323, while an imaginary exponent below -322 yields exactly 0. At the top, 322 passes the
  // limit but 10^322 overflows, so infinity is returned without a stop.
  const std::vector<Case> cases = {
      {"plain", ec(2.5, 2, -3.125, -3), {250.0, -3.125e-3}},
      {"322 is within the limit: infinite real part", ec(1, 322, 1, 0), {inf, 1.0}},
      {"negative infinite imaginary part", ec(1, 0, -2, 320), {1.0, -inf}},
      {"imaginary exponent -400 gives exactly 0", ec(1, 0, 5, -400), {1.0, 0.0}},
      {"imaginary exponent -323 gives 0, not a subnormal", ec(1, 0, 1, -323), {1.0, 0.0}},
      {"imaginary exponent -322 is converted", ec(1, 0, 1, -322), {1.0, std::pow(10.0, -322.0)}},
      {"real exponent -400 underflows to 0", ec(7, -400, 3, 1), {0.0, 30.0}},
      {"real exponent -323 is a subnormal", ec(1, -323, 1, 0), {std::pow(10.0, -323.0), 1.0}},
      {"zeros", ec(0, 0, 0, 0), {0.0, 0.0}},
  };
  testing::RecordCapture cap;
  for (const auto& c : cases) {
    Complex z(-9.0, -9.0);
    conv21(c.c, z);
    EXPECT_EQ(z.real(), c.z.real()) << c.what;
    EXPECT_EQ(z.imag(), c.z.imag()) << c.what;
  }
  EXPECT_GT(std::pow(10.0, -323.0), 0.0);  // the -323 cases above are distinct
  // One capture spans all the cases: overflow to infinity and underflow to zero write no record.
  EXPECT_TRUE(cap.lines.empty());
}

TEST(Conv, RoundTrip) {
  const std::vector<Complex> zs = {{1.5, -2.25}, {-1e300, 1e-300}, {123456.789, 0.0},
                                   {0.0, -4.5e-10}};
  for (const auto& z : zs) {
    ExpComplex c;
    Complex back;
    conv12(z, c);
    conv21(c, back);
    // The tolerance is relative, so for a part that is 0 it is 0 as well and the part must come
    // back as exactly zero. For -1e300, three hundred rounded divisions add up to about 3e-14,
    // inside 1e-13.
    EXPECT_NEAR(back.real(), z.real(), 1e-13 * std::abs(z.real())) << z;
    EXPECT_NEAR(back.imag(), z.imag(), 1e-13 * std::abs(z.imag())) << z;
  }
}

}  // namespace
}  // namespace kestrom
