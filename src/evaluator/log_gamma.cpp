// ln Gamma for the routes of 2F1, through cgamma.
#include <cmath>

#include "evaluator/cgamma.hpp"
#include "evaluator/log_gamma.hpp"

namespace kestrom {

namespace {

constexpr double PI = 3.14159265358979323846;

}  // namespace

Complex log_gamma(const Complex& x) {
  // Where cgamma is unreliable, reflect: ln Gamma(x) = ln pi - ln sin(pi x) -
  // ln Gamma(1 - x), the sine's argument first reduced exactly by an even
  // integer. The phase is then right up to a multiple of 2 pi.
  if (stirling_unreliable(x)) {
    const Complex f(x.real() - 2.0 * std::round(0.5 * x.real()), x.imag());
    return std::log(PI) - std::log(std::sin(PI * f)) - cgamma(1.0 - x, 1);
  }
  return cgamma(x, 1);
}

}  // namespace kestrom
