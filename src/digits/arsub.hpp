// arsub: the difference of two DigitArrays, as aradd of X and Y with the
// sign of Y negated, without a negated copy of Y.
#pragma once

#include "common/consts.hpp"
#include "common/arrays.hpp"
#include "digits/aradd.hpp"

namespace kestrom {

// S = X - Y. S may be X or Y.
inline void arsub(const DigitArray& X, const DigitArray& Y, DigitArray& S, int L) {
  aradd(X, X[-1], Y, -CONSTS.ONE * Y[-1], S, L);
}

}  // namespace kestrom
