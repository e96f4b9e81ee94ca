// pFq by a closed form where one is exact: 0F0 = e^z and 1F0 = (1 - z)^(-a).
// Internal to the evaluator.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// A part of the parameters `a` and `b` (each if not null) or of Z that the
// summation's split form would set to zero is set to zero here too, with
// the summation's warning (when `write`), and Z is written back; other
// parts stay as they are.
void closed_form_parts(Complex* a, Complex* b, Complex& Z, bool write = true);

// The controls of a call answered without the summation: NTERMS beyond the
// arrays stops (kind digit_limit) as the summation's digit count does, and
// nsig above the machine precision is lowered in place with the
// summation's warning.
void closed_form_controls(int NTERMS, int& nsig);

// Both take the inputs through closed_form_parts and the controls through
// closed_form_controls (a zero a returns 1 before the controls, as the
// summation does).
//
// 0F0(;; z) = e^z (LNPFQ = 0), or its principal logarithm z with the
// imaginary part reduced to (-pi, pi] (LNPFQ = 1). A value beyond the double
// range stops (kind out_of_range) with the summation's records; one below it
// is the IEEE result (a subnormal, or zero).
Complex pfq_exponential(Complex& Z, int LNPFQ, int NTERMS, int& nsig);

// Whether 1F0(a;; z), |z| <= 1, has its closed form here: everywhere but
// z = 1 with a not a whole number <= 0 (there the series and its stop).
bool binomial_applies(const Complex& a, const Complex& z);

// 1F0(a;; z) = (1 - z)^(-a) on the principal branch (Re(1 - z) >= 0 for
// |z| <= 1), or its principal logarithm; formed in long double, the value
// of a whole a <= 0 as the power (1 - z)^n by repeated squaring.
Complex pfq_binomial(const Complex& a, Complex& Z, int LNPFQ, int NTERMS, int& nsig);

}  // namespace kestrom
