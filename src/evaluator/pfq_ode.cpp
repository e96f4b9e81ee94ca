// pFq, p = q + 1, by continuation along its differential equation.
#include "evaluator/complex_log.hpp"
#include "evaluator/pfq_ode.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/format.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "evaluator/dd_series.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/once_each.hpp"
#include "summation/hyper.hpp"

namespace kestrom {

namespace {

constexpr double U = std::numeric_limits<double>::epsilon() / 2.0;

// Relative bound on initial values from the summation: its split of the
// parameters to 2^-38 moves them by some 1e-11.
constexpr double HYPER_REL = 1e-10;
// Double-double sums that lose more than this to cancellation give way to the
// summation.
constexpr double DD_REL = 1e-12;

// F^(j)(z0)/j! for j < q + 1: prod (a)_j / prod (b)_j / j! pFq(a + j; b + j; z0).
bool initial_values(const Complex* A, const Complex* B, int IQ, const Complex& z0, bool by_hyper,
                    int NTERMS, int& nsig, OdeState& s) {
  const int n = IQ + 1;
  std::vector<Complex> a(A, A + n), b(B, B + IQ);
  Complex factor(1.0, 0.0);
  s.z = z0;
  s.d.assign(n, Complex(0.0, 0.0));
  s.err.assign(n, 0.0);
  for (int j = 0; j < n; ++j) {
    if (j > 0) {
      for (int i = 0; i < n; ++i) factor *= a[i];
      for (int i = 0; i < IQ; ++i) factor /= b[i];
      factor /= static_cast<double>(j);
      for (auto& x : a) x += 1.0;
      for (auto& x : b) x += 1.0;
    }
    Complex v;
    double e = 0.0;
    if (by_hyper) {
      Complex zz = z0;
      v = hyper(a.data(), b.data(), n, IQ, zz, 0, NTERMS, nsig);
      e = HYPER_REL * std::abs(v);
    } else if (!pfq_series_dd(a.data(), b.data(), IQ, z0, v, e) || e > DD_REL * std::abs(v)) {
      return false;
    }
    s.d[j] = factor * v;
    s.err[j] = std::abs(factor) * e + 4.0 * n * U * std::abs(s.d[j]);
  }
  return true;
}

}  // namespace

PfqOdeResult pfq_ode_value(const Complex* A, const Complex* B, int IP, int IQ, const Complex& z,
                           int NTERMS, int& nsig) {
  (void)IP;
  PfqOdeResult out;
  const Complex z0 = z * (PFQ_ODE_R0 / std::abs(z));
  OdeState s;
  if (!initial_values(A, B, IQ, z0, false, NTERMS, nsig, s)) {
    const OnceEach once;
    initial_values(A, B, IQ, z0, true, NTERMS, nsig, s);
    out.hyper = true;
  }
  const LinearOde ode = pfq_ode(A, IQ + 1, B, IQ);
  // Higher orders take shorter steps: the majorant of 1/P_n grows with its degree.
  const double ratio = IQ == 1 ? 0.5 : IQ <= 4 ? 0.35 : IQ <= 6 ? 0.2 : 0.12;
  out.ok = ode_continue(ode, s, z, ratio, 1e-18, 4000, &out.count);
  out.value = s.d[0];
  const double m = std::abs(s.d[0]);
  out.rel = m > 0.0 ? s.err[0] / m : INFINITY;
  if (!std::isfinite(out.rel)) out.ok = false;
  return out;
}

Complex pfq_ode(const Complex* A, const Complex* B, int IP, int IQ, const Complex& z, int LNPFQ,
                int NTERMS, int& nsig) {
  const PfqOdeResult r = pfq_ode_value(A, B, IP, IQ, z, NTERMS, nsig);
  if (!r.ok || !(r.rel < PFQ_ODE_STOP)) {
    StopRecords()
        .record("")
        .record(" PFQ AT Z=(" + fmt_e12(z.real()) + "," + fmt_e12(z.imag()) +
                "): THE CONTINUATION ALONG THE DIFFERENTIAL EQUATION")
        .record(" CANNOT BOUND ITS ERROR BELOW ONE TENTH--NO VALUE IS RETURNED")
        .stop(StopKind::slow_convergence);
  }
  if (r.rel > PFQ_ODE_WARN) {
    const int digits = static_cast<int>(std::floor(-std::log10(r.rel)));
    write_record(" WARNING - CONTINUATION ALONG THE DIFFERENTIAL EQUATION--FINAL ANSWER WILL BE "
                 "ACCURATE TO ONLY" + fmt_int(digits, 3) + " DIGITS");
  }
  if (LNPFQ == 0) return r.value;
  // The phase in (-pi, pi]: a real negative value with a negative zero
  // imaginary part has the phase pi.
  return principal_log(std::log(r.value));
}

}  // namespace kestrom
