// hyper: the entry of the summation engine and its set-up phase.
#include "summation/hyper.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/consts.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "common/storage.hpp"
#include "digits/digits.hpp"
#include "expform/pow10.hpp"
#include "summation/hyper_internal.hpp"

namespace kestrom {

namespace detail {

namespace {

constexpr int MAXPARAM = 10;

// -n for a whole number n <= 0 held in a double, saturated to the 64-bit range.
std::int64_t negated_index(double n) {
  const double m = -n;
  if (m >= 9223372036854775807.0) return INT64_MAX;
  return static_cast<std::int64_t>(m);
}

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

// The integer test on the split parts: high + low/RADIX is PSCALE times a
// whole number. Every step is exact: high/PSCALE and low/(RADIX*PSCALE) are
// scalings by powers of two, and the fraction parts fit in 38 bits.
bool split_is_integer(double high, double low, double PSCALE, double RADIX, double& n) {
  const double q = high / PSCALE;
  const double qi = std::trunc(q);
  const double f = (q - qi) + low / (RADIX * PSCALE);
  if (f != std::trunc(f)) return false;
  n = qi + f;
  return true;
}

// The loop multiplies by the split parts, so a real part counts as the
// whole number n when its value or its split parts say so.
bool counts_as_integer(double x, double high, double low, const HyperCall& c, double tiny,
                       double& n) {
  if (value_is_integer(x, tiny, n)) return true;
  return split_is_integer(high, low, c.PSCALE, c.RADIX, n);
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

// The split form's error on the real number x: x less its split parts,
// (high + low/RADIX)/PSCALE. Every step is exact.
double split_error(double x, double high, double low, double PSCALE, double RADIX) {
  return ((x * PSCALE - high) * RADIX - low) / (RADIX * PSCALE);
}

// The split form's error on a complex value, as a modulus.
double split_error(const Complex& x, double hr, double lr, double hi, double li, double PSCALE,
                   double RADIX) {
  return std::hypot(split_error(x.real(), hr, lr, PSCALE, RADIX),
                    split_error(x.imag(), hi, li, PSCALE, RADIX));
}

// An estimated relative error of the result from this on gets a warning,
// which then gives eight digits or fewer. Ordinary parameters (those of the
// reference tables and of the benchmark) stay below 5e-10.
constexpr double ACCURACY_WARNING = 1.0e-9;

// Decimal digits a relative error r leaves, 0 to MACHDIG.
int digits_left(double r, int MACHDIG) {
  if (!(r > 0.0)) return MACHDIG;
  const double d = std::floor(-std::log10(r));
  return static_cast<int>(std::clamp(d, 0.0, static_cast<double>(MACHDIG)));
}

void accuracy_warning(const std::string& what, int digits) {
  write_record(" WARNING - " + what + "--FINAL ANSWER WILL BE ACCURATE TO ONLY" +
               fmt_int(digits, 3) + " DIGITS");
}

std::string indexed(char list, int i) {
  std::string s(1, list);
  s += '(';
  s += fmt_int(i, 2);
  s += ')';
  return s;
}

// The terms from index n + 1 on carry the factor (p + n) of a parameter p
// next to -n, so the split form's error e on p moves them by e / |p + n|.
// The same holds for z where the result is the part that depends on it.
// Judged are parameters whose terms from n + 1 on are summed (NLAST), not
// the ones the screening takes for the whole number itself.
void accuracy_warnings(const Complex* A, const Complex* B, const Complex& Z, const HyperCall& c,
                       double tiny) {
  // At z = 0 the result is the first term, 1.
  if (Z.real() == 0.0 && Z.imag() == 0.0) return;
  const HyperStorage& h = storage().hyper;
  auto summed_beyond = [&c](double n) {
    return c.NLAST == -1 || n < static_cast<double>(c.NLAST);
  };

  // A numerator and a denominator parameter of the same value have the same
  // split parts, and their factors cancel in every term: such pairs, matched
  // one to one, are not judged.
  std::array<bool, MAXPARAM + 1> a_paired{};
  std::array<bool, MAXPARAM + 1> b_paired{};
  for (int j = 1; j <= c.IQ; ++j) {
    for (int i = 1; i <= c.IP; ++i) {
      if (!a_paired[i] && A[i - 1] == B[j - 1]) {
        a_paired[i] = b_paired[j] = true;
        break;
      }
    }
  }

  for (int i = 1; i <= c.IP; ++i) {
    const Complex& a = A[i - 1];
    if (a_paired[i] || !(a.real() <= -CONSTS.HALF)) continue;
    const double n = std::floor(CONSTS.HALF - a.real());
    const bool imag_zero = h.AI[i] == 0.0 && h.AI2[i] == 0.0;
    double m = 0.0;
    if (imag_zero && value_is_integer(a.real(), tiny, m)) continue;
    const bool split_integer =
        imag_zero && split_is_integer(h.AR[i], h.AR2[i], c.PSCALE, c.RADIX, m);
    if (!summed_beyond(n) && !(split_integer && static_cast<double>(c.NLAST) == n)) continue;
    const double d = std::hypot(a.real() + n, a.imag());
    const double e = split_error(a, h.AR[i], h.AR2[i], h.AI[i], h.AI2[i], c.PSCALE, c.RADIX);
    if (d > 0.0 && e / d >= ACCURACY_WARNING) {
      accuracy_warning(indexed('A', i) + " IS TOO NEAR A NEGATIVE INTEGER",
                       digits_left(e / d, c.MACHDIG));
    }
  }

  for (int i = 1; i <= c.IQ; ++i) {
    const Complex& b = B[i - 1];
    if (b_paired[i] || !(b.real() < CONSTS.HALF)) continue;
    const double n = std::max(CONSTS.ZERO, std::floor(CONSTS.HALF - b.real()));
    if (!summed_beyond(n)) continue;
    const double d = std::hypot(b.real() + n, b.imag());
    const double e = split_error(b, h.CR[i], h.CR2[i], h.CI[i], h.CI2[i], c.PSCALE, c.RADIX);
    if (d > 0.0 && e / d >= ACCURACY_WARNING) {
      accuracy_warning(indexed('B', i) + " IS TOO NEAR A NONPOSITIVE INTEGER",
                       digits_left(e / d, c.MACHDIG));
    }
  }

  // z: the relative error e/|z| of every term's z-dependence reaches the
  // result as far as the result is that dependence: wholly for a logarithm
  // (of a value near 1 where z is small), else by the first term's share
  // |prod(a)/prod(b) z| of 1.
  const double zmod = std::abs(Z);
  if (zmod > 0.0) {
    const double e = split_error(Z, c.ZR, c.ZR2, c.ZI, c.ZI2, c.PSCALE, c.RADIX);
    double r = e / zmod;
    if (c.LNPFQ == 0 && r >= ACCURACY_WARNING) {
      double ln_share = std::log(zmod);
      for (int i = 0; i < c.IP; ++i) ln_share += std::log(std::abs(A[i]));
      for (int i = 0; i < c.IQ; ++i) ln_share -= std::log(std::abs(B[i]));
      r *= std::exp(std::min(CONSTS.ZERO, ln_share));
    }
    if (r >= ACCURACY_WARNING) accuracy_warning("Z IS TOO SMALL", digits_left(r, c.MACHDIG));
  }
}

}  // namespace

void split_part(double x, double PSCALE, double RADIX, double& high, double& low) {
  const double t = x * PSCALE;
  high = std::trunc(t);
  const double p = (t - high) * RADIX;
  low = std::trunc(p > 0.0 ? p + CONSTS.HALF : p - CONSTS.HALF);
}

bool hyper_setup(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
                 HyperCall& c, Complex& early) {
  HyperStorage& h = storage().hyper;

  // The precision constants depend on the arithmetic alone: found once
  // per thread.
  struct Precision {
    int NBITS;
    double RADIX, PSCALE;
    int MACHDIG;
  };
  static thread_local const Precision prec = [] {
    Precision p{};
    p.NBITS = static_cast<int>(bits());
    p.RADIX = std::pow(CONSTS.TWO, p.NBITS / 2);
    p.PSCALE = std::pow(CONSTS.TWO, p.NBITS / 4);
    p.MACHDIG = static_cast<int>(std::log10(std::pow(CONSTS.TWO, p.NBITS)));
    return p;
  }();
  c.NBITS = prec.NBITS;
  c.RADIX = prec.RADIX;
  c.PSCALE = prec.PSCALE;
  c.MACHDIG = prec.MACHDIG;
  c.IP = IP;
  c.IQ = IQ;
  c.LNPFQ = LNPFQ;
  c.NLAST = -1;

  for (int i = 1; i <= IP; ++i) {
    split_part(A[i - 1].real(), c.PSCALE, c.RADIX, h.AR[i], h.AR2[i]);
    split_part(A[i - 1].imag(), c.PSCALE, c.RADIX, h.AI[i], h.AI2[i]);
  }
  for (int i = 1; i <= IQ; ++i) {
    split_part(B[i - 1].real(), c.PSCALE, c.RADIX, h.CR[i], h.CR2[i]);
    split_part(B[i - 1].imag(), c.PSCALE, c.RADIX, h.CI[i], h.CI2[i]);
  }
  split_part(Z.real(), c.PSCALE, c.RADIX, c.ZR, c.ZR2);
  split_part(Z.imag(), c.PSCALE, c.RADIX, c.ZI, c.ZI2);

  // Parts that the split turned into zero.
  for (int i = 1; i <= IP; ++i) {
    if (A[i - 1].real() != 0.0 && h.AR[i] == 0.0 && h.AR2[i] == 0.0) part_warning("REAL", 'A', i);
    if (A[i - 1].imag() != 0.0 && h.AI[i] == 0.0 && h.AI2[i] == 0.0) part_warning("IMAG", 'A', i);
  }
  for (int i = 1; i <= IQ; ++i) {
    if (B[i - 1].real() != 0.0 && h.CR[i] == 0.0 && h.CR2[i] == 0.0) part_warning("REAL", 'B', i);
    if (B[i - 1].imag() != 0.0 && h.CI[i] == 0.0 && h.CI2[i] == 0.0) part_warning("IMAG", 'B', i);
  }
  if (Z.real() != 0.0 && c.ZR == 0.0 && c.ZR2 == 0.0) {
    write_free(" WARNING - REAL PART OF Z WAS SET TO ZERO");
    Z = Complex(0.0, Z.imag());
  }
  if (Z.imag() != 0.0 && c.ZI == 0.0 && c.ZI2 == 0.0) {
    write_free(" WARNING - IMAG PART OF Z WAS SET TO ZERO");
    Z = Complex(Z.real(), 0.0);
  }

  const double tiny = pow_ten(-static_cast<double>(c.MACHDIG));

  // Numerator parameters: a zero one makes the series 1; a negative whole
  // one ends it.
  for (int i = 1; i <= IP; ++i) {
    if (h.AR2[i] == 0.0 && h.AR[i] == 0.0 && h.AI2[i] == 0.0 && h.AI[i] == 0.0) {
      early = LNPFQ == 0 ? Complex(CONSTS.ONE, 0.0) : Complex(0.0, 0.0);
      return true;
    }
    double n = 0.0;
    if (h.AI[i] == 0.0 && h.AI2[i] == 0.0 && A[i - 1].real() < 0.0 &&
        counts_as_integer(A[i - 1].real(), h.AR[i], h.AR2[i], c, tiny, n)) {
      const std::int64_t m = negated_index(n);
      c.NLAST = c.NLAST == -1 ? m : std::min(c.NLAST, m);
    }
  }

  // Denominator parameters: zero, or a negative whole number the series
  // reaches, makes a term's denominator zero.
  for (int i = 1; i <= IQ; ++i) {
    if (h.CR[i] == 0.0 && h.CR2[i] == 0.0 && h.CI[i] == 0.0 && h.CI2[i] == 0.0) {
      argument_error(i, "EQUAL TO ZERO");
    }
    double n = 0.0;
    if (h.CI[i] == 0.0 && h.CI2[i] == 0.0 && B[i - 1].real() < 0.0 &&
        counts_as_integer(B[i - 1].real(), h.CR[i], h.CR2[i], c, tiny, n)) {
      const std::int64_t m = negated_index(n);
      if (c.NLAST == -1 || c.NLAST >= m) argument_error(i, "A NEGATIVE INTEGER");
    }
  }

  accuracy_warnings(A, B, Z, c, tiny);
  return false;
}

void digit_count_error() {
  StopRecords()
      .record(" ERROR IN FN HYPER: L MUST BE < " + fmt_int(LMAX + 1, 4))
      .stop(StopKind::digit_limit);
}

}  // namespace detail

Complex hyper(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
              int NTERMS, int& NSIG) {
  // The parameter tables hold ten entries each.
  if (IP < 0 || IP > detail::MAXPARAM || IQ < 0 || IQ > detail::MAXPARAM) {
    StopRecords()
        .free("ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10")
        .stop(StopKind::bad_argument);
  }
  detail::HyperCall c;
  Complex early;
  if (detail::hyper_setup(A, B, IP, IQ, Z, LNPFQ, c, early)) return early;
  detail::hyper_digits(A, B, Z, NTERMS, NSIG, c);
  return detail::hyper_sum(c);
}

}  // namespace kestrom
