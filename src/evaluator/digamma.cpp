#include "evaluator/digamma.hpp"

#include <cmath>

#include "common/cplx_ops.hpp"

namespace kestrom {

namespace {

constexpr double PI = 3.14159265358979323846;

// B(2k) / (2k) for k = 1..7: psi(x) ~ ln x - 1/(2x) - sum B(2k) / (2k x^(2k)).
constexpr double ASYM[7] = {1.0 / 12.0,   -1.0 / 120.0, 1.0 / 252.0,  -1.0 / 240.0,
                            1.0 / 132.0,  -691.0 / 32760.0, 1.0 / 12.0};

// Re x >= 10: the asymptotic series, its terms below 1e-17 there.
Complex digamma_large(const Complex& x) {
  const Complex inv = cdiv(Complex(1.0, 0.0), x);
  const Complex inv2 = cmul(inv, inv);
  Complex p = inv2;
  Complex s(0.0, 0.0);
  for (double c : ASYM) {
    s += c * p;
    p = cmul(p, inv2);
  }
  return std::log(x) - 0.5 * inv - s;
}

}  // namespace

Complex digamma(const Complex& x0) {
  Complex x = x0;
  Complex shift(0.0, 0.0);
  // psi(x) = psi(1 - x) - pi cot(pi x), the cotangent's argument reduced by
  // the nearest integer first (exactly), so that it keeps its digits by a pole.
  if (x.real() < 0.5) {
    const Complex f(x.real() - std::round(x.real()), x.imag());
    const Complex t = std::tan(PI * f);
    if (t == Complex(0.0, 0.0)) return {INFINITY, 0.0};
    shift = -PI * cdiv(Complex(1.0, 0.0), t);
    x = Complex(1.0, 0.0) - x;
  }
  // psi(x) = psi(x + 1) - 1/x.
  while (x.real() < 10.0) {
    shift -= cdiv(Complex(1.0, 0.0), x);
    x += 1.0;
  }
  return digamma_large(x) + shift;
}

}  // namespace kestrom
