// Reference values kept as "name,re,im" rows in a CSV under tests/data/,
// looked up by name.
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/types.hpp"

namespace kestrom::testing {

inline std::map<std::string, Complex> read_named_values(const std::string& relative_path) {
  std::map<std::string, Complex> t;
  std::ifstream in(std::string(KESTROM_SOURCE_DIR) + "/" + relative_path);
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
}

// Complex(NaN, NaN) when the name is missing.
inline Complex find_named_value(const std::map<std::string, Complex>& table,
                                const std::string& name) {
  const auto it = table.find(name);
  return it == table.end() ? Complex(NAN, NAN) : it->second;
}

}  // namespace kestrom::testing
