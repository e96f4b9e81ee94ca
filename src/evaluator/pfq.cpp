// pfq: the evaluator's entry, its argument checks and its choice of method.
#include "evaluator/pfq.hpp"

#include <cmath>
#include <string>

#include "common/consts.hpp"
#include "common/cplx_ops.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "evaluator/closed_form.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/pfq_route.hpp"
#include "evaluator/u_expansion.hpp"
#include "summation/hyper.hpp"

namespace kestrom {

Complex pfq(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
            int NTERMS, int& NSIG) {
  if (LNPFQ != 0 && LNPFQ != 1) {
    StopRecords()
        .free_format(" ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1")
        .stop(StopKind::bad_argument);
  }

  // Infinities and NaNs would never leave the gamma shift or the term search.
  bool all_finite = finite(Z);
  for (int i = 0; i < IP; ++i) all_finite = all_finite && finite(A[i]);
  for (int j = 0; j < IQ; ++j) all_finite = all_finite && finite(B[j]);
  if (!all_finite) {
    StopRecords()
        .free_format(" ERROR IN INPUT ARGUMENTS: A, B AND Z MUST BE FINITE")
        .stop(StopKind::bad_argument);
  }

  const double absz = std::sqrt(Z.real() * Z.real() + Z.imag() * Z.imag());
  if (IP > IQ && absz > CONSTS.ONE) {
    StopRecords()
        .record("")
        .record(" IP=" + fmt_int(IP, 2) + "   IQ=" + fmt_int(IQ, 2) + "   AND ABS(Z)=" +
                fmt_e12(absz))
        .record(" WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE")
        .stop(StopKind::divergent_series);
  }

  // Closed forms: 0F0 = e^z, 1F0 = (1 - z)^(-a).
  if (IP == 0 && IQ == 0) return pfq_exponential(Z, LNPFQ, NTERMS, NSIG);
  if (IP == 1 && IQ == 0 && binomial_applies(A[0], Z)) {
    return pfq_binomial(A[0], Z, LNPFQ, NTERMS, NSIG);
  }

  // 1F1 and 0F1 at large |z| by the asymptotic expansion where its bound
  // reaches double precision.
  if (IQ == 1 && IP <= 1) {
    Complex v;
    if (pfq_large_z(A, B, IP, Z, LNPFQ, NTERMS, NSIG, v)) return v;
  }

  // Choice of method: 2F1 with 0.9 < |z| <= 1 goes by the route f21_route
  // chooses, where a transformed series converges fast.
  if (IP == 2 && IQ == 1 && absz > 0.9) return f21_annulus(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
  // Other p = q + 1 near the circle by the route pfq_route chooses.
  if (pfq_route(A, B, IP, IQ, Z) != PfqRoute::Series) {
    return pfq_circle(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
  }

  return hyper(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
}

}  // namespace kestrom
