// pFq at z = 1 by the series and its remainder in inverse factorials.
#include "evaluator/pfq_at_one.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "evaluator/dd_series.hpp"

namespace kestrom {

namespace {

// Coefficients of prod (n + r_i), lowest first.
std::vector<Complex> poly(const Complex* r, int m) {
  std::vector<Complex> p{Complex(1.0, 0.0)};
  for (int i = 0; i < m; ++i) {
    std::vector<Complex> next(p.size() + 1, Complex(0.0, 0.0));
    for (std::size_t k = 0; k < p.size(); ++k) {
      next[k] += r[i] * p[k];
      next[k + 1] += p[k];
    }
    p = next;
  }
  return p;
}

constexpr int KMAX = 60;

}  // namespace

bool pfq_at_one(const Complex* a, const Complex* b, int q, Complex& sum, double& err) {
  const int p = q + 1;
  Complex s(0.0, 0.0);
  double size = 0.0;
  for (int j = 0; j < q; ++j) s += b[j], size += std::abs(b[j]);
  for (int i = 0; i < p; ++i) s -= a[i], size += std::abs(a[i]);
  if (!(s.real() > 0.0)) return false;
  const std::vector<Complex> pa = poly(a, p), pb = poly(b, q);
  // c_k from sum_k c_k E_k(n) u_k(n) = 0, E_k(n) = prod (n + b_j)(n - s - k) - prod (n + a_i),
  // with n u_m = u_{m-1} + (s + m) u_m; E_k has degree q and leading coefficient -k.
  // e[k][d] is the coefficient of u_{k-q+d} in E_k u_k.
  std::vector<std::vector<Complex>> e(KMAX + 1);
  for (int k = 0; k <= KMAX; ++k) {
    std::vector<Complex> E(q + 2, Complex(0.0, 0.0));
    for (int d = 0; d <= q; ++d) {
      E[d + 1] += pb[d];
      E[d] -= (s + static_cast<double>(k)) * pb[d];
    }
    for (int d = 0; d <= p; ++d) E[d] -= pa[d];
    std::vector<Complex> x(q + 1, Complex(0.0, 0.0));  // over m = k - q .. k
    x[q] = E[q];
    for (int d = q - 1; d >= 0; --d) {
      std::vector<Complex> y(q + 1, Complex(0.0, 0.0));
      for (int i = 0; i <= q; ++i) {
        const int m = k - q + i;
        if (i > 0) y[i - 1] += x[i];
        y[i] += (s + static_cast<double>(m)) * x[i];
      }
      y[q] += E[d];
      x = y;
    }
    e[k] = x;
  }
  std::vector<Complex> c(KMAX + 1, Complex(0.0, 0.0));
  c[0] = Complex(1.0, 0.0);
  for (int m = 1 - q; m + q <= KMAX; ++m) {
    Complex acc(0.0, 0.0);
    for (int k = std::max(0, m); k < m + q; ++k) acc += c[k] * e[k][m - k + q];
    c[m + q] = acc / static_cast<double>(m + q);
  }
  // N: large against the parameters, so that the expansion's terms fall.
  for (int N : {64, 256, 1024}) {
    if (N < 4.0 * (size + std::abs(s))) continue;
    Complex head, tN;
    double herr = 0.0;
    if (!pfq_partial_dd(a, b, q, Complex(1.0, 0.0), N, head, herr, tN)) return false;
    Complex num(0.0, 0.0), den(0.0, 0.0), w(1.0, 0.0);
    double best = INFINITY, cut = INFINITY;
    int kbest = -1;
    for (int k = 0; k <= KMAX; ++k) {
      const Complex term = c[k] * w;
      const double size_k = std::abs(term) / std::max(1.0, std::abs(s + static_cast<double>(k)));
      if (k > 2 && size_k > best) break;
      if (size_k < best) {
        best = size_k;
        kbest = k;
      }
      num += term / (s + static_cast<double>(k));
      den += term;
      cut = size_k;
      w /= static_cast<double>(N) - s - static_cast<double>(k) - 1.0;
    }
    (void)kbest;
    const double share = cut / std::min(std::abs(den), std::abs(num) + 1e-300);
    const Complex tail = tN * static_cast<double>(N) * num / den;
    const double terr = 10.0 * std::abs(tail) * share + 4e-16 * std::abs(tail);
    if (!(share < 1e-14) && N < 1024) continue;
    sum = head + tail;
    err = herr + terr;
    return std::isfinite(err);
  }
  return false;
}

}  // namespace kestrom
