// hyper: the digit count, from an estimate of the largest term.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/arrays.hpp"
#include "common/consts.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "digits/digits.hpp"
#include "expform/pow10.hpp"
#include "summation/estimates.hpp"
#include "summation/hyper_internal.hpp"

namespace kestrom::detail {

namespace {

// ln of the modulus of the term of index K, from log-factorials.
double largest_term_log(const Complex* A, const Complex* B, int IP, int IQ, double lnz, int KMAX,
                        FactorMemo& factor) {
  const double K = KMAX;
  double LNTMAX = 0.0;
  for (int i = 0; i < IP; ++i) {
    LNTMAX += factor(Complex(A[i].real() + (K - CONSTS.ONE), A[i].imag())) -
              factor(Complex(A[i].real() - CONSTS.ONE, A[i].imag()));
  }
  for (int j = 0; j < IQ; ++j) {
    LNTMAX += factor(Complex(B[j].real() - CONSTS.ONE, B[j].imag())) -
              factor(Complex(B[j].real() + (K - CONSTS.ONE), B[j].imag()));
  }
  LNTMAX += K * lnz - factor(Complex(K, CONSTS.ZERO));
  return LNTMAX;
}

}  // namespace

double ln_abs_z(const Complex& Z) {
  // The real part of glibc's clog(x + iy), a = max(|x|, |y|), b the other:
  // log(hypot(a, b)) where a >= 2 or a < 0.5 (and no part is rescaled:
  // a <= DBL_MAX / 2, and a >= DBL_MIN below 0.5), which for b = 0 is
  // log(a); for b = 0 and 0.5 <= a < 2, log1p((a - 1)(a + 1)) / 2.
  // The rest is left to clog itself.
  const double x = std::fabs(Z.real()), y = std::fabs(Z.imag());
  const double a = std::max(x, y), b = std::min(x, y);
  const bool plain = (a >= 2.0 && a <= std::numeric_limits<double>::max() / 2.0) ||
                     (a >= std::numeric_limits<double>::min() && a < 0.5);
  if (b == 0.0) {
    if (plain) return std::log(a);
    if (a >= 0.5 && a < 2.0) return std::log1p((a - 1.0) * (a + 1.0)) / 2.0;
  } else if (plain) {
    return std::log(std::hypot(a, b));
  }
  return std::log(Z).real();
}

std::int64_t digit_count(double LNTMAX, int NSIG, int NTERMS) {
  // The decimal exponent of the largest term, held within a range where
  // the count cannot overflow: far above it L reaches 777 anyway, far below
  // it L is the least count. NaN counts as too large.
  constexpr double BIG = 1.0e15;
  const double d = std::log10(std::exp(CONSTS.ONE)) * LNTMAX;
  std::int64_t DEXP;
  if (!(d < BIG)) {
    DEXP = static_cast<std::int64_t>(BIG);
  } else if (d < -BIG) {
    DEXP = -static_cast<std::int64_t>(BIG);
  } else {
    DEXP = static_cast<std::int64_t>(d);
  }
  const std::int64_t L0 = (2 * (3 * DEXP) + NSIG) / MACHDIG + 2;
  std::int64_t L = std::max<std::int64_t>(L0, 5);
  return std::max<std::int64_t>(L, NTERMS);
}

void hyper_digits(const Complex* A, const Complex* B, const Complex& Z, int NTERMS, int& NSIG,
                  HyperCall& c, FactorTables& factors) {
  const int requested = NSIG;
  NSIG = std::min(NSIG, MACHDIG);
  c.nsig = NSIG;
  c.TOL = pow_ten(-static_cast<double>(NSIG));

  FactorMemo memo(factors);
  // ln |z| as the complex logarithm gives it, for both.
  const double lnz = ln_abs_z(Z);
  // The search's sum at KMAX is the one largest_term_log forms (the same
  // differences added in the same order), but where an imaginary part is
  // -0, which the search's arguments turn into +0.
  bool plus_zeros = true;
  for (int i = 0; i < c.IP; ++i) plus_zeros = plus_zeros && !std::signbit(A[i].imag());
  for (int j = 0; j < c.IQ; ++j) plus_zeros = plus_zeros && !std::signbit(B[j].imag());
  ParameterSum S;
  const int KMAX = ipremax(A, B, c.IP, c.IQ, lnz, c.NLAST, memo, plus_zeros ? &S : nullptr);
  const double LNTMAX =
      S.formed ? S.value + (static_cast<double>(KMAX) * lnz - memo(Complex(KMAX, CONSTS.ZERO)))
               : largest_term_log(A, B, c.IP, c.IQ, lnz, KMAX, memo);

  const std::int64_t L = digit_count(LNTMAX, NSIG, NTERMS);
  if (L > LMAX) digit_count_error();
  c.L = static_cast<int>(L);

  if (requested > MACHDIG) {
    write_free(" WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED");
    write_record("IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER");
    write_record("WILL BE ACCURATE TO ONLY" + fmt_int(MACHDIG, 3) + " DIGITS");
  }
}

}  // namespace kestrom::detail
