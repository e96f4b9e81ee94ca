#include "digits/digits.hpp"
#include "digits/kernels.hpp"

namespace kestrom {

// One pass from the last digit up, straight into Y (see kernels.hpp); W is
// not needed.
void armult(const DigitArray& X, double c, DigitArray& Y, DigitArray& /*W*/, int L, double RADIX) {
  kernels::mult(X, c, Y, L, RADIX);
}

}  // namespace kestrom
