// The series of pFq, p = q + 1, at |z| < 1 in double-double arithmetic
// (about 32 digits), with a bound on its error. Internal to the evaluator.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// pFq(a; b; z), a of q + 1 and b of q parameters, |z| < 1: the sum rounded
// to doubles and a bound on its error: the rounding of the double-double
// terms by a running bound, the remainder by a bound on every later term
// ratio, and the final rounding to doubles. False where no remainder bound
// is reached within 20000 terms or a term leaves the double range.
bool pfq_series_dd(const Complex* a, const Complex* b, int q, const Complex& z, Complex& sum,
                   double& err);

// The first N terms of the same series at z (any modulus), summed in
// double-double: their sum rounded to doubles, a bound on its error, and the
// term of index N. False where a term leaves the double range.
bool pfq_partial_dd(const Complex* a, const Complex* b, int q, const Complex& z, int N,
                    Complex& sum, double& err, Complex& next);

}  // namespace kestrom
