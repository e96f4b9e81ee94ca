// The set-up of hyper: the split form, the screening of the parameters,
// the precision check.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/consts.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "summation/storage.hpp"
#include "digits/digits.hpp"
#include "expform/pow10.hpp"
#include "summation/hyper_internal.hpp"

namespace kestrom {

namespace detail {

namespace {

// -n for a whole number n <= 0 held in a double, saturated to the 64-bit range.
std::int64_t negated_index(double n) {
  const double m = -n;
  if (m >= 9223372036854775807.0) return INT64_MAX;
  return static_cast<std::int64_t>(m);
}

// The loop multiplies by the split parts, so a real part counts as the
// whole number n when its value or its split parts say so.
bool counts_as_integer(double x, double high, double low, double low2, double tiny,
                       double& n) {
  if (value_is_integer(x, tiny, n)) return true;
  return split_is_integer(high, low, low2, n);
}

void part_warning(const char* part, char list, int i) {
  std::string line = " WARNING - ";
  line += part;
  line += " PART OF ";
  line += list;
  line += '(';
  line += fmt_int(i, 2);
  line += ") WAS SET TO ZERO";
  write_record(line);
}

[[noreturn]] void argument_error(int i, const char* what) {
  std::string line = " ERROR - ARGUMENT B(";
  line += fmt_int(i, 2);
  line += ") WAS ";
  line += what;
  StopRecords().record(line).stop(StopKind::pole);
}

}  // namespace

// The integer test on the value: x rounded to the nearest whole number
// (halves away from zero) lies within 10^-MACHDIG of x.
bool value_is_integer(double x, double tiny, double& n) {
  double r = x;
  // From 2^52 on every double is whole, and x +- 0.5 would round.
  if (std::fabs(x) < 4503599627370496.0) r = std::trunc(x > 0.0 ? x + CONSTS.HALF : x - CONSTS.HALF);
  if (std::fabs(x - r) < tiny) {
    n = r;
    return true;
  }
  return false;
}

// The integer test on the split parts: high + low/RADIX + low2/RADIX^2 is
// PSCALE times a whole number. |low2| <= RADIX/2 (split_part rounds low to
// the nearest whole number first), so a non-zero low2 leaves a fraction of
// RADIX^-2 that the other parts cannot make up: only low2 = 0 can be whole.
// Then every step is exact: high/PSCALE and low/(RADIX*PSCALE) are scalings
// by powers of two, and the fraction parts fit in 38 bits.
bool split_is_integer(double high, double low, double low2, double& n) {
  if (low2 != 0.0) return false;
  const double q = high / PSCALE;
  const double qi = std::trunc(q);
  const double f = (q - qi) + low / (RADIX * PSCALE);
  if (f != std::trunc(f)) return false;
  n = qi + f;
  return true;
}

// t = PSCALE x, high its whole part, p = (t - high) RADIX in (-RADIX, RADIX),
// low p rounded (halves away from zero), low2 the rest, (p - low) RADIX in
// [-RADIX/2, RADIX/2], rounded the same way. Every step but that last
// rounding is exact (scalings by powers of two, a double less its whole
// part), so the parts hold x to 1/2 unit of 1/(PSCALE RADIX^2) = 2^-62:
// exactly where |x| >= 2^-10, whose last bit is at 2^-62 or above.
// (A zero x, the imaginary part of every real argument, gives high = x and
// low = low2 = -0: p = +0 rounds as -1/2 does.)
// Where t is whole and finite (every x of the grid 1/PSCALE: whole and
// half-integer parameters among them), p = +0 and both rounded parts are
// trunc(-1/2) = -0, with p2 = +0 == low2: the steps' results, without them.
bool split_part(double x, double& high, double& low, double& low2) {
  if (x == 0.0) {
    high = x;
    low = low2 = -0.0;
    return true;
  }
  const double t = x * PSCALE;
  high = std::trunc(t);
  if (high == t && std::fabs(t) <= std::numeric_limits<double>::max()) {
    low = low2 = -0.0;
    return true;
  }
  return split_steps(t, high, low, low2);
}

bool split_steps(double t, double high, double& low, double& low2) {
  const double p = (t - high) * RADIX;
  low = std::trunc(p > 0.0 ? p + CONSTS.HALF : p - CONSTS.HALF);
  const double p2 = (p - low) * RADIX;
  low2 = std::trunc(p2 > 0.0 ? p2 + CONSTS.HALF : p2 - CONSTS.HALF);
  return p2 == low2;
}

bool hyper_setup(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
                 int NSIG, HyperCall& c, HyperStorage& h, Complex& early) {
  // The digits are built for the precision of IEEE doubles; the probe of
  // the arithmetic confirms it, once.
  static const double probed = bits();
  check_precision(probed);
  c.IP = IP;
  c.IQ = IQ;
  c.LNPFQ = LNPFQ;
  c.NLAST = -1;

  bool exact = true;
  for (int i = 1; i <= IP; ++i) {
    exact &= split_part(A[i - 1].real(), h.AR[i], h.AR2[i], h.AR3[i]);
    exact &= split_part(A[i - 1].imag(), h.AI[i], h.AI2[i], h.AI3[i]);
  }
  for (int i = 1; i <= IQ; ++i) {
    exact &= split_part(B[i - 1].real(), h.CR[i], h.CR2[i], h.CR3[i]);
    exact &= split_part(B[i - 1].imag(), h.CI[i], h.CI2[i], h.CI3[i]);
  }
  exact &= split_part(Z.real(), c.ZR, c.ZR2, c.ZR3);
  exact &= split_part(Z.imag(), c.ZI, c.ZI2, c.ZI3);
  c.exact_split = exact;

  // Parts that the split turned into zero.
  auto zero = [](double high, double low, double low2) {
    return high == 0.0 && low == 0.0 && low2 == 0.0;
  };
  for (int i = 1; i <= IP; ++i) {
    if (A[i - 1].real() != 0.0 && zero(h.AR[i], h.AR2[i], h.AR3[i])) part_warning("REAL", 'A', i);
    if (A[i - 1].imag() != 0.0 && zero(h.AI[i], h.AI2[i], h.AI3[i])) part_warning("IMAG", 'A', i);
  }
  for (int i = 1; i <= IQ; ++i) {
    if (B[i - 1].real() != 0.0 && zero(h.CR[i], h.CR2[i], h.CR3[i])) part_warning("REAL", 'B', i);
    if (B[i - 1].imag() != 0.0 && zero(h.CI[i], h.CI2[i], h.CI3[i])) part_warning("IMAG", 'B', i);
  }
  if (Z.real() != 0.0 && zero(c.ZR, c.ZR2, c.ZR3)) {
    write_free(" WARNING - REAL PART OF Z WAS SET TO ZERO");
    Z = Complex(0.0, Z.imag());
  }
  if (Z.imag() != 0.0 && zero(c.ZI, c.ZI2, c.ZI3)) {
    write_free(" WARNING - IMAG PART OF Z WAS SET TO ZERO");
    Z = Complex(Z.real(), 0.0);
  }

  const double tiny = pow_ten(-static_cast<double>(MACHDIG));

  // Numerator parameters: a zero one makes the series 1; a negative whole
  // one ends it.
  for (int i = 1; i <= IP; ++i) {
    if (zero(h.AR[i], h.AR2[i], h.AR3[i]) && zero(h.AI[i], h.AI2[i], h.AI3[i])) {
      early = LNPFQ == 0 ? Complex(CONSTS.ONE, 0.0) : Complex(0.0, 0.0);
      return true;
    }
    double n = 0.0;
    if (zero(h.AI[i], h.AI2[i], h.AI3[i]) && A[i - 1].real() < 0.0 &&
        counts_as_integer(A[i - 1].real(), h.AR[i], h.AR2[i], h.AR3[i], tiny, n)) {
      const std::int64_t m = negated_index(n);
      c.NLAST = c.NLAST == -1 ? m : std::min(c.NLAST, m);
    }
  }

  // Denominator parameters: zero, or a negative whole number the series
  // reaches, makes a term's denominator zero.
  for (int i = 1; i <= IQ; ++i) {
    if (zero(h.CR[i], h.CR2[i], h.CR3[i]) && zero(h.CI[i], h.CI2[i], h.CI3[i])) {
      argument_error(i, "EQUAL TO ZERO");
    }
    double n = 0.0;
    if (zero(h.CI[i], h.CI2[i], h.CI3[i]) && B[i - 1].real() < 0.0 &&
        counts_as_integer(B[i - 1].real(), h.CR[i], h.CR2[i], h.CR3[i], tiny, n)) {
      const std::int64_t m = negated_index(n);
      if (c.NLAST == -1 || c.NLAST >= m) argument_error(i, "A NEGATIVE INTEGER");
    }
  }

  accuracy_warnings(A, B, Z, c, h, NSIG, tiny);
  divergent_series(A, B, Z, c, NSIG);
  return false;
}

void check_precision(double probed) {
  if (probed == NBITS) return;
  StopRecords()
      .record(" ERROR IN FN HYPER: THE ARITHMETIC HAS" + fmt_int(static_cast<int>(probed), 4) +
              " BITS, THE DIGITS ARE BUILT FOR" + fmt_int(NBITS, 4))
      .stop(StopKind::exactness_bound);
}

void digit_count_error() {
  StopRecords()
      .record(" ERROR IN FN HYPER: L MUST BE < " + fmt_int(LMAX + 1, 4))
      .stop(StopKind::digit_limit);
}

}  // namespace detail

}  // namespace kestrom
