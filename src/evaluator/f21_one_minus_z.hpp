// 2F1 near the unit circle through the connection formula in 1 - z.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// 2F1(A; B; Z) through 1 - Z for LNPFQ = 0, where f21_route has chosen that
// formula; gamma values or products beyond the double range are combined as
// logarithms. *lost (if given) is ln of the halves' sum of moduli over the
// result's modulus, 0 where the series itself was summed instead.
Complex f21_one_minus_z(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z,
                        int LNPFQ, int NTERMS, int& nsig, double* lost = nullptr);

}  // namespace kestrom
