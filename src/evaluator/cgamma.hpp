// The complex gamma function.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// Gamma(z), or ln Gamma(z) (real part ln|Gamma|, imaginary part a phase) when LF = 1.
Complex cgamma(const Complex& z, const int& LF);

// ln Gamma of GAMMA_LANES real arguments, each the same double cgamma(x, 1)
// returns: its operations, the lanes run side by side so that their chains
// overlap. A pole stops as cgamma does, the first lane in order first.
inline constexpr int GAMMA_LANES = 4;
void log_gamma_reals(const double (&x)[GAMMA_LANES], Complex (&out)[GAMMA_LANES]);

}  // namespace kestrom
