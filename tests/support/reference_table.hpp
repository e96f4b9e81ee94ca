// The reference tables of tests/data/ (written by the scripts of reference/,
// see reference/table.py): a comment line, a header of column names, then
// one row per case holding its inputs and values together. Cells are
// separated by commas; a complex number is RE:IM, a list of them is
// blank-separated. A malformed table or a missing name or column throws.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "support/call.hpp"

namespace kestrom::testing {

class ReferenceRow {
 public:
  ReferenceRow(std::shared_ptr<const std::vector<std::string>> header, std::vector<std::string> cells)
      : header_(std::move(header)), cells_(std::move(cells)) {}

  const std::string& text(const std::string& column) const {
    for (std::size_t k = 0; k < header_->size(); ++k) {
      if ((*header_)[k] == column) return cells_[k];
    }
    throw std::runtime_error("no column " + column);
  }

  double number(const std::string& column) const { return parse_number(text(column)); }

  int integer(const std::string& column) const { return static_cast<int>(number(column)); }

  // RE:IM
  Complex complex(const std::string& column) const { return parse_complex(text(column)); }

  // Blank-separated RE:IM values; an empty cell is the empty list.
  std::vector<Complex> list(const std::string& column) const {
    std::vector<Complex> v;
    std::istringstream in(text(column));
    std::string item;
    while (in >> item) v.push_back(parse_complex(item));
    return v;
  }

  // The value column.
  Complex value() const { return complex("value"); }

  // The call of the columns a, b, z and lnpfq (NTERMS 0, NSIG 15).
  Call call() const { return Call{list("a"), list("b"), complex("z"), integer("lnpfq")}; }

 private:
  static double parse_number(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0') throw std::runtime_error("not a number: \"" + s + '"');
    return v;
  }

  static Complex parse_complex(const std::string& s) {
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos) throw std::runtime_error("not RE:IM: \"" + s + '"');
    return {parse_number(s.substr(0, colon)), parse_number(s.substr(colon + 1))};
  }

  std::shared_ptr<const std::vector<std::string>> header_;
  std::vector<std::string> cells_;
};

class ReferenceTable {
 public:
  // tests/data/<file>
  explicit ReferenceTable(const std::string& file) {
    const std::string path = std::string(KESTROM_SOURCE_DIR) + "/tests/data/" + file;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::shared_ptr<const std::vector<std::string>> header;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> cells = split(line);
      if (!header) {
        header = std::make_shared<const std::vector<std::string>>(std::move(cells));
        continue;
      }
      if (cells.size() != header->size()) throw std::runtime_error(file + ": bad row " + line);
      rows_.emplace_back(header, std::move(cells));
    }
    if (rows_.empty()) throw std::runtime_error(file + ": no rows");
  }

  const std::vector<ReferenceRow>& rows() const { return rows_; }

  // The row whose name column is `name`.
  const ReferenceRow& row(const std::string& name) const {
    for (const ReferenceRow& r : rows_) {
      if (r.text("name") == name) return r;
    }
    throw std::runtime_error("no row named " + name);
  }

 private:
  static std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char ch : line) {
      if (ch == ',') {
        cells.emplace_back();
      } else {
        cells.back() += ch;
      }
    }
    return cells;
  }

  std::vector<ReferenceRow> rows_;
};

// The named calls of tests/data/hyper_values.csv (reference/hyper_values.py).
inline const ReferenceTable& hyper_values() {
  static const ReferenceTable table("hyper_values.csv");
  return table;
}

}  // namespace kestrom::testing
