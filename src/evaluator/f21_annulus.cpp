// 2F1 on the annulus 0.9 < |z| <= 1: each route, and the value or its
// logarithm formed from logarithms where the parts leave the double range.
#include <cmath>
#include <string>

#include "common/cplx_ops.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/once_each.hpp"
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

// A result in logarithmic form, handed out as the caller asked.
Complex from_log(const Complex& L, int LNPFQ, const Complex& z) {
  check_log(L, z);
  return LNPFQ == 1 ? principal_log(L) : f21_exp(L);
}

// z = 1: G(c) G(c-a-b) / (G(c-a) G(c-b)).
Complex gauss_log(const Complex& a, const Complex& b, const Complex& c) {
  return log_gamma(c) + log_gamma(c - (a + b)) - log_gamma(c - a) - log_gamma(c - b);
}

// Whether the two halves of a split form cancel by more than
// F21_CANCELLATION (lost is ln of their sum of moduli over the result's):
// then their double error is multiplied, and the result never leaves. The
// series itself is summed instead where it settles; elsewhere the
// continuation along the differential equation.
enum class Cancel { no, series, ode };
Cancel cancelled(double lost, const Complex& a, const Complex& b, const Complex& c, const Complex& z) {
  if (!(lost > std::log(F21_CANCELLATION))) return Cancel::no;
  return f21_series_settles(a, b, c, z, F21_SLOW_TERMS) ? Cancel::series : Cancel::ode;
}

}  // namespace

Complex f21_annulus(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
                    int NTERMS, int& NSIG) {
  const Complex a = A[0], b = A[1], c = B[0];
  const Complex z = Z;
  const Complex w(1.0 - z.real(), 0.0 - z.imag());
  Complex r;
  const F21Route route = f21_route(a, b, c, z);
  switch (route) {
    case F21Route::Direct:
      return hyper(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
    case F21Route::Ode:
      r = pfq_ode(A, B, IP, IQ, z, LNPFQ, NTERMS, NSIG);
      break;
    case F21Route::Gauss:
      // 1/G(c - a) or 1/G(c - b) vanishes: the sum is zero.
      if (non_positive_integer(c - a) || non_positive_integer(c - b)) {
        r = LNPFQ == 1 ? Complex(-INFINITY, 0.0) : Complex(0.0, 0.0);
      } else {
        r = from_log(gauss_log(a, b, c), LNPFQ, z);
      }
      break;
    case F21Route::Euler: {
      // (1 - z)^(c-a-b) 2F1(c - a, c - b; c; z), a polynomial.
      const Complex A2[2] = {c - a, c - b};
      Complex z2 = z;
      const Complex h = hyper(A2, B, IP, IQ, z2, LNPFQ, NTERMS, NSIG);
      const Complex p = (c - (a + b)) * std::log(w);
      r = LNPFQ == 1 ? principal_log(p + h) : cmul(std::exp(p), h);
      if (!finite(r)) r = f21_exp(p + std::log(h));
      break;
    }
    case F21Route::Pfaff: {
      // (1 - z)^(-a) 2F1(a, c - b; c; z/(z - 1)), or the same with a and b
      // exchanged: the one that terminates, else the one with the smaller
      // parameters, whose terms depend less on the split of z/(z - 1).
      const bool ends1 = non_positive_integer(c - b), ends2 = non_positive_integer(c - a);
      const bool swap = (ends2 && !ends1) ||
                        (!ends1 && !ends2 && std::abs(b) + std::abs(c - a) < std::abs(a) + std::abs(c - b));
      const Complex e = swap ? b : a;
      const Complex A2[2] = {e, swap ? c - a : c - b};
      Complex z2 = cdiv(z, Complex(z.real() - 1.0, z.imag()));
      const Complex h = hyper(A2, B, IP, IQ, z2, LNPFQ, NTERMS, NSIG);
      const Complex p = -e * std::log(w);
      r = LNPFQ == 1 ? principal_log(p + h) : cmul(std::exp(p), h);
      if (!finite(r)) r = f21_exp(p + std::log(h));
      break;
    }
    case F21Route::OneMinusZ: {
      double lost = 0.0;
      if (LNPFQ == 0) {
        r = f21_one_minus_z(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG, &lost);
      } else {
        Complex L[2];
        Complex z1 = w;
        f21_halves_log(a, b, c, z, z1, NTERMS, NSIG, L);
        r = log_sum_exp(L, 2);
        lost = f21_halves_lost(L, r);
      }
      const Cancel k = cancelled(lost, a, b, c, z);
      if (k == Cancel::series) return hyper(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
      if (k == Cancel::ode) r = pfq_ode(A, B, IP, IQ, z, LNPFQ, NTERMS, NSIG);
      break;
    }
    case F21Route::Integer:
    case F21Route::Band: {
      const Complex s = c - (a + b);
      const int m = static_cast<int>(std::lround(s.real()));
      Complex L;
      bool ode = false;
      {
        // The series after the halves repeats their set-up warnings.
        const OnceEach once;
        double lost = 0.0;
        if (route == F21Route::Band || !f21_integer_log(a, b, m, z, L)) {
          L = f21_band_log(a, b, c, z, NTERMS, NSIG, &lost);
        }
        if (lost > std::log(F21_CANCELLATION)) {
          if (f21_series_settles(a, b, c, z, F21_SLOW_TERMS)) return hyper(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
          ode = true;
        }
      }
      r = ode ? pfq_ode(A, B, IP, IQ, z, LNPFQ, NTERMS, NSIG) : from_log(L, LNPFQ, z);
      break;
    }
  }
  if (is_real(a) && is_real(b) && is_real(c) && is_real(z) && z.real() <= 1.0) {
    r = real_out(r, LNPFQ);
  }
  // The transformed forms combine parts in doubles: a part beyond the
  // double range can leave no number.
  if (LNPFQ == 1) {
    check_log(r, z);
  } else if (!finite(r)) {
    exponent_limit_stop();
  }
  return r;
}

}  // namespace kestrom
