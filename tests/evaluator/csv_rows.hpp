// Reads the reference tables of tests/data: a header line, then rows of
// comma-separated numbers.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kestrom::testing {

inline std::vector<std::vector<double>> read_csv_rows(const std::string& relative_path) {
  std::ifstream in(std::string(KESTROM_SOURCE_DIR) + "/" + relative_path);
  std::vector<std::vector<double>> rows;
  std::string line;
  if (!std::getline(in, line)) return rows;  // header
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<double> row;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) row.push_back(std::strtod(cell.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace kestrom::testing
