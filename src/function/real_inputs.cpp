// Real parameters and a real z where the function is real: the value is real (imaginary part
// exactly 0), and the continued forms are evaluated in real long double arithmetic, so that no
// complex power, logarithm or gamma function rounds the parts before they are added.
#include <cmath>
#include <vector>

#include "evaluator/f21.hpp"
#include "function/layer.hpp"
#include "function/long_double.hpp"
#include "function/route.hpp"

namespace kestrom {

namespace {

constexpr long MAX_TERMS = 1000000;

bool real_list(std::span<const Complex> v) {
  for (const Complex& x : v) {
    if (x.imag() != 0.0) return false;
  }
  return true;
}

// The plain sum of a convergent real series, |w| < 1; false where it does not settle or leaves the
// long double range. *error: the estimated relative error from the largest term.
bool real_series(std::span<const Complex> a, std::span<const Complex> b, long double w, long double& S,
                 double& error) {
  double big_parameter = 0.0;
  for (const Complex& x : a) big_parameter = std::fmax(big_parameter, std::abs(x.real()));
  for (const Complex& x : b) big_parameter = std::fmax(big_parameter, std::abs(x.real()));
  long double t = 1.0L, top = 1.0L;
  S = 1.0L;
  for (long n = 0; n < MAX_TERMS; ++n) {
    const long double dn = static_cast<long double>(n);
    long double num = w, den = dn + 1.0L;
    bool ends = false;
    for (const Complex& x : a) {
      const long double f = static_cast<long double>(x.real()) + dn;
      if (f == 0.0L) ends = true;
      num *= f;
    }
    for (const Complex& x : b) {
      const long double f = static_cast<long double>(x.real()) + dn;
      if (f == 0.0L) return false;
      den *= f;
    }
    const long double ratio = num / den;
    const long double q = std::fabs(ratio);
    if (ends || (dn > 2.0 * big_parameter + 2.0 && q < 1.0L &&
                 std::fabs(t) * q / (1.0L - q) <= LONG_UNIT * std::fabs(S))) {
      if (S == 0.0L) return false;
      error = static_cast<double>(4.0L * LONG_UNIT * top / std::fabs(S) * std::sqrt(dn + 1.0L));
      return true;
    }
    t *= ratio;
    S += t;
    top = std::fmax(top, std::fabs(t));
    if (!std::isfinite(top)) return false;
  }
  return false;
}

// ln |Gamma(x)| with its sign; false at a pole.
bool log_abs_gamma(long double x, long double& L, int& sign) {
  if (x <= 0.0L && x == std::floor(x)) return false;
  L = lgammal_r(x, &sign);
  return std::isfinite(L);
}

// A sum of parts sign_j e^(L_j) S_j, each S_j with relative error e_j.
struct RealParts {
  std::vector<long double> L, S;
  std::vector<double> e;
  std::vector<int> sign;
};

bool sum_real_parts(const RealParts& P, double& v, double& error) {
  if (P.L.empty()) {
    v = 0.0;
    error = 0.0;
    return true;
  }
  long double M = P.L[0];
  for (long double x : P.L) M = std::fmax(M, x);
  long double sum = 0.0L, top = 0.0L, err = 0.0L;
  for (std::size_t j = 0; j < P.L.size(); ++j) {
    const long double part = P.sign[j] * std::exp(P.L[j] - M) * P.S[j];
    sum += part;
    top = std::fmax(top, std::fabs(part));
    err += std::fabs(part) * (P.e[j] + 8.0L * LONG_UNIT * (1.0L + std::fabs(P.L[j])));
  }
  if (sum == 0.0L) return false;
  const long double r = sum * std::exp(M);
  if (!std::isfinite(r) || std::fabs(r) < 0x1p-1022L || std::fabs(r) > 0x1.fffffffffffffp1023L) return false;
  v = static_cast<double>(r);
  error = static_cast<double>(err / std::fabs(sum) + LONG_UNIT * top / std::fabs(sum));
  return true;
}

// 2F1 by Pfaff's form, z < 1: (1 - z)^(-e) 2F1(e, c - f; c; z/(z - 1)), the parameters as
// f21_outside_log chooses them.
bool real_pfaff(std::span<const Complex> a, std::span<const Complex> b, double z, double& v, double& error) {
  const PfaffForm F = pfaff_form(a, b);
  const Complex e = F.e;
  const Complex(&A)[2] = F.A;
  const Complex B[1] = {b[0]};
  const long double Z = z;
  long double S;
  if (!real_series(A, B, Z / (Z - 1.0L), S, error)) return false;
  RealParts P;
  P.L.push_back(-static_cast<long double>(e.real()) * std::log1p(-Z));
  P.S.push_back(S);
  P.e.push_back(error);
  P.sign.push_back(1);
  return sum_real_parts(P, v, error);
}

// p = q + 1, z < -1: the parts of inversion_log at 1/z, each real.
bool real_inversion(std::span<const Complex> a, std::span<const Complex> b, double z, double& v, double& error) {
  const std::size_t p = a.size(), q = b.size();
  const long double Z = z, lmz = std::log(-Z);
  RealParts P;
  std::vector<Complex> A(p), B(q);
  for (std::size_t j = 0; j < p; ++j) {
    const long double aj = a[j].real();
    long double L = -aj * lmz, g;
    int sign = 1, s;
    bool zero = false;
    for (std::size_t i = 0; i < q; ++i) {
      if (non_positive_integer(b[i] - a[j])) zero = true;
      if (!log_abs_gamma(b[i].real(), g, s)) return false;
      L += g;
      sign *= s;
    }
    if (zero) continue;
    for (std::size_t i = 0; i < q; ++i) {
      if (!log_abs_gamma(static_cast<long double>(b[i].real()) - aj, g, s)) return false;
      L -= g;
      sign *= s;
    }
    A[0] = a[j];
    std::size_t n = 0;
    for (std::size_t k = 0; k < p; ++k) {
      if (k == j) continue;
      if (!log_abs_gamma(static_cast<long double>(a[k].real()) - aj, g, s)) return false;
      L += g;
      sign *= s;
      if (!log_abs_gamma(a[k].real(), g, s)) return false;
      L -= g;
      sign *= s;
      B[n++] = 1.0 + a[j] - a[k];
    }
    for (std::size_t i = 0; i < q; ++i) A[i + 1] = 1.0 + a[j] - b[i];
    long double S;
    double e = 0.0;
    if (!real_series(A, std::span<const Complex>(B.data(), q), 1.0L / Z, S, e)) return false;
    P.L.push_back(L);
    P.S.push_back(S);
    P.e.push_back(e);
    P.sign.push_back(sign);
  }
  return sum_real_parts(P, v, error);
}

}  // namespace

bool real_where_real(std::span<const Complex> a, std::span<const Complex> b, const Complex& z) {
  if (z.imag() != 0.0 || !real_list(a) || !real_list(b)) return false;
  for (const Complex& x : a) {
    if (non_positive_integer(x)) return true;  // a polynomial
  }
  const std::size_t p = a.size(), q = b.size();
  if (p <= q) return true;
  if (p == q + 1) return z.real() < 1.0;
  return p == q + 2 && z.real() < 0.0;  // 2F0's cut is the positive axis
}

Complex real_part_only(const Complex& v, bool log) {
  if (!log) return {v.real(), 0.0};
  constexpr double PI = 3.14159265358979323846;
  return {v.real(), std::fabs(v.imag()) < 0.5 * PI ? 0.0 : PI};
}

bool real_continued_value(std::span<const Complex> a, std::span<const Complex> b, double z, double& v) {
  const FunctionRoute route = function_route(a, b, Complex(z, 0.0));
  const std::size_t p = a.size();
  for (const Complex& x : b) {
    if (non_positive_integer(x)) return false;  // the general route's stop
  }
  double error = INFINITY;
  bool ok = false;
  if (route == FunctionRoute::Binomial) {
    v = static_cast<double>(std::pow(1.0L - static_cast<long double>(z), -static_cast<long double>(a[0].real())));
    return std::isnormal(v);
  }
  const bool pfaff = route == FunctionRoute::F21Outside && f21_outside_form(Complex(z, 0.0)) == F21OutsideForm::Pfaff;
  const bool inversion = (route == FunctionRoute::F21Outside &&
                          f21_outside_form(Complex(z, 0.0)) == F21OutsideForm::Inversion) ||
                         route == FunctionRoute::Inversion;
  if (pfaff) {
    ok = real_pfaff(a, b, z, v, error);
  } else if (inversion) {
    // The equation's ring and the circle of parameters stay with the general route.
    if (std::fabs(z) < (p > 2 ? ODE_RING : 1.0 / PLAIN_LIMIT)) return false;
    if (least_integer_distance(a) < PARAMETER_BAND) return false;
    ok = real_inversion(a, b, z, v, error);
  }
  return ok && error <= CONTINUED_TOLERANCE;
}

}  // namespace kestrom
