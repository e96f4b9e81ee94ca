/*
 * Chooses an evaluation method for pFq from p, q, z and the parameters, testing cases in an order
 * where later ones rely on earlier ones having failed.
 */
#include "function/route.hpp"

#include <cmath>

#include "evaluator/f21.hpp"
#include "function/layer.hpp"

namespace kestrom {

FunctionRoute function_route(std::span<const Complex> a, std::span<const Complex> b,
                             const Complex& z) {
  const std::size_t p = a.size(), q = b.size();
  if (p <= q || z == Complex{}) return FunctionRoute::Series;
  if (p == q + 1 && std::abs(z) <= 1.0) return FunctionRoute::Series;
  // From here the series diverges unless a numerator parameter ends it.
  for (const Complex& x : a) {
    if (non_positive_integer(x)) return FunctionRoute::Polynomial;
  }
  if (p == q + 1) {
    if (p == 1) return FunctionRoute::Binomial;
    if (p == 2) return FunctionRoute::F21Outside;
    return FunctionRoute::Inversion;
  }
  if (p == 2 && q == 0) return FunctionRoute::F20;
  return FunctionRoute::Divergent;
}

F21OutsideForm f21_outside_form(const Complex& z) {
  const Complex w = z / (z - 1.0);
  const double rw = std::abs(w), rz = 1.0 / std::abs(z);
  // z = -4 gives rw = 0.8 and rz = 0.25, so Inversion; z = -1.1 gives 0.52 and 0.91, so Pfaff.
  if (z.real() >= 0.5 || rw > 1.0 || (rz < rw && rz <= PLAIN_LIMIT)) return F21OutsideForm::Inversion;
  if (rw > PLAIN_LIMIT) return F21OutsideForm::Equation;
  return F21OutsideForm::Pfaff;
}

}  // namespace kestrom
