// Powers of ten with whole exponents, the values std::pow gives, formed once.
//
// The exponent fields of the exponent form are whole numbers, so the powers
// that the conversions and additions take are mostly 10^k for a whole k in a
// small range. The table holds std::pow(10, k) itself for those k, so that a
// look-up gives the very same double; any other exponent goes to std::pow.
#pragma once

#include <array>
#include <cmath>

#include "common/consts.hpp"

namespace kestrom {

inline constexpr int POW10_TABLE_MAX = 400;

inline const std::array<double, 2 * POW10_TABLE_MAX + 1>& pow10_table() {
  static const std::array<double, 2 * POW10_TABLE_MAX + 1> table = [] {
    std::array<double, 2 * POW10_TABLE_MAX + 1> t{};
    for (int k = -POW10_TABLE_MAX; k <= POW10_TABLE_MAX; ++k) {
      t[static_cast<std::size_t>(k + POW10_TABLE_MAX)] = std::pow(CONSTS.TEN, static_cast<double>(k));
    }
    return t;
  }();
  return table;
}

// std::pow(TEN, x), by the table when x is a whole number within its range.
inline double pow_ten(double x) {
  if (x >= -POW10_TABLE_MAX && x <= POW10_TABLE_MAX) {
    const int k = static_cast<int>(x);
    if (static_cast<double>(k) == x) {
      return pow10_table()[static_cast<std::size_t>(k + POW10_TABLE_MAX)];
    }
  }
  return std::pow(CONSTS.TEN, x);
}

}  // namespace kestrom
