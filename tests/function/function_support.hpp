// One call of the function layer with its records captured, and the comparison with a reference
// value. The evaluator's headers come first: <signal.h>, which gtest brings in, defines a macro NSIG.
#pragma once

#include "common/io.hpp"
#include "common/stop.hpp"
#include "function/hypergeometric.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kestrom::testing {

struct FunctionOutcome {
  Complex value;
  std::optional<Stop> stop;
  std::vector<std::string> records;
};

inline FunctionOutcome run_function(const std::vector<Complex>& a, const std::vector<Complex>& b,
                                    Complex z, FunctionOptions o = {}) {
  FunctionOutcome out;
  SinkGuard guard([&out](std::string_view line) { out.records.emplace_back(line); });
  try {
    out.value = hypergeometric(a, b, z, o);
  } catch (const Stop& s) {
    out.stop = s;
  }
  return out;
}

// |got - want| relative to |want| (of a logarithm: to max(1, |want|)).
inline double relative_error(Complex got, Complex want, bool log) {
  const double scale = log ? std::fmax(1.0, std::abs(want)) : std::abs(want);
  return std::abs(got - want) / (scale > 0.0 ? scale : 1.0);
}

}  // namespace kestrom::testing
