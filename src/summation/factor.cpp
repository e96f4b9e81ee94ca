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

// Stirling's series for ln Gamma(z + 1) with three correction terms.
Complex stirling(const Complex& z) {
  const double pi = CONSTS.TWO * CONSTS.TWO * std::atan(CONSTS.ONE);
  const Complex one(CONSTS.ONE, CONSTS.ZERO);
  const Complex two(CONSTS.TWO, CONSTS.ZERO);
  const Complex zz30 = cmul(cmul(Complex(30.0, 0.0), z), z);
  const Complex zz7 = cmul(cmul(Complex(7.0, 0.0), z), z);
  const Complex inner = one - cdiv(two, zz7);
  const Complex middle = one - cmul(cdiv(one, zz30), inner);
  const Complex corr = cmul(cdiv(one, cmul(Complex(12.0, 0.0), z)), middle);
  const Complex head(CONSTS.HALF * std::log(CONSTS.TWO * pi), CONSTS.ZERO);
  const Complex zh(z.real() + CONSTS.HALF, z.imag() + CONSTS.ZERO);
  return ((head + cmul(zh, plog(z))) - z) + corr;
}

}  // namespace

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

FactorMemo::FactorMemo() : whole_(storage().whole_factor.data()) {}

Complex FactorMemo::operator()(const Complex& z) {
  const std::uint64_t re = std::bit_cast<std::uint64_t>(z.real());
  const std::uint64_t im = std::bit_cast<std::uint64_t>(z.imag());
  if (im == 0) {
    // A whole real argument (+0 and -0 alike: factor gives 0 for both).
    const double x = z.real();
    if (x >= EvalStorage::WHOLE_LOW && x <= EvalStorage::WHOLE_HIGH) {
      const int k = static_cast<int>(x);
      if (static_cast<double>(k) == x) {
        EvalStorage::WholeFactor& w = whole_[k - EvalStorage::WHOLE_LOW];
        if (!w.known) {
          const Complex v = factor(z);
          w.re = v.real();
          w.im = v.imag();
          w.known = true;
        }
        return Complex(w.re, w.im);
      }
    }
  }
  const std::uint64_t h = ((re ^ (im * 0xff51afd7ed558ccdULL)) * 0x9e3779b97f4a7c15ULL) >> 58;
  for (int k = 0; k < 4; ++k) {
    const std::uint64_t slot = (h + static_cast<std::uint64_t>(k)) % SIZE;
    Entry& e = table_[slot];
    const std::uint64_t bit = std::uint64_t{1} << slot;
    if ((used_ & bit) == 0) {
      const Complex v = factor(z);
      e.re = re;
      e.im = im;
      e.value_re = v.real();
      e.value_im = v.imag();
      used_ |= bit;
      return v;
    }
    if (e.re == re && e.im == im) return Complex(e.value_re, e.value_im);
  }
  return factor(z);
}

}  // namespace kestrom
