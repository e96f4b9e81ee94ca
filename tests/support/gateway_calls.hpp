// The plug-in's layer over local data, for tests: one call of pFq from
// host-shaped arguments (kestrom_mex).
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

}  // namespace kestrom::testing
