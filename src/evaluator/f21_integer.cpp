// 2F1(a, b; a + b + m; z) for an integer m, the limit of the connection
// formula in w = 1 - z (Abramowitz and Stegun 15.3.10, 15.3.11). For m >= 0:
//
// 2F1 = G(m) G(c) / (G(a+m) G(b+m)) sum_{n<m} (a)_n (b)_n / (n! (1-m)_n) w^n
//   + (-1)^(m+1) w^m G(c) / (G(a) G(b) m!) sum_n (a+m)_n (b+m)_n / (n! (m+1)_n) w^n
//       [ln w - psi(n+1) - psi(n+m+1) + psi(a+n+m) + psi(b+n+m)]
//
// and m < 0 through Euler's transformation 2F1 = w^m 2F1(b+m, a+m; c; z).
// Both sums run in doubles; they give up (false) where cancellation would
// cost more than a few digits.
#include <cmath>

#include "common/abs_bounds.hpp"
#include "common/cplx_ops.hpp"
#include "evaluator/complex_log.hpp"
#include "evaluator/digamma.hpp"
#include "evaluator/f21.hpp"

namespace kestrom {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double EULER_GAMMA = 0.57721566490153286061;

// Digits the sums may lose to cancellation: a factor 1e3.
constexpr double MAX_LOSS = 1e3;
constexpr int MAX_TERMS = 100000;

// Large terms are carried scaled: a sum, its current term and its largest
// size are divided by 2^RESCALE_BITS together, and the logarithm counts it.
constexpr int RESCALE_BITS = 500;
constexpr double RESCALE_AT = 0x1p500;

struct ScaledSum {
  Complex S{0.0, 0.0};
  double big = 0.0;
  double log_scale = 0.0;

  void rescale(Complex& t) {
    if (!(std::abs(t) > RESCALE_AT)) return;
    t = std::ldexp(1.0, -RESCALE_BITS) * t;
    S = std::ldexp(1.0, -RESCALE_BITS) * S;
    big = std::ldexp(big, -RESCALE_BITS);
    log_scale += RESCALE_BITS * 0.69314718055994530942;
  }
  // rescale(t), and |t| after it.
  double rescaled_abs(Complex& t) {
    const double at = std::abs(t);
    if (!(at > RESCALE_AT)) return at;
    rescale(t);
    return std::abs(t);
  }
  // ln S and ln of the parts' largest size (for the error of the whole),
  // or false when the sum is not finite.
  bool log(Complex& out, double& ln_big) const {
    if (!finite(S) || !std::isfinite(big)) return false;
    out = std::log(S) + log_scale;
    ln_big = std::log(big) + log_scale;
    return true;
  }
};

// ln of the finite sum and of its largest term.
bool finite_sum(const Complex& a, const Complex& b, int m, const Complex& w, Complex& lnS,
                double& ln_big) {
  Complex t(1.0, 0.0);
  ScaledSum sum;
  sum.S = t;
  sum.big = 1.0;
  for (int n = 0; n + 1 < m; ++n) {
    const double dn = n;
    t = cdiv(cmul(cmul(t, a + dn), cmul(b + dn, w)), Complex((dn + 1.0) * (1.0 - m + dn), 0.0));
    sum.S += t;
    sum.big = std::fmax(sum.big, std::abs(t));
    sum.rescale(t);
  }
  return sum.log(lnS, ln_big);
}

// ln of the series with the digamma terms and of its parts' largest size, or
// false when it does not settle within MAX_TERMS. lw = ln w. The moduli
// behind its decisions (the largest size, the end, the rescaling) are
// bounded first and formed by std::abs only where the bounds leave the
// decision open: the decisions, and so the sum, are those of the moduli.
bool log_series(const Complex& a, const Complex& b, int m, const Complex& w, const Complex& lw,
                Complex& lnS, double& ln_big) {
  const double rw = std::abs(w);
  const Complex am = a + static_cast<double>(m), bm = b + static_cast<double>(m);
  double psi_n1 = -EULER_GAMMA;  // psi(n + 1)
  double psi_nm1 = -EULER_GAMMA;  // psi(n + m + 1)
  for (int k = 1; k <= m; ++k) psi_nm1 += 1.0 / k;
  Complex psi_a = digamma(am), psi_b = digamma(bm);
  Complex p(1.0, 0.0);  // (a+m)_n (b+m)_n / (n! (m+1)_n) w^n, scaled
  AbsBounds bp{1.0, 1.0};  // of |p|
  double ap = 1.0;         // |p| where formed, else negative
  const double alw = std::abs(lw);
  ScaledSum sum;
  for (int n = 0; n < MAX_TERMS; ++n) {
    const Complex bracket = lw - (psi_n1 + psi_nm1) + psi_a + psi_b;
    const Complex t = cmul(p, bracket);
    sum.S += t;
    // The size the parts of the term had before they cancelled.
    const double known = alw + std::fabs(psi_n1) + std::fabs(psi_nm1);
    const AbsBounds ba = abs_bounds(psi_a), bb = abs_bounds(psi_b);
    const double scale_lo = bp.lo * (known + ba.lo + bb.lo);
    const double scale_hi = bp.hi * (known + ba.hi + bb.hi);
    bool formed = false;
    double scale = 0.0;
    const auto exact_scale = [&] {
      if (!formed) {
        if (ap < 0.0) ap = std::abs(p);
        scale = ap * (known + std::abs(psi_a) + std::abs(psi_b));
        formed = true;
      }
      return scale;
    };
    if (!(scale_hi <= sum.big)) sum.big = max_of(sum.big, exact_scale());

    const double dn = n;
    const Complex ratio = cdiv(cmul(am + dn, bm + dn), Complex((dn + 1.0) * (dn + m + 1.0), 0.0));
    // The end: the tail's bound against the sum.
    const AbsBounds br = abs_bounds(ratio), bs = abs_bounds(sum.S);
    const double q_lo = max_of(br.lo * rw, rw);
    const double q_hi = max_of(br.hi * rw, rw);
    const bool goes_on = q_lo >= 1.0 || scale_lo * q_lo / (1.0 - q_lo) > 0x1p-56 * bs.hi;
    bool ends = !goes_on && q_hi < 1.0 && scale_hi * q_hi / (1.0 - q_hi) <= 0x1p-56 * bs.lo;
    if (!goes_on && !ends) {
      const double q = max_of(std::abs(ratio) * rw, rw);
      ends = q < 1.0 && exact_scale() * q / (1.0 - q) <= 0x1p-56 * std::abs(sum.S);
    }
    if (ends) return sum.log(lnS, ln_big);
    if (!finite(sum.S)) return false;
    p = cmul(p, cmul(ratio, w));
    bp = abs_bounds(p);
    if (bp.hi <= RESCALE_AT) {
      ap = -1.0;
    } else {
      ap = sum.rescaled_abs(p);
      bp = {ap, ap};
    }
    psi_n1 += 1.0 / (dn + 1.0);
    psi_nm1 += 1.0 / (dn + m + 1.0);
    psi_a += cdiv(Complex(1.0, 0.0), am + dn);
    psi_b += cdiv(Complex(1.0, 0.0), bm + dn);
  }
  return false;
}

}  // namespace

