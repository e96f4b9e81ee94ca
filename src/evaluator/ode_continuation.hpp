// Analytic continuation of a solution of a linear differential equation with
// polynomial coefficients by Taylor steps, each truncated with a proven bound
// on its remainder. Internal to the evaluator; reusable by any route that has
// a solution's derivatives at one point and wants them at another.
#pragma once

#include <vector>

#include "common/types.hpp"

namespace kestrom {

// sum_{j=0}^{n} P_j(z) F^(j)(z) = 0. P[j][m] is the coefficient of z^m in
// P_j; `singular` lists the zeros of P_n (the equation's finite singular
// points), which bound each step's radius of convergence.
struct LinearOde {
  int order = 0;
  std::vector<std::vector<Complex>> P;
  std::vector<Complex> singular;
};

// The equation of pFq(a; b; z) with p <= q + 1, of order q + 1:
// [theta prod_j (theta + b_j - 1) - z prod_i (theta + a_i)] F = 0, theta = z d/dz.
// Its singular points are 0 and, for p = q + 1, 1.
LinearOde pfq_ode(const Complex* a, int p, const Complex* b, int q);

// A solution at z: d[j] = F^(j)(z) / j!, j < order, each with an absolute
// error bound err[j].
struct OdeState {
  Complex z;
  std::vector<Complex> d;
  std::vector<double> err;
};

struct OdeStepCount {
  int steps = 0;  // Taylor steps taken
  int terms = 0;  // Taylor terms summed, over all steps and basis solutions
};

// Continues `s` along the segment from s.z to `to` in steps of at most `ratio`
// of the distance from the step's centre to the nearest singular point. Each
// Taylor sum stops when its remainder, bounded by a geometric majorant of the
// recurrence of its coefficients, is below `tol` of the sum of its terms'
// moduli; rounding is bounded by a multiple of the unit roundoff times those
// moduli. The errors carried in, the remainders and the rounding go into
// s.err. False (s left where it reached) where a step cannot be bounded: a
// centre on a singular point, the target itself singular, or more than
// `max_terms` terms.
bool ode_continue(const LinearOde& ode, OdeState& s, const Complex& to, double ratio = 0.5,
                  double tol = 1e-18, int max_terms = 4000, OdeStepCount* count = nullptr);

}  // namespace kestrom
