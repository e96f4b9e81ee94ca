// The plug-in's layer over local data, for tests: one call of pFq from
// host-shaped arguments (kestrom_mex), and the copies back from complex
// storage into a host's separate real and imaginary arrays.
#pragma once

#include <cstddef>

#include "common/types.hpp"
#include "evaluator/pfq.hpp"
#include "gateway/kestrom_mex.hpp"

namespace kestrom::testing {

// result = pFq(a; b; z), or its logarithm when lnpfq truncates to 1.
// a is an m1 x n1 array and b an m2 x n2 array, stored in column order; all
// of their elements are the parameters, in storage order. z is taken by
// value: what the evaluator writes back into its argument (a part set to
// zero) and into NSIG (lowered to the working precision) stays here.
// Throws kestrom::Stop after the diagnostic records when the evaluation
// cannot go on; result is then left unchanged.
inline void kestrom_mex(Complex& result, const Complex* a, std::size_t m1, std::size_t n1,
                        const Complex* b, std::size_t m2, std::size_t n2, Complex z,
                        double lnpfq, double nterms, double nsig) {
  // Column-order storage is already the contiguous list the evaluator reads.
  int nsig_in_out = truncate_control(nsig);
  result = pfq(a, b, parameter_count(m1, n1), parameter_count(m2, n2), z,
               truncate_control(lnpfq), truncate_control(nterms), nsig_in_out);
}

// The first n real parts into y.
inline void mxCopyPtrToReal8(const double* pr, double* y, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) y[k] = pr[k];
}

// The n complex values of y split into pr and pi.
inline void mxCopyComplex16ToPtr(const Complex* y, double* pr, double* pi, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    pr[k] = y[k].real();
    pi[k] = y[k].imag();
  }
}

}  // namespace kestrom::testing
