// DigitArray arithmetic: precision probe, addition, subtraction, scaling
// and complex operations.
//
// Work arrays must be distinct from each other and from operands and
// results; a result may share storage with an operand where noted. The sums
// and products are formed in one pass into the result, so aradd, arsub and
// armult no longer write their work arrays (W, YN): they stay in the
// interface for the callers that pass them.
#pragma once

#include "common/types.hpp"

namespace kestrom {

// Significand bits of the double arithmetic minus two (51 for IEEE doubles).
double bits();

// S = X + Y. S may be X or Y; W is not written.
void aradd(const DigitArray& X, const DigitArray& Y, DigitArray& S, DigitArray& W, int L,
           double RADIX);

// S = X - Y. S may be X or Y; W and YN are not written.
void arsub(const DigitArray& X, const DigitArray& Y, DigitArray& S, DigitArray& W, DigitArray& YN,
           int L, double RADIX);

// Y = X * c for a whole-number c (0 or 1 <= |c| < 2^53/RADIX). Y may be X;
// W is not written.
void armult(const DigitArray& X, double c, DigitArray& Y, DigitArray& W, int L, double RADIX);

// (SR, SI) = (XR, XI) + (YR, YI); W is not written.
void cmpadd(const DigitArray& XR, const DigitArray& XI, const DigitArray& YR, const DigitArray& YI,
            DigitArray& SR, DigitArray& SI, DigitArray& W, int L, double RADIX);

// (SR, SI) = (XR, XI) - (YR, YI); W and YN are not written.
void cmpsub(const DigitArray& XR, const DigitArray& XI, const DigitArray& YR, const DigitArray& YI,
            DigitArray& SR, DigitArray& SI, DigitArray& W, DigitArray& YN, int L, double RADIX);

// (YR, YI) = (XR + i XI) * (br + i bi). YR, YI may be XR, XI. Of the work
// arrays only W3, W4 and W5 are written.
void cmpmul(const DigitArray& XR, const DigitArray& XI, double br, double bi, DigitArray& YR,
            DigitArray& YI, DigitArray& W1, DigitArray& W2, DigitArray& W3, DigitArray& W4,
            DigitArray& W5, DigitArray& W6, int L, double RADIX);

}  // namespace kestrom
