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

// The call of element z of an array: the parameters as the plug-in reads
// them (a points to m1 x n1 values, b to m2 x n2, in column order: all of
// their elements are the parameters, in storage order), the controls
// truncated.
PfqCall host_call(const Complex* a, std::size_t m1, std::size_t n1, const Complex* b,
                  std::size_t m2, std::size_t n2, Complex z, double lnpfq, double nterms,
                  double nsig) noexcept;

// The message of the host error for a stop at element `index` (0-based) of
// a z of `count` elements: the stop's message, placed " at z(k)" for an
// array (see Stop::message).
std::string host_stop_message(const Stop& stop, std::size_t index, std::size_t count);

}  // namespace kestrom
