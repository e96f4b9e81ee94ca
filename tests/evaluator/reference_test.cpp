// pfq against the reference table tests/data/pfq_reference.csv, written by
// reference/pfq_reference.py from mpmath.
// The evaluator's headers come first: <signal.h>, which gtest brings in,
// defines a macro NSIG that would replace pfq's parameter name.
#include "support/call.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace kestrom {
namespace {

// Relative tolerance of each class: multiples of 2^-37 and general inputs,
// both held exactly by the split form. Exact
// parameters still lose a few units of 1e-13 on long sums: the quotient
// SUM/DENOM passes through powers of ten whose exponents (thousands) are
// doubles themselves.
const std::map<std::string, double> tolerance = {{"dyadic", 1e-12}, {"general", 1e-12}};

// The error of one result. A value: relative to its modulus. A logarithm: its
// absolute error, which is the relative error of the value, or relative to
// |ln pFq| when that exceeds 1; imaginary parts compared modulo 2 pi, since
// the log's imaginary part is a principal argument.
double error_of(int lnpfq, Complex got, Complex expected) {
  if (lnpfq == 0) {
    const double scale = std::abs(expected);
    return scale == 0.0 ? std::abs(got) : std::abs(got - expected) / scale;
  }
  const double two_pi = 2.0 * std::numbers::pi;
  double dim = std::remainder(got.imag() - expected.imag(), two_pi);
  const double dre = got.real() - expected.real();
  return std::hypot(dre, dim) / std::max(1.0, std::abs(expected));
}

TEST(ReferenceTable, EveryRowWithinItsClassTolerance) {
  const testing::ReferenceTable table("pfq_reference.csv");
  ASSERT_GE(table.rows().size(), 40u);

  std::map<std::string, std::pair<double, std::string>> worst;
  for (const testing::ReferenceRow& r : table.rows()) {
    const std::string name = r.text("name");
    const std::string cls = r.text("class");
    SCOPED_TRACE(name);
    ASSERT_TRUE(tolerance.count(cls)) << "unknown class " << cls;
    const testing::Call call = r.call();
    const testing::Outcome o = testing::run(call, testing::Entry::pfq);
    if (o.stopped) {
      std::string written;
      for (const std::string& l : o.records) written += "\n  [" + l + "]";
      ADD_FAILURE() << name << ": " << o.message << written;
      continue;
    }
    // None of these calls has anything to warn about.
    EXPECT_TRUE(o.records.empty()) << name << ": " << o.records.size() << " records";
    const Complex expected = r.value();
    const double err = error_of(call.lnpfq, o.value, expected);
    EXPECT_LE(err, tolerance.at(cls)) << name << ": got " << o.value.real() << ' '
                                      << o.value.imag() << ", expected " << expected.real() << ' '
                                      << expected.imag();
    auto& w = worst[cls];
    if (err >= w.first) w = {err, name};
  }
  for (const auto& [cls, w] : worst) {
    std::printf("worst %-8s error %.3g (tolerance %.0e): %s\n", cls.c_str(), w.first,
                tolerance.at(cls), w.second.c_str());
  }
}

}  // namespace
}  // namespace kestrom
