// Whether 2F1's series settles: f21_series_settles against its definition,
// the term-by-term loop over the ratios' logarithms, on parameters where the
// quick proof that the terms cannot fall far enough applies, where it does
// not (large c, a or b near zero, a complex c), and on both counts the
// routes ask for.
#include "evaluator/f21.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kestrom {
namespace {

// The definition (F21_RHO_MAX and the e^-39 fall of f21.hpp), term by term.
bool settles_by_definition(const Complex& a, const Complex& b, const Complex& c, const Complex& z,
                           int within) {
  const double rz = std::abs(z);
  if (!(rz <= F21_RHO_MAX)) return false;
  const double settled = 2.0 * (std::abs(a) + std::abs(b) + std::abs(c)) + 100.0;
  if (!(settled < 1e6)) return false;
  double lt = 0.0, top = 0.0;
  bool small = false;
  for (int n = 0; n < settled || !small; ++n) {
    const double dn = n;
    const double r = std::abs((a + dn) * (b + dn) / ((c + dn) * (dn + 1.0))) * rz;
    if (small && r > F21_RHO_MAX) return false;
    if (!small) {
      lt += std::log(r);
      top = std::fmax(top, lt);
      small = lt < top - 39.0;
      if (!small && n >= within) return false;
    }
  }
  return true;
}

TEST(F21SeriesSettles, TakesTheDecisionsOfTheTermByTermLoop) {
  struct Case {
    const char* name;
    Complex a, b, c, z;
  };
  const Case cases[] = {
      {"c - a - b = 1, |z| = 0.96", 1.5, 0.25, 2.75, {0.6, 0.75}},
      {"large c settles within 100 terms", 1.5, 2.0, 300.0, 0.95},
      {"b near zero", 0.5, 1e-4, 1.5, -0.95},
      {"complex c", {0.5, 2.0}, {1.0, -1.0}, {3.0, 40.0}, {0.0, 0.95}},
      {"c near a pole", 0.5, 0.25, {-2.0, 1e-9}, 0.93},
      {"a a negative non-integer", -3.5, 1.0, 2.0, 0.96},
      {"|z| above F21_RHO_MAX", 0.5, 0.5, 1.5, 0.98},
  };
  for (const Case& k : cases) {
    for (int within : {F21_FAST_TERMS, F21_SLOW_TERMS}) {
      EXPECT_EQ(f21_series_settles(k.a, k.b, k.c, k.z, within),
                settles_by_definition(k.a, k.b, k.c, k.z, within))
          << k.name << ", within " << within;
    }
  }
  // A fixed-seed spread over the annulus and parameters up to 60.
  std::mt19937_64 gen(20261226);
  std::uniform_real_distribution<double> p(-60.0, 60.0), small(-3.0, 3.0), arg(-3.14159, 3.14159),
      mod(0.9, 0.97);
  for (int k = 0; k < 400; ++k) {
    const Complex a(small(gen), k % 3 == 0 ? small(gen) : 0.0);
    const Complex b(k % 2 == 0 ? p(gen) : small(gen), 0.0);
    const Complex c(p(gen), k % 4 == 0 ? p(gen) : 0.0);
    const Complex z = std::polar(mod(gen), arg(gen));
    for (int within : {F21_FAST_TERMS, F21_SLOW_TERMS}) {
      EXPECT_EQ(f21_series_settles(a, b, c, z, within), settles_by_definition(a, b, c, z, within))
          << "a " << a << " b " << b << " c " << c << " z " << z << ", within " << within;
    }
  }
}

}  // namespace
}  // namespace kestrom
