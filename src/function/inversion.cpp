// pFq with p = q + 1 and |z| > 1, as the sum over j of
//
//   prod_{k!=j} G(a_k - a_j) / G(a_k)  prod_i G(b_i) / G(b_i - a_j)  (-z)^(-a_j)
//     pFq(a_j, 1 + a_j - b; 1 + a_j - a_k (k != j); 1/z),
//
// each part a logarithm. Where two numerator parameters differ by an integer (or nearly) the parts
// have poles that cancel; there the function is the mean over a circle of numerator parameters
// moved apart, a_j + delta s_j, which is exact for the analytic function of delta up to the rule's
// error (estimated from half the nodes).
#include <cmath>
#include <vector>

#include "common/format.hpp"
#include "common/stop.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/pfq.hpp"
#include "function/layer.hpp"

namespace kestrom {

namespace {

// Closer to the unit circle than this the 1/z series are too slow for the plain sum, and pfq's
// sum of them is slower still; with the circle of parameters (32 times the series) the limit is
// lower.
constexpr double RING_LIMIT = 0.99;
constexpr double RING_LIMIT_CIRCLE = 0.995;

[[noreturn]] void ring_stop(const Complex& z) {
  StopRecords()
      .record("")
      .record(" PFQ AT Z=(" + fmt_e12(z.real()) + "," + fmt_e12(z.imag()) +
              "): THE SERIES AT 1/Z CONVERGE TOO SLOWLY")
      .record(" SO NEAR THE UNIT CIRCLE--NO VALUE IS RETURNED")
      .stop(StopKind::slow_convergence);
}

Parts inversion_parts(std::span<const Complex> a, std::span<const Complex> b,
                                     const Complex& z, int nterms, int nsig) {
  const std::size_t p = a.size(), q = b.size();
  const Complex lmz = log_minus_z(z);
  Complex w = 1.0 / z;
  Parts parts;
  std::vector<Complex> A(p), B(q);
  for (std::size_t j = 0; j < p; ++j) {
    Complex L = -a[j] * lmz;
    bool zero = false;
    for (std::size_t i = 0; i < q; ++i) {
      if (non_positive_integer(b[i] - a[j])) zero = true;  // 1/G(b_i - a_j) = 0
      L += log_gamma(b[i]);
    }
    if (zero) continue;
    for (std::size_t i = 0; i < q; ++i) L -= log_gamma(b[i] - a[j]);
    A[0] = a[j];
    std::size_t n = 0;
    for (std::size_t k = 0; k < p; ++k) {
      if (k == j) continue;
      L += log_gamma(a[k] - a[j]) - log_gamma(a[k]);
      B[n++] = 1.0 + a[j] - a[k];
    }
    for (std::size_t i = 0; i < q; ++i) A[i + 1] = 1.0 + a[j] - b[i];
    Complex h;
    double e = 0.0;
    if (!plain_series_log(A, std::span<const Complex>(B.data(), q), w, h, &e)) {
      if (std::abs(w) > RING_LIMIT) ring_stop(z);
      Complex W = w;
      int ns = nsig;
      h = pfq(A.data(), B.data(), static_cast<int>(p), static_cast<int>(q), W, 1, nterms, ns);
      e = PFQ_UNIT;
    }
    parts.unit = std::fmax(parts.unit, e);
    parts.L.push_back(L + h);
  }
  return parts;
}

}  // namespace

Complex inversion_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                      int nterms, int nsig) {
  refuse_denominator_poles(b);
  const std::size_t p = a.size();
  if (std::abs(z) < (p > 2 ? ODE_RING : 1.0 / PLAIN_LIMIT)) {
    Complex L;
    double e = 0.0;
    if (pfq_ode_log(a, b, z, L, &e)) {
      continued_accuracy_record("THE DIFFERENTIAL EQUATION OF PFQ", e);
      return L;
    }
  }
  double error = 0.0;
  Complex out;
  if (least_integer_distance(a) >= PARAMETER_BAND) {
    out = sum_of_parts(inversion_parts(a, b, z, nterms, nsig), &error);
  } else {
    // s_j spread over [-1/2, 1/2]: on the circle every difference moves by r (s_j - s_k), at
    // least r / (p - 1), away from the integer it was near.
    if (std::abs(z) * RING_LIMIT_CIRCLE < 1.0) ring_stop(z);
    const double r = std::fmin(0.8, std::fmax(0.4, 0.15 * static_cast<double>(p - 1)));
    std::vector<Complex> moved(a.begin(), a.end());
    out = circle_mean_log(
        [&](const Complex& delta) {
          for (std::size_t j = 0; j < p; ++j) {
            moved[j] = a[j] + delta * (static_cast<double>(j) / static_cast<double>(p - 1) - 0.5);
          }
          return inversion_parts(moved, b, z, nterms, nsig);
        },
        r, &error);
  }
  return with_second_opinion(a, b, z, out, error, "THE 1/Z FORM CANCELS");
}

}  // namespace kestrom
