// DigitArray arithmetic: precision probe, addition, subtraction, scaling,
// complex operations and the division of two complex DigitArrays.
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

// V = (SR + i SI) / (DR + i DI) when LNPFQ = 0, else its natural logarithm.
void arydiv(const DigitArray& SR, const DigitArray& SI, const DigitArray& DR,
            const DigitArray& DI, Complex& V, int L, int LNPFQ, double RADIX, int NBITS);

// What arydiv reads of a DigitArray: the sign, the first three elements
// after it and the exponent. arydiv is a function of these alone.
struct LeadingDigits {
  double sign = 0.0;
  double d1 = 0.0, d2 = 0.0, d3 = 0.0;
  double expo = 0.0;
};

inline LeadingDigits leading_digits(const DigitArray& A, int L) {
  return LeadingDigits{A[-1], A[1], A[2], A[3], A[L + 1]};
}

// arydiv of the arrays whose leading digits these are.
void arydiv(const LeadingDigits& SR, const LeadingDigits& SI, const LeadingDigits& DR,
            const LeadingDigits& DI, Complex& V, int LNPFQ, double RADIX, int NBITS);

}  // namespace kestrom
