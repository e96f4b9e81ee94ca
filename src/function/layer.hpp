// The pieces the routes of the function layer share. Internal.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/stop.hpp"
#include "common/types.hpp"

namespace kestrom {

// One evaluation run with its records held back: they reach the sink in force only when replayed.
struct Held {
  std::optional<Complex> value;
  std::optional<Stop> stop;
  std::vector<std::string> records;

  void replay() const;             // writes the records to the current sink
  [[noreturn]] void rethrow() const;  // replays, then throws the stop
};
Held held_run(const std::function<Complex()>& run);

// The value from `run(lnpfq)` (0: value, 1: logarithm): the value mode first; where it stops on
// the exponent, the logarithm, and its exponential when that is a normal double. Otherwise the
// value mode's records and stop.
Complex value_or_exp_of_log(const std::function<Complex(int)>& run);

// e^L where it is finite; else the exponent records and an out_of_range stop.
Complex exp_within_range(const Complex& L);

// ln pFq(a; b; z) (not regularized) by the route of function_route, principal imaginary part.
Complex function_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                     int nterms, int nsig);

// pFq(a; b; z) (not regularized), value or principal logarithm.
Complex function_eval(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                      bool log, int nterms, int nsig);

}  // namespace kestrom
