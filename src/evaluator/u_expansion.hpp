// The asymptotic expansion of Kummer's U with a proven bound on its
// truncation error, and 1F1 and 0F1 at large |z| from it. Internal to the
// evaluator.
#pragma once

#include <complex>

#include "common/types.hpp"

namespace kestrom {

// The sum S of the first n terms of U(alpha, beta, w) w^alpha ~
// sum_k (alpha)_k (alpha - beta + 1)_k / k! (-1/w)^k, w = r e^(i phi),
// |phi| <= pi, and a bound on |U(alpha, beta, w) w^alpha - S|, for the n
// whose bound is least (or the first below 2^-60 |S|). `moduli` is the sum
// of the moduli of the terms.
struct USum {
  Complex S;
  double bound = 0.0;
  double moduli = 0.0;
};
USum u_expansion(const Complex& alpha, const Complex& beta, double r, double phi);

// 1F1(a; b; z) e^shift from Kummer's two U terms, with EB = z + shift given
// (formed exactly by the caller where it can): true with the value
// (LNPFQ = 0, false where it leaves the double range) or the principal
// logarithm in `out` where the truncation bound of both sums is below
// 2^-53 of the result and the two terms do not cancel. b must not be zero
// or a negative integer; a zero or negative integer a or b - a drops its
// term. `real`: the result is real (its imaginary part is dropped).
bool f11_expansion(const Complex& a, const Complex& b, const Complex& z,
                   const std::complex<long double>& shift, const std::complex<long double>& EB,
                   bool real, int LNPFQ, Complex& out);

// pfq's route for 1F1 and 0F1 at large |z|: true with the result (and the
// records of a closed form: parts set to zero, the nsig warning) where the
// expansion reaches double precision, false (nothing written) elsewhere.
bool pfq_large_z(const Complex* A, const Complex* B, int IP, Complex& Z, int LNPFQ, int NTERMS,
                 int& nsig, Complex& out);

}  // namespace kestrom
