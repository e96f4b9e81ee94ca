// The value of the partial sum: the quotient of two complex DigitArrays.
#pragma once

#include "common/arrays.hpp"
#include "common/types.hpp"

namespace kestrom {

// V = (SR + i SI) / (DR + i DI) when LNPFQ = 0, else its natural logarithm,
// formed in exponent form from the leading digits of each array.
void arydiv(const DigitArray& SR, const DigitArray& SI, const DigitArray& DR,
            const DigitArray& DI, Complex& V, int L, int LNPFQ, double RADIX, int NBITS);

}  // namespace kestrom
