// Complex products and quotients by their plain formulas (no recovery of
// infinities or NaNs, no scaling), so that every value is formed the same way
// on every compiler.
#pragma once

#include <cmath>

#include "common/consts.hpp"
#include "common/types.hpp"

namespace kestrom {

// (x + iy)(u + iv) = (xu - yv) + i(xv + yu).
inline Complex cmul(const Complex& a, const Complex& b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// n / d = n * conj(d) times the one reciprocal 1 / (Re d^2 + Im d^2).
inline Complex cdiv(const Complex& n, const Complex& d) {
  const double r = CONSTS.ONE / (d.real() * d.real() + d.imag() * d.imag());
  const Complex p = cmul(n, Complex(d.real(), -d.imag()));
  return {p.real() * r, p.imag() * r};
}

// Both parts finite.
inline bool finite(const Complex& z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

}  // namespace kestrom
