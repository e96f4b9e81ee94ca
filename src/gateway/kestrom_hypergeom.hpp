// The host-free layer of kestrom_hypergeom, the function pFq for
// MATLAB-style hosts: its name-value options, the call of one element, the
// status of each element and the warnings of a call. The host binding
// (mex/kestrom_hypergeom_mexfunction.cpp) reads the host's arrays and calls
// these.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/types.hpp"
#include "evaluator/many.hpp"

namespace kestrom {

// Most parameters a or b may hold (the capacity of the evaluator's tables).
inline constexpr std::size_t HYPERGEOM_MAX_PARAMETERS = 10;

// The options of a call and their defaults.
struct HypergeomSettings {
  bool log = false;  // 'Log': the principal logarithm of the value
  int nsig = 15;     // 'NSig': significant decimal figures wanted
  int nterms = 0;    // 'NTerms': least number of digits (0: the function chooses)
  bool regularized = false;  // 'Regularized': pFq / prod Gamma(b(i))
};

enum class HypergeomOption { log, nsig, nterms, regularized };

// The option a name stands for, compared without regard to case; nullopt
// for any other name.
std::optional<HypergeomOption> hypergeom_option(std::string_view name) noexcept;

// The name as the help text writes it: "Log", "NSig", "NTerms", "Regularized".
const char* hypergeom_option_name(HypergeomOption option) noexcept;

// Sets `option` to the real scalar `value` (the host's value as double()
// gives it). Log and Regularized take true or false (1 or 0); NSig and
// NTerms an integer in the 32-bit range. Returns what the value must be
// when it is refused ("must be ..."), or an empty string.
std::string set_hypergeom_option(HypergeomSettings& settings, HypergeomOption option,
                                 double value);

// What became of one element, the second output of the host function.
enum HypergeomStatus : int {
  status_value = 0,     // a value, no record
  status_accuracy = 1,  // a value with an accuracy record
  status_no_value = 2,  // no value: the evaluation stopped (y is NaN)
  status_nan_input = 3, // a NaN in z or in a parameter (y is NaN)
};

// Whether either part of a number is NaN.
bool has_nan(Complex x) noexcept;
bool has_nan(std::span<const Complex> values) noexcept;

// The engine's call of the function at one element.
PfqCall hypergeom_call(std::span<const Complex> a, std::span<const Complex> b, Complex z,
                       const HypergeomSettings& settings) noexcept;

// The value stored for an element that has none: NaN, imaginary part zero.
Complex hypergeom_no_value() noexcept;

// Counts the elements of one call by what became of them and keeps the
// first of each kind that warns; gives the texts of the call's warnings.
class HypergeomTally {
 public:
  explicit HypergeomTally(std::size_t count) : count_(count) {}

  // The status of element `index` (0-based) from its outcome, counted.
  int add(std::size_t index, const PfqOutcome& outcome);

  // "N of M elements could not be evaluated; first at z(k): <why>", where
  // why is the stop's kind, its stop code if any and its records' text.
  std::optional<std::string> not_evaluated_warning() const;

  // "N of M elements have an accuracy record; first at z(k): <records>".
  std::optional<std::string> accuracy_warning() const;

 private:
  std::size_t count_;
  std::size_t stopped_ = 0;
  std::size_t recorded_ = 0;
  std::size_t first_stop_ = 0;
  std::size_t first_record_ = 0;
  std::string why_;
  std::string records_;
};

}  // namespace kestrom