bool f21_integer_log(const Complex& a0, const Complex& b0, int m0, const Complex& z,
                     Complex& out) {
  // The finite sum has |m| terms: beyond MAX_TERMS the expansion takes over.
  if (m0 > MAX_TERMS || m0 < -MAX_TERMS) return false;
  const Complex w(1.0 - z.real(), 0.0 - z.imag());
  const Complex lw = std::log(w);
  Complex a = a0, b = b0;
  int m = m0;
  Complex pre(0.0, 0.0);
  if (m < 0) {
    pre = static_cast<double>(m) * lw;
    a = b0 + static_cast<double>(m);
    b = a0 + static_cast<double>(m);
    m = -m;
  }
  const Complex c = a + b + static_cast<double>(m);
  const Complex lc = log_gamma(c);

  Complex L[2];
  double E[2];  // ln of each part's largest size: its rounding is that times 2^-53
  int n = 0;
  if (m > 0) {
    Complex lnS1;
    double big1 = 0.0;
    if (!finite_sum(a, b, m, w, lnS1, big1)) return false;
    const Complex pre1 = log_gamma(Complex(m, 0.0)) + lc - log_gamma(a + static_cast<double>(m)) -
                         log_gamma(b + static_cast<double>(m));
    L[n] = pre1 + lnS1;
    E[n++] = pre1.real() + big1;
  }
  Complex lnS2;
  double big2 = 0.0;
  if (!log_series(a, b, m, w, lw, lnS2, big2)) return false;
  const Complex pre2 = lc - log_gamma(a) - log_gamma(b) - log_gamma(Complex(m + 1.0, 0.0)) +
                       static_cast<double>(m) * lw + Complex(0.0, (m + 1) % 2 == 0 ? 0.0 : PI);
  L[n] = pre2 + lnS2;
  E[n++] = pre2.real() + big2;
  const Complex sum = log_sum_exp(L, n);
  // The parts' rounding, against the result: where cancellation inside a
  // sum or between the two would cost more than MAX_LOSS, the expansion
  // takes over. A part whose factor is tiny may cancel freely.
  const double e = std::fmax(E[0], n == 2 ? E[1] : -INFINITY);
  if (!std::isfinite(sum.real()) || e - sum.real() > std::log(MAX_LOSS)) return false;
  out = pre + sum;
  return true;
}

}  // namespace kestrom
