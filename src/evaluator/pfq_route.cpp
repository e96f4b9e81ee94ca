// The choice of method for pFq, p = q + 1, on and near the unit circle.
#include "evaluator/pfq_route.hpp"

#include <cmath>

#include "evaluator/f21.hpp"

namespace kestrom {

// Sorts a call by successive tests, each relying on those before it: past the loops, no parameter
// ends the series or zeroes a denominator.
PfqRoute pfq_route(const Complex* A, const Complex* B, int IP, int IQ, const Complex& z) {
  if (IP != IQ + 1 || IQ == 1) return PfqRoute::Series;
  if (!(std::hypot(z.real(), z.imag()) > PFQ_CIRCLE)) return PfqRoute::Series;
  for (int i = 0; i < IP; ++i) {
    if (non_positive_integer(A[i])) return PfqRoute::Series;
  }
  for (int j = 0; j < IQ; ++j) {
    if (non_positive_integer(B[j])) return PfqRoute::Series;
  }
  // Exact equality: any neighbour of 1 beyond PFQ_CIRCLE takes the last line's routes.
  if (z == Complex(1.0, 0.0)) {
    if (IQ == 0) return PfqRoute::Series;
    double s = 0.0;
    for (int j = 0; j < IQ; ++j) s += B[j].real();
    for (int i = 0; i < IP; ++i) s -= A[i].real();
    // For 3F2(1,1,1; 2,2; 1), s = 4 - 3 = 1, hence AtOne.
    return s > 0.0 ? PfqRoute::AtOne : PfqRoute::Series;
  }
  return IQ == 0 ? PfqRoute::Binomial : PfqRoute::Ode;
}

}  // namespace kestrom
