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

// x^2 + y^2 - 1 for 0.5 <= x < 1, y <= x, as glibc's __x2y2m1 forms it:
// the two squares split exactly (Dekker's product; no part underflows for
// y >= 2^-53), the five parts in ascending modulus (a stable sort, as its
// merge sort is), each summed into the next by an exact two-sum and the
// rest sorted again, then the sum from the largest down.
double x2y2m1(double x, double y) {
  auto mul_split = [](double& hi, double& lo, double u, double v) {
    constexpr double C = 134217729.0;  // 2^27 + 1
    hi = u * v;
    double u1 = u * C, v1 = v * C;
    u1 = (u - u1) + u1;
    v1 = (v - v1) + v1;
    const double u2 = u - u1, v2 = v - v1;
    lo = (((u1 * v1 - hi) + u1 * v2) + u2 * v1) + u2 * v2;
  };
  auto sort = [](double* v, int n) {  // insertion sort by modulus, stable
    for (int i = 1; i < n; ++i) {
      const double t = v[i];
      int j = i;
      for (; j > 0 && std::fabs(v[j - 1]) > std::fabs(t); --j) v[j] = v[j - 1];
      v[j] = t;
    }
  };
  double vals[5];
  mul_split(vals[1], vals[0], x, x);
  mul_split(vals[3], vals[2], y, y);
  vals[4] = -1.0;
  sort(vals, 5);
  for (int i = 0; i <= 3; ++i) {
    const double hi = vals[i + 1] + vals[i];
    const double lo = (vals[i + 1] - hi) + vals[i];
    vals[i + 1] = hi;
    vals[i] = lo;
    sort(vals + i + 1, 4 - i);
  }
  return vals[4] + vals[3] + vals[2] + vals[1] + vals[0];
}

}  // namespace

double ln_abs_z(const Complex& Z) {
  // The real part of glibc's clog(x + iy), a = max(|x|, |y|), b the other,
  // no part rescaled (a <= DBL_MAX / 2, and a >= DBL_MIN or b >= DBL_MIN):
  // log(hypot(a, b)) where a >= 2 or a < 0.5, which for b = 0 is log(a);
  // for 0.5 <= a < 2 log1p(d) / 2 with d = a^2 + b^2 - 1 formed as clog
  // forms it: (a - 1)(a + 1) (+ b^2 where 1 < a and b >= 2^-52; nothing
  // where a < 1 and b < 2^-53), at a = 1 b^2, and exactly (x2y2m1) where
  // a < 1 and a^2 + b^2 >= 1/2; log(hypot(a, b)) for the rest.
  constexpr double EPS = std::numeric_limits<double>::epsilon();
  const double x = std::fabs(Z.real()), y = std::fabs(Z.imag());
  const double a = std::max(x, y), b = std::min(x, y);
  const bool plain = (a >= 2.0 && a <= std::numeric_limits<double>::max() / 2.0) ||
                     (a >= std::numeric_limits<double>::min() && a < 0.5);
  if (b == 0.0) {
    if (plain) return std::log(a);
    if (a >= 0.5 && a < 2.0) return std::log1p((a - 1.0) * (a + 1.0)) / 2.0;
  } else if (plain) {
    return std::log(std::hypot(a, b));
  } else if (a >= 0.5 && a < 2.0) {
    if (a == 1.0) return std::log1p(b * b) / 2.0;
    if (a > 1.0 && b < 1.0) {
      double d = (a - 1.0) * (a + 1.0);
      if (b >= EPS) d += b * b;
      return std::log1p(d) / 2.0;
    }
    if (a < 1.0 && b < EPS / 2.0) return std::log1p((a - 1.0) * (a + 1.0)) / 2.0;
    if (a < 1.0 && a * a + b * b >= 0.5) return std::log1p(x2y2m1(a, b)) / 2.0;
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
  const int KMAX = ipremax(A, B, c.IP, c.IQ, lnz, c.NLAST, memo);
  const double LNTMAX = largest_term_log(A, B, c.IP, c.IQ, lnz, KMAX, memo);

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
