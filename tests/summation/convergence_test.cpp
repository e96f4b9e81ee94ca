// The summation's convergence test |p - c| < tol |c|: decided on squared
// moduli where that is safe, it must agree with the expression on the
// moduli everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "summation/converged.hpp"

namespace kestrom {
namespace {

bool expression(const Complex& p, const Complex& c, double tol) {
  return std::abs(p - c) < tol * std::abs(c);
}

TEST(ConvergenceTest, AgreesWithTheModuliAtTheBoundaryAndAtTheEndsOfTheRange) {
  std::mt19937_64 rng(20261222);
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double denorm = std::numeric_limits<double>::denorm_min();
  // Magnitudes of the current value: ordinary, and near where squares
  // overflow or underflow.
  auto magnitude = [&]() {
    switch (pick(5)) {
      case 0: return std::pow(10.0, uniform(-5, 5));
      case 1: return std::pow(10.0, uniform(-320, 308));
      case 2: return std::ldexp(uniform(1, 2), static_cast<int>(uniform(470, 490)));
      case 3: return std::ldexp(uniform(1, 2), -static_cast<int>(uniform(470, 560)));
      default: return 0.0;
    }
  };
  auto tolerance = [&]() {
    switch (pick(5)) {
      case 0: return std::pow(10.0, -std::floor(uniform(0, 16)));
      case 1: return std::pow(10.0, std::floor(uniform(-30, 30)));
      case 2: return std::ldexp(1.0, static_cast<int>(uniform(-70, 70)));
      // Where tol^2 is subnormal.
      case 3: return std::ldexp(uniform(1, 2), -static_cast<int>(uniform(500, 540)));
      default: return 1e-15;
    }
  };
  // Relative offsets from the boundary |p - c| = tol |c|: units of the last
  // place, the margin of the squared test and far away.
  const std::vector<double> offsets = {0.0,     0x1p-52, -0x1p-52, 0x1p-50, -0x1p-50,
                                       0x1p-31, -0x1p-31, 0x1p-29, -0x1p-29, 1e-6,
                                       -1e-6,   0.5,     -0.5,     10.0,    -0.999};
  for (int n = 0; n < 1000000; ++n) {
    const double r = magnitude();
    const double th = uniform(-4, 4);
    Complex c = std::polar(r, th);
    if (pick(8) == 0) c = Complex(c.real(), 0.0);
    const double tol = tolerance();
    const double off = offsets[static_cast<std::size_t>(pick(static_cast<int>(offsets.size())))];
    Complex p = c + std::polar(tol * r * (1.0 + off), uniform(-4, 4));
    switch (pick(16)) {
      case 0: p = c; break;
      case 1: p = Complex(c.real(), -c.imag()); break;
      case 2: p = Complex(pick(2) ? inf : nan, c.imag()); break;
      case 3: c = Complex(c.real(), pick(2) ? -inf : nan); break;
      case 4: p = Complex(c.real() + denorm, c.imag()); break;
      case 5: p = Complex(0.0, 0.0); break;
      default: break;
    }
    const bool want = expression(p, c, tol);
    ASSERT_EQ(detail::converged(p, c, tol), want)
        << "p " << p << " c " << c << " tol " << tol << " offset " << off;
  }
  // Hand-picked ends: exact zeros, equal values, zero tolerance, infinities.
  struct Case {
    Complex p, c;
    double tol;
  };
  const std::vector<Case> cases = {
      {{0.0, 0.0}, {0.0, 0.0}, 1e-15},  {{1.0, 0.0}, {1.0, 0.0}, 1e-15},
      {{1.0, 0.0}, {1.0, 0.0}, 0.0},    {{1.0, 1e-300}, {1.0, 0.0}, 1e-15},
      {{inf, 0.0}, {inf, 0.0}, 1e-15},  {{1e300, 1e300}, {1e300, -1e300}, 1.0},
      {{1e-300, 0.0}, {2e-300, 0.0}, 1.0}, {{1.0 + 1e-15, 0.0}, {1.0, 0.0}, 1e-15},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(detail::converged(k.p, k.c, k.tol), expression(k.p, k.c, k.tol))
        << k.p << " " << k.c << " " << k.tol;
  }
}

}  // namespace
}  // namespace kestrom
