// The choice of route for 2F1 on the annulus 0.9 < |z| <= 1, and the one
// switch that takes it: the route, and where its result cannot be trusted
// (its halves cancel), the route that takes over.
#include <cmath>
#include <complex>
#include <cstdint>

#include "common/probes.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/near_one_log.hpp"
#include "evaluator/nearest_int.hpp"
#include "evaluator/once_each.hpp"

namespace kestrom {

namespace {

// Whether the terms of 2F1's series provably do not fall 39 (natural log)
// below their largest within the first within + 1 terms, from lower bounds
// of the term ratios: |a + n| >= |Re a + n|, |c + n| <= |Re c + n| + |Im c|.
// The bounds' products must keep within e^-38 of their largest, a margin
// that covers every rounding of the bounds and of the ratios' logarithms.
// False says nothing.
bool never_falls(const Complex& a, const Complex& b, const Complex& c, double rz, int within) {
  constexpr double FLOOR = 3.1391327920480296e-17;  // e^-38
  const double ci = std::fabs(c.imag());
  double P = 1.0, M = 1.0;
  for (int n = 0; n <= within; ++n) {
    const double dn = n;
    const double r = std::fabs(a.real() + dn) * std::fabs(b.real() + dn) /
                     ((std::fabs(c.real() + dn) + ci) * (dn + 1.0)) * rz;
    P *= r;
    if (P > M) M = P;
    if (!(P >= M * FLOOR) || !(M < 1e290)) return false;
  }
  return true;
}

}  // namespace

bool f21_series_settles(const Complex& a, const Complex& b, const Complex& c, const Complex& z,
                        int within) {
  const double rz = std::abs(z);
  if (!(rz <= F21_RHO_MAX)) return false;
  // Beyond this index the ratios lie close to their limit |z|.
  const double settled = 2.0 * (std::abs(a) + std::abs(b) + std::abs(c)) + 100.0;
  if (!(settled < 1e6)) return false;
  // The loop below would end unsettled at n = within.
  if (never_falls(a, b, c, rz, within)) return false;
  double lt = 0.0, top = 0.0;
  bool small = false;
  for (int n = 0; n < settled || !small; ++n) {
    const double dn = n;
    const double r = std::abs((a + dn) * (b + dn) / ((c + dn) * (dn + 1.0))) * rz;
    if (small && r > F21_RHO_MAX) return false;
    if (!small) {
      lt += std::log(r);
      top = std::fmax(top, lt);
      small = lt < top - 39.0;
      if (!small && n >= within) return false;
    }
  }
  return true;
}

bool non_positive_integer(const Complex& x) {
  if (x.imag() != 0.0 || x.real() > 0.0) return false;
  return near_int32(x.real(), 2.0 * machine_eps());
}

F21Route f21_route(const Complex& a, const Complex& b, const Complex& c, const Complex& z) {
  // A terminating series, or a denominator the series reaches: the series
  // itself (hyper ends it or refuses it).
  if (non_positive_integer(a) || non_positive_integer(b) || non_positive_integer(c)) {
    return F21Route::Direct;
  }
  // At z = 1 no series settles (its ratios tend to 1 > F21_RHO_MAX): Gauss's
  // sum where the series converges there; elsewhere the series, which stops
  // at its exactness bound.
  static_assert(F21_RHO_MAX < 1.0);
  if (z == Complex(1.0, 0.0)) return (c - (a + b)).real() > 0.0 ? F21Route::Gauss : F21Route::Direct;
  // A series that converges fast as it is (a large c) is summed as it is;
  // so is one with a numerator parameter near zero, whose split form costs
  // the result digits on every route, where the series settles: there the
  // summation's accuracy warning says how many.
  if (f21_series_settles(a, b, c, z, F21_FAST_TERMS)) return F21Route::Direct;
  const bool near_zero = std::abs(a) < F21_NEAR_ZERO || std::abs(b) < F21_NEAR_ZERO;
  if (near_zero && f21_series_settles(a, b, c, z, F21_SLOW_TERMS)) return F21Route::Direct;
  const Complex w1(1.0 - z.real(), 0.0 - z.imag());
  const double r1 = std::hypot(w1.real(), w1.imag());
  const double r2 = std::hypot(z.real(), z.imag()) / r1;  // |z/(z - 1)|
  const Complex s = c - (a + b);

  // c - a or c - b a non-positive integer: Euler's transformation
  // terminates, wherever z lies; on the left Pfaff's terminates too, in z/(z - 1).
  const bool euler = non_positive_integer(c - a) || non_positive_integer(c - b);
  if (std::fmin(r1, r2) > F21_RHO_MAX) return euler ? F21Route::Euler : F21Route::Ode;
  if (r2 < r1) {
    // Pfaff's series has c as its denominator: near a pole its split costs
    // the result more than 1e-10; the continuation sums c as it is.
    std::int32_t k = 0;
    const bool near_pole = c.real() < 0.5 && nearest_int32(c.real(), k) &&
                           std::hypot(c.real() - static_cast<double>(k), c.imag()) < F21_NEAR_POLE;
    return near_pole && !euler ? F21Route::Ode : F21Route::Pfaff;
  }
  if (euler) return F21Route::Euler;
  std::int32_t n = 0;
  if (nearest_int32(s.real(), n)) {
    const double dist = std::hypot(s.real() - static_cast<double>(n), s.imag());
    if (dist <= F21_INTEGER_TOL) return F21Route::Integer;
    if (dist < F21_BAND) return F21Route::Band;
  }
  return F21Route::OneMinusZ;
}

namespace {

// Whether the two halves of a split form cancel by more than
// F21_CANCELLATION (lost is ln of their sum of moduli over the result's):
// then their double error is multiplied, and the result never leaves. The
// series itself takes over where it settles; elsewhere the continuation
// along the differential equation.
bool cancelled(double lost) { return lost > std::log(F21_CANCELLATION); }

bool series_settles(const F21Call& f) { return f21_series_settles(f.a, f.b, f.c, f.z, F21_SLOW_TERMS); }

// The route taken, and the one that takes over where it cannot be trusted.
Complex routed(F21Call& f, F21Route route) {
  switch (route) {
    case F21Route::Direct:
      return f21_series(f);
    case F21Route::Ode:
      return f21_finish(f, f21_ode(f));
    case F21Route::Gauss:
      return f21_finish(f, f21_gauss(f));
    case F21Route::Euler:
      return f21_finish(f, f21_euler(f));
    case F21Route::Pfaff:
      return f21_finish(f, f21_pfaff(f));
    case F21Route::OneMinusZ: {
      const F21Halves h = f21_halves(f);
      // The value form's own test (its halves as values against their sum)
      // first; the series then ends as the form's value would.
      if (h.cancelled && series_settles(f)) return f21_finish(f, f21_series(f));
      if (!cancelled(h.lost)) return f21_finish(f, h.value);
      if (series_settles(f)) return f21_series(f);
      return f21_finish(f, f21_ode(f));
    }
    case F21Route::Integer:
    case F21Route::Band: {
      Complex L;
      double lost = 0.0;
      {
        // Each distinct record once: the series after the halves would
        // repeat their set-up warnings.
        const OnceEach once;
        const int m = static_cast<int>(std::lround((f.c - (f.a + f.b)).real()));
        // The integer limit, where its double sums keep their digits; else
        // the expansion in the distance to the integer, where it reaches;
        // else the 1 - z formula itself.
        if (route == F21Route::Band || !f21_integer_log(f.a, f.b, m, f.z, L)) {
          L = f21_band_reaches(f.a, f.b, f.c)
                  ? f21_band_log(f.a, f.b, f.c, f.z, f.NTERMS, f.NSIG, &lost)
                  : f21_one_minus_z_log(f.a, f.b, f.c, f.z, f.NTERMS, f.NSIG, &lost);
        }
        if (cancelled(lost) && series_settles(f)) return f21_series(f);
      }
      return f21_finish(f, cancelled(lost) ? f21_ode(f) : f21_from_log(f, L));
    }
  }
  return f21_series(f);  // not reached: every route returns above
}

}  // namespace

Complex f21_annulus(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
                    int NTERMS, int& NSIG) {
  F21Call f{A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG, A[0], A[1], B[0], Z};
  const F21Route route = f21_route(f.a, f.b, f.c, f.z);
  // The series forms ln F near 1 from its own digits; the other routes'
  // logarithms are of values in doubles.
  if (route == F21Route::Direct || LNPFQ != 1) return routed(f, route);
  const Complex z = f.z;
  const Complex L = routed(f, route);
  return near_one_log({A, 2}, {B, 1}, z, L, [&](std::span<const Complex> a, std::span<const Complex> b) {
    return quiet_pfq(a, b, z, NTERMS, NSIG);
  });
}

}  // namespace kestrom
