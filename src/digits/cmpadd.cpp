/*
 * Adds and subtracts complex digit arrays as two real passes, real parts first, then imaginary
 * parts.
 */
#include "digits/digits.hpp"

namespace kestrom {

void cmpadd(const DigitArray& XR, const DigitArray& XI, const DigitArray& YR, const DigitArray& YI,
            DigitArray& SR, DigitArray& SI, DigitArray& W, int L, double RADIX) {
  aradd(XR, YR, SR, W, L, RADIX);
  // SR is already written here, so it must not be XI or YI.
  aradd(XI, YI, SI, W, L, RADIX);
}

void cmpsub(const DigitArray& XR, const DigitArray& XI, const DigitArray& YR, const DigitArray& YI,
            DigitArray& SR, DigitArray& SI, DigitArray& W, DigitArray& YN, int L, double RADIX) {
  arsub(XR, YR, SR, W, YN, L, RADIX);
  arsub(XI, YI, SI, W, YN, L, RADIX);
}

}  // namespace kestrom
