#include "digits/digits.hpp"

namespace kestrom {

// Doubles the all-ones number 2^k - 1 until adding one to it is lost in
// rounding. The volatiles force every step through a double in memory, so
// neither constant folding nor a wider register format can change the count.
double bits() {
  volatile double one = 1.0;
  volatile double a = 3.0;
  volatile double t = 0.0;
  volatile double d = 0.0;
  int count = 1;
  do {
    count = count + 1;
    t = a + a;
    a = one + t;
    d = a - t;
  } while (d != 0.0);
  return static_cast<double>(count - 3);
}

}  // namespace kestrom
