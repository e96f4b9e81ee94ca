#include "gateway/mx_copy.hpp"

namespace kestrom {

void mxCopyPtrToComplex16(const double* pr, const double* pi, Complex* y, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) y[k] = Complex(pr[k], pi != nullptr ? pi[k] : 0.0);
}

void mxCopyPtrToReal8(const double* pr, double* y, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) y[k] = pr[k];
}

void mxCopyComplex16ToPtr(const Complex* y, double* pr, double* pi, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    pr[k] = y[k].real();
    pi[k] = y[k].imag();
  }
}

}  // namespace kestrom
