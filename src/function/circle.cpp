// The pieces of the continued forms: the mean over a circle of parameters, cancellation estimates,
// the accuracy record and the branch of ln(-z).
#include <algorithm>
#include <cmath>
#include <string>

#include "common/format.hpp"
#include "common/io.hpp"
#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "function/layer.hpp"

namespace kestrom {

namespace {
constexpr double PI = 3.14159265358979323846;
constexpr int NODES = 32;
}  // namespace

Complex log_minus_z(const Complex& z) {
  return std::log(Complex(-z.real(), z.imag() == 0.0 ? 0.0 : -z.imag()));
}

double least_integer_distance(std::span<const Complex> a) {
  double d = INFINITY;
  for (std::size_t j = 0; j < a.size(); ++j) {
    for (std::size_t k = j + 1; k < a.size(); ++k) {
      const Complex x = a[j] - a[k];
      d = std::fmin(d, std::hypot(x.real() - std::round(x.real()), x.imag()));
    }
  }
  return d;
}

Complex sum_of_parts(const Parts& P, double* error) {
  const Complex sum = log_sum_exp(P.L.data(), static_cast<int>(P.L.size()));
  double top = -INFINITY;
  for (const Complex& x : P.L) top = std::fmax(top, x.real());
  *error = top == -INFINITY ? 0.0 : P.unit * std::exp(std::fmin(top - sum.real(), 700.0));
  return sum;
}

Complex circle_mean_log(const std::function<Parts(const Complex&)>& parts, double r, double* error) {
  std::vector<Complex> L(NODES);
  double worst = 0.0;
  for (int k = 0; k < NODES; ++k) {
    const double phi = 2.0 * PI * (k + 0.5) / NODES;
    double e = 0.0;
    L[k] = sum_of_parts(parts(Complex(r * std::cos(phi), r * std::sin(phi))), &e);
    worst = std::fmax(worst, e * std::exp(L[k].real()));
  }
  double M = -INFINITY;
  for (const Complex& x : L) M = std::fmax(M, x.real());
  Complex all{}, half{};
  for (int k = 0; k < NODES; ++k) {
    const Complex v = std::exp(L[k] - M);
    all += v;
    if (k % 2 == 0) half += v;
  }
  all /= static_cast<double>(NODES);
  half /= static_cast<double>(NODES / 2);
  const double size = std::abs(all);
  worst *= std::exp(-M);
  // The rule with N nodes errs by about the square of the rule with N/2 (geometric decay); the
  // nodes' own errors grow by their largest value over the mean.
  const double q = std::abs(all - half) / size;
  if (error) *error = q * q + worst / size + std::ldexp(1.0, -50) / size;
  return principal_log(Complex(M, 0.0) + std::log(all));
}

void continued_accuracy_record(const char* form, double error) {
  if (!(error > CONTINUED_TOLERANCE)) return;
  write_record(std::string(" WARNING - ") + form + ": ESTIMATED RELATIVE ERROR OF THE RESULT" +
               fmt_e12(error));
}

void refuse_denominator_poles(std::span<const Complex> b) {
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (!non_positive_integer(b[i])) continue;
    StopRecords()
        .free_format("ERROR - ARGUMENT B(" + fmt_int(static_cast<long long>(i + 1), 2) + ") WAS " +
                     (b[i].real() == 0.0 ? "EQUAL TO ZERO" : "A NEGATIVE INTEGER"))
        .stop(StopKind::pole);
  }
}

}  // namespace kestrom
