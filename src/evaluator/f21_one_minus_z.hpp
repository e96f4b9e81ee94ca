// 2F1 near the unit circle through the connection formula in 1 - z.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// The formula's result, as a value or as a logarithm, with how far its two
// halves cancel.
struct F21Halves {
  Complex value;
  double lost = 0.0;       // ln of the halves' sum of moduli over the result's
  bool cancelled = false;  // the value form's own test: the halves as values
                           // exceed F21_CANCELLATION times their sum
};

// 2F1(A; B; Z) through 1 - Z for LNPFQ = 0, where f21_route has chosen that
// formula; gamma values or products beyond the double range are combined as
// logarithms.
F21Halves f21_one_minus_z(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z,
                          int LNPFQ, int NTERMS, int& nsig);

}  // namespace kestrom
