// 1F0(a;; z) = (1 - z)^(-a) and its principal logarithm, in long double.
#include <cmath>
#include <complex>
#include <numbers>

#include "common/cplx_ops.hpp"
#include "evaluator/closed_form.hpp"
#include "expform/expform.hpp"

namespace kestrom {

namespace {

using LComplex = std::complex<long double>;

// The product of the textbook formula (std::complex's operator* checks for
// infinities and NaNs on every call).
LComplex mul(const LComplex& x, const LComplex& y) {
  return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}

bool whole_non_positive(const Complex& a) {
  return a.imag() == 0.0 && a.real() <= 0.0 && std::trunc(a.real()) == a.real();
}

// ln(1 - z) for |z| <= 1, z != 1: the real part from log1p where 1 - z is
// near the unit circle (small z above all), so that it keeps its relative
// accuracy; the imaginary part lies in (-pi/2, pi/2]. For a real z < 1
// (y = +-0, u > 0) hypot(u, y) is |u| and atan2(-y, u) the zero -y, exactly
// (as the C library gives them for a zero argument), so neither is called.
LComplex log_one_minus(const Complex& z) {
  const long double x = z.real();
  const long double y = z.imag();
  const long double u = 1.0L - x;
  // |1 - z|^2 - 1 = x (x - 2) + y^2.
  const long double w = x * (x - 2.0L) + y * y;
  if (y == 0.0L && u > 0.0L) {
    return {std::fabs(w) < 0.5L ? 0.5L * std::log1p(w) : std::log(u), -y};
  }
  const long double re = std::fabs(w) < 0.5L ? 0.5L * std::log1p(w) : std::log(std::hypot(u, y));
  return {re, std::atan2(-y, u)};
}

// Below this the power goes by repeated squaring.
constexpr double POWER_LIMIT = 1048576.0;

// (1 - z)^n, n >= 1.
LComplex whole_power(const Complex& z, long long n) {
  LComplex base(1.0L - static_cast<long double>(z.real()), -static_cast<long double>(z.imag()));
  LComplex r(1.0L, 0.0L);
  while (n > 0) {
    if (n & 1) r = mul(r, base);
    n >>= 1;
    if (n > 0) base = mul(base, base);
  }
  return r;
}

}  // namespace

bool binomial_applies(const Complex& a, const Complex& z) {
  return !(z == Complex(1.0, 0.0)) || whole_non_positive(a);
}

Complex pfq_binomial(const Complex& a_in, Complex& Z, int LNPFQ, int NTERMS, int& nsig) {
  Complex a = a_in;
  closed_form_parts(&a, nullptr, Z);
  if (a == Complex(0.0, 0.0)) return LNPFQ == 1 ? Complex(0.0, 0.0) : Complex(1.0, 0.0);
  closed_form_controls(NTERMS, nsig);
  const Complex z = Z;
  if (z == Complex(1.0, 0.0)) {
    // 0^n for a whole n = -a >= 1.
    return LNPFQ == 1 ? Complex(-INFINITY, 0.0) : Complex(0.0, 0.0);
  }
  if (LNPFQ == 0 && whole_non_positive(a) && a.real() > -POWER_LIMIT) {
    // The polynomial (1 - z)^n by repeated squaring: exact where the
    // products are (small powers of short inputs).
    const LComplex v = whole_power(z, static_cast<long long>(-a.real()));
    const Complex r(static_cast<double>(v.real()), static_cast<double>(v.imag()));
    if (!finite(r)) exponent_limit_stop();
    return {r.real(), r.imag() == 0.0 ? 0.0 : r.imag()};
  }
  const LComplex l = log_one_minus(z);
  const long double ar = a.real();
  const long double ai = a.imag();
  // L = -a ln(1 - z).
  const long double Lr = -(ar * l.real() - ai * l.imag());
  long double Li = -(ar * l.imag() + ai * l.real());
  if (Li == 0.0L) Li = 0.0L;  // +0, as the summation gives a real value
  if (LNPFQ == 1) {
    constexpr long double PI = std::numbers::pi_v<long double>;
    if (!(Li > -PI && Li <= PI)) {
      Li = std::remainder(Li, 2.0L * PI);
      if (Li <= -PI) Li += 2.0L * PI;
      if (Li > PI) Li -= 2.0L * PI;
    }
    return {static_cast<double>(Lr), static_cast<double>(Li)};
  }
  const long double m = std::exp(Lr);
  Complex v;
  if (Li == 0.0L) {
    v = Complex(static_cast<double>(m), 0.0);
  } else {
    v = Complex(static_cast<double>(m * std::cos(Li)), static_cast<double>(m * std::sin(Li)));
  }
  if (!finite(v)) exponent_limit_stop();
  return v;
}

}  // namespace kestrom
