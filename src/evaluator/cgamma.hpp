// The complex gamma function.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// Gamma(z), or ln Gamma(z) (real part ln|Gamma|, imaginary part a phase) when LF = 1.
Complex cgamma(const Complex& z, const int& LF);

}  // namespace kestrom
