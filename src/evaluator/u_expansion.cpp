// The asymptotic expansion of U(alpha, beta, w) and its truncation bound.
//
// For Re alpha + n > 0, U = 1/Gamma(alpha) int_0^(inf e^(i theta))
// e^(-w t) t^(alpha - 1) (1 + t)^c dt, c = beta - alpha - 1, along any ray
// with |theta| < pi and |theta + phi| < pi/2. Taylor's remainder of
// (1 + t)^c after n terms, in its integral form along [0, t], is at most
// |binom(c, n)| |t|^n d^(Re c - n) e^(|Im c| |theta|) for n >= Re c, where
// d = min |1 + u t| >= 1 for |theta| <= pi/2 and |sin theta| beyond. So the
// remainder of U w^alpha is at most
//   |binom(c, n)| Gamma(Re alpha + n) / |Gamma(alpha)| d^(Re c - n)
//   e^(|Im c| |theta| - (theta + phi) Im alpha) / (r^n cos(theta + phi)^(Re alpha + n)),
// which for Re alpha <= 0 holds too, both sides being analytic in alpha.
// The bound is taken as the least over a few rays; against the first term
// left out, t_n, it is |t_n| Gamma(Re alpha + n)/|Gamma(alpha + n)| times
// the rays' factor.
#include "evaluator/u_expansion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "evaluator/log_gamma.hpp"

namespace kestrom {

namespace {

constexpr double PI = std::numbers::pi;
constexpr int RAYS = 9;
constexpr int MAX_TERMS = 600;

}  // namespace

USum u_expansion(const Complex& alpha, const Complex& beta, double r, double phi) {
  const Complex c = beta - alpha - 1.0;

  // The rays: ln of the bound's factor e^(A_j + n G_j).
  double A[RAYS + 1], G[RAYS + 1];
  int rays = 0;
  const double lo = std::max(-PI, -phi - 0.5 * PI), hi = std::min(PI, -phi + 0.5 * PI);
  auto add_ray = [&](double theta) {
    const double d = std::fabs(theta) <= 0.5 * PI ? 1.0 : std::fabs(std::sin(theta));
    const double cs = std::cos(theta + phi);
    if (!(d > 0.0 && cs > 0.0)) return;
    const double ld = std::log(d), lc = std::log(cs);
    A[rays] = c.real() * ld - alpha.real() * lc + std::fabs(c.imag()) * std::fabs(theta) -
              (theta + phi) * alpha.imag();
    G[rays] = -ld - lc;
    ++rays;
  };
  if (std::fabs(phi) <= 0.5 * PI) add_ray(-phi);
  for (int j = 0; j < RAYS && rays < RAYS + 1; ++j) add_ray(lo + (hi - lo) * (j + 0.5) / RAYS);

  // With t_n the first term left out, the bound is |t_n| R_n e^(min_j A_j +
  // n G_j), R_n = Gamma(Re alpha + n) / |Gamma(alpha + n)| (1 for a real
  // alpha), kept as a running product from the first n where it holds.
  const Complex x = std::polar(1.0 / r, PI - phi);  // -1/w
  USum best{};
  best.bound = INFINITY;
  Complex S(0.0, 0.0), t(1.0, 0.0);
  double moduli = 0.0;
  double R = 1.0;
  bool R_known = alpha.imag() == 0.0;
  for (int n = 0; n <= MAX_TERMS; ++n) {
    const double ra = alpha.real() + n;
    const double tm = std::sqrt(t.real() * t.real() + t.imag() * t.imag());
    if (ra > 0.0 && n >= c.real()) {
      if (!R_known) {
        const Complex an = alpha + static_cast<double>(n);
        R = std::exp(log_gamma(Complex(ra, 0.0)).real() - log_gamma(an).real());
        R_known = true;
      }
      double m = INFINITY;
      for (int j = 0; j < rays; ++j) m = std::min(m, A[j] + n * G[j]);
      const double b = tm == 0.0 ? 0.0 : tm * R * std::exp(m);
      if (b < best.bound) {
        best.bound = b;
        best.S = S;
        best.moduli = moduli;
      }
      if (b <= 0x1p-60 * std::sqrt(S.real() * S.real() + S.imag() * S.imag())) break;
      if (b > 8.0 * best.bound) break;  // the bound grows again
      if (alpha.imag() != 0.0) R *= ra / std::abs(alpha + static_cast<double>(n));
    }
    if (n == MAX_TERMS) break;
    S += t;
    moduli += tm;
    // t_(n+1) = t_n (alpha + n)(alpha - beta + 1 + n)/(n + 1) (-1/w).
    const Complex f = (alpha + static_cast<double>(n)) * (static_cast<double>(n) - c);
    t *= f * x / static_cast<double>(n + 1);
  }
  return best;
}

}  // namespace kestrom
