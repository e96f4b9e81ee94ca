// The complex value type of the interface.
#pragma once

#include <complex>

namespace kestrom {

// An ordinary complex value: real part, then imaginary part.
using Complex = std::complex<double>;

}  // namespace kestrom
