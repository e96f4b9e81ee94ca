// The arrays of the arithmetic: the extended-precision DigitArray and the
// exponent-form complex.
#pragma once

#include <array>
#include <cstddef>

namespace kestrom {

// Number of doubles in every DigitArray: indices -1 .. 777.
inline constexpr int DIGIT_STORAGE = 779;
// Largest digit count L: element L+1 (the exponent) must stay inside the storage.
inline constexpr int LMAX = 776;

// Extended-precision real: sign in element -1, carry position 0, digits
// 1..L in base RADIX (element 1 most significant), exponent in element L+1.
// Value = sign * sum d(i) * RADIX^(e+1-i).
struct DigitArray {
  std::array<double, DIGIT_STORAGE> v{};

  double& operator[](int i) { return v[static_cast<std::size_t>(i + 1)]; }
  const double& operator[](int i) const { return v[static_cast<std::size_t>(i + 1)]; }
};

// Exponent-form complex: a 2 x 2 array indexed (part, field), parts 1 = real,
// 2 = imaginary; fields 1 = mantissa, 2 = power-of-ten exponent. Stored with
// the first index varying fastest: Re m, Im m, Re e, Im e.
struct ExpComplex {
  std::array<double, 4> a{};

  double& operator()(int part, int field) {
    return a[static_cast<std::size_t>((part - 1) + 2 * (field - 1))];
  }
  const double& operator()(int part, int field) const {
    return a[static_cast<std::size_t>((part - 1) + 2 * (field - 1))];
  }
};

}  // namespace kestrom
