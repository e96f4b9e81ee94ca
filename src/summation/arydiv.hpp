// The value of the partial sum: the quotient of two complex DigitArrays.
#pragma once

#include "common/arrays.hpp"
#include "common/types.hpp"
#include "summation/storage.hpp"

namespace kestrom {

// V = (SR + i SI) / (DR + i DI) when LNPFQ = 0, else its natural logarithm,
// formed in exponent form from the leading digits of each array.
void arydiv(const DigitArray& SR, const DigitArray& SI, const DigitArray& DR,
            const DigitArray& DI, Complex& V, int L, int LNPFQ);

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

// arydiv of the arrays whose leading digits these are; `memo` keeps the
// scalings of the exponents met (a function of the exponent alone).
void arydiv(const LeadingDigits& SR, const LeadingDigits& SI, const LeadingDigits& DR,
            const LeadingDigits& DI, Complex& V, int LNPFQ, DecadeMemoTable& memo);

// arydiv where SI and DI are the plain zeros (sign ONE, digits and exponent
// +0) of a real sum: the same V.
void arydiv_real(const LeadingDigits& SR, const LeadingDigits& DR, Complex& V, int LNPFQ,
                 DecadeMemoTable& memo);

// V = ln(1 + W/D), W = WR + i WI the difference SUM - DENOM formed in the
// digit arithmetic and D = DR + i DI: the logarithm of a quotient near 1
// with the relative accuracy of the leading digits of W and D, which the
// quotient of SUM and DENOM (whose leading digits hold only the first
// 2^-50 or so of q - 1) does not give.
void log_near_one(const LeadingDigits& WR, const LeadingDigits& WI, const LeadingDigits& DR,
                  const LeadingDigits& DI, Complex& V);

// The leading value of A from its first three digits, A ~ MF * 10^N10, with
// the scaling of its exponent looked up in (or added to) `memo`.
void leading_value(const LeadingDigits& A, DecadeMemo* memo, double& MF, double& N10);

}  // namespace kestrom
