// 2F1(a, b; c; z) near e^(+-i pi/3), where no transformed series converges fast: Taylor steps of
// the hypergeometric equation
//   z (1 - z) f'' + (c - (a + b + 1) z) f' - a b f = 0
// along the ray from z0 = z / (2 |z|), where f and f' = (a b / c) 2F1(a + 1, b + 1; c + 1; z0) are
// plain series. Each step is at most half the distance to the singular points 0 and 1, so its
// Taylor series converges at least as 2^-n (long_double.hpp). Long double throughout; the path
// never meets the cut.
#include <cmath>
#include <complex>

#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "function/layer.hpp"
#include "function/long_double.hpp"

namespace kestrom {

namespace {
constexpr int MAX_ORDER = 400;
constexpr double START = 0.5;

// One Taylor step of length h from t0 with (f, g = f'); false where it does not settle.
bool step(const LComplex& a, const LComplex& b, const LComplex& c, const LComplex& t0, const LComplex& h,
          LComplex& f, LComplex& g, long double& loss) {
  const LComplex P0 = t0 * (1.0L - t0), P1 = 1.0L - 2.0L * t0;
  const long double P2 = -1.0L;
  const LComplex Q0 = c - (a + b + 1.0L) * t0, Q1 = -(a + b + 1.0L), R = -a * b;
  LComplex cn = f, cn1 = g * h;  // c_n h^n and c_(n+1) h^(n+1)
  LComplex F = cn + cn1, G = cn1;
  long double top = std::fmax(std::abs(cn), std::abs(cn1));
  for (int n = 0; n < MAX_ORDER; ++n) {
    const long double dn = n;
    const LComplex next = -(((dn + 1.0L) * (dn * P1 + Q0)) * cn1 * h +
                            ((dn * (dn - 1.0L)) * P2 + dn * Q1 + R) * cn * h * h) /
                          ((dn + 2.0L) * (dn + 1.0L) * P0);
    F += next;
    G += (dn + 2.0L) * next;
    top = std::fmax(top, std::abs(next));
    cn = cn1;
    cn1 = next;
    if (n > 4 && std::abs(cn) + std::abs(cn1) <= LONG_UNIT * std::abs(F)) {
      f = F;
      g = G / h;
      loss += top / std::abs(F);
      return std::isfinite(static_cast<double>(std::abs(F)));
    }
  }
  return false;
}

}  // namespace

bool f21_ode_log(const Complex& a0, const Complex& b0, const Complex& c0, const Complex& z, Complex& out,
                 double* error) {
  const Complex z0 = START * z / std::abs(z);
  Complex lf, lg;
  double e1 = 0.0, e2 = 0.0;
  const Complex A[2] = {a0, b0}, B[1] = {c0};
  const Complex A1[2] = {a0 + 1.0, b0 + 1.0}, B1[1] = {c0 + 1.0};
  if (!plain_series_log(A, B, z0, lf, &e1)) return false;
  LComplex f = std::exp(lc(lf)), g = 0.0L;
  if (a0 != Complex{} && b0 != Complex{}) {
    if (!plain_series_log(A1, B1, z0, lg, &e2)) return false;
    g = lc(a0 * b0 / c0) * std::exp(lc(lg));
  }
  const LComplex a = lc(a0), b = lc(b0), c = lc(c0), end = lc(z);
  LComplex t = lc(z0);
  long double loss = 0.0L;
  const bool reached = walk(t, end, 1000, [&](const LComplex& t0, const LComplex& h) {
    return step(a, b, c, t0, h, f, g, loss);
  });
  if (!reached || f == LComplex(0.0L, 0.0L)) return false;
  const LComplex L = std::log(f);
  out = principal_log(Complex(static_cast<double>(L.real()), static_cast<double>(L.imag())));
  *error = e1 + e2 + static_cast<double>(4.0L * LONG_UNIT * loss) + 1e-17;
  return std::isfinite(out.real());
}

}  // namespace kestrom
