// ln Gamma of real arguments in side-by-side lanes (log_gamma_reals) gives
// the very bits cgamma gives each argument alone, whatever its neighbours in
// the other lanes; its pole stops are cgamma's; and Gauss's sum at z = 1 for
// real parameters, which runs on the lanes, keeps the bits of the formula
// through log_gamma.
#include "evaluator/cgamma.hpp"
#include "evaluator/log_gamma.hpp"
#include "evaluator/near_one_log.hpp"
#include "evaluator/pfq.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "common/stop.hpp"
#include "support/records.hpp"

namespace kestrom {
namespace {

using testing::RecordCapture;

bool same_bits(double x, double y) {
  return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

// Arguments of every kind of path through the shift and the reflection:
// halves, positive and negative non-integers, across 10 where the shift
// stops, large, tiny (also subnormal), just off a pole, and far left.
std::vector<double> arguments() {
  std::vector<double> xs = {0.5,    1.5,     2.5,     -0.5,    -1.5,    -2.5,    -30.5,    30.5,
                            1.0,    2.0,     3.0,     7.0,     0.25,    -0.25,   -7.75,    -9.5,
                            -10.5,  -11.25,  9.0,     10.0,    11.0,    std::nextafter(10.0, 0.0),
                            std::nextafter(10.0, 20.0), 9.999,  1e3,     1e10,    1e100,    1e300,
                            1.7e308, 1e-10,  1e-300,  5e-324,  -1e-10,
                            -3.0 + std::ldexp(1.0, -50), 2.0 + std::ldexp(1.0, -50), -1e10 + 0.5,
                            -2147483649.0, -1e300, 171.6, 171.7, -180.5, 0.1, -0.9, 1e-5, -123.456};
  // A fixed pseudo-random sweep: signs, magnitudes from 1e-8 to 1e8.
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 400; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    const double u = static_cast<double>(s >> 11) * 0x1p-53;
    const double mag = std::pow(10.0, 16.0 * u - 8.0);
    xs.push_back((s >> 7) & 1 ? -mag : mag);
  }
  return xs;
}

// Every argument in every lane, beside neighbours that take other paths.
TEST(LogGammaLanes, SameBitsAsCgammaInEveryLane) {
  const std::vector<double> xs = arguments();
  const std::size_t n = xs.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (int lane = 0; lane < GAMMA_LANES; ++lane) {
      double x[GAMMA_LANES];
      for (int k = 0; k < GAMMA_LANES; ++k) {
          const int off = (k - lane + GAMMA_LANES) % GAMMA_LANES;
          x[k] = xs[(i + static_cast<std::size_t>(off) * 7) % n];
        }
      Complex got[GAMMA_LANES];
      log_gamma_reals(x, got);
      for (int k = 0; k < GAMMA_LANES; ++k) {
        const Complex want = cgamma(Complex(x[k], 0.0), 1);
        EXPECT_TRUE(same_bits(got[k].real(), want.real()) && same_bits(got[k].imag(), want.imag()))
            << "x = " << x[k] << " in lane " << k << ": " << got[k] << " against " << want;
      }
    }
  }
}

// A pole in any lane stops with cgamma's records and code; of two poles the
// first lane's.
TEST(LogGammaLanes, PoleStopsAsCgamma) {
  struct Case {
    double x[GAMMA_LANES];
    double pole;
  };
  const double near3 = -3.0 + std::ldexp(1.0, -51);
  const std::vector<Case> cases = {
      {{0.0, 2.5, 1.5, 2.0}, 0.0},
      {{2.5, 1.5, -3.0, 2.0}, -3.0},
      {{2.5, 1.5, 2.0, near3}, near3},
      {{2.5, -2147483648.0, -4.0, 2.0}, -2147483648.0},
      // Within the tolerance of 0 from the left.
      {{2.5, 1.5, -1e-300, 2.0}, -1e-300},
  };
  for (const Case& c : cases) {
    std::vector<std::string> want;
    std::string want_code;
    {
      RecordCapture cap;
      try {
        (void)cgamma(Complex(c.pole, 0.0), 1);
        ADD_FAILURE() << "cgamma did not stop at " << c.pole;
      } catch (const Stop& s) {
        want = cap.lines;
        want_code = s.code();
      }
    }
    RecordCapture cap;
    try {
      Complex out[GAMMA_LANES];
      log_gamma_reals(c.x, out);
      ADD_FAILURE() << "no stop at " << c.pole;
    } catch (const Stop& s) {
      EXPECT_EQ(s.code(), want_code);
      EXPECT_EQ(s.kind(), StopKind::pole);
      EXPECT_EQ(cap.lines, want);
    }
  }
}

// pfq at z = 1 for real a, b, c with Re(c - a - b) > 0: the bits of
// exp or the principal logarithm of L = ln G(c) + ln G(c - a - b) - ln G(c - a)
// - ln G(c - b) through log_gamma, taken real (the logarithm where |L| is
// not so small that it is formed from F - 1).
TEST(LogGammaLanes, GaussSumOfRealParametersKeepsTheBitsOfTheFormula) {
  struct P {
    double a, b, c;
  };
  const std::vector<P> cases = {
      {0.5, 0.5, 2.5},    {0.3, 0.4, 2.5},    {-0.5, 1.5, 3.25},  {-2.5, -1.5, 0.5},
      {1.25, -3.75, -0.5}, {-7.5, 2.2, -4.1},  {10.5, 20.25, 40.0}, {1e-8, 2e-8, 1.0},
      {150.5, 3.0, 160.0}, {-4.1, 0.2, -3.5},   {-0.3, -1.7, -1.25}, {2.0, 3.0, 7.5},
  };
  for (const P& p : cases) {
    const Complex a(p.a, 0.0), b(p.b, 0.0), c(p.c, 0.0);
    const Complex L = log_gamma(c) + log_gamma(c - (a + b)) - log_gamma(c - a) - log_gamma(c - b);
    for (int lnpfq : {0, 1}) {
      if (lnpfq == 1 && std::abs(L) < NEAR_ONE_LOG) continue;
      const Complex A[2] = {a, b}, B[1] = {c};
      Complex z(1.0, 0.0);
      int nsig = 15;
      RecordCapture quiet;
      const Complex got = pfq(A, B, 2, 1, z, lnpfq, 0, nsig);
      double want_re = 0.0, want_im = 0.0;
      if (lnpfq == 0) {
        want_re = std::exp(L).real();
      } else {
        double im = std::remainder(L.imag(), 2.0 * std::numbers::pi);
        if (im <= -std::numbers::pi) im += 2.0 * std::numbers::pi;
        want_re = L.real();
        want_im = std::fabs(im) < 0.5 * std::numbers::pi ? 0.0 : std::numbers::pi;
      }
      EXPECT_TRUE(same_bits(got.real(), want_re) && same_bits(got.imag(), want_im))
          << p.a << ", " << p.b << "; " << p.c << " LNPFQ " << lnpfq << ": " << got << " against ("
          << want_re << "," << want_im << ")";
    }
  }
}

}  // namespace
}  // namespace kestrom
