#include "digits/digits.hpp"
#include "digits/kernels.hpp"

namespace kestrom {

// The sum is formed in one pass straight into S (see kernels.hpp), so W is
// not needed; it stays in the interface for the callers that pass one.
void aradd(const DigitArray& X, const DigitArray& Y, DigitArray& S, DigitArray& /*W*/, int L,
           double RADIX) {
  kernels::add(X, X[-1], Y, Y[-1], S, L, RADIX);
}

}  // namespace kestrom
