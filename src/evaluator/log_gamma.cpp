// ln Gamma for the routes of 2F1, through cgamma.
#include <cmath>

#include "evaluator/cgamma.hpp"
#include "evaluator/f21.hpp"

namespace kestrom {

Complex log_gamma(const Complex& x) {
  // Left of the imaginary axis with |x| >= 10 and a small imaginary part,
  // cgamma's unshifted Stirling series misses a term of order
  // exp(-2 pi |Im x|): shift right first, ln Gamma(x) = ln Gamma(x + n) -
  // sum ln(x + k).
  if (x.imag() != 0.0 && x.real() < 0.0 && std::fabs(x.imag()) < 6.0 &&
      std::hypot(x.real(), x.imag()) >= 10.0) {
    const int n = static_cast<int>(std::ceil(-x.real())) + 1;
    Complex s(0.0, 0.0);
    for (int k = 0; k < n; ++k) s += std::log(x + static_cast<double>(k));
    return cgamma(x + static_cast<double>(n), 1) - s;
  }
  return cgamma(x, 1);
}

}  // namespace kestrom
