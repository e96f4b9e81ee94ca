// Taylor steps along a linear differential equation with polynomial
// coefficients; see ode_continuation.hpp.
//
// A step from c to c + h works in u = (z - c) / h, where the step is u = 1 and
// the nearest singular point lies at |u| = rho >= 1/ratio. The Taylor
// coefficients g_k of a solution in u follow from the recurrence of the
// equation sum_j Q_j(u) G^(j)(u) = 0. Their majorant: Q_n = lead prod (1 - u/s)
// over its d roots, |s| >= rho, so 1/Q_n is majorized by
// 1/(|lead| (1 - u/rho)^d), and G^(n) = -(1/Q_n) sum_{j<n} Q_j G^(j) gives,
// by induction over the coefficients, |g_k| <= C nu^k for every k once
//   (1 - 1/(rho nu))^-d sum_{j<n, m} |q_jm / lead| nu^(j-m-n) / prod_{l=j+1..n} (K + l) <= 1
// for the equation indices K on, with C the largest |g_k| / nu^k computed
// (1/rho < nu < 1). The remainder is then a geometric tail. The n basis
// solutions give the step's transfer matrix, through which the errors
// carried in pass.
#include "evaluator/ode_continuation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/ln_abs_gamma.hpp"

namespace kestrom {

namespace {

constexpr double U = std::numeric_limits<double>::epsilon() / 2.0;

// Coefficients of prod (x + r_i), lowest first.
std::vector<Complex> poly_from_roots(const std::vector<Complex>& r) {
  std::vector<Complex> p{Complex(1.0, 0.0)};
  for (const Complex& x : r) {
    std::vector<Complex> next(p.size() + 1, Complex(0.0, 0.0));
    for (std::size_t k = 0; k < p.size(); ++k) {
      next[k] += x * p[k];
      next[k + 1] += p[k];
    }
    p = next;
  }
  return p;
}

// P(c + t) as a polynomial in t (Taylor shift by Horner's scheme).
std::vector<Complex> shift(const std::vector<Complex>& p, const Complex& c) {
  std::vector<Complex> q(p);
  const std::size_t n = q.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t k = n - 1; k > i; --k) q[k - 1] += c * q[k];
  }
  return q;
}

double log_binom(int k, int l) {
  return ln_abs_gamma(k + 1.0) - ln_abs_gamma(l + 1.0) - ln_abs_gamma(k - l + 1.0);
}

// log_binom(k, l) and its exponential for l < n, formed once per
// continuation: every step and basis solution reads the same rows.
class Binomials {
 public:
  explicit Binomials(int n) : n_(n) {}
  // exp(log_binom(k, l)) at [l], l < n (0 where l > k).
  const double* row(int k) {
    fill(k);
    return v_.data() + static_cast<std::size_t>(k) * n_;
  }
  double log_at(int k, int l) {
    fill(k);
    return lv_[static_cast<std::size_t>(k) * n_ + l];
  }

 private:
  void fill(int k) {
    while (static_cast<int>(v_.size()) <= k * n_) {
      const int r = static_cast<int>(v_.size()) / n_;
      for (int l = 0; l < n_; ++l) {
        const double lb = l <= r ? log_binom(r, l) : -INFINITY;
        lv_.push_back(lb);
        v_.push_back(l <= r ? std::exp(lb) : 0.0);
      }
    }
  }
  int n_;
  std::vector<double> v_, lv_;
};

// The majorant's trial rates nu = (1/rho)^theta, the first that holds is taken.
constexpr double THETAS[] = {0.25, 0.4, 0.55, 0.7, 0.85};
constexpr int NTHETA = 5;

