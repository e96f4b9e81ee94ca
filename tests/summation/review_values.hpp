// The mpmath values of tests/data/review_values.csv (reference/review_values.py),
// looked up by name.
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/types.hpp"

namespace kestrom::testing {

// Complex(NaN, NaN) when the name is missing; callers assert on the value.
inline Complex review_value(const std::string& name) {
  static const std::map<std::string, Complex> table = [] {
    std::map<std::string, Complex> t;
    std::ifstream in(std::string(KESTROM_SOURCE_DIR) + "/tests/data/review_values.csv");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#' || line.rfind("name,", 0) == 0) continue;
      std::stringstream ss(line);
      std::string key, re, im;
      std::getline(ss, key, ',');
      std::getline(ss, re, ',');
      std::getline(ss, im, ',');
      t[key] = Complex(std::stod(re), std::stod(im));
    }
    return t;
  }();
  const auto it = table.find(name);
  return it == table.end() ? Complex(NAN, NAN) : it->second;
}

}  // namespace kestrom::testing
