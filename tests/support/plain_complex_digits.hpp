// The complex DigitArray operations as plain compositions of aradd, arsub
// and armult, one pass per part: what the summation's product step stands
// for, and what it and the randomized tests are checked against.
#pragma once

#include "common/arrays.hpp"
#include "digits/aradd.hpp"
#include "digits/armult.hpp"
#include "digits/arsub.hpp"
#include "digits/digits.hpp"

namespace kestrom::testing {

// (SR, SI) = (XR, XI) + (YR, YI).
inline void cmpadd(const DigitArray& XR, const DigitArray& XI, const DigitArray& YR,
                   const DigitArray& YI, DigitArray& SR, DigitArray& SI, int L, double RADIX) {
  aradd(XR, YR, SR, L, RADIX);
  aradd(XI, YI, SI, L, RADIX);
}

// (SR, SI) = (XR, XI) - (YR, YI).
inline void cmpsub(const DigitArray& XR, const DigitArray& XI, const DigitArray& YR,
                   const DigitArray& YI, DigitArray& SR, DigitArray& SI, int L, double RADIX) {
  arsub(XR, YR, SR, L, RADIX);
  arsub(XI, YI, SI, L, RADIX);
}

// (YR, YI) = (XR + i XI) * (br + i bi): XR br - XI bi, then XR bi + XI br.
// The real part waits until both operands have been read for the last time,
// so YR and YI may be XR and XI.
inline void cmpmul(const DigitArray& XR, const DigitArray& XI, double br, double bi,
                   DigitArray& YR, DigitArray& YI, int L, double RADIX) {
  DigitArray p, q, re;
  armult(XR, br, p, L, RADIX);
  armult(XI, bi, q, L, RADIX);
  arsub(p, q, re, L, RADIX);
  armult(XR, bi, p, L, RADIX);
  armult(XI, br, q, L, RADIX);
  aradd(p, q, YI, L, RADIX);
  copy_digits(re, YR, L);
}

}  // namespace kestrom::testing
