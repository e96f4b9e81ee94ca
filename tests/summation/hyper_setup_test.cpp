// The set-up of hyper: split form, "SET TO ZERO" warnings, screening of the
// parameters, and the refusal of more than ten parameters.
// <signal.h> first: its macro NSIG must not touch the summation's headers.
#include <signal.h>

#include "summation/hyper_support.hpp"
#include "summation/storage.hpp"
#include "digits/digits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Outcome;
using testing::Records;
using testing::run;

// PSCALE x = high + low/RADIX + low2/RADIX^2 on the grid 2^-62, halves away
// from zero; the expected parts come from exact rational arithmetic.
TEST(HyperSplit, ThreePartsOnTheGridOfTwoToTheMinus62) {
  struct Case {
    double x, high, low, low2;
    bool exact;
  };
  const double t63 = std::ldexp(1.0, -63);
  const std::vector<Case> cases = {
      {1.0, 4096, 0, 0, true},
      {-1.5, -6144, 0, 0, true},
      {0.1, 409, 20132659, 6710912, true},  // every double above 2^-10 is held exactly
      {-0.1, -409, -20132659, -6710912, true},
      {0.999, 4091, 30333207, -15837696, true},
      {0x1.0000000000001p-10, 4, 0, 1, true},  // 2^-10 + 2^-62
      {3 * std::ldexp(1.0, -37), 0, 3, 0, true},  // on the grid of the first two parts
      {1e-12, 0, 0, 4611686, false},              // held to 2^-63 absolute
      {t63 * 0.99, 0, 0, 0, false},               // below 2^-63: every part zero
      {t63, 0, 0, 1, false},  // exactly half a unit of the last part rounds away from zero
      {-t63, 0, 0, -1, false},
      {-2 + 1e-13, -8191, -RADIX, 460800, true},  // not the parts of -2
      {-2 - 1e-13, -8192, 0, -460800, true},
      {1e-20, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    double high = -99, low = -99, low2 = -99;
    EXPECT_EQ(detail::split_part(c.x, high, low, low2), c.exact) << c.x;
    EXPECT_EQ(high, c.high) << c.x;
    EXPECT_EQ(low, c.low) << c.x;
    EXPECT_EQ(low2, c.low2) << c.x;
  }
}

// The signs of zero parts are those of the rounding steps (a part can be a
// multiplier's sign): the whole part keeps the sign of x, a rounded part
// at +0 takes that of -1/2, below it that of its own value.
TEST(HyperSplit, ZeroPartsCarryTheSignsOfTheirRounding) {
  struct Case {
    double x;
    bool high_negative, low_negative, low2_negative;
  };
  const std::vector<Case> cases = {
      {0.0, false, true, true},    {-0.0, true, true, true},      {1e-20, false, false, false},
      {-1e-20, true, true, true},  {1.0, false, true, true},      {-1.0, true, true, true},
      {0.5, false, true, true},    {-0x1p-62, true, true, true},
  };
  for (const Case& c : cases) {
    double high = 99, low = 99, low2 = 99;
    detail::split_part(c.x, high, low, low2);
    EXPECT_EQ(std::signbit(high), c.high_negative) << c.x;
    EXPECT_EQ(std::signbit(low), c.low_negative) << c.x;
    EXPECT_EQ(std::signbit(low2), c.low2_negative) << c.x;
  }
}

// Where PSCALE x is whole and finite, split_part skips the rounding steps:
// its parts and exactness are those of the steps, bit for bit, on the grid
// 1/PSCALE (signs, halves, the largest doubles), next to it and beyond the
// finite range of PSCALE x.
TEST(HyperSplit, WholeScaledValuesGiveTheBitsOfTheSteps) {
  const double big = std::numeric_limits<double>::max();
  const double step = 1.0 / PSCALE;
  std::vector<double> xs = {1.0,  -1.0,  0.5,   -1.5,  step, -step,  3 * step, 0x1p40,
                            -0x1p60, 0x1p-10, 1e300, -1e300, big,  -big,   big / PSCALE,
                            std::nextafter(big / PSCALE, big), 0x1p52, 0x1p53 + 2};
  for (double x : {1.0, 0.5, -1.5, step, 0x1p40}) {
    xs.push_back(std::nextafter(x, 0.0));
    xs.push_back(std::nextafter(x, 2 * x));
  }
  auto bits = [](double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
  };
  for (double x : xs) {
    double high = 99, low = 99, low2 = 99;
    const bool exact = detail::split_part(x, high, low, low2);
    const double t = x * PSCALE;
    double l = 99, l2 = 99;
    const bool steps_exact = detail::split_steps(t, std::trunc(t), l, l2);
    EXPECT_EQ(bits(high), bits(std::trunc(t))) << x;
    EXPECT_EQ(bits(low), bits(l)) << x;
    EXPECT_EQ(bits(low2), bits(l2)) << x;
    EXPECT_EQ(exact, steps_exact) << x;
  }
}

// The digits are built for the probed precision of IEEE doubles; any other
// stops with its own record.
TEST(HyperSetup, PrecisionOtherThanTheDigitsStops) {
  EXPECT_NO_THROW(detail::check_precision(51.0));
  for (double probed : {52.0, 50.0, 62.0}) {
    testing::RecordCapture cap;
    try {
      detail::check_precision(probed);
      ADD_FAILURE() << "no stop for " << probed;
    } catch (const Stop& stop) {
      const std::string bits = std::to_string(static_cast<int>(probed));
      const Records want = {" ERROR IN FN HYPER: THE ARITHMETIC HAS  " + bits +
                            " BITS, THE DIGITS ARE BUILT FOR  51"};
      EXPECT_EQ(stop.kind(), StopKind::exactness_bound);
      EXPECT_EQ(stop.records(), want);
      EXPECT_EQ(cap.lines, want);
    }
  }
}

// Which parts warn, in which order, and what the caller's Z becomes.
TEST(HyperSetup, WarningsForPartsSetToZero) {
  struct Case {
    const char* what;
    Call call;
    Records records;
    Complex z_after;
  };
  const std::vector<Case> cases = {
      {"every kind, in order A, B, z",
       {{{0.5, 1e-20}, {3e-20, 1.0}}, {{1e-20, 2.0}, {3.0, 1e-20}}, {1e-20, 0.5}},
       {" WARNING - IMAG PART OF A( 1) WAS SET TO ZERO",
        " WARNING - REAL PART OF A( 2) WAS SET TO ZERO",
        " WARNING - REAL PART OF B( 1) WAS SET TO ZERO",
        " WARNING - IMAG PART OF B( 2) WAS SET TO ZERO",
        "  WARNING - REAL PART OF Z WAS SET TO ZERO"},
       {0.0, 0.5}},
      {"both parts of z", {{}, {}, {1e-20, -1e-21}},
       {"  WARNING - REAL PART OF Z WAS SET TO ZERO",
        "  WARNING - IMAG PART OF Z WAS SET TO ZERO"},
       {0.0, 0.0}},
      {"imaginary part of z only", {{}, {}, {0.5, 1e-20}},
       {"  WARNING - IMAG PART OF Z WAS SET TO ZERO"}, {0.5, 0.0}},
      {"a negative zero is no part set to zero",
       {std::vector<Complex>(9, Complex(1.0, -0.0)), std::vector<Complex>(9, Complex(-0.0, 1.0)),
        {0.25, 0.0}},
       {}, {0.25, 0.0}},
      {"index 10 in two columns",
       {{1, 1, 1, 1, 1, 1, 1, 1, 1, {1.0, 3e-20}}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, {0.25, 0.0}},
       {" WARNING - IMAG PART OF A(10) WAS SET TO ZERO"}, {0.25, 0.0}},
      {"at the threshold nothing is lost", {{{std::ldexp(1.0, -63), 1.0}}, {}, {0.5, 0.0}},
       {}, {0.5, 0.0}},
      {"parts of 1e-13 are held", {{{0.5, 1e-13}}, {{2.0, 1e-12}}, {1e-13, 0.5}},
       {}, {1e-13, 0.5}},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.call);
    EXPECT_FALSE(o.stopped) << c.what;
    EXPECT_EQ(o.records, c.records) << c.what;
    EXPECT_EQ(o.z_after, c.z_after) << c.what;
  }
}

