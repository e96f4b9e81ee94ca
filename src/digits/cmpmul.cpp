#include "digits/digits.hpp"

namespace kestrom {

// The real part waits in W3 until both operands have been read for the last
// time, so YR and YI may be XR and XI.
void cmpmul(const DigitArray& XR, const DigitArray& XI, double br, double bi, DigitArray& YR,
            DigitArray& YI, DigitArray& W1, DigitArray& W2, DigitArray& W3, DigitArray& W4,
            DigitArray& W5, DigitArray& W6, int L, double RADIX) {
  armult(XR, br, W4, W6, L, RADIX);
  armult(XI, bi, W5, W6, L, RADIX);
  arsub(W4, W5, W3, W1, W2, L, RADIX);
  armult(XR, bi, W4, W6, L, RADIX);
  armult(XI, br, W5, W6, L, RADIX);
  aradd(W4, W5, YI, W1, L, RADIX);
  for (int i = -1; i <= L + 1; ++i) YR[i] = W3[i];
}

}  // namespace kestrom
