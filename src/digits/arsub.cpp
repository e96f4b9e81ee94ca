#include "common/consts.hpp"
#include "digits/digits.hpp"

namespace kestrom {

// X - Y as X + (-Y), with the negated copy of Y in YN.
void arsub(const DigitArray& X, const DigitArray& Y, DigitArray& S, DigitArray& W, DigitArray& YN,
           int L, double RADIX) {
  for (int i = -1; i <= L + 1; ++i) YN[i] = Y[i];
  YN[-1] = -CONSTS.ONE * YN[-1];
  aradd(X, YN, S, W, L, RADIX);
}

}  // namespace kestrom