TEST(HyperSetup, ZeroedPartsAreSummedAsZero) {
  // 2F2(0.5 + 1e-20i, 3e-20 + i; 1e-20 + 2i, 3 + 1e-20i; 1e-20 + 0.5i) is
  // summed as 2F2(0.5, i; 2i, 3; 0.5i).
  const Outcome o = run({{{0.5, 1e-20}, {3e-20, 1.0}}, {{1e-20, 2.0}, {3.0, 1e-20}}, {1e-20, 0.5}});
  EXPECT_LT(testing::rel_err(o.value, testing::mpmath_value("2F2 zeroed parts")), 1e-13);
}

// The screening of A and B: the value, or the error and the stop.
TEST(HyperSetup, ScreeningOfParameters) {
  struct Case {
    const char* what;
    Call call;
    Records records;
    bool stopped;
    Complex value;  // checked when not stopped and not NaN
  };
  const Complex nan(NAN, NAN);
  const std::vector<Case> cases = {
      {"a zero numerator parameter, LNPFQ 0", {{0.0, 2.0}, {1.5}, {0.5, 0.0}, 0}, {}, false, {1, 0}},
      {"a zero numerator parameter, LNPFQ 1", {{0.0, 2.0}, {1.5}, {0.5, 0.0}, 1}, {}, false, {0, 0}},
      {"a zero numerator parameter hides a zero denominator", {{0.0}, {0.0}, {0.5, 0.0}}, {}, false,
       {1, 0}},
      {"a(1) = 3e-20 warns and makes the series 1", {{3e-20}, {}, {0.5, 0.0}},
       {" WARNING - REAL PART OF A( 1) WAS SET TO ZERO"}, false, {1, 0}},
      {"a zero parameter returns before the later ones are checked", {{2.0, 0.0}, {-4.0}, {0.5, 0.0}},
       {}, false, {1, 0}},
      {"NLAST = 3 reaches b = -2", {{-3.0, 0.5}, {-2.0}, {0.5, 0.0}},
       {" ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"}, true, nan},
      {"NLAST = 3 reaches b = -3 (equality counts)", {{-3.0, 0.5}, {-3.0}, {0.5, 0.0}},
       {" ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"}, true, nan},
      {"NLAST = 3 ends before b = -5", testing::mpmath_call("2F1 b=-5 terminating"), {}, false,
       testing::mpmath_value("2F1 b=-5 terminating")},
      {"the least NLAST counts", {{-4.0, -2.0}, {-3.0}, {0.5, 0.0}}, {}, false,
       {1.0 + (-4.0 * -2.0 / -3.0) * 0.5 + (-4.0 * -3.0 * -2.0 * -1.0) / (-3.0 * -2.0 * 2.0) * 0.25,
        0.0}},
      {"b = -2 without a terminating numerator", {{1.0}, {-2.0}, {0.5, 0.0}},
       {" ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"}, true, nan},
      {"the second denominator parameter", {{1.0}, {1.5, -7.0}, {0.5, 0.0}},
       {" ERROR - ARGUMENT B( 2) WAS A NEGATIVE INTEGER"}, true, nan},
      {"b = 0", {{1.0}, {0.0}, {0.5, 0.0}}, {" ERROR - ARGUMENT B( 1) WAS EQUAL TO ZERO"}, true, nan},
      {"b = 1e-20 warns, then is zero", {{1.0}, {1e-20}, {0.5, 0.0}},
       {" WARNING - REAL PART OF B( 1) WAS SET TO ZERO", " ERROR - ARGUMENT B( 1) WAS EQUAL TO ZERO"},
       true, nan},
      {"b = -2 + 1e-20i warns, then counts as -2", {{1.0}, {{-2.0, 1e-20}}, {0.5, 0.0}},
       {" WARNING - IMAG PART OF B( 1) WAS SET TO ZERO",
        " ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"},
       true, nan},
      {"b = -2 + 1e-10i is no integer", {{-2.0}, {{-2.0, 1e-10}}, {0.5, 0.0}}, {}, false, nan},
      {"a = -2.5 does not end the series", testing::mpmath_call("1F1 a=-2.5"), {}, false,
       testing::mpmath_value("1F1 a=-2.5")},
      {"a = -2 + 1e-20i warns and ends the series after term 2", {{{-2.0, 1e-20}, 1.0}, {1.0}, {0.5, 0.0}},
       {" WARNING - IMAG PART OF A( 1) WAS SET TO ZERO"}, false, {0.25, 0.0}},
      {"a value within 1e-15 of -2 counts as -2", {{-2.0 + 4e-16}, {-1.0 - 4e-16}, {0.5, 0.0}},
       {" ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"}, true, nan},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.call);
    EXPECT_EQ(o.stopped, c.stopped) << c.what;
    EXPECT_EQ(o.records, c.records) << c.what;
    if (!c.stopped && !std::isnan(c.value.real())) {
      EXPECT_LT(testing::rel_err(o.value, c.value), 1e-13) << c.what << ": " << o.value;
    }
  }
}

