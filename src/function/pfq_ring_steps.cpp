// pFq with p = q + 1 near the unit circle, where the series at 1/z converge slowly: Taylor steps
// of its differential equation
//
//   [theta prod_j (theta + b_j - 1) - z prod_i (theta + a_i)] f = 0,  theta = z d/dz,
//
// written as sum_k C_k(z) D^k f = 0 with C_k(z) = alpha_k z^k - beta_k z^(k+1) (theta^m =
// sum_k S(m, k) z^k D^k, S the Stirling numbers of the second kind), C_p = z^p (1 - z). The
// derivatives start at z0 (|z0| = start) from plain series, f^(m) = prod (a)_m / prod (b)_m
// pFq(a + m; b + m; z0). Each step is at most half the distance to 0 and 1; a path near the
// positive axis goes round 1 on the side of z (below it on the cut). Long double throughout.
#include <cmath>
#include <complex>
#include <vector>

#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "function/layer.hpp"
#include "function/long_double.hpp"

namespace kestrom {

namespace {
constexpr int MAX_ORDER = 600;
constexpr double PI = 3.14159265358979323846;

// Coefficients of the polynomial prod (x + r_i), lowest first.
std::vector<LComplex> poly_from_roots(const std::vector<LComplex>& shifts) {
  std::vector<LComplex> c{1.0L};
  for (const LComplex& r : shifts) {
    std::vector<LComplex> n(c.size() + 1, 0.0L);
    for (std::size_t i = 0; i < c.size(); ++i) {
      n[i] += c[i] * r;
      n[i + 1] += c[i];
    }
    c = n;
  }
  return c;
}

struct Equation {
  int p = 0;
  std::vector<LComplex> alpha, beta;  // index k = 0..p

