// ln Gamma in long double: for a real x the C library's lgammal_r; else the
// recurrence up to |x| >= 16, then Stirling's series to its eighth term,
// with reflection for Re x < 1/2.
#include "evaluator/log_gamma_long.hpp"

#include <cmath>
#include <numbers>

namespace kestrom {

namespace {

using LComplex = std::complex<long double>;

constexpr long double PI = std::numbers::pi_v<long double>;
// B(2k) / (2k (2k - 1)), k = 1..8.
constexpr long double STIRLING[8] = {
    1.0L / 12.0L,          -1.0L / 360.0L,         1.0L / 1260.0L,     -1.0L / 1680.0L,
    1.0L / 1188.0L,        -691.0L / 360360.0L,    1.0L / 156.0L,      -3617.0L / 122400.0L};

}  // namespace

LComplex log_gamma_long(const LComplex& x) {
  if (x.imag() == 0.0L) {
    // The C library's, with the sign apart (reentrant).
    int sign = 1;
    const long double lg = lgammal_r(x.real(), &sign);
    return {lg, sign < 0 ? PI : 0.0L};
  }
  if (x.real() < 0.5L) {
    // ln Gamma(x) = ln pi - ln sin(pi x) - ln Gamma(1 - x), the sine's real
    // argument reduced by an even integer first.
    const long double u = x.real() - 2.0L * std::round(0.5L * x.real());
    const long double v = x.imag();
    const LComplex s(std::sin(PI * u) * std::cosh(PI * v), std::cos(PI * u) * std::sinh(PI * v));
    return std::log(PI) - std::log(s) - log_gamma_long(LComplex(1.0L, 0.0L) - x);
  }
  LComplex y = x;
  LComplex prod(1.0L, 0.0L);
  bool shifted = false;
  while (std::abs(y) < 16.0L) {
    prod *= y;
    y += 1.0L;
    shifted = true;
  }
  const LComplex w = 1.0L / y;
  const LComplex w2 = w * w;
  LComplex series(0.0L, 0.0L);
  for (int k = 7; k >= 0; --k) series = series * w2 + STIRLING[k];
  series *= w;
  LComplex lg = (y - 0.5L) * std::log(y) - y + 0.5L * std::log(2.0L * PI) + series;
  if (shifted) lg -= std::log(prod);
  return lg;
}

}  // namespace kestrom
