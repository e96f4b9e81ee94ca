// pfq against the reference table tests/data/pfq_reference.csv, written by
// reference/pfq_reference.py from mpmath.
// The evaluator's headers come first: <signal.h>, which gtest brings in,
// defines a macro NSIG that would replace pfq's parameter name.
#include "common/stop.hpp"
#include "evaluator/pfq.hpp"
#include "support/records.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace kestrom {
namespace {

struct Row {
  std::string name;
  std::vector<Complex> a;
  std::vector<Complex> b;
  Complex z;
  int lnpfq = 0;
  Complex expected;
  std::string cls;
};

// Relative tolerance of each class: parameters held exactly by the split form
// (multiples of 2^-37), and general ones, held to 2^-38 absolute. Exact
// parameters still lose a few units of 1e-13 on long sums: the quotient
// SUM/DENOM passes through powers of ten whose exponents (thousands) are
// doubles themselves.
const std::map<std::string, double> tolerance = {{"dyadic", 1e-12}, {"general", 1e-10}};

double number(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') ADD_FAILURE() << "bad number \"" << text << '"';
  return v;
}

// RE:IM
Complex complex_value(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    ADD_FAILURE() << "bad complex value \"" << text << '"';
    return {};
  }
  return {number(text.substr(0, colon)), number(text.substr(colon + 1))};
}

std::vector<Complex> complex_list(const std::string& text) {
  std::vector<Complex> list;
  std::istringstream in(text);
  std::string item;
  while (in >> item) list.push_back(complex_value(item));
  return list;
}

std::vector<Row> load_table() {
  const std::string path = std::string(KESTROM_SOURCE_DIR) + "/tests/data/pfq_reference.csv";
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot open " << path;
  std::vector<Row> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      EXPECT_EQ(line, "name,a,b,z,lnpfq,re,im,class");
      header = false;
      continue;
    }
    std::vector<std::string> f;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) f.push_back(field);
    if (!line.empty() && line.back() == ',') f.emplace_back();
    if (f.size() != 8) {
      ADD_FAILURE() << "row with " << f.size() << " fields: " << line;
      continue;
    }
    Row r;
    r.name = f[0];
    r.a = complex_list(f[1]);
    r.b = complex_list(f[2]);
    r.z = complex_value(f[3]);
    r.lnpfq = static_cast<int>(number(f[4]));
    r.expected = {number(f[5]), number(f[6])};
    r.cls = f[7];
    EXPECT_TRUE(tolerance.count(r.cls)) << r.name << ": unknown class " << r.cls;
    rows.push_back(std::move(r));
  }
  return rows;
}

// The error of one result. A value: relative to its modulus. A logarithm: its
// absolute error, which is the relative error of the value, or relative to
// |ln pFq| when that exceeds 1; imaginary parts compared modulo 2 pi, since
// the log's imaginary part is a principal argument.
double error_of(const Row& r, Complex got) {
  if (r.lnpfq == 0) {
    const double scale = std::abs(r.expected);
    return scale == 0.0 ? std::abs(got) : std::abs(got - r.expected) / scale;
  }
  const double two_pi = 2.0 * std::numbers::pi;
  double dim = std::remainder(got.imag() - r.expected.imag(), two_pi);
  const double dre = got.real() - r.expected.real();
  return std::hypot(dre, dim) / std::max(1.0, std::abs(r.expected));
}

TEST(ReferenceTable, EveryRowWithinItsClassTolerance) {
  const std::vector<Row> rows = load_table();
  ASSERT_GE(rows.size(), 40u);

  std::map<std::string, std::pair<double, std::string>> worst;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<Complex> a = r.a;
    std::vector<Complex> b = r.b;
    Complex z = r.z;
    int nsig = 15;
    testing::RecordCapture records;
    Complex got;
    try {
      got = pfq(a.data(), b.data(), static_cast<int>(a.size()), static_cast<int>(b.size()), z,
                r.lnpfq, 0, nsig);
    } catch (const Stop& stop) {
      std::string written;
      for (const std::string& l : records.lines) written += "\n  [" + l + "]";
      ADD_FAILURE() << r.name << ": stopped (" << stop.what() << ")" << written;
      continue;
    }
    // None of these calls has anything to warn about.
    EXPECT_TRUE(records.lines.empty()) << r.name << ": " << records.lines.size() << " records";
    const double err = error_of(r, got);
    const double tol = tolerance.at(r.cls);
    EXPECT_LE(err, tol) << r.name << ": got " << got.real() << ' ' << got.imag() << ", expected "
                        << r.expected.real() << ' ' << r.expected.imag();
    auto& w = worst[r.cls];
    if (err >= w.first) w = {err, r.name};
  }
  for (const auto& [cls, w] : worst) {
    std::printf("worst %-8s error %.3g (tolerance %.0e): %s\n", cls.c_str(), w.first,
                tolerance.at(cls), w.second.c_str());
  }
}

}  // namespace
}  // namespace kestrom
