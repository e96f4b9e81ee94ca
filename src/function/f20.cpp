// 2F0(a, b;; z) through Kummer's U at x = -1/z, as two 1F1:
//
//   2F0 = x^a [ G(b - a)/G(b) M(a, 1 + a - b, x) + G(a - b)/G(a) x^(b - a) M(b, 1 + b - a, x) ],
//
// each part a logarithm. For integer a - b (or near it) the parts' poles cancel: the mean over a
// circle of a - delta/2, b + delta/2. Off the positive real axis 2F0 is also the Borel sum
//
//   2F0 = 1/G(c) int_0^inf e^(-s) s^(c-1) (1 - z s)^(-d) ds,  {c, d} = {a, b}, Re c > 0,
//
// which has no cancellation: the trapezoidal rule after s = exp(u - e^(-u)) along a ray, whose
// error is estimated from the rule with twice the step; that route is taken where it is the more
// accurate. On the positive real axis the value is the limit from above, z + i0.
#include <cmath>
#include <vector>

#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/pfq.hpp"
#include "function/layer.hpp"

namespace kestrom {

namespace {

Parts f20_parts(const Complex& a, const Complex& b, const Complex& x, int nterms,
                               int nsig) {
  const Complex lx = std::log(x);
  Parts parts;
  const Complex pair[2][2] = {{a, b}, {b, a}};
  for (const auto& ab : pair) {
    const Complex& u = ab[0];
    const Complex& v = ab[1];
    if (non_positive_integer(v)) continue;  // 1/G(v) = 0
    const Complex A[1] = {u};
    const Complex B[1] = {1.0 + u - v};
    Complex h;
    double e = 0.0;
    if (!plain_series_log(A, B, x, h, &e)) {
      Complex X = x;
      int ns = nsig;
      h = pfq(A, B, 1, 1, X, 1, nterms, ns);
      e = PFQ_UNIT;
    }
    parts.unit = std::fmax(parts.unit, e);
    parts.L.push_back(u * lx + log_gamma(v - u) - log_gamma(v) + h);
  }
  return parts;
}

constexpr double PI = 3.14159265358979323846;
constexpr double BOREL_STEP = 1.0 / 32.0;
constexpr double BOREL_FROM = -8.0, BOREL_TO = 6.0;

// ln of the Borel integral, or false where it does not apply; *error its estimate. The ray of
// integration, s = e^(i phi) sigma, keeps an angle of pi/3 from the singular point s = 1/z: it
// turns away from the positive axis where 1/z lies within pi/3 of it, to the side that leaves 1/z
// where it is (on the axis itself, z + i0: the side mpmath takes).
bool borel_log(const Complex& c, const Complex& d, const Complex& z, Complex& out, double* error) {
  if (!(c.real() > 0.0)) return false;
  const double theta = z.imag() == 0.0 ? (z.real() > 0.0 ? -0.0 : PI) : std::arg(1.0 / z);
  double phi = 0.0;
  if (std::fabs(theta) < PI / 3.0) phi = std::signbit(theta) ? theta + PI / 3.0 : theta - PI / 3.0;
  const Complex omega = std::polar(1.0, phi);
  Complex fine{}, coarse{};
  int k = 0;
  for (double u = BOREL_FROM; u <= BOREL_TO; u += BOREL_STEP, ++k) {
    const double e = std::exp(-u);
    const double ls = u - e;  // ln sigma
    const double sigma = std::exp(ls);
    const Complex f = std::exp(-omega * sigma + c * Complex(ls, phi) - d * std::log(1.0 - z * omega * sigma)) *
                      (1.0 + e);
    if (!std::isfinite(f.real()) || !std::isfinite(f.imag())) return false;
    fine += f;
    if (k % 2 == 0) coarse += f;
  }
  fine *= BOREL_STEP;
  coarse *= 2.0 * BOREL_STEP;
  if (fine == Complex{}) return false;
  *error = std::abs(fine - coarse) / std::abs(fine) + 1e-15;
  out = principal_log(std::log(fine) - log_gamma(c));
  return true;
}

}  // namespace

Complex f20_log(std::span<const Complex> a, const Complex& z, int nterms, int nsig) {
  const Complex x = -1.0 / z;
  double error = 0.0;
  Complex out;
  if (least_integer_distance(a) >= PARAMETER_BAND) {
    out = sum_of_parts(f20_parts(a[0], a[1], x, nterms, nsig), &error);
  } else {
    out = circle_mean_log(
        [&](const Complex& d) { return f20_parts(a[0] - 0.5 * d, a[1] + 0.5 * d, x, nterms, nsig); },
        0.4, &error);
  }
  Complex borel;
  double borel_error = 0.0;
  const bool a_first = a[0].real() >= a[1].real();
  if (error > 1e-14 && borel_log(a_first ? a[0] : a[1], a_first ? a[1] : a[0], z, borel, &borel_error) &&
      borel_error < error) {
    out = borel;
    error = borel_error;
  }
  continued_accuracy_record("2F0", error);
  return out;
}

}  // namespace kestrom
