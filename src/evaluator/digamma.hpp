// The digamma function psi = Gamma'/Gamma of a complex argument.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// psi(x); infinite at the poles x = 0, -1, -2, ...
Complex digamma(const Complex& x);

}  // namespace kestrom
