// The logarithm of a value near 1 from the value's difference to 1. Internal
// to the evaluator and the function layer.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "common/types.hpp"

namespace kestrom {

// Below this |ln F|, ln F taken from F itself has lost more of its relative
// digits than F - 1 formed below loses.
inline constexpr double NEAR_ONE_LOG = 0.0625;

// A value of pFq(a; b; z) with no records and no stop, or nothing.
using QuietValue = std::function<std::optional<Complex>(std::span<const Complex>, std::span<const Complex>)>;

// ln F for L = ln F with |L| < NEAR_ONE_LOG, from
//   F - 1 = z prod a / prod b * G,  G = pFq(a + 1, 1; b + 1, 2; z),
// G by `value`; L itself where |L| is larger, where there are ten
// parameters of a kind already, or where `value` gives nothing.
Complex near_one_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                     const Complex& L, const QuietValue& value);

// pfq's value with its records dropped and a stop turned into nothing: the
// QuietValue of near_one_log for the evaluator's own routes.
std::optional<Complex> quiet_pfq(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                                 int NTERMS, int NSIG);

}  // namespace kestrom
