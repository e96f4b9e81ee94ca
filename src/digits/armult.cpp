#include <cmath>
#include <cstdint>

#include "common/consts.hpp"
#include "digits/digits.hpp"

namespace kestrom {

void armult(const DigitArray& X, double c, DigitArray& Y, DigitArray& W, int L, double RADIX) {
  const double HALF = CONSTS.HALF;
  const double ONE = CONSTS.ONE;
  const double EPS = CONSTS.EPS;

  // A negative zero counts as c >= 0.
  const double s = c >= 0.0 ? ONE : -ONE;
  const double ac = std::fabs(c);
  W[-1] = s * X[-1];
  W[L + 1] = X[L + 1];
  for (int i = 0; i <= L; ++i) W[i] = 0.0;

  if (ac <= EPS || X[1] <= EPS) {
    W[-1] = ONE;
    W[L + 1] = 0.0;
  } else {
    // One pass from the last digit up; each carry lands in W(i-1), still 0,
    // and joins the next product. The carry out of digit 1 stays in W(0).
    // For a power-of-two RADIX the quotient v / RADIX is exactly v times
    // its reciprocal; the truncation of a nonnegative whole quotient below
    // 2^53 is exact through a 64-bit integer.
    int radix_exp = 0;
    const bool pow2 = std::frexp(RADIX, &radix_exp) == HALF;
    const double inv = ONE / RADIX;
    for (int i = L; i >= 1; --i) {
      const double v = X[i] * ac + W[i];
      if (v >= RADIX) {
        const double q = pow2 ? v * inv : v / RADIX;
        const double carry = static_cast<double>(static_cast<std::int64_t>(q));
        W[i - 1] = carry;
        W[i] = v - carry * RADIX;
      } else {
        W[i] = v;
      }
    }

    if (W[0] >= HALF) {
      // The carry becomes the leading digit; the last digit is dropped.
      for (int i = L; i >= 1; --i) W[i] = W[i - 1];
      W[L + 1] = W[L + 1] + ONE;
      if (W[1] >= RADIX) {
        // A carry of two digits: shift once more and split it.
        for (int i = L; i >= 1; --i) W[i] = W[i - 1];
        const double C = W[1];
        W[1] = std::trunc(C / RADIX);
        W[2] = C - W[1] * RADIX;
        W[L + 1] = W[L + 1] + ONE;
      }
      W[0] = 0.0;
    }
  }

  for (int i = -1; i <= L + 1; ++i) Y[i] = W[i];
  if (Y[1] < HALF) {
    Y[-1] = ONE;
    Y[L + 1] = 0.0;
  }
}

}  // namespace kestrom
