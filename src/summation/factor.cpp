#include "common/consts.hpp"
#include "common/cplx_ops.hpp"
#include "summation/estimates.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace kestrom {

namespace {

// Principal logarithm: argument in (-pi, pi], so a negative real z with a
// zero imaginary part of either sign has argument +pi.
Complex plog(const Complex& z) {
  const double im = z.imag() == CONSTS.ZERO ? CONSTS.ZERO : z.imag();
  return std::log(Complex(z.real(), im));
}

// ln sqrt(2 pi).
double stirling_head() {
  const double pi = CONSTS.TWO * CONSTS.TWO * std::atan(CONSTS.ONE);
  return CONSTS.HALF * std::log(CONSTS.TWO * pi);
}

// Stirling's series for ln Gamma(z + 1) with three correction terms.
Complex stirling(const Complex& z) {
  const Complex one(CONSTS.ONE, CONSTS.ZERO);
  const Complex two(CONSTS.TWO, CONSTS.ZERO);
  const Complex zz30 = cmul(cmul(Complex(30.0, 0.0), z), z);
  const Complex zz7 = cmul(cmul(Complex(7.0, 0.0), z), z);
  const Complex inner = one - cdiv(two, zz7);
  const Complex middle = one - cmul(cdiv(one, zz30), inner);
  const Complex corr = cmul(cdiv(one, cmul(Complex(12.0, 0.0), z)), middle);
  const Complex head(stirling_head(), CONSTS.ZERO);
  const Complex zh(z.real() + CONSTS.HALF, z.imag() + CONSTS.ZERO);
  return ((head + cmul(zh, plog(z))) - z) + corr;
}

// The real part of stirling(x + 0i) for 1/2 <= |x| <= 2^200, in real
// arithmetic. Every imaginary part on the way is a zero, so each real part
// of a product is the product of the real parts less a zero: the product
// itself (x - (+0) is x for every x, and a non-zero x - (-0) is x); the
// one product that can be zero, (1/(30 z^2)) (1 - 2/(7 z^2)), is taken from
// 1, which a zero of either sign leaves 1. In a quotient 1/(d d + 0) the
// zero adds nothing to the non-zero d d, and the numerator's real part is
// n d less a zero. Nothing overflows or underflows in that range.
double stirling_real(double x) {
  const double zz30 = (30.0 * x) * x;
  const double zz7 = (7.0 * x) * x;
  const double inner = CONSTS.ONE - (CONSTS.TWO * zz7) * (CONSTS.ONE / (zz7 * zz7));
  const double middle = CONSTS.ONE - (zz30 * (CONSTS.ONE / (zz30 * zz30))) * inner;
  const double z12 = 12.0 * x;
  const double corr = (z12 * (CONSTS.ONE / (z12 * z12))) * middle;
  const double log_re = std::log(Complex(x, CONSTS.ZERO)).real();
  return ((stirling_head() + (x + CONSTS.HALF) * log_re) - x) + corr;
}

}  // namespace

double factor_real(double x) {
  // factor's steps on x + 0i: |w| is |w.re|, and each real part of a sum is
  // the sum of the real parts.
  if (!(std::fabs(x) <= 0x1p200)) return factor(Complex(x, CONSTS.ZERO)).real();
  if (x == CONSTS.ONE || x == CONSTS.ZERO) return CONSTS.ZERO;
  if (std::fabs(x) < CONSTS.HALF) {
    double logs = CONSTS.ZERO;
    double w = x;
    do {
      w = w + CONSTS.ONE;
      logs = logs + std::log(Complex(w, CONSTS.ZERO)).real();
    } while (std::fabs(w) < CONSTS.ONE);
    return stirling_real(w) - logs;
  }
  return stirling_real(x);
}

Complex factor(const Complex& z) {
  const double x = z.real();
  const double y = z.imag();
  // ln 1! and ln 0!.
  if (x == CONSTS.ONE && y == CONSTS.ZERO) return Complex(CONSTS.ZERO, CONSTS.ZERO);
  if (x == CONSTS.ZERO && y == CONSTS.ZERO) return Complex(CONSTS.ZERO, CONSTS.ZERO);

  // Close to zero the correction terms grow like 1/z^5: step up to the
  // least z + n with |z + n| >= 1 and take back ln(z + 1) + ... + ln(z + n).
  // hypot(x, +-0) is |x| exactly.
  if (y == CONSTS.ZERO ? std::fabs(x) < CONSTS.HALF : std::abs(z) < CONSTS.HALF) {
    Complex logs(CONSTS.ZERO, CONSTS.ZERO);
    Complex w = z;
    do {
      w = Complex(w.real() + CONSTS.ONE, w.imag());
      logs = logs + plog(w);
    } while (std::abs(w) < CONSTS.ONE);
    return stirling(w) - logs;
  }
  return stirling(z);
}

FactorMemo::FactorMemo(FactorTables& t)
    : whole_(t.whole_factor.data()), slots_(t.factor_slots.data()) {}

double FactorMemo::fill(FactorTables::WholeFactor& w, double x) {
  w.value = factor_real(x);
  w.known = true;
  return w.value;
}

double FactorMemo::fill(FactorTables::FactorSlot* pair, const Complex& z) {
  const bool real = std::bit_cast<std::uint64_t>(z.imag()) == 0;  // x + 0i
  const double v = real ? factor_real(z.real()) : factor(z).real();
  FactorTables::FactorSlot& e = pair[pair[0].newer ? 1 : 0];
  e.re = std::bit_cast<std::uint64_t>(z.real());
  e.im = std::bit_cast<std::uint64_t>(z.imag());
  e.value = v;
  e.known = true;
  pair[0].newer = &e == &pair[0];
  pair[1].newer = &e == &pair[1];
  return v;
}

}  // namespace kestrom
