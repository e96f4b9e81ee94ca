/*
 * Adds numbers given as logarithms by scaling them to the largest modulus, reduces phases, and
 * converts back to a value with a stop on overflow.
 */
#include "evaluator/complex_log.hpp"

#include <cmath>

#include "common/cplx_ops.hpp"
#include "expform/expform.hpp"

namespace kestrom {

namespace {

constexpr double PI = 3.14159265358979323846;

}  // namespace

Complex f21_exp(const Complex& L) {
  const Complex v = std::exp(L);
  if (!finite(v)) exponent_limit_stop();
  return v;
}

Complex principal_log(const Complex& L) {
  double im = std::remainder(L.imag(), 2.0 * PI);
  // The remainder can be -pi itself, which the half-open range excludes.
  if (im <= -PI) im += 2.0 * PI;
  return {L.real(), im};
}

Complex log_sum_exp(const Complex* L, int n) {
  double M = -INFINITY;
  for (int i = 0; i < n; ++i) M = std::fmax(M, L[i].real());
  Complex s(0.0, 0.0);
  for (int i = 0; i < n; ++i) {
    // A zero summand; if all are zero, M is -inf too and L[i] - M would be NaN.
    if (L[i].real() == -INFINITY) continue;
    s += std::exp(L[i] - M);
  }
  return principal_log(Complex(M, 0.0) + std::log(s));
}

}  // namespace kestrom
