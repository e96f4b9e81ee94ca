// 2F1(a, b; c; z) with |z| > 1. Where Re z <= 1/2, |z/(z - 1)| <= 1 and Pfaff's transformation
//   2F1(a, b; c; z) = (1 - z)^(-a) 2F1(a, c - b; c; z/(z - 1))
// leaves a convergent series. Of it and the 1/z form of the inversion route, the one with the
// smaller argument, its series summed plainly; where both arguments exceed 0.95 in modulus (near
// e^(+-i pi/3)) Taylor steps of the differential equation, or pfq sums Pfaff's series (through 1 - z/(z - 1) = 1/(1 - z), with its limits for
// integer b - a).
#include <cmath>

#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/pfq.hpp"
#include "function/layer.hpp"
#include "function/route.hpp"

namespace kestrom {

Complex f21_outside_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                        int nterms, int nsig) {
  const F21OutsideForm form = f21_outside_form(z);
  if (form == F21OutsideForm::Inversion) return inversion_log(a, b, z, nterms, nsig);
  Complex w = z / (z - 1.0);
  const PfaffForm P = pfaff_form(a, b);
  const Complex e = P.e;
  const Complex(&A)[2] = P.A;
  const Complex B[1] = {b[0]};
  Complex h;
  double error = 0.0;
  if (form == F21OutsideForm::Equation) {
    // Near e^(+-i pi/3): the differential equation, else pfq's routes for Pfaff's series.
    Complex L;
    if (f21_ode_log(a[0], a[1], b[0], z, L, &error)) {
      continued_accuracy_record("THE DIFFERENTIAL EQUATION OF 2F1", error);
      return L;
    }
    error = 0.0;
  }
  if (form == F21OutsideForm::Equation || !plain_series_log(A, B, w, h, &error)) {
    int ns = nsig;
    h = pfq(A, B, 2, 1, w, 1, nterms, ns);
  }
  return with_second_opinion(a, b, z, principal_log(-e * std::log(1.0 - z) + h), error,
                             "PFAFF'S FORM OF 2F1");
}

PfaffForm pfaff_form(std::span<const Complex> a, std::span<const Complex> b) {
  const bool swap = non_positive_integer(b[0] - a[0]) ||
                    (!non_positive_integer(b[0] - a[1]) &&
                     std::abs(a[1]) + std::abs(b[0] - a[0]) < std::abs(a[0]) + std::abs(b[0] - a[1]));
  const Complex e = swap ? a[1] : a[0];
  return {e, {e, b[0] - (swap ? a[0] : a[1])}};
}

}  // namespace kestrom
