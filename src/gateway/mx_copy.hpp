// The copy from a host matrix's separate real and imaginary arrays into local
// complex storage. Namespaced, so that it never meets a host's own function
// of the same name.
#pragma once

#include <cstddef>

#include "common/types.hpp"

namespace kestrom {

// The first n elements of (pr, pi) into y, in storage order; with pi null
// (real data) every imaginary part is zero.
void mxCopyPtrToComplex16(const double* pr, const double* pi, Complex* y, std::size_t n);

}  // namespace kestrom
