// pFq with p = q + 1 by continuation along its differential equation from an
// inner point where the series converges fast. Internal to the evaluator.
#pragma once

#include "common/types.hpp"
#include "evaluator/ode_continuation.hpp"

namespace kestrom {

// The continuation starts on the ray of z at this modulus, where the series
// converges fast, and steps straight out to z.
inline constexpr double PFQ_ODE_R0 = 0.73;

// Below this relative error bound the result is returned without a record;
// above it with a warning of the digits left; from PFQ_ODE_STOP on the
// evaluation stops (slow_convergence).
inline constexpr double PFQ_ODE_WARN = 1e-10;
inline constexpr double PFQ_ODE_STOP = 0.1;

struct PfqOdeResult {
  Complex value;       // pFq(A; B; z)
  double rel = 0.0;    // the bound on its relative error
  bool ok = false;     // false: a step could not be bounded (z singular)
  bool hyper = false;  // the initial values came from the summation, not doubles
  OdeStepCount count;
};

// pFq(A; B; z), IP = IQ + 1, z not 0 or 1: the value with its error bound.
// The initial values F^(j)(z0)/j! are summed in double-double arithmetic with
// an error bound; where that bound exceeds 1e-12 of a value (cancellation)
// they are summed by the evaluator's summation instead, taken to 1e-10 (the
// split of its parameters).
PfqOdeResult pfq_ode_value(const Complex* A, const Complex* B, int IP, int IQ, const Complex& z,
                           int NTERMS, int& nsig);

// pfq's route for such a call: the value or its logarithm, the warning where
// the bound exceeds PFQ_ODE_WARN, the stop where it reaches PFQ_ODE_STOP or
// no step can be bounded.
Complex pfq_ode(const Complex* A, const Complex* B, int IP, int IQ, const Complex& z, int LNPFQ,
                int NTERMS, int& nsig);

}  // namespace kestrom
