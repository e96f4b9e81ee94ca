#include <cmath>

#include "common/consts.hpp"
#include "digits/digits.hpp"

namespace kestrom {

namespace {

void copy_digits(const DigitArray& from, DigitArray& to, int L) {
  if (&from == &to) return;
  for (int i = -1; i <= L + 1; ++i) to[i] = from[i];
}

}  // namespace

void aradd(const DigitArray& X, const DigitArray& Y, DigitArray& S, DigitArray& W, int L,
           double RADIX) {
  const double HALF = CONSTS.HALF;
  const double ONE = CONSTS.ONE;

  for (int i = 0; i <= L + 1; ++i) W[i] = 0.0;

  // Exponent difference, kept as a double: exponents far apart never meet
  // an integer conversion.
  double ediff = X[L + 1] - Y[L + 1];
  ediff = ediff > 0.0 ? ediff + HALF : ediff - HALF;
  ediff = std::trunc(ediff);

  // An operand that is zero, or whose leading digit lies L or more places
  // below the other's, cannot reach any of the L digits.
  if (X[1] < HALF && X[1] > -HALF) {
    copy_digits(Y, S, L);
  } else if (ediff <= -L) {
    copy_digits(Y, S, L);
  } else if ((Y[1] < HALF && Y[1] > -HALF) || ediff >= L) {
    copy_digits(X, S, L);
  } else {
    W[-1] = X[-1];
    const double sdiff = X[-1] - Y[-1];
    const bool same_sign = sdiff < HALF && sdiff > -HALF;
    const int D = static_cast<int>(ediff >= 0.0 ? ediff : -ediff);

    if (same_sign) {
      const DigitArray& U = ediff >= 0.0 ? X : Y;
      const DigitArray& V = ediff >= 0.0 ? Y : X;
      W[L + 1] = U[L + 1];
      // V(i - D) takes part only for i > D; its last D digits are beyond L.
      for (int i = L; i > D; --i) {
        const double v = U[i] + V[i - D] + W[i];
        if (v >= RADIX) {
          W[i] = v - RADIX;
          W[i - 1] = ONE;
        } else {
          W[i] = v;
        }
      }
      for (int i = D; i >= 1; --i) {
        const double v = U[i] + W[i];
        if (v >= RADIX) {
          W[i] = v - RADIX;
          W[i - 1] = ONE;
        } else {
          W[i] = v;
        }
      }
      if (W[0] > HALF) {
        // Carry out of digit 1: one more position, the last digit is dropped.
        for (int i = L; i >= 1; --i) W[i] = W[i - 1];
        W[L + 1] = W[L + 1] + 1.0;
        W[0] = 0.0;
      }
    } else {
      // Opposite signs: the larger magnitude U loses the smaller V.
      int larger = 0;  // 1: X, -1: Y, 0: equal
      if (ediff > 0.0) {
        larger = 1;
      } else if (ediff < 0.0) {
        larger = -1;
      } else {
        for (int i = 1; i <= L; ++i) {
          if (X[i] > Y[i]) {
            larger = 1;
            break;
          }
          if (X[i] < Y[i]) {
            larger = -1;
            break;
          }
        }
      }
      if (larger != 0) {
        const DigitArray& U = larger > 0 ? X : Y;
        const DigitArray& V = larger > 0 ? Y : X;
        if (larger < 0) W[-1] = Y[-1];
        W[L + 1] = U[L + 1];
        for (int i = L; i > D; --i) {
          const double v = U[i] - V[i - D] + W[i];
          if (v >= 0.0) {
            W[i] = v;
          } else {
            W[i] = v + RADIX;
            W[i - 1] = -ONE;
          }
        }
        for (int i = D; i >= 1; --i) {
          const double v = U[i] + W[i];
          if (v >= 0.0) {
            W[i] = v;
          } else {
            W[i] = v + RADIX;
            W[i - 1] = -ONE;
          }
        }
      }
    }

    // Normalise: bring the first nonzero digit to position 1.
    int first = 1;
    while (first <= L && W[first] < HALF) ++first;
    if (first > L) {
      W[-1] = ONE;
      W[L + 1] = 0.0;
    } else if (first > 1) {
      const int shift = first - 1;
      for (int j = 1; j <= L - shift; ++j) W[j] = W[j + shift];
      for (int j = L - shift + 1; j <= L; ++j) W[j] = 0.0;
      W[L + 1] = W[L + 1] - static_cast<double>(shift);
    }

    for (int i = -1; i <= L + 1; ++i) S[i] = W[i];
  }

  // Zero always has sign ONE and exponent 0.
  if (S[1] < HALF) {
    S[-1] = ONE;
    S[L + 1] = 0.0;
  }
}

}  // namespace kestrom
