// What the tests of the summation compare with: the distance of a value or
// a logarithm from the expected one, and the mpmath values of
// tests/data/hyper_values.csv. Calls run through support/call.hpp.
#pragma once

#include "summation/hyper_internal.hpp"
#include "support/call.hpp"
#include "support/reference_table.hpp"
#include "support/records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kestrom::testing {

// Relative distance of a complex value from the expected one.
inline double rel_err(Complex got, Complex want) {
  const double scale = std::abs(want);
  return scale == 0.0 ? std::abs(got) : std::abs(got - want) / scale;
}

// Distance of two logarithms: the real parts relative to the modulus of the
// expected one (or absolutely below 1), the imaginary parts modulo 2 pi.
inline double log_err(Complex got, Complex want) {
  double d_im = std::remainder(got.imag() - want.imag(), 2.0 * std::numbers::pi);
  return std::abs(Complex(got.real() - want.real(), d_im)) / std::max(1.0, std::abs(want));
}

// The mpmath value of the call named `name` in tests/data/hyper_values.csv.
inline Complex mpmath_value(const std::string& name) { return hyper_values().row(name).value(); }

// The call named `name` in tests/data/hyper_values.csv.
inline Call mpmath_call(const std::string& name) { return hyper_values().row(name).call(); }

}  // namespace kestrom::testing