// One Taylor step from s.z to s.z + h. False where the remainder cannot be
// bounded within max_terms terms.
bool step(const LinearOde& ode, OdeState& s, const Complex& h, double R, double tol,
          int max_terms, Binomials& binom, OdeStepCount* count) {
  // The nearest singular point in units of the step.
  const double rho_u = R / std::abs(h);
  const int n = ode.order;
  // Coefficients of the equation in u: qt[j][m] = [t^m] P_j(c + t) h^(m - j).
  std::vector<std::vector<Complex>> qt(n + 1);
  std::vector<std::vector<double>> qa(n + 1);
  int deg = 0;
  for (int j = 0; j <= n; ++j) {
    qt[j] = shift(ode.P[j], s.z);
    for (std::size_t m = 0; m < qt[j].size(); ++m) {
      qt[j][m] *= std::pow(h, static_cast<int>(m) - j);
    }
    qa[j].resize(qt[j].size());
    for (std::size_t m = 0; m < qt[j].size(); ++m) qa[j][m] = std::abs(qt[j][m]);
    deg = std::max(deg, static_cast<int>(qt[j].size()) - 1 - j);
  }
  const Complex lead = qt[n][0];
  if (!(std::abs(lead) > 0.0)) return false;
  const double alead = std::abs(lead);
  // The degree of P_n: its roots, each at least R from the centre.
  int lead_roots = 0;
  for (std::size_t m = 0; m < ode.P[n].size(); ++m) {
    if (ode.P[n][m] != Complex(0.0, 0.0)) lead_roots = static_cast<int>(m);
  }
  // Relative rounding of one recurrence entry and of the shifted coefficients.
  const double gamma = (4.0 * (n + 2) * (deg + n + 2) + 8.0 * (n + 2)) * U;

  // The trial rates, their logarithms, and the powers v^(j - m - n) the
  // majorant's test reads (exponents from -(n + qa[j].size() - 1) to -1).
  int emax = 0;
  for (int j = 0; j < n; ++j) {
    emax = std::max(emax, n + static_cast<int>(qa[j].size()) - 1 - j);
  }
  double vt[NTHETA], lvt[NTHETA], factor[NTHETA];
  std::vector<double> vpow(static_cast<std::size_t>(NTHETA) * (emax + 1));
  for (int t = 0; t < NTHETA; ++t) {
    vt[t] = std::pow(1.0 / rho_u, THETAS[t]);
    lvt[t] = std::log(vt[t]);
    factor[t] = std::pow(1.0 - 1.0 / (rho_u * vt[t]), -lead_roots);
    for (int e = 1; e <= emax; ++e) vpow[t * (emax + 1) + e] = std::pow(vt[t], -e);
  }

  std::vector<Complex> T(static_cast<std::size_t>(n) * n);
  std::vector<double> dT(static_cast<std::size_t>(n) * n);
  std::vector<Complex> g;
  std::vector<double> e, ag;
  g.reserve(256);
  e.reserve(256);
  ag.reserve(256);
  for (int col = 0; col < n; ++col) {
    g.assign(n, Complex(0.0, 0.0));
    e.assign(n, 0.0);
    g[col] = Complex(1.0, 0.0);
    ag.assign(n, 0.0);
    ag[col] = 1.0;
    std::vector<Complex> sum(n, Complex(0.0, 0.0));
    std::vector<double> mag(n, 0.0), rnd(n, 0.0), tail(n, 0.0);
    for (int k = 0; k < n; ++k) {
      const double* bk = binom.row(k);
      for (int l = 0; l <= k; ++l) {
        sum[l] += bk[l] * g[k];
        mag[l] += bk[l] * ag[k];
      }
    }
    // max over k of ln(|g_k| + e_k) - k ln nu for each trial rate, kept as
    // the terms come (fmax is exact, so the order does not matter).
    double logCt[NTHETA];
    std::fill(logCt, logCt + NTHETA, -INFINITY);
    int bounded = 0;  // indices below this are in logCt
    bool done = false;
    for (int M = n; M <= max_terms; ++M) {
      // g[M] from the equation of index N = M - n.
      const int N = M - n;
      Complex acc(0.0, 0.0);
      double aerr = 0.0;
      for (int j = 0; j <= n; ++j) {
        for (std::size_t m = 0; m < qt[j].size(); ++m) {
          if (j == n && m == 0) continue;
          const int idx = N - static_cast<int>(m) + j;
          if (idx < 0) continue;
          double ff = 1.0;
          for (int l = 0; l < j; ++l) ff *= static_cast<double>(idx - l);
          acc += qt[j][m] * ff * g[idx];
          aerr += qa[j][m] * std::fabs(ff) * ag[idx];
        }
      }
      double ffn = 1.0;
      for (int l = 0; l < n; ++l) ffn *= static_cast<double>(M - l);
      const Complex gm = -acc / (lead * ffn);
      const double agm = std::abs(gm);
      g.push_back(gm);
      ag.push_back(agm);
      // Rounding, measured rather than proven: the recurrence's solutions all
      // decay at the rate of the nearest singular point, so an error made at
      // one index grows no faster than the terms; each index's own error is
      // counted once for every index after it.
      e.push_back(gamma * (M + 1.0) * (aerr / (alead * ffn) + agm));
      const double* bk = binom.row(M);
      for (int l = 0; l < n; ++l) {
        sum[l] += bk[l] * gm;
        mag[l] += bk[l] * agm;
        rnd[l] += bk[l] * e[M];
      }
      // The remainder after index M: |g_k| <= C nu^k for every k, by
      // induction from the equation indices K on.
      const int K = M + 1 - n;
      if (K < 2 || (M % 4) != 0) continue;
      int tn = -1;
      for (int t = 0; t < NTHETA; ++t) {
        double S = 0.0;
        for (int j = 0; j < n; ++j) {
          double den = alead;
          for (int l = j + 1; l <= n; ++l) den *= static_cast<double>(K + l);
          for (std::size_t m = 0; m < qa[j].size(); ++m) {
            S += qa[j][m] * (1.0 + gamma) * vpow[t * (emax + 1) + (n + static_cast<int>(m) - j)] / den;
          }
        }
        S *= factor[t];
        if (S <= 1.0) {
          tn = t;
          break;
        }
      }
      if (tn < 0) continue;
      for (; bounded <= M; ++bounded) {
        const double bound = ag[bounded] + e[bounded];
        if (!(bound > 0.0)) continue;
        const double lb = std::log(bound);
        for (int t = 0; t < NTHETA; ++t) logCt[t] = std::fmax(logCt[t], lb - bounded * lvt[t]);
      }
      const double logC = logCt[tn];
      const double lam = vt[tn];
      bool ok = true;
      for (int l = 0; l < n && ok; ++l) {
        if (logC == -INFINITY) {
          tail[l] = 0.0;
          continue;
        }
        const double rho = lam * (M + 2.0) / (M + 2.0 - l);
        if (!(rho < 1.0)) {
          ok = false;
          break;
        }
        tail[l] = std::exp(logC + (M + 1) * lvt[tn] + binom.log_at(M + 1, l)) / (1.0 - rho);
        ok = tail[l] <= tol * mag[l] || tail[l] == 0.0;
      }
      if (ok) {
        done = true;
        if (count) count->terms += M + 1;
        break;
      }
    }
    if (!done) return false;
    for (int l = 0; l < n; ++l) {
      // Back from u to z: d_l = sum_k ... h^(-l), column col scaled by h^col.
      const Complex scale = std::pow(h, col - l);
      const double as = std::abs(scale);
      T[l * n + col] = sum[l] * scale;
      dT[l * n + col] = (tail[l] + rnd[l] + 2.0 * n * U * mag[l]) * as;
    }
  }
  std::vector<Complex> d(n, Complex(0.0, 0.0));
  std::vector<double> err(n, 0.0);
  for (int l = 0; l < n; ++l) {
    double mag = 0.0;
    for (int i = 0; i < n; ++i) {
      const Complex t = T[l * n + i] * s.d[i];
      d[l] += t;
      mag += std::abs(t);
      err[l] += (std::abs(T[l * n + i]) + dT[l * n + i]) * s.err[i] + dT[l * n + i] * std::abs(s.d[i]);
    }
    err[l] += 4.0 * n * U * mag;
  }
  s.z += h;
  s.d = d;
  s.err = err;
  if (count) ++count->steps;
  return true;
}

}  // namespace

