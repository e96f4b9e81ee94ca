// 0F0(;; z) = e^z and its principal logarithm.
#include <cmath>
#include <numbers>

#include "common/cplx_ops.hpp"
#include "evaluator/closed_form.hpp"
#include "expform/expform.hpp"

namespace kestrom {

namespace {

// y reduced to (-pi, pi], in long double: the error of the reduction stays
// some 1e-19 of |y|.
double principal_angle(double y) {
  constexpr long double TWO_PI = 2.0L * std::numbers::pi_v<long double>;
  constexpr long double PI = std::numbers::pi_v<long double>;
  if (y > -3.0 && y <= 3.0) return y;
  long double r = std::remainder(static_cast<long double>(y), TWO_PI);
  if (r <= -PI) r += TWO_PI;
  if (r > PI) r -= TWO_PI;
  return static_cast<double>(r);
}

}  // namespace

Complex pfq_exponential(Complex& Z, int LNPFQ, int NTERMS, int& nsig) {
  closed_form_parts(nullptr, nullptr, Z);
  closed_form_controls(NTERMS, nsig);
  const Complex z = Z;
  // A zero imaginary part is +0, as the summation gives it.
  if (LNPFQ == 1) return {z.real(), z.imag() == 0.0 ? 0.0 : principal_angle(z.imag())};
  if (z.imag() == 0.0) {
    const double v = std::exp(z.real());
    if (!std::isfinite(v)) exponent_limit_stop();
    return {v, 0.0};
  }
  const Complex v = std::exp(z);
  if (!finite(v)) exponent_limit_stop();
  return v;
}

}  // namespace kestrom