// The loop multiplies by the split parts, which hold every double from
// 2^-10 up exactly: a value next to a negative whole number is not that
// number, however near, unless within 1e-15 of it.
TEST(HyperSetup, ANearWholeNumberIsNotThatNumber) {
  // -2 + 1e-13 as b: no pole.
  Outcome o = run({{1.0}, {-2.0 + 1e-13}, {0.5, 0.0}});
  EXPECT_FALSE(o.stopped);
  EXPECT_EQ(o.records, Records{});
  // As a: 2F1(-2 + 1e-13, 1; 1; 0.5) does not end after term 2 (the terms
  // from 3 on carry the factor 1e-13), so b = -3 is a pole.
  o = run({{-2.0 + 1e-13, 1.0}, {1.0}, {0.5, 0.0}});
  EXPECT_FALSE(o.stopped);
  EXPECT_NE(o.value, Complex(0.25, 0.0));
  EXPECT_LT(testing::rel_err(o.value, {0.25, 0.0}), 1e-12);
  o = run({{-2.0 + 1e-13, 1.0}, {-3.0}, {0.5, 0.0}});
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.records, Records{" ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"});
}

// NLAST and the integer test hold indices beyond 32 bits.
TEST(HyperSetup, IntegerTestInSixtyFourBits) {
  const Records negative{" ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"};
  const Records exact_range{" ERROR IN FN HYPER: TERMS EXCEED THE EXACT RANGE OF THE DIGIT ARITHMETIC"};
  struct Case {
    const char* what;
    Call call;
    Records records;
  };
  const std::vector<Case> cases = {
      {"NLAST = 3e9 reaches b = -2", {{-3e9}, {-2.0}, {0.5, 0.0}}, negative},
      {"NLAST = 3e9 reaches b = -2999999999", {{-3e9}, {-2999999999.0}, {0.5, 0.0}}, negative},
      {"NLAST = 3e9 ends before b = -3000000001", {{-3e9}, {-3000000001.0}, {0.5, 0.0}}, exact_range},
      {"b = -2^32 - 2 is not b = -2", {{-3.0}, {-4294967298.0}, {0.5, 0.0}}, exact_range},
      {"b = -3e9 without a terminating numerator", {{1.0}, {-3e9}, {0.5, 0.0}}, negative},
      {"b = -1e30", {{1.0}, {-1e30}, {0.5, 0.0}}, negative},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.call);
    EXPECT_TRUE(o.stopped) << c.what;
    EXPECT_EQ(o.records, c.records) << c.what;
  }
}

