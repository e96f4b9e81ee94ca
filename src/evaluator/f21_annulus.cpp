// 2F1 on the annulus 0.9 < |z| <= 1: the routes of f21_route, and the value
// or its logarithm formed from logarithms where the parts leave the double
// range.
#include <cmath>
#include <string>

#include "common/cplx_ops.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "evaluator/cgamma.hpp"
#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/pfq_ode.hpp"
#include "expform/expform.hpp"
#include "summation/hyper.hpp"

namespace kestrom {

namespace {

constexpr double PI = 3.14159265358979323846;

bool is_real(const Complex& x) { return x.imag() == 0.0; }

// Real a, b, c and real z <= 1: the value is real, its logarithm has the
// phase 0 or pi.
Complex real_out(const Complex& v, int LNPFQ) {
  if (LNPFQ == 0) return {v.real(), 0.0};
  return {v.real(), std::fabs(v.imag()) < 0.5 * PI ? 0.0 : PI};
}

// A logarithm that is itself no finite double (gamma values of parameters
// near the double range give inf - inf, NaN) is beyond what either mode can
// return: the call stops. A zero value's -inf + finite i is a logarithm.
void check_log(const Complex& L, const Complex& z) {
  const bool zero = L.real() == -INFINITY && std::isfinite(L.imag());
  if (!finite(L) && !zero) {
    StopRecords()
        .record("")
        .record(" 2F1 AT Z=(" + fmt_e12(z.real()) + "," + fmt_e12(z.imag()) +
                "): THE LOGARITHM OF THE VALUE LIES BEYOND THE DOUBLE RANGE")
        .record(" OR IS NOT A NUMBER--NO VALUE IS RETURNED")
        .stop(StopKind::out_of_range);
  }
}

// (1 - z)^p h, or its logarithm, where h is a transformed series (its
// logarithm for LNPFQ = 1) and P = p ln(1 - z).
Complex times_power(const F21Call& f, const Complex& P, const Complex& h) {
  Complex r = f.LNPFQ == 1 ? principal_log(P + h) : cmul(std::exp(P), h);
  if (!finite(r)) r = f21_exp(P + std::log(h));
  return r;
}

Complex one_minus(const Complex& z) { return {1.0 - z.real(), 0.0 - z.imag()}; }

}  // namespace

Complex f21_from_log(const F21Call& f, const Complex& L) {
  check_log(L, f.z);
  return f.LNPFQ == 1 ? principal_log(L) : f21_exp(L);
}

Complex f21_finish(const F21Call& f, Complex r) {
  if (is_real(f.a) && is_real(f.b) && is_real(f.c) && is_real(f.z) && f.z.real() <= 1.0) {
    r = real_out(r, f.LNPFQ);
  }
  // The transformed forms combine parts in doubles: a part beyond the
  // double range can leave no number.
  if (f.LNPFQ == 1) {
    check_log(r, f.z);
  } else if (!finite(r)) {
    exponent_limit_stop();
  }
  return r;
}

Complex f21_series(F21Call& f) { return hyper(f.A, f.B, f.IP, f.IQ, f.Z, f.LNPFQ, f.NTERMS, f.NSIG); }

Complex f21_ode(F21Call& f) { return pfq_ode(f.A, f.B, f.IP, f.IQ, f.z, f.LNPFQ, f.NTERMS, f.NSIG); }

// z = 1: G(c) G(c-a-b) / (G(c-a) G(c-b)).
Complex f21_gauss(F21Call& f) {
  const Complex &a = f.a, &b = f.b, &c = f.c;
  // 1/G(c - a) or 1/G(c - b) vanishes: the sum is zero.
  if (non_positive_integer(c - a) || non_positive_integer(c - b)) {
    return f.LNPFQ == 1 ? Complex(-INFINITY, 0.0) : Complex(0.0, 0.0);
  }
  if (is_real(a) && is_real(b) && is_real(c)) {
    // The four real log-gammas side by side, the same doubles as log_gamma's.
    const double x[GAMMA_LANES] = {c.real(), c.real() - (a.real() + b.real()), c.real() - a.real(),
                                   c.real() - b.real()};
    Complex lg[GAMMA_LANES];
    log_gamma_reals(x, lg);
    return f21_from_log(f, lg[0] + lg[1] - lg[2] - lg[3]);
  }
  return f21_from_log(f, log_gamma(c) + log_gamma(c - (a + b)) - log_gamma(c - a) - log_gamma(c - b));
}

// (1 - z)^(c-a-b) 2F1(c - a, c - b; c; z), a polynomial.
Complex f21_euler(F21Call& f) {
  const Complex &a = f.a, &b = f.b, &c = f.c;
  const Complex A2[2] = {c - a, c - b};
  Complex z2 = f.z;
  const Complex h = hyper(A2, f.B, f.IP, f.IQ, z2, f.LNPFQ, f.NTERMS, f.NSIG);
  return times_power(f, (c - (a + b)) * std::log(one_minus(f.z)), h);
}

// (1 - z)^(-a) 2F1(a, c - b; c; z/(z - 1)), or the same with a and b
// exchanged: the one that terminates, else the one with the smaller
// parameters, whose terms depend less on the split of z/(z - 1).
Complex f21_pfaff(F21Call& f) {
  const Complex &a = f.a, &b = f.b, &c = f.c, &z = f.z;
  const bool ends1 = non_positive_integer(c - b), ends2 = non_positive_integer(c - a);
  const bool swap = (ends2 && !ends1) ||
                    (!ends1 && !ends2 && std::abs(b) + std::abs(c - a) < std::abs(a) + std::abs(c - b));
  const Complex e = swap ? b : a;
  const Complex A2[2] = {e, swap ? c - a : c - b};
  Complex z2 = cdiv(z, Complex(z.real() - 1.0, z.imag()));
  const Complex h = hyper(A2, f.B, f.IP, f.IQ, z2, f.LNPFQ, f.NTERMS, f.NSIG);
  return times_power(f, -e * std::log(one_minus(z)), h);
}

}  // namespace kestrom
