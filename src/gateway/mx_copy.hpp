// Copies between a host matrix's separate real and imaginary arrays and local
// complex or real storage. Namespaced, so they never meet a host's own
// functions of the same names.
#pragma once

#include <cstddef>

#include "common/types.hpp"

namespace kestrom {

// The first n elements of (pr, pi) into y, in storage order; with pi null
// (real data) every imaginary part is zero.
void mxCopyPtrToComplex16(const double* pr, const double* pi, Complex* y, std::size_t n);

// The first n real parts into y.
void mxCopyPtrToReal8(const double* pr, double* y, std::size_t n);

// The n complex values of y split into pr and pi.
void mxCopyComplex16ToPtr(const Complex* y, double* pr, double* pi, std::size_t n);

}  // namespace kestrom
