// The evaluator's entry point.
// (Public headers name the precision argument nsig: <signal.h> defines NSIG as a macro.)
#pragma once

#include "../common/types.hpp"  // relative: also under include/kestrom/

namespace kestrom {

// pFq(A; B; Z) (LNPFQ = 0) or its principal natural logarithm (LNPFQ = 1).
//
// A and B hold IP and IQ complex parameters (0 to 10 each; null when there
// are none). Z may be written back: a part too small for the summation's
// split form is set to zero, with a warning. NTERMS is the least number of
// digits the summation uses (0 lets it choose); nsig the significant figures
// asked for (15), lowered in place to the working precision.
//
// Diagnostic records go to standard output, or to the sink of a SinkGuard
// (common/io.hpp). When the evaluation cannot go on, pfq writes its records
// and throws kestrom::Stop (common/stop.hpp), which carries the kind of
// stop and those records. The working storage is per thread: calls on
// different threads do not meet.
Complex pfq(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
            int NTERMS, int& nsig);

}  // namespace kestrom
