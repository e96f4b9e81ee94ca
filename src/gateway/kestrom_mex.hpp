// The host-free layer of the plug-in: parameter lists and controls in, one
// call of pFq out. The host binding (mex/kestrom_mexfunction.cpp) forms the
// call of each element of z with host_call and runs them all through the
// engine (evaluator/many.hpp).
#pragma once

#include <cstddef>

#include "common/stop.hpp"
#include "common/types.hpp"
#include "evaluator/many.hpp"

namespace kestrom {

// A control value (lnpfq, nterms, nsig) as a 32-bit signed integer: truncated
// toward zero; values beyond the 32-bit range saturate to its nearest end.
// NaN gives 0 (the binding refuses non-finite controls before this).
int truncate_control(double x) noexcept;

// IP (or IQ) for an m x n parameter array: every element counts. Saturates
// at the largest int, which the summation engine refuses as too many.
int parameter_count(std::size_t m, std::size_t n) noexcept;

// result = pFq(a; b; z), or its logarithm when lnpfq truncates to 1.
// a is an m1 x n1 array and b an m2 x n2 array, stored in column order; all
// of their elements are the parameters, in storage order. z is taken by
// value: what the evaluator writes back into its argument (a part set to
// zero) and into NSIG (lowered to the working precision) stays here.
// Throws kestrom::Stop after the diagnostic records when the evaluation
// cannot go on; result is then left unchanged.
void kestrom_mex(Complex& result, const Complex* a, std::size_t m1, std::size_t n1,
                 const Complex* b, std::size_t m2, std::size_t n2, Complex z, double lnpfq,
                 double nterms, double nsig);

// The call of element z of an array: the parameters as kestrom_mex reads
// them (a points to m1 x n1 values, b to m2 x n2), the controls truncated.
PfqCall host_call(const Complex* a, std::size_t m1, std::size_t n1, const Complex* b,
                  std::size_t m2, std::size_t n2, Complex z, double lnpfq, double nterms,
                  double nsig) noexcept;

// The message of the host error for a stop at element `index` (0-based) of
// a z of `count` elements: the stop's message, placed " at z(k)" for an
// array (see Stop::message).
std::string host_stop_message(const Stop& stop, std::size_t index, std::size_t count);

}  // namespace kestrom