TEST(HyperSetup, MoreThanTenParametersAreRefusedBeforeAnyTableIsWritten) {
  const Records refusal{" ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10"};
  const std::vector<Complex> eleven(11, Complex(2.0, 0.0));
  struct Case {
    int ip, iq;
  };
  for (const Case& c : std::vector<Case>{{11, 0}, {0, 11}, {-1, 0}, {0, -1}, {11, 11}}) {
    HyperStorage& h = storage().hyper;
    h.AR[1] = 123.0;
    h.CR[1] = 456.0;
    testing::RecordCapture cap;
    Complex z(0.5, 0.0);
    int nsig = 15;
    EXPECT_THROW(hyper(eleven.data(), eleven.data(), c.ip, c.iq, z, 0, 0, nsig), Stop);
    EXPECT_EQ(cap.lines, refusal) << c.ip << " " << c.iq;
    EXPECT_EQ(h.AR[1], 123.0);
    EXPECT_EQ(h.CR[1], 456.0);
  }
  // Ten of each are summed.
  const std::vector<Complex> ten(10, Complex(2.0, 0.0));
  const Outcome o = run({ten, ten, {0.5, 0.0}});
  EXPECT_FALSE(o.stopped);
  EXPECT_LT(testing::rel_err(o.value, {std::exp(0.5), 0.0}), 1e-14);
}

}  // namespace
}  // namespace kestrom
