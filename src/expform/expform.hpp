// Exponent-form numbers (mantissa, power-of-ten exponent): their conversion
// to a value (their operations, inline, are in eops.hpp).
#pragma once

#include "common/arrays.hpp"
#include "common/types.hpp"

namespace kestrom {

// z = the value of C; writes the exponent message and stops beyond the limit.
void conv21(const ExpComplex& C, Complex& z);

// Writes the exponent message (the value needs a decimal exponent beyond the
// double range; advice: LNPFQ = 1) and stops.
[[noreturn]] void exponent_limit_stop();

}  // namespace kestrom
