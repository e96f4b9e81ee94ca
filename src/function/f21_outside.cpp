// 2F1(a, b; c; z) with |z| > 1. Where Re z <= 1/2, |z/(z - 1)| <= 1 and Pfaff's transformation
//   2F1(a, b; c; z) = (1 - z)^(-a) 2F1(a, c - b; c; z/(z - 1))
// leaves pfq a series it sums (through 1 - z/(z - 1) = 1/(1 - z) near the unit circle, with its
// limits for integer b - a). Elsewhere the 1/z form of the inversion route.
#include <cmath>

#include "evaluator/f21.hpp"
#include "evaluator/pfq.hpp"
#include "function/layer.hpp"

namespace kestrom {

Complex f21_outside_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                        int nterms, int nsig) {
  Complex w = z / (z - 1.0);
  if (z.real() >= 0.5 || std::abs(w) > 1.0) return inversion_log(a, b, z, nterms, nsig);
  // Use the parameter that makes the series terminate, else the smaller one.
  const bool swap = non_positive_integer(b[0] - a[0]) ||
                    (!non_positive_integer(b[0] - a[1]) &&
                     std::abs(a[1]) + std::abs(b[0] - a[0]) < std::abs(a[0]) + std::abs(b[0] - a[1]));
  const Complex e = swap ? a[1] : a[0];
  const Complex A[2] = {e, b[0] - (swap ? a[0] : a[1])};
  const Complex B[1] = {b[0]};
  int ns = nsig;
  const Complex h = pfq(A, B, 2, 1, w, 1, nterms, ns);
  return principal_log(-e * std::log(1.0 - z) + h);
}

}  // namespace kestrom
