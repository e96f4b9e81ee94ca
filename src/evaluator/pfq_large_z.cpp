// pfq's route for 1F1 and 0F1 at large |z|: Kummer's U expansion with its
// truncation bound, 0F1 through 0F1(; b; z) = e^(-2 sqrt z) 1F1(b - 1/2;
// 2b - 1; 4 sqrt z).
#include "common/arrays.hpp"
#include "evaluator/closed_form.hpp"
#include "evaluator/u_expansion.hpp"

#include <cmath>
#include <complex>

namespace kestrom {

namespace {

// Below these |z| the expansion cannot reach double precision for any
// parameters (its smallest term is some e^-|z|, for 0F1 e^-4 sqrt|z|);
// its terms first fall at |z| beyond the parameters' moduli, so the route
// is not tried below F11_LEAST + |a| + |b - a| either (for 0F1 in 4 sqrt z).
constexpr double F11_LEAST = 24.0;
constexpr double F01_LEAST = 100.0;

bool non_positive_whole(const Complex& x) {
  return x.imag() == 0.0 && x.real() <= 0.0 && std::trunc(x.real()) == x.real();
}

}  // namespace

bool pfq_large_z(const Complex* A, const Complex* B, int IP, Complex& Z, int LNPFQ, int NTERMS,
                 int& nsig, Complex& out) {
  if (NTERMS > LMAX) return false;
  // Parts set to zero only lower |z|: with both parts of z below half the
  // least |z| the route is not tried at (|z| < 17), nothing is formed.
  static_assert(F11_LEAST <= F01_LEAST);
  if (std::fabs(Z.real()) < F11_LEAST / 2 && std::fabs(Z.imag()) < F11_LEAST / 2) return false;
  Complex a = IP == 1 ? A[0] : Complex(0.0, 0.0);
  Complex b = B[0];
  Complex z = Z;
  closed_form_parts(IP == 1 ? &a : nullptr, &b, z, false);
  const double r = std::hypot(z.real(), z.imag());
  if (non_positive_whole(b)) return false;
  const bool real = a.imag() == 0.0 && b.imag() == 0.0 && z.imag() == 0.0;
  bool done = false;
  if (IP == 1) {
    if (r < F11_LEAST + std::abs(a) + std::abs(b - a) || non_positive_whole(a)) return false;
    done = f11_expansion(a, b, z, {0.0L, 0.0L}, {z.real(), z.imag()}, real, LNPFQ, out);
  } else {
    const Complex b1 = 2.0 * b - 1.0;
    if (r < F01_LEAST || 4.0 * std::sqrt(r) < F11_LEAST + 2.0 * std::abs(b - 0.5) ||
        non_positive_whole(b1)) {
      return false;
    }
    // sqrt z in long double for the exponents; any root serves, 0F1 being entire.
    const std::complex<long double> ql =
        std::sqrt(std::complex<long double>(z.real(), z.imag() == 0.0 ? 0.0 : z.imag()));
    const Complex q(static_cast<double>(ql.real()), static_cast<double>(ql.imag()));
    done = f11_expansion(b - 0.5, b1, 4.0 * q, -2.0L * ql, 2.0L * ql, real, LNPFQ, out);
  }
  if (!done) return false;
  Complex a_in = IP == 1 ? A[0] : Complex(0.0, 0.0);
  Complex b_in = B[0];
  closed_form_parts(IP == 1 ? &a_in : nullptr, &b_in, Z);
  closed_form_controls(NTERMS, nsig);
  return true;
}

}  // namespace kestrom
