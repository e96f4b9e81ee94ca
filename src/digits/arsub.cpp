#include "common/consts.hpp"
#include "digits/digits.hpp"
#include "digits/kernels.hpp"

namespace kestrom {

// X - Y as X + (-Y): the sum takes Y with its sign negated, which is what
// the negated copy in YN would hold, without making the copy.
void arsub(const DigitArray& X, const DigitArray& Y, DigitArray& S, DigitArray& /*W*/,
           DigitArray& /*YN*/, int L, double RADIX) {
  kernels::add(X, X[-1], Y, -CONSTS.ONE * Y[-1], S, L, RADIX);
}

}  // namespace kestrom