  // C_k(z0 + t) = sum_j c[k][j] t^j, j = 0..k+1.
  std::vector<std::vector<LComplex>> at(const LComplex& z0) const {
    std::vector<std::vector<LComplex>> c(p + 1);
    for (int k = 0; k <= p; ++k) {
      c[k].assign(k + 2, 0.0L);
      // z^k and z^(k+1) about z0 by the binomial theorem.
      long double binom = 1.0L;
      for (int j = 0; j <= k + 1; ++j) {
        if (j > 0) binom = binom * (k + 2 - j) / j;  // C(k+1, j)
        const LComplex zk1 = std::pow(z0, k + 1 - j);
        c[k][j] -= beta[k] * binom * zk1;
      }
      binom = 1.0L;
      for (int j = 0; j <= k; ++j) {
        if (j > 0) binom = binom * (k + 1 - j) / j;  // C(k, j)
        c[k][j] += alpha[k] * binom * std::pow(z0, k - j);
      }
    }
    return c;
  }
};

Equation equation(std::span<const Complex> a, std::span<const Complex> b) {
  Equation e;
  e.p = static_cast<int>(a.size());
  const int p = e.p;
  std::vector<LComplex> sa, sb{0.0L};
  for (const Complex& x : a) sa.push_back(lc(x));
  for (const Complex& x : b) sb.push_back(lc(x) - 1.0L);
  const std::vector<LComplex> A = poly_from_roots(sb), B = poly_from_roots(sa);  // in theta
  // Stirling numbers S(m, k), m, k <= p.
  std::vector<std::vector<long double>> S(p + 1, std::vector<long double>(p + 1, 0.0L));
  S[0][0] = 1.0L;
  for (int m = 1; m <= p; ++m) {
    for (int k = 1; k <= m; ++k) S[m][k] = k * S[m - 1][k] + S[m - 1][k - 1];
  }
  e.alpha.assign(p + 1, 0.0L);
  e.beta.assign(p + 1, 0.0L);
  for (int m = 0; m <= p; ++m) {
    for (int k = 0; k <= m; ++k) {
      e.alpha[k] += A[m] * S[m][k];
      e.beta[k] += B[m] * S[m][k];
    }
  }
  return e;
}

// n (n - 1) ... (n - m + 1)
long double falling(long double n, int m) {
  long double r = 1.0L;
  for (int i = 0; i < m; ++i) r *= n - i;
  return r;
}

// One step of length h from t0: d holds f^(m)(t0), m < p, and receives them at t0 + h.
bool step(const Equation& e, const LComplex& t0, const LComplex& h, std::vector<LComplex>& d,
          long double& loss) {
  const int p = e.p;
  const auto c = e.at(t0);
  std::vector<LComplex> g(p);  // g_n = f_n h^n
  long double fact = 1.0L;
  LComplex hp = 1.0L;
  for (int m = 0; m < p; ++m) {
    if (m > 0) fact *= m;
    g[m] = d[m] / fact * hp;
    hp *= h;
  }
  std::vector<LComplex> hpow(p + 3, 1.0L);
  for (int i = 1; i < p + 3; ++i) hpow[i] = hpow[i - 1] * h;
  long double top = 0.0L;
  for (const LComplex& x : g) top = std::fmax(top, std::abs(x));
  for (int N = 0; N < MAX_ORDER; ++N) {
    LComplex s = 0.0L;
    for (int k = 0; k <= p; ++k) {
      for (int j = (k == p ? 1 : 0); j <= k + 1 && j <= N; ++j) {
        s += c[k][j] * hpow[j + p - k] * falling(N - j + k, k) * g[N - j + k];
      }
    }
    const LComplex next = -s / (c[p][0] * falling(N + p, p));
    g.push_back(next);
    top = std::fmax(top, std::abs(next));
    // Settled: the last p coefficients below the unit of the value.
    if (N > 2 * p) {
      LComplex F = 0.0L;
      for (const LComplex& x : g) F += x;
      long double tail = 0.0L;
      for (int i = 0; i < p; ++i) tail += std::abs(g[g.size() - 1 - i]);
      if (tail <= LONG_UNIT * std::abs(F)) {
        for (int m = 0; m < p; ++m) {
          LComplex v = 0.0L;
          for (std::size_t n = m; n < g.size(); ++n) v += falling(static_cast<long double>(n), m) * g[n];
          d[m] = v / hpow[m];
        }
        loss += top / std::abs(F);
        return std::isfinite(static_cast<double>(std::abs(d[0])));
      }
    }
  }
  return false;
}

}  // namespace

bool pfq_ode_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z, Complex& out,
                 double* error, double start) {
  const int p = static_cast<int>(a.size());
  const double phi = z.imag() == 0.0 && z.real() > 0.0 ? -0.0 : std::arg(z);
  const bool round_one = std::fabs(phi) < PI / 6.0;
  const Complex z0 = round_one ? Complex(start, 0.0) : start * z / std::abs(z);
  // The derivatives at z0.
  std::vector<LComplex> d(p);
  std::vector<Complex> am(a.begin(), a.end()), bm(b.begin(), b.end());
  LComplex factor = 1.0L;
  double e0 = 0.0;
  for (int m = 0; m < p; ++m) {
    Complex L;
    double e = 0.0;
    if (factor == LComplex(0.0L, 0.0L)) {
      d[m] = 0.0L;
    } else {
      if (!plain_series_log(am, bm, z0, L, &e)) return false;
      d[m] = factor * std::exp(lc(L));
    }
    e0 = std::fmax(e0, e);
    for (auto& x : am) {
      factor *= lc(x);
      x += 1.0;
    }
    for (auto& x : bm) {
      factor /= lc(x);
      x += 1.0;
    }
  }
  const Equation eq = equation(a, b);
  LComplex t = lc(z0);
  long double loss = 0.0L;
  const auto along = [&](const LComplex& t0, const LComplex& h) { return step(eq, t0, h, d, loss); };
  if (round_one) {
    const LComplex way(1.0L, std::signbit(phi) ? -0.6L : 0.6L);
    if (!walk(t, way, 2000, along)) return false;
  }
  if (!walk(t, lc(z), 2000, along) || d[0] == LComplex(0.0L, 0.0L)) return false;
  const LComplex L = std::log(d[0]);
  out = principal_log(Complex(static_cast<double>(L.real()), static_cast<double>(L.imag())));
  *error = e0 + static_cast<double>(8.0L * LONG_UNIT * loss) + 1e-17;
  return std::isfinite(out.real());
}

Complex checked_ode_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                        bool& ok, double* error) {
  Complex L1, L2;
  double e1 = 0.0, e2 = 0.0;
  ok = pfq_ode_log(a, b, z, L1, &e1, 0.5) && pfq_ode_log(a, b, z, L2, &e2, 0.35);
  if (!ok) return {};
  Complex d = L1 - L2;
  d = principal_log(d);  // the same value up to 2 pi i
  *error = std::fmax(std::fmax(e1, e2), std::abs(d));
  return L1;
}

Complex with_second_opinion(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                            Complex out, double error, const char* form) {
  if (error > CONTINUED_TOLERANCE && std::abs(z) < ODE_SECOND_OPINION) {
    bool ok = false;
    double e = 0.0;
    const Complex L = checked_ode_log(a, b, z, ok, &e);
    if (ok && e < error) {
      out = L;
      error = e;
      form = "THE DIFFERENTIAL EQUATION OF PFQ";
    }
  }
  continued_accuracy_record(form, error);
  return out;
}

}  // namespace kestrom
