// hyper: the summation loop and its result.
//
// The partial sum is the quotient SUM/DENOM of two complex DigitArrays and
// the current term NUM/DENOM; every factor of a term enters as a product by
// the whole-number split parts of a scaled parameter.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/consts.hpp"
#include "common/cplx_ops.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "common/storage.hpp"
#include "digits/aradd.hpp"
#include "digits/armult.hpp"
#include "digits/digits.hpp"
#include "digits/product_step.hpp"
#include "expform/expform.hpp"
#include "summation/arydiv.hpp"
#include "summation/hyper_internal.hpp"

namespace kestrom::detail {

namespace {

// One (leading digit ONE, exponent 0) or zero.
void set_one(DigitArray& x, bool one, int L) {
  set_zero(x, L);
  if (one) x[1] = CONSTS.ONE;
}

// Exponent of the larger non-zero part of a complex DigitArray; false when
// both parts are zero.
bool complex_exponent(const DigitArray& re, const DigitArray& im, int L, double& e) {
  const bool rnz = re[1] >= CONSTS.HALF;
  const bool inz = im[1] >= CONSTS.HALF;
  if (!rnz && !inz) return false;
  if (rnz && inz) {
    e = std::max(re[L + 1], im[L + 1]);
  } else {
    e = rnz ? re[L + 1] : im[L + 1];
  }
  return true;
}

// True when adding Y to X leaves X as it is: Y is zero, or lies L or more
// digits below X, where the addition returns X unchanged.
bool absorbed(const DigitArray& X, const DigitArray& Y, int L) {
  if (Y[1] < CONSTS.HALF && Y[1] > -CONSTS.HALF) return true;
  return X[1] >= CONSTS.HALF && X[L + 1] - Y[L + 1] >= L;
}

struct Loop {
  HyperCall& c;
  HyperStorage& h;
  int L;

  // The product step's work arrays.
  DigitArray* const scratch[12] = {&h.WK1, &h.WK2, &h.WK3,  &h.WK4,  &h.QR1, &h.QI1,
                                   &h.WK5, &h.WK6, &h.FOO1, &h.FOO2, &h.QR2, &h.QI2};

  // X = X * (hr + lr/RADIX + i (hi + li/RADIX)).
  void product(DigitArray& XR, DigitArray& XI, double hr, double lr, double hi, double li) {
    product_step(XR, XI, hr, lr, hi, li, scratch, L, c.RADIX);
  }

  // X = X * s for a whole number s, in place.
  void scale(DigitArray& X, double s) {
    if (product_is_zero(X, s)) {
      if (!is_canonical_zero(X, L)) set_zero(X, L);
    } else {
      armult(X, s, X, L, c.RADIX);
    }
  }

  // SUM = SUM + NUM, in place. Two zeros give the zero that SUM holds.
  void add_term() {
    aradd(h.SUMR, h.NUMR, h.SUMR, L, c.RADIX);
    if (!(is_canonical_zero(h.SUMI, L) && is_canonical_zero(h.NUMI, L))) {
      aradd(h.SUMI, h.NUMI, h.SUMI, L, c.RADIX);
    }
  }

  // True when a multiplier of the next term would make digit products
  // inexact: one of magnitude `bound` = 2^(NBITS+2)/RADIX or more.
  bool beyond_exact_range(double NSCALED, double bound) const {
    auto big = [bound](double m) { return !(std::fabs(m) < bound); };
    if (big(NSCALED) || big(c.ZR) || big(c.ZI)) return true;
    for (int i = 1; i <= c.IP; ++i) {
      if (big(h.AR[i]) || big(h.AI[i])) return true;
    }
    for (int j = 1; j <= c.IQ; ++j) {
      if (big(h.CR[j]) || big(h.CI[j])) return true;
    }
    return false;
  }

  [[noreturn]] void exact_range_error(const Complex& CURVAL) const {
    // The sum has left the double range: the advice of the exponent message holds.
    if (c.LNPFQ == 0 && !finite(CURVAL)) exponent_limit_stop();
    StopRecords()
        .free_format("ERROR IN FN HYPER: TERMS EXCEED THE EXACT RANGE OF THE DIGIT ARITHMETIC")
        .stop(StopKind::exactness_bound);
  }

