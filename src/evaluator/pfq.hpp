// The evaluator's entry point.
// (Public headers name the precision argument nsig: <signal.h> defines NSIG as a macro.)
#pragma once

#include "common/types.hpp"

namespace kestrom {

// pFq(A; B; Z) (LNPFQ = 0) or its natural logarithm (LNPFQ = 1). Throws
// kestrom::Stop after writing its records when the evaluation cannot go on.
Complex pfq(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
            int NTERMS, int& nsig);

}  // namespace kestrom
