// Complex logarithms of values that may leave the double range: the
// principal branch, the logarithm of a sum of exponentials and the way back.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// ln(sum of exp(L[i])) without overflow; the imaginary part in (-pi, pi].
Complex log_sum_exp(const Complex* L, int n);

// e^L, or the exponent message and stop where it leaves the double range.
Complex f21_exp(const Complex& L);

// The principal value of the imaginary part of a logarithm.
Complex principal_log(const Complex& L);

}  // namespace kestrom