  // Sums from the initial state. `cancel` receives the number of digits
  // that cancellation consumed; `zero` whether the sum came out zero.
  Complex run(double& cancel, bool& zero) {
    set_one(h.SUMR, true, L);
    set_one(h.SUMI, false, L);
    set_one(h.NUMR, true, L);
    set_one(h.NUMI, false, L);
    set_one(h.DENOMR, true, L);
    set_one(h.DENOMI, false, L);

    std::int64_t NADD = 0;
    double NSCALED = c.PSCALE;
    Complex PREVVAL(0.0, 0.0);
    Complex CURVAL;
    double term_max = 0.0;  // largest exponent of NUM less that of DENOM
    bool settled = false;
    const double exact_bound = std::ldexp(CONSTS.ONE, c.NBITS + 2) / c.RADIX;

    for (;;) {
      arydiv(h.SUMR, h.SUMI, h.DENOMR, h.DENOMI, CURVAL, L, c.LNPFQ, c.RADIX, c.NBITS);

      double enum_ = 0.0, eden = 0.0;
      if (complex_exponent(h.NUMR, h.NUMI, L, enum_)) {
        complex_exponent(h.DENOMR, h.DENOMI, L, eden);
        term_max = std::max(term_max, enum_ - eden);
      }

      if (std::abs(PREVVAL - CURVAL) < c.TOL * std::abs(CURVAL)) break;
      // An unchanged finite value is final; equal infinities are not, since
      // a partial sum can leave the double range and come back.
      if (CURVAL == PREVVAL && finite(CURVAL)) break;
      // The last term fell below every digit of the sum: the relative test
      // would have finished in exact arithmetic, and what a finite CURVAL
      // still does is the rounding of its conversion, which the test cannot
      // tell from progress when the logarithm is near zero.
      if (settled && finite(CURVAL)) break;
      PREVVAL = CURVAL;
      if (NADD == c.NLAST) break;
      if (beyond_exact_range(NSCALED, exact_bound)) exact_range_error(CURVAL);

      NADD = NADD + 1;

      for (int j = 1; j <= c.IQ; ++j) product(h.SUMR, h.SUMI, h.CR[j], h.CR2[j], h.CI[j], h.CI2[j]);
      scale(h.SUMR, NSCALED);
      scale(h.SUMI, NSCALED);
      for (int k = c.IQ; k < c.IP; ++k) {
        scale(h.SUMR, c.PSCALE);
        scale(h.SUMI, c.PSCALE);
      }

      for (int j = 1; j <= c.IQ; ++j) {
        product(h.DENOMR, h.DENOMI, h.CR[j], h.CR2[j], h.CI[j], h.CI2[j]);
      }
      scale(h.DENOMR, NSCALED);
      scale(h.DENOMI, NSCALED);
      for (int k = c.IQ; k < c.IP; ++k) {
        scale(h.DENOMR, c.PSCALE);
        scale(h.DENOMI, c.PSCALE);
      }

      for (int i = 1; i <= c.IP; ++i) product(h.NUMR, h.NUMI, h.AR[i], h.AR2[i], h.AI[i], h.AI2[i]);
      product(h.NUMR, h.NUMI, c.ZR, c.ZR2, c.ZI, c.ZI2);
      for (int k = c.IP; k < c.IQ; ++k) {
        scale(h.NUMR, c.PSCALE);
        scale(h.NUMI, c.PSCALE);
      }

      settled = absorbed(h.SUMR, h.NUMR, L) && absorbed(h.SUMI, h.NUMI, L);
      add_term();

      NSCALED = NSCALED + c.PSCALE;
      for (int i = 1; i <= c.IP; ++i) h.AR[i] = h.AR[i] + c.PSCALE;
      for (int j = 1; j <= c.IQ; ++j) h.CR[j] = h.CR[j] + c.PSCALE;
    }

    // Every way out of the loop leaves SUM and DENOM as the last quotient
    // found them: that quotient is the result.
    const Complex result = CURVAL;
    // A value beyond the double range is no answer, also when the loop ends
    // at the last term of a terminating series: stop with the exponent
    // message, as at the exactness bound.
    if (c.LNPFQ == 0 && !finite(result)) {
      exact_range_error(result);
    }

    double esum = 0.0, eden = 0.0;
    zero = !complex_exponent(h.SUMR, h.SUMI, L, esum);
    complex_exponent(h.DENOMR, h.DENOMI, L, eden);
    cancel = term_max - (esum - eden);
    return result;
  }
};

}  // namespace

Complex hyper_sum(HyperCall& c) {
  HyperStorage& h = storage().hyper;

  // The loop advances the high parts of the real parts; a second run
  // starts from the values of the set-up.
  ParamTable AR0 = h.AR;
  ParamTable CR0 = h.CR;

  double cancel = 0.0;
  bool zero = false;
  Loop loop{c, h, c.L};
  Complex result = loop.run(cancel, zero);
  if (zero) return result;

  // Digits per DigitArray digit, in decimal figures.
  const double d = (c.NBITS / 2) * std::log10(CONSTS.TWO);
  // Cancellation took more digits than the count allowed: sum once more
  // with enough of them. A sum carried with too few digits is mostly
  // rounding, so the cancellation it shows can understate the need; the
  // run it sizes is therefore held to the count it was sized by: it passes
  // when its own cancellation needs no more digits than it had, and is
  // otherwise summed again with the count that cancellation asks for, until
  // one passes or the count reaches the digit limit. The count only grows.
  // The first count passes with one digit beyond those NSIG asks for: the
  // exponents compare leading digits only, so the measured cancellation
  // can be a digit short, and a sum at the rounding level of its largest
  // term shows a cancellation of L - 1.
  const double margin = std::ceil((c.NSIG + 1) / d) + 2;
  if (cancel + std::ceil(c.NSIG / d) + 1 > c.L) {
    double L = cancel + margin;
    for (;;) {
      if (!(L <= LMAX)) digit_count_error();
      h.AR = AR0;
      h.CR = CR0;
      loop.L = static_cast<int>(L);
      c.L = loop.L;
      result = loop.run(cancel, zero);
      if (zero || cancel + margin <= c.L) break;
      L = cancel + margin;
      // A re-run whose cancellation is L - 1 or more left the sum at the
      // rounding level, which bounds nothing: the count is then at least
      // doubled (within the limit), so that such runs are few.
      if (cancel + 1 >= c.L) L = std::max(L, std::min(2.0 * c.L, static_cast<double>(LMAX)));
    }
  }
  return result;
}

}  // namespace kestrom::detail