LinearOde pfq_ode(const Complex* a, int p, const Complex* b, int q) {
  const int n = q + 1;
  // alpha(theta) = theta prod (theta + b_j - 1), beta(theta) = prod (theta + a_i).
  std::vector<Complex> rb{Complex(0.0, 0.0)};
  for (int j = 0; j < q; ++j) rb.push_back(b[j] - 1.0);
  std::vector<Complex> ra(a, a + p);
  const std::vector<Complex> alpha = poly_from_roots(rb), beta = poly_from_roots(ra);
  // theta^k = sum_j S(k, j) z^j D^j (Stirling numbers of the second kind).
  std::vector<std::vector<double>> S(n + 1, std::vector<double>(n + 1, 0.0));
  S[0][0] = 1.0;
  for (int k = 1; k <= n; ++k) {
    for (int j = 1; j <= k; ++j) S[k][j] = j * S[k - 1][j] + S[k - 1][j - 1];
  }
  LinearOde ode;
  ode.order = n;
  ode.P.assign(n + 1, std::vector<Complex>(n + 2, Complex(0.0, 0.0)));
  for (int j = 0; j <= n; ++j) {
    Complex A(0.0, 0.0), B(0.0, 0.0);
    for (int k = j; k < static_cast<int>(alpha.size()); ++k) A += alpha[k] * S[k][j];
    for (int k = j; k < static_cast<int>(beta.size()); ++k) B += beta[k] * S[k][j];
    ode.P[j][j] += A;
    ode.P[j][j + 1] -= B;
  }
  ode.singular.push_back(Complex(0.0, 0.0));
  if (p == q + 1) ode.singular.push_back(Complex(1.0, 0.0));
  return ode;
}

bool ode_continue(const LinearOde& ode, OdeState& s, const Complex& to, double ratio, double tol,
                  int max_terms, OdeStepCount* count) {
  for (const Complex& x : ode.singular) {
    if (to == x) return false;
  }
  Binomials binom(ode.order);
  for (int it = 0; it < 400; ++it) {
    double R = INFINITY;
    for (const Complex& x : ode.singular) R = std::fmin(R, std::abs(s.z - x));
    if (!(R > 0.0)) return false;
    const Complex rest = to - s.z;
    const double dist = std::abs(rest);
    if (dist == 0.0) return true;
    const double reach = ratio * R;
    const bool last = dist <= reach;
    // Each step ends on a double, and h is the exact difference to it (the
    // ends lie close), so that the point the sum is taken at is the one kept.
    const Complex next = last ? to : s.z + rest * (reach / dist);
    const Complex h = next - s.z;
    if (!step(ode, s, h, R, tol, max_terms, binom, count)) return false;
    s.z = next;
    if (last) return true;
  }
  return false;
}

}  // namespace kestrom
