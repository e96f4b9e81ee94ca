// Building and inspecting DigitArrays in tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "common/arrays.hpp"
#include "digits/digits.hpp"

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
inline ::testing::AssertionResult normalised(const DigitArray& a, int L, double radix) {
  auto fail = [&](const char* why) {
    return ::testing::AssertionFailure() << why << ": " << show(a, L);
  };
  if (a[-1] != 1.0 && a[-1] != -1.0) return fail("sign not +-1");
  if (a[0] != 0.0) return fail("carry position not 0");
  for (int i = 1; i <= L; ++i) {
    if (!(a[i] >= 0.0 && a[i] < radix && a[i] == std::trunc(a[i]))) return fail("bad digit");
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

// The seeded generator of the randomized digit tests.
struct Rng {
  explicit Rng(std::uint64_t seed = 20261222) : g(seed) {}
  std::mt19937_64 g;
  std::uint64_t below(std::uint64_t n) { return g() % n; }
  bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
  bool one_in(int n) { return below(static_cast<std::uint64_t>(n)) == 0; }
  // Uniform in [lo, hi].
  std::int64_t in(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(hi - lo + 1)));
  }
};

// The zero DigitArray of L digits (the sentinel beyond L+1).
inline DigitArray zero_array(int L) {
  DigitArray a = blank();
  a[-1] = 1.0;
  for (int i = 0; i <= L + 1; ++i) a[i] = 0.0;
  return a;
}

// A normalised array of L digits in base RADIX: zero in zero_percent of the
// draws, else a leading digit >= 1, digits often at the ends of their range
// so that carries run, and an exponent in [lowest, highest].
inline DigitArray random_array(Rng& r, int L, int zero_percent, int lowest, int highest) {
  if (r.chance(zero_percent)) return zero_array(L);
  DigitArray a = blank();
  const auto R = static_cast<std::uint64_t>(RADIX);
  a[0] = 0.0;
  a[-1] = r.chance(50) ? 1.0 : -1.0;
  for (int i = 1; i <= L; ++i) {
    const std::uint64_t pick = r.below(4);
    a[i] = static_cast<double>(pick == 0 ? R - 1 : pick == 1 ? 0 : r.below(R));
  }
  if (a[1] < 1.0) a[1] = 1.0 + static_cast<double>(r.below(3));
  const auto span = static_cast<std::uint64_t>(highest - lowest + 1);
  a[L + 1] = static_cast<double>(lowest + static_cast<std::int64_t>(r.below(span)));
  return a;
}

// Which parts of a split factor hr + lr/RADIX + i (hi + li/RADIX) are non-zero.
struct FactorShape {
  const char* name;
  bool hr, lr, hi, li;
};

constexpr FactorShape FACTOR_SHAPES[] = {
    {"real, no low part", true, false, false, false},
    {"real with a low part", true, true, false, false},
    {"real low part alone", false, true, false, false},
    {"imaginary, no low part", false, false, true, false},
    {"complex, no low part", true, false, true, false},
    {"complex with both low parts", true, true, true, true},
    {"complex with an imaginary low part", true, false, false, true},
    {"imaginary with low parts", false, true, true, true},
    {"imaginary with an imaginary low part", false, false, true, true},
    {"zero", false, false, false, false},
};

}  // namespace kestrom::testing
