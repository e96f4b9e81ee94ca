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
// The bound is taken as the least over a few rays.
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

bool non_positive_whole(const Complex& x) {
  return x.imag() == 0.0 && x.real() <= 0.0 && std::trunc(x.real()) == x.real();
}

}  // namespace

USum u_expansion(const Complex& alpha, const Complex& beta, double r, double phi) {
  const Complex c = beta - alpha - 1.0;
  const bool alpha_pole = non_positive_whole(alpha);  // 1/Gamma(alpha) = 0: a polynomial
  const double lg_alpha = alpha_pole ? 0.0 : log_gamma(alpha).real();

  // The rays: log bound = base(n) + A_j + n G_j.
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

  const Complex x = std::polar(1.0 / r, PI - phi);  // -1/w
  const double lr = std::log(r);
  USum best{};
  double best_log = INFINITY;
  Complex S(0.0, 0.0), t(1.0, 0.0);
  double moduli = 0.0;
  double lbin = 0.0;           // ln |binom(c, n)|
  double lgam = 0.0;           // ln Gamma(Re alpha + n), once Re alpha + n > 0
  bool lgam_known = false;
  for (int n = 0; n <= MAX_TERMS; ++n) {
    // The bound after n terms, where it holds.
    const double ra = alpha.real() + n;
    if (ra > 0.0) {
      lgam = lgam_known ? lgam + std::log(ra - 1.0) : log_gamma(Complex(ra, 0.0)).real();
      lgam_known = true;
    }
    if (n >= c.real() && ra > 0.0) {
      double lb = -INFINITY;
      if (!(alpha_pole && n > -alpha.real()) && lbin > -INFINITY) {
        double m = INFINITY;
        for (int j = 0; j < rays; ++j) m = std::min(m, A[j] + n * G[j]);
        lb = lbin + lgam - lg_alpha + m - n * lr;
      }
      if (lb < best_log) {
        best_log = lb;
        best.S = S;
        best.moduli = moduli;
      }
      if (lb < std::log(std::abs(S)) - 41.6) break;  // below 2^-60 |S|
      if (lb > best_log + 2.0) break;                 // the bound grows again
    }
    if (n == MAX_TERMS) break;
    S += t;
    moduli += std::abs(t);
    // t_(n+1) = t_n (alpha + n)(alpha - beta + 1 + n)/(n + 1) (-1/w).
    const Complex f = (alpha + static_cast<double>(n)) * (static_cast<double>(n) - c);
    t *= f * x / static_cast<double>(n + 1);
    const double cn = std::abs(c - static_cast<double>(n));
    lbin += (cn == 0.0 ? -INFINITY : std::log(cn)) - std::log(n + 1.0);
  }
  best.bound = std::exp(best_log);
  if (!(best_log < INFINITY)) best.bound = INFINITY;
  return best;
}

}  // namespace kestrom
