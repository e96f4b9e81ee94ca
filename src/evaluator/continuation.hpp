// The continuation of 2F1 near the unit circle, which pfq chooses.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// 2F1(A; B; Z) through 1 - Z, for 0.9 < |Z| <= 1 and LNPFQ = 0; the cases it
// cannot take are summed directly by hyper.
Complex f21_continuation(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z,
                         int LNPFQ, int NTERMS, int& nsig);

}  // namespace kestrom
