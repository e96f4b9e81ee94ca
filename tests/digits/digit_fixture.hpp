// Building and inspecting DigitArrays in tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/arrays.hpp"

namespace kestrom::testing {

// Filled into every element a test does not set: an operation must leave
// the elements beyond L+1 alone.
inline constexpr double SENTINEL = -4242.125;
// The same for work arrays, so that a copy between arrays beyond L+1 shows.
inline constexpr double WORK_SENTINEL = 4343.375;

inline DigitArray blank(double fill = SENTINEL) {
  DigitArray a;
  a.v.fill(fill);
  return a;
}

// sign, digits d(1..L), exponent; carry position 0.
inline DigitArray make(double sign, std::initializer_list<double> digits, double exponent) {
  DigitArray a = blank();
  const int L = static_cast<int>(digits.size());
  a[-1] = sign;
  a[0] = 0.0;
  int i = 1;
  for (double d : digits) a[i++] = d;
  a[L + 1] = exponent;
  return a;
}

// Work arrays start with junk inside -1..L+1: no operation may rely on them.
inline DigitArray junk(int L) {
  DigitArray a = blank(WORK_SENTINEL);
  for (int i = -1; i <= L + 1; ++i) a[i] = 1000.0 + 7.0 * i;
  return a;
}

inline std::string show(const DigitArray& a, int L) {
  std::string s = "sign " + std::to_string(a[-1]) + " carry " + std::to_string(a[0]) + " digits (";
  for (int i = 1; i <= L; ++i) s += (i > 1 ? ", " : "") + std::to_string(a[i]);
  return s + ") exp " + std::to_string(a[L + 1]);
}

// Elements -1..L+1 equal exactly.
inline ::testing::AssertionResult same_digits(const DigitArray& got, const DigitArray& want, int L) {
  for (int i = -1; i <= L + 1; ++i) {
    if (!(got[i] == want[i])) {
      return ::testing::AssertionFailure()
             << "element " << i << " differs\n  got  " << show(got, L) << "\n  want " << show(want, L);
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult untouched_beyond(const DigitArray& a, int L) {
  const double fill = a[L + 2];
  if (fill != SENTINEL && fill != WORK_SENTINEL) {
    return ::testing::AssertionFailure() << "element " << L + 2 << " written";
  }
  for (int i = L + 3; i < DIGIT_STORAGE - 1; ++i) {
    if (!(a[i] == fill)) return ::testing::AssertionFailure() << "element " << i << " written";
  }
  return ::testing::AssertionSuccess();
}

// Normal form: sign +-1, carry 0, whole digits in [0, RADIX), whole exponent,
// d(1) >= 1 unless zero, and zero as sign ONE, exponent 0.
inline ::testing::AssertionResult normalised(const DigitArray& a, int L, double RADIX) {
  auto fail = [&](const char* why) {
    return ::testing::AssertionFailure() << why << ": " << show(a, L);
  };
  if (a[-1] != 1.0 && a[-1] != -1.0) return fail("sign not +-1");
  if (a[0] != 0.0) return fail("carry position not 0");
  for (int i = 1; i <= L; ++i) {
    if (!(a[i] >= 0.0 && a[i] < RADIX && a[i] == std::trunc(a[i]))) return fail("bad digit");
  }
  if (a[L + 1] != std::trunc(a[L + 1])) return fail("exponent not whole");
  if (a[1] == 0.0) {
    for (int i = 2; i <= L; ++i) {
      if (a[i] != 0.0) return fail("leading digit 0 of a nonzero value");
    }
    if (a[-1] != 1.0 || a[L + 1] != 0.0) return fail("zero without sign ONE and exponent 0");
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kestrom::testing
