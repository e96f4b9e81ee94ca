// The function layer's choice of method. Internal.
#pragma once

#include <span>

#include "common/types.hpp"

namespace kestrom {

enum class FunctionRoute {
  Series,      // pfq itself: p <= q, or |z| <= 1 with p = q + 1, or z = 0
  Polynomial,  // a numerator parameter a non-positive integer: the terminating sum at any z
  Binomial,    // 1F0(a;; z) = (1 - z)^(-a), |z| > 1
  F21Outside,  // 2F1 with |z| > 1: a transformation to 1/z, 1/(1 - z) or 1 - 1/z
  Inversion,   // p = q + 1 > 2 with |z| > 1: q + 1 series at 1/z
  F20,         // 2F0 through Kummer's U
  Divergent,   // p > q + 1 otherwise: no value
};

// The route for pFq(a; b; z). A pure function.
FunctionRoute function_route(std::span<const Complex> a, std::span<const Complex> b,
                             const Complex& z);

// How the F21Outside route evaluates 2F1(a, b; c; z), |z| > 1. A pure function.
enum class F21OutsideForm {
  Pfaff,      // (1 - z)^(-a) 2F1(a, c - b; c; z/(z - 1)), its series summed plainly
  Inversion,  // the 1/z form (with the circle of parameters for integer a - b)
  Equation,   // both arguments beyond 0.95 in modulus: Taylor steps of the differential equation
};
F21OutsideForm f21_outside_form(const Complex& z);

}  // namespace kestrom
