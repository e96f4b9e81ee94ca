// aradd: the sum of two DigitArrays, in one pass from the last digit up
// straight into the result, so the result may be an operand itself and no
// work array is needed. arsub (digits/arsub.hpp) is the same pass with the
// sign of the second operand negated.
#pragma once

#include "common/consts.hpp"
#include "common/arrays.hpp"
#include "digits/digits.hpp"

namespace kestrom {

// S = X + Y, where the sign of X is taken as xs and that of Y as ys (so that
// ys = -Y(-1) subtracts). S may be X or Y.
inline void aradd(const DigitArray& X, double xs, const DigitArray& Y, double ys, DigitArray& S,
                  int L) {
  const double HALF = CONSTS.HALF;
  const double ONE = CONSTS.ONE;

  // The exponent difference rounded to the nearest whole number, halves
  // away from zero: ediff = trunc(h) with h = d +- HALF. For a whole n,
  // trunc(h) <= -n exactly when h <= -n (h <= 0 here) and trunc(h) >= n
  // exactly when h >= n (h > 0), so the tests need not form ediff; where
  // neither holds |h| < L and the conversion to int is trunc itself.
  const double d = X[L + 1] - Y[L + 1];
  const bool up = d > 0.0;
  const double h = up ? d + HALF : d - HALF;
  const double Ld = static_cast<double>(L);

  if ((X[1] < HALF && X[1] > -HALF) || (!up && h <= -Ld)) {
    copy_digits(Y, S, L);
    S[-1] = ys;
  } else if ((Y[1] < HALF && Y[1] > -HALF) || (up && h >= Ld)) {
    copy_digits(X, S, L);
    S[-1] = xs;
  } else {
    const int ed = static_cast<int>(h);
    const double ediff = static_cast<double>(ed);
    const double sdiff = xs - ys;
    const bool same_sign = sdiff < HALF && sdiff > -HALF;
    const int D = ed >= 0 ? ed : -ed;
    double sign = xs;
    double expo = 0.0;
    double carry = 0.0;

    if (same_sign) {
      const DigitArray& U = ediff >= 0.0 ? X : Y;
      const DigitArray& V = ediff >= 0.0 ? Y : X;
      expo = U[L + 1];
      // Digit i of the sum, v its digits and the carry in.
      const auto sum_digit = [&](int i, double v) __attribute__((always_inline)) {
        if (v >= RADIX) {
          S[i] = v - RADIX;
          carry = ONE;
        } else {
          S[i] = v;
          carry = 0.0;
        }
      };
      for (int i = L; i > D; --i) sum_digit(i, U[i] + V[i - D] + carry);
      for (int i = D; i >= 1; --i) sum_digit(i, U[i] + carry);
      if (carry > HALF) {
        // Carry out of digit 1: one more position, the last digit is dropped.
        for (int i = L; i >= 2; --i) S[i] = S[i - 1];
        S[1] = carry;
        expo = expo + 1.0;
      }
      carry = 0.0;
    } else {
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
        if (larger < 0) sign = ys;
        expo = U[L + 1];
        // Digit i of the difference, v its digits and the borrow in.
        const auto difference_digit = [&](int i, double v) __attribute__((always_inline)) {
          if (v >= 0.0) {
            S[i] = v;
            carry = 0.0;
          } else {
            S[i] = v + RADIX;
            carry = -ONE;
          }
        };
        for (int i = L; i > D; --i) difference_digit(i, U[i] - V[i - D] + carry);
        for (int i = D; i >= 1; --i) difference_digit(i, U[i] + carry);
      } else {
        for (int i = 1; i <= L; ++i) S[i] = 0.0;
      }
    }

    // Normalise: bring the first nonzero digit to position 1.
    int first = 1;
    if (S[1] < HALF) {
      ++first;
      while (first <= L && S[first] < HALF) ++first;
    }
    if (first > L) {
      sign = ONE;
      expo = 0.0;
    } else if (first > 1) {
      const int shift = first - 1;
      for (int j = 1; j <= L - shift; ++j) S[j] = S[j + shift];
      for (int j = L - shift + 1; j <= L; ++j) S[j] = 0.0;
      expo = expo - static_cast<double>(shift);
    }
    S[-1] = sign;
    S[0] = carry;
    S[L + 1] = expo;
  }

  // Zero always has sign ONE and exponent 0.
  if (S[1] < HALF) {
    S[-1] = ONE;
    S[L + 1] = 0.0;
  }
}

// S = X + Y. S may be X or Y.
inline void aradd(const DigitArray& X, const DigitArray& Y, DigitArray& S, int L) {
  aradd(X, X[-1], Y, Y[-1], S, L);
}

}  // namespace kestrom
