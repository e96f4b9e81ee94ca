// ln Gamma for the routes of 2F1, through cgamma.
#include <cmath>

#include "evaluator/cgamma.hpp"
#include "evaluator/f21.hpp"

namespace kestrom {

namespace {

constexpr double PI = 3.14159265358979323846;

}  // namespace

Complex log_gamma(const Complex& x) {
  // Left of the imaginary axis with |x| >= 10 and a small imaginary part,
  // cgamma's unshifted Stirling series misses a term of order
  // exp(-2 pi |Im x|): reflect, ln Gamma(x) = ln pi - ln sin(pi x) -
  // ln Gamma(1 - x), the sine's argument first reduced exactly by an even
  // integer. The phase is then right up to a multiple of 2 pi.
  if (x.imag() != 0.0 && x.real() < 0.0 && std::fabs(x.imag()) < 6.0 &&
      std::hypot(x.real(), x.imag()) >= 10.0) {
    const Complex f(x.real() - 2.0 * std::round(0.5 * x.real()), x.imag());
    return std::log(PI) - std::log(std::sin(PI * f)) - cgamma(1.0 - x, 1);
  }
  return cgamma(x, 1);
}

}  // namespace kestrom
