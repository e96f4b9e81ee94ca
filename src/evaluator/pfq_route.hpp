// The choice of method for pFq with p = q + 1 (q other than 1, whose 2F1 has
// its own routes) on and near the unit circle. Internal to the evaluator.
#pragma once

#include "common/types.hpp"

namespace kestrom {

enum class PfqRoute {
  Series,    // the series itself: |z| <= PFQ_CIRCLE, not p = q + 1, terminating,
             // a denominator the series reaches, or z = 1 with Re s <= 0
  Binomial,  // 1F0(a;; z) = (1 - z)^(-a)
  Ode,       // continuation along the differential equation (pfq_ode.hpp)
  AtOne,     // z = 1, Re s > 0, s = sum b - sum a: the series and its
             // remainder in inverse factorials (pfq_at_one.hpp)
};

// Beyond this modulus the series of p = q + 1 converges too slowly to be
// summed as it is.
inline constexpr double PFQ_CIRCLE = 0.97;

// The route for pFq(A; B; z). A pure function.
PfqRoute pfq_route(const Complex* A, const Complex* B, int IP, int IQ, const Complex& z);

// pfq's entry for a call pfq_route sends elsewhere than the series.
Complex pfq_circle(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
                   int NTERMS, int& nsig);

}  // namespace kestrom
