// 1F1(a; b; z) at large |z| from Kummer's two U terms:
//   1F1 = Gamma(b)/Gamma(b - a) e^(-s i pi a) U(a, b, z)
//       + Gamma(b)/Gamma(a) e^(s i pi (b - a)) e^z U(b - a, b, e^(s i pi) z),
// s = -1 for 0 < ph z <= pi, +1 otherwise, so that both U are taken at a
// phase in [-pi, pi]; each U from u_expansion with its truncation bound.
// The prefactors' powers and exponentials are formed in long double, so
// that a large exponent or phase does not round the result.
#include <cmath>
#include <complex>
#include <numbers>

#include "common/cplx_ops.hpp"
#include "evaluator/complex_log.hpp"
#include "evaluator/log_gamma_long.hpp"
#include "evaluator/u_expansion.hpp"

namespace kestrom {

namespace {

using LComplex = std::complex<long double>;

constexpr double PI = std::numbers::pi;
constexpr long double PI_L = std::numbers::pi_v<long double>;
// The truncation bound against the result, and how far the two terms (or
// the terms of a sum) may cancel.
constexpr double BOUND = 0x1p-53;
constexpr double CANCEL = 4.0;

bool non_positive_whole(const Complex& x) {
  return x.imag() == 0.0 && x.real() <= 0.0 && std::trunc(x.real()) == x.real();
}

// A gamma argument next to a pole but not on it: left to the series.
bool near_pole(const Complex& x) {
  return x.imag() == 0.0 && x.real() <= 0.5 && !non_positive_whole(x) &&
         std::fabs(x.real() - std::round(x.real())) < 1e-9;
}

LComplex lmul(const LComplex& x, const LComplex& y) {
  return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}

LComplex lexp(const LComplex& x) {
  const long double m = std::exp(x.real());
  return {m * std::cos(x.imag()), m * std::sin(x.imag())};
}

LComplex widen(const Complex& x) { return {x.real(), x.imag()}; }

}  // namespace

bool f11_expansion(const Complex& a, const Complex& b, const Complex& z, const LComplex& shift,
                   const LComplex& EB, bool real, int LNPFQ, Complex& out) {
  const bool has_A = !non_positive_whole(b - a);
  const bool has_B = !non_positive_whole(a);
  if (near_pole(b) || near_pole(b - a) || near_pole(a)) return false;
  const double r = std::hypot(z.real(), z.imag());
  const double phi = std::atan2(z.imag() == 0.0 ? 0.0 : z.imag(), z.real());
  const double s = phi > 0.0 ? -1.0 : 1.0;
  const long double lr = std::log(std::hypot(static_cast<long double>(z.real()),
                                             static_cast<long double>(z.imag())));
  const long double phl = std::atan2(static_cast<long double>(z.imag() == 0.0 ? 0.0 : z.imag()),
                                     static_cast<long double>(z.real()));
  // The sums first: the leading term's sum must reach 2^-52 of itself
  // (its bound over |v| is at least half its bound over its sum).
  USum UA{}, UB{};
  if (has_A) UA = u_expansion(a, b, r, phi);
  if (has_B) UB = u_expansion(b - a, b, r, phi + s * PI);
  auto reaches = [](const USum& u) { return u.bound <= 0x1p-52 * std::abs(u.S); };
  if (!((has_A && reaches(UA)) || (has_B && reaches(UB)))) return false;

  // ln of the prefactors: term A's without the shift, term B's without EB.
  const LComplex lgb = log_gamma_long(widen(b));
  LComplex LA, RB;
  double mA = -INFINITY, mB = -INFINITY;  // ln |term|
  if (has_A) {
    LA = lgb - log_gamma_long(widen(b - a)) - lmul(widen(a), LComplex(lr, phl + s * PI_L));
    mA = static_cast<double>(shift.real() + LA.real()) + std::log(std::abs(UA.S));
  }
  if (has_B) {
    RB = lgb - log_gamma_long(widen(a)) + lmul(widen(a - b), LComplex(lr, phl));
    mB = static_cast<double>(EB.real() + RB.real()) + std::log(std::abs(UB.S));
  }
  if (!std::isfinite(std::fmax(mA, mB))) return false;
  for (const USum* u : {&UA, &UB}) {
    if (u->moduli > CANCEL * std::abs(u->S)) return false;
  }

  // Scaled by e^-(Mbig + Msmall), Mbig the real part of the dominant
  // term's large exponent (EB or the shift), which then leaves its exponent
  // without rounding: the terms, their bounds, the sum.
  const bool b_leads = mB >= mA;
  const long double Mbig = b_leads ? EB.real() : shift.real();
  const long double Msmall =
      b_leads ? RB.real() + std::log(std::abs(UB.S)) : LA.real() + std::log(std::abs(UA.S));
  LComplex vA(0.0L, 0.0L), vB(0.0L, 0.0L);
  double err = 0.0;
  if (has_A) {
    const LComplex e = (shift - Mbig) + LA - Msmall;
    vA = lmul(lexp(e), widen(UA.S));
    err += static_cast<double>(std::exp(e.real())) * UA.bound;
  }
  if (has_B) {
    const LComplex e = (EB - Mbig) + RB - Msmall;
    vB = lmul(lexp(e), widen(UB.S));
    err += static_cast<double>(std::exp(e.real())) * UB.bound;
  }
  LComplex v = vA + vB;
  if (real) v = LComplex(v.real(), 0.0L);
  const double mod = static_cast<double>(std::abs(v));
  if (!(err <= BOUND * mod) ||
      !(static_cast<double>(std::abs(vA) + std::abs(vB)) <= CANCEL * mod)) {
    return false;
  }

  if (LNPFQ == 1) {
    const LComplex L = std::log(v) + Msmall + Mbig;
    const Complex Ld(static_cast<double>(L.real()), static_cast<double>(L.imag()));
    out = real ? Complex(Ld.real(), v.real() < 0.0L ? PI : 0.0) : principal_log(Ld);
    return true;
  }
  // The value, in long double: its exponent range holds every factor.
  LComplex f(0.0L, 0.0L);
  if (has_A) f += lmul(lexp(LA + shift), widen(UA.S));
  if (has_B) f += lmul(lexp(EB + RB), widen(UB.S));
  Complex fd(static_cast<double>(f.real()), real ? 0.0 : static_cast<double>(f.imag()));
  if (!finite(fd)) return false;
  out = fd;
  return true;
}

}  // namespace kestrom
