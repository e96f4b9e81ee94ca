// ln Gamma of a complex argument in long double, for prefactors that are
// exponentiated (the branch of the imaginary part does not matter there).
#pragma once

#include <complex>

namespace kestrom {

// ln Gamma(x) up to a multiple of 2 pi i; x not a pole. Some 1e-18 relative
// to max(1, |ln Gamma|) for |x| up to 1e6.
std::complex<long double> log_gamma_long(const std::complex<long double>& x);

}  // namespace kestrom
