/*
 * Joins separate real and imaginary arrays into complex values.
 */
#include "gateway/mx_copy.hpp"

namespace kestrom {

void mxCopyPtrToComplex16(const double* pr, const double* pi, Complex* y, std::size_t n) {
  // pr must hold n values; only pi may be null.
  for (std::size_t k = 0; k < n; ++k) y[k] = Complex(pr[k], pi != nullptr ? pi[k] : 0.0);
}

}  // namespace kestrom
