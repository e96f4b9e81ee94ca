// pFq at z = 1, p = q + 1, Re(sum b - sum a) > 0: the series summed to an
// index N and its remainder from the inverse factorial expansion of the
// terms. Internal to the evaluator.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// The terms t_n = prod (a)_n / prod (b)_n / n! have, with s = sum b - sum a,
// the expansion t_n = K sum_k c_k G(n - s - k) / G(n + 1), whose coefficients
// follow from the terms' ratio; each sum over n >= N is closed,
// sum_{n>=N} G(n - s - k) / G(n + 1) = N G(N - s - k) / ((s + k) G(N + 1)).
// The remainder is t_N times N sum_k c_k w_k / (s + k) over sum_k c_k w_k,
// w_k = prod_{i<k} 1 / (N - s - i - 1), the expansion cut at its smallest term;
// its error is taken as ten times that term's share (measured, not proven).
// False where Re s <= 0 or no term of the expansion is small enough.
bool pfq_at_one(const Complex* a, const Complex* b, int q, Complex& sum, double& err);

}  // namespace kestrom
