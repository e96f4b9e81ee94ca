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
                   const DigitArray& YI, DigitArray& SR, DigitArray& SI, int L) {
  aradd(XR, YR, SR, L);
  aradd(XI, YI, SI, L);
}

// (SR, SI) = (XR, XI) - (YR, YI).
inline void cmpsub(const DigitArray& XR, const DigitArray& XI, const DigitArray& YR,
                   const DigitArray& YI, DigitArray& SR, DigitArray& SI, int L) {
  arsub(XR, YR, SR, L);
  arsub(XI, YI, SI, L);
}

// (YR, YI) = (XR + i XI) * (br + i bi): XR br - XI bi, then XR bi + XI br.
// The real part waits until both operands have been read for the last time,
// so YR and YI may be XR and XI.
inline void cmpmul(const DigitArray& XR, const DigitArray& XI, double br, double bi,
                   DigitArray& YR, DigitArray& YI, int L) {
  DigitArray p, q, re;
  armult(XR, br, p, L);
  armult(XI, bi, q, L);
  arsub(p, q, re, L);
  armult(XR, bi, p, L);
  armult(XI, br, q, L);
  aradd(p, q, YI, L);
  copy_digits(re, YR, L);
}

}  // namespace kestrom::testing
