// The plain sum of a convergent pFq series in long double arithmetic, for the series of the
// continued forms: their parameters enter exactly (no split of them into digits), and the error
// of the sum is estimated from its largest term.
#include <cmath>
#include <complex>

#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "function/layer.hpp"
#include "function/long_double.hpp"

namespace kestrom {

namespace {
constexpr long MAX_TERMS = 1000000;
}  // namespace

bool plain_series_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& w,
                      Complex& out, double* error) {
  const LComplex W(w.real(), w.imag());
  double big_parameter = 0.0;
  for (const Complex& x : a) big_parameter = std::fmax(big_parameter, std::abs(x));
  for (const Complex& x : b) big_parameter = std::fmax(big_parameter, std::abs(x));
  LComplex t = 1.0L, S = 1.0L;
  long double top = 1.0L;
  for (long n = 0; n < MAX_TERMS; ++n) {
    const long double dn = static_cast<long double>(n);
    LComplex num = W, den = dn + 1.0L;
    bool ends = false;
    for (const Complex& x : a) {
      const LComplex f = LComplex(x.real(), x.imag()) + dn;
      if (f == LComplex(0.0L, 0.0L)) ends = true;
      num *= f;
    }
    for (const Complex& x : b) {
      const LComplex f = LComplex(x.real(), x.imag()) + dn;
      if (f == LComplex(0.0L, 0.0L)) return false;  // a pole the series reaches
      den *= f;
    }
    const LComplex ratio = num / den;
    const long double q = std::abs(ratio);
    const long double size = std::abs(t);
    if (ends || (dn > 2.0 * big_parameter + 2.0 && q < 1.0L &&
                 size * q / (1.0L - q) <= LONG_UNIT * std::abs(S))) {
      if (S == LComplex(0.0L, 0.0L)) return false;
      const LComplex L = std::log(S);
      out = principal_log(Complex(static_cast<double>(L.real()), static_cast<double>(L.imag())));
      if (error) *error = static_cast<double>(4.0L * LONG_UNIT * top / std::abs(S) * std::sqrt(dn + 1.0L));
      return std::isfinite(out.real());
    }
    t *= ratio;
    S += t;
    top = std::fmax(top, std::abs(t));
    if (!std::isfinite(static_cast<double>(top))) return false;
  }
  return false;
}

}  // namespace kestrom
