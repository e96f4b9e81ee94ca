// Powers of ten with whole exponents, the values std::pow gives.
//
// The exponent fields of the exponent form are whole numbers, so the powers
// that the conversions and additions take are mostly 10^k for a whole k in a
// small range. The table holds std::pow(10, k) itself for those k, written
// out as constants (expform/pow10_values.hpp), so that a look-up gives the
// very same double without forming the table at run time; any other exponent
// goes to std::pow.
#pragma once

#include <cmath>
#include <cstddef>

#include "common/consts.hpp"
#include "expform/pow10_values.hpp"

namespace kestrom {

// std::pow(TEN, x), by the table when x is a whole number within its range.
inline double pow_ten(double x) {
  if (x >= -POW10_TABLE_MAX && x <= POW10_TABLE_MAX) {
    const int k = static_cast<int>(x);
    if (static_cast<double>(k) == x) {
      return POW10_VALUES[static_cast<std::size_t>(k + POW10_TABLE_MAX)];
    }
  }
  return std::pow(CONSTS.TEN, x);
}

}  // namespace kestrom
