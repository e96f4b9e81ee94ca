// The series summation engine.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// Sums pFq(A; B; Z) in DigitArray arithmetic; returns the value (LNPFQ = 0)
// or its natural logarithm (LNPFQ = 1). A part of Z set to zero and the
// reduction of nsig are written back to the caller's variables.
Complex hyper(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
              int NTERMS, int& nsig);

}  // namespace kestrom
