// pFq, p = q + 1, on and near the unit circle: each route of pfq_route.
#include <cmath>
#include <string>

#include "common/format.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "evaluator/closed_form.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/near_one_log.hpp"
#include "evaluator/pfq_at_one.hpp"
#include "evaluator/pfq_ode.hpp"
#include "evaluator/pfq_route.hpp"
#include "summation/hyper.hpp"

namespace kestrom {

namespace {

// Evaluates pFq by the route pfq_route picks for the same arguments and returns the value or, for
// LNPFQ = 1, its logarithm. The binomial and summation branches receive Z itself, so a change they
// make to it reaches the caller; the other two work on the copy z. Those two also pass their
// logarithm through near_log, which may ask for pFq again at other parameters.
bool all_real(const Complex* A, const Complex* B, int IP, int IQ) {
  bool real = true;
  for (int i = 0; i < IP; ++i) real = real && A[i].imag() == 0.0;
  for (int j = 0; j < IQ; ++j) real = real && B[j].imag() == 0.0;
  return real;
}

// ln F of a route that has F in doubles: near 1 from F - 1.
Complex near_log(const Complex* A, const Complex* B, int IP, int IQ, const Complex& z, const Complex& L,
                 int NTERMS, int nsig) {
  return near_one_log({A, static_cast<std::size_t>(IP)}, {B, static_cast<std::size_t>(IQ)}, z, L,
                      [&](std::span<const Complex> a, std::span<const Complex> b) {
                        return quiet_pfq(a, b, z, NTERMS, nsig);
                      });
}

}  // namespace

Complex pfq_circle(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
                   int NTERMS, int& nsig) {
  const Complex z = Z;
  switch (pfq_route(A, B, IP, IQ, z)) {
    case PfqRoute::Series:
      break;
    case PfqRoute::Binomial:
      return pfq_binomial(A[0], Z, LNPFQ, NTERMS, nsig);
    case PfqRoute::Ode: {
      const Complex v = pfq_ode(A, B, IP, IQ, z, LNPFQ, NTERMS, nsig);
      return LNPFQ == 1 ? near_log(A, B, IP, IQ, z, v, NTERMS, nsig) : v;
    }
    case PfqRoute::AtOne: {
      Complex v;
      double err = 0.0;
      // Written as a negated comparison so that a NaN bound stops too, as does v = 0, which would
      // make the division below meaningless.
      if (!pfq_at_one(A, B, IQ, v, err) || !(err < PFQ_ODE_STOP * std::abs(v))) {
        StopRecords()
            .record("")
            .record(" PFQ AT Z=1: THE SERIES AND ITS REMAINDER CANNOT BE SUMMED")
            .record(" TO ONE TENTH--NO VALUE IS RETURNED")
            .stop(StopKind::slow_convergence);
      }
      const double rel = err / std::abs(v);
      // Rounded down to whole digits: rel = 3e-8 has -log10 of about 7.5 and is reported as 7.
      if (rel > PFQ_ODE_WARN) {
        write_record(" WARNING - SERIES AT Z=1 AND ITS REMAINDER--FINAL ANSWER WILL BE ACCURATE TO ONLY" +
                     fmt_int(static_cast<int>(std::floor(-std::log10(rel))), 3) + " DIGITS");
      }
      // Real parameters at z = 1 give a real sum. The +0 also fixes the phase of a negative v at
      // +pi in the logarithm.
      if (all_real(A, B, IP, IQ)) v = Complex(v.real(), 0.0);
      return LNPFQ == 1 ? near_log(A, B, IP, IQ, z, std::log(v), NTERMS, nsig) : v;
    }
  }
  return hyper(A, B, IP, IQ, Z, LNPFQ, NTERMS, nsig);
}

}  // namespace kestrom
