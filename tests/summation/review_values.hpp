// The mpmath values of tests/data/review_values.csv (reference/review_values.py),
// looked up by name.
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/types.hpp"
#include "support/named_values.hpp"

namespace kestrom::testing {

// Complex(NaN, NaN) when the name is missing; callers assert on the value.
inline Complex review_value(const std::string& name) {
  static const auto table = read_named_values("tests/data/review_values.csv");
  return find_named_value(table, name);
}

}  // namespace kestrom::testing
