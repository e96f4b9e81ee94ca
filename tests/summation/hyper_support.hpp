// Runs one call of hyper or pfq with its records captured, and looks up the
// mpmath values of tests/data/hyper_values.csv.
//
// The evaluator's headers come first: <signal.h>, which gtest brings in,
// defines a macro NSIG that would replace their parameter name.
#pragma once

#include "common/stop.hpp"
#include "common/types.hpp"
#include "evaluator/pfq.hpp"
#include "summation/hyper.hpp"
#include "summation/hyper_internal.hpp"
#include "support/named_values.hpp"
#include "support/records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kestrom::testing {

struct Call {
  std::vector<Complex> a;
  std::vector<Complex> b;
  Complex z;
  int lnpfq = 0;
  int nterms = 0;
  int nsig = 15;
};

struct Outcome {
  Complex value;
  bool stopped = false;
  StopKind kind{};      // of a stop
  std::string code;     // of a stop
  std::string message;  // of a stop: Stop::message()
  std::vector<std::string> records;
  Complex z_after;     // the caller's Z after the call
  int nsig_after = 0;  // the caller's NSIG after the call
};

enum class Entry { hyper, pfq };

inline Outcome run(const Call& c, Entry entry = Entry::hyper) {
  Outcome o;
  RecordCapture cap;
  Complex z = c.z;
  int nsig = c.nsig;
  const int ip = static_cast<int>(c.a.size());
  const int iq = static_cast<int>(c.b.size());
  try {
    o.value = entry == Entry::hyper
                  ? hyper(c.a.data(), c.b.data(), ip, iq, z, c.lnpfq, c.nterms, nsig)
                  : pfq(c.a.data(), c.b.data(), ip, iq, z, c.lnpfq, c.nterms, nsig);
  } catch (const Stop& s) {
    o.stopped = true;
    o.kind = s.kind();
    o.code = s.code();
    o.message = s.message();
    // Only the gamma function's stops have codes, and hyper calls none.
    if (entry == Entry::hyper) {
      EXPECT_FALSE(s.has_code());
    }
    // The stop carries the records it wrote: the last ones written.
    EXPECT_FALSE(s.records().empty());
    EXPECT_TRUE(s.records().size() <= cap.lines.size() &&
                std::equal(s.records().rbegin(), s.records().rend(), cap.lines.rbegin()));
  }
  o.records = cap.lines;
  o.z_after = z;
  o.nsig_after = nsig;
  return o;
}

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

// The value named `name` in tests/data/hyper_values.csv.
inline Complex mpmath_value(const std::string& name) {
  static const auto table = read_named_values("tests/data/hyper_values.csv");
  EXPECT_EQ(table.count(name), 1u) << "no mpmath value named " << name;
  return find_named_value(table, name);
}

using Records = std::vector<std::string>;

}  // namespace kestrom::testing
