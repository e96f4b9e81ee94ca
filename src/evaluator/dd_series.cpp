// pFq, p = q + 1, summed in double-double arithmetic.
#include "evaluator/dd_series.hpp"

#include <cmath>
#include <limits>

namespace kestrom {

namespace {

constexpr double U = std::numeric_limits<double>::epsilon() / 2.0;
// The relative error of one double-double operation, with margin.
constexpr double UDD = 16.0 * U * U;

struct DD {
  double hi = 0.0, lo = 0.0;
};

// Exact when |a| >= |b|, so callers pass a leading part and its small correction.
DD quick_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Exact for either order of magnitudes: the sum and its rounding error together equal a + b, short
// of overflow.
DD two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// The low parts get their own two_sum and the result is renormalised twice, so digits survive when
// the high parts cancel.
DD operator+(const DD& x, const DD& y) {
  DD s = two_sum(x.hi, y.hi);
  DD t = two_sum(x.lo, y.lo);
  s.lo += t.hi;
  s = quick_two_sum(s.hi, s.lo);
  s.lo += t.lo;
  return quick_two_sum(s.hi, s.lo);
}

DD operator-(const DD& x) { return {-x.hi, -x.lo}; }
DD operator-(const DD& x, const DD& y) { return x + (-y); }

DD operator*(const DD& x, const DD& y) {
  const double p = x.hi * y.hi;
  // The fused operation yields the exact rounding error of p; the product of the two low parts is
  // below the working precision and is left out.
  double e = std::fma(x.hi, y.hi, -p);
  e += x.hi * y.lo + x.lo * y.hi;
  return quick_two_sum(p, e);
}

// Long division: each quotient digit comes from the remainder the previous ones leave, and the
// three are then added.
DD operator/(const DD& x, const DD& y) {
  const double q1 = x.hi / y.hi;
  DD r = x - y * DD{q1, 0.0};
  const double q2 = r.hi / y.hi;
  r = r - y * DD{q2, 0.0};
  const double q3 = r.hi / y.hi;
  DD q = quick_two_sum(q1, q2);
  return q + DD{q3, 0.0};
}

struct CDD {
  DD re, im;
};

CDD operator+(const CDD& x, const CDD& y) { return {x.re + y.re, x.im + y.im}; }
CDD operator*(const CDD& x, const CDD& y) {
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}
CDD operator/(const CDD& x, const CDD& y) {
  const DD d = y.re * y.re + y.im * y.im;
  const CDD n = {x.re * y.re + x.im * y.im, x.im * y.re - x.re * y.im};
  return {n.re / d, n.im / d};
}

CDD from(const Complex& x) { return {{x.real(), 0.0}, {x.imag(), 0.0}}; }
// Keeps x + k without rounding, the part lost from hi going into lo, so parameters hold their
// digits as k grows.
CDD from(const Complex& x, double k) { return {two_sum(x.real(), k), {x.imag(), 0.0}}; }
double mod(const CDD& x) { return std::hypot(x.re.hi, x.im.hi); }
Complex to_complex(const CDD& x) { return {x.re.hi + x.re.lo, x.im.hi + x.im.lo}; }

// The terms of pFq(a; b; z), p = q + 1, one after another: t (from t_0 = 1)
// and et, a running bound on its rounding.
struct Terms {
  const Complex* a;
  const Complex* b;
  int q;
  CDD zz;
  // Per term: p + q + 1 products, one quotient (8 operations each), the sum.
  double gamma = 8.0 * (2 * q + 5) * UDD;
  CDD t = from(Complex(1.0, 0.0));
  double et = 0.0;
  double at = 0.0;  // |t|

  Terms(const Complex* a_, const Complex* b_, int q_, const Complex& z) : a(a_), b(b_), q(q_), zz(from(z)) {}

  // t_k to t_(k+1); false where it leaves the double range.
  bool next(int k) {
    const double dk = k;
    CDD num = zz, den = from(Complex(dk + 1.0, 0.0));
    for (int i = 0; i < q + 1; ++i) num = num * from(a[i], dk);
    for (int j = 0; j < q; ++j) den = den * from(b[j], dk);
    // For q = 1 and k = 0 this gives t_1 = z a[0] a[1] / b[0].
    t = t * (num / den);
    at = mod(t);
    if (!std::isfinite(at)) return false;
    // The inherited bound scales with the term ratio, widened for that ratio being formed in plain
    // doubles; gamma * at adds this step's own rounding.
    et = et * (mod(num) / mod(den)) * (1.0 + 4.0 * U) + gamma * at;
    return true;
  }
};

}  // namespace

bool pfq_series_dd(const Complex* a, const Complex* b, int q, const Complex& z, Complex& sum,
                   double& err) {
  const double rz = std::abs(z);
  Terms T(a, b, q, z);
  CDD s = T.t;
  double ssum = 0.0;
  for (int k = 0; k < 20000; ++k) {
    const double dk = k;
    if (!T.next(k)) return false;
    const double at = T.at, et = T.et;
    s = s + T.t;
    // Charges the error of the new term and that of adding it; t_0 = 1 is exact and needs no
    // charge.
    ssum += et + 4.0 * UDD * mod(s);
    // Every later ratio: |z| prod |a_j + n| / |b_j + n| times |a_p + n| / (n + 1), n > k.
    const double K = dk + 1.0;
    // Uses |a_j + n| / |b_j + n| <= 1 + |a_j - b_j| / |b_j + n|, with a[q] paired with n + 1. With
    // |z| = 0.5, a[q] = 3, K = 9 and the other pairs equal, rho = 0.5 (1 + 2/10) = 0.6, so the
    // tail is about 1.5 times the last term.
    double rho = rz * (1.0 + std::abs(a[q] - 1.0) / (K + 1.0));
    bool bounded = true;
    for (int j = 0; j < q && bounded; ++j) {
      const double d = K + b[j].real();
      // Once K + Re b_j is positive it only grows with n, so the bound taken at K holds for later
      // ratios too.
      bounded = d > 0.0;
      rho *= 1.0 + std::abs(a[j] - b[j]) / d;
    }
    // Not a failure: rho falls towards |z| as k grows, so a later term may pass. The negated test
    // also rejects NaN.
    if (!bounded || !(rho < 1.0)) continue;
    const double tail = (at + et) * (1.0 + 4.0 * U) * rho / (1.0 - rho);
    const double ms = mod(s);
    // A zero term ends the series, since each later term is a multiple of it.
    if (tail <= 0.25 * U * ms || at == 0.0) {
      sum = to_complex(s);
      err = ssum + tail + 2.0 * U * std::abs(sum);
      return std::isfinite(err);
    }
  }
  return false;
}

bool pfq_partial_dd(const Complex* a, const Complex* b, int q, const Complex& z, int N,
                    Complex& sum, double& err, Complex& next) {
  Terms T(a, b, q, z);
  // Starts at zero, not t_0, as T runs one term ahead of the sum: N = 1 gives sum = 1 and next =
  // t_1.
  CDD s{};
  double ssum = 0.0;
  for (int k = 0; k < N; ++k) {
    s = s + T.t;
    ssum += T.et + 4.0 * UDD * mod(s);
    if (!T.next(k)) return false;
  }
  sum = to_complex(s);
  next = to_complex(T.t);
  // Covers rounding only; the terms from index N on are not part of this bound.
  err = ssum + 2.0 * U * std::abs(sum);
  return std::isfinite(err);
}

}  // namespace kestrom
