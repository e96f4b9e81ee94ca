// hyper: the entry of the summation engine and its set-up phase.
#include "summation/hyper.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/consts.hpp"
#include "common/cplx_ops.hpp"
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

// What the series F says of its terms from index n + 1 on, T.
struct Tail {
  bool known = false;  // false where double precision cannot tell
  double weight = 0.0;  // |T| / |F|
  double lost = 0.0;  // |F - S| / |F| for the sum S where the loop's test ends
  double ln_low = 0.0;  // a lower bound on |ln F| (1 where it is larger)
};

// The tail T of F from index n + 1 on, from the series summed in double
// precision at the caller's values (to the last term where a value is a
// non-positive integer). Its weight is bounded from above: the terms left
// out and the rounding, at most four times K (3 (p + q) + 11) units of 2^-53
// of the moduli summed over K terms, count against it; the sum ends where
// the terms left out are 1e-3 of the weight at which r0 times it (or 1 times
// it, once the loop's test would end the sum) reaches the threshold. Not
// known for a divergent series, more than MAX_TERMS terms, an overflow or a
// pole, or a sum within twice its rounding bound of zero.
// The loop ends its sum at the first term below its tolerance `tol` against
// the partial sum (or its logarithm), here ten times `tol`: what the terms
// after it add is lost where they rise again (where they fall, it is the
// tolerance the caller asked for). |ln F| comes from the terms after the
// first, G = F - 1, less twice the rounding bound over |F|.
Tail tail_weight(const Complex* A, const Complex* B, const Complex& Z, const HyperCall& c,
                 double n, double r0, double tol, double tiny) {
  constexpr int MAX_TERMS = 10000;
  constexpr double BIG = 0x1p+800;
  Tail tail;
  if (!(n < MAX_TERMS)) return tail;
  double last = -1.0;
  for (int i = 0; i < c.IP; ++i) {
    double m = 0.0;
    if (A[i].imag() == 0.0 && A[i].real() < 0.0 && value_is_integer(A[i].real(), tiny, m)) {
      last = last < 0.0 ? -m : std::min(last, -m);
    }
  }
  if (last < 0.0 && c.IP > c.IQ + 1) return tail;

  // From index k on, where k exceeds every |b|, each ratio of consecutive
  // terms is at most U(k) = |z| prod(|a| + k) / (prod(k - |b|) (k + 1)),
  // with one |a| raised to 1 when p = q + 1: U falls with k (for p <= q + 1),
  // so the terms from k + 1 on sum to at most |t_k| U / (1 - U) once U < 1.
  std::array<double, MAXPARAM> amod{};
  std::array<double, MAXPARAM> bmod{};
  double bmax = 0.0;
  for (int i = 0; i < c.IP; ++i) amod[i] = std::abs(A[i]);
  if (c.IP > c.IQ) amod[0] = std::max(amod[0], CONSTS.ONE);
  for (int j = 0; j < c.IQ; ++j) {
    bmod[j] = std::abs(B[j]);
    bmax = std::max(bmax, bmod[j]);
  }
  const bool falls = c.IP <= c.IQ + 1;
  const double zmod = std::abs(Z);
  // For p = q + 1 and |z| >= 1, U stays at 1 or above.
  if (last < 0.0 && c.IP == c.IQ + 1 && zmod >= CONSTS.ONE) return tail;
  auto bound = [&](double k) {
    double u = zmod / (k + CONSTS.ONE);
    for (int i = 0; i < c.IP; ++i) u *= amod[i] + k;
    for (int j = 0; j < c.IQ; ++j) u /= k - bmod[j];
    return u;
  };

  // Complex products in plain real arithmetic: overflow and NaN show in the
  // modulus of the term.
  double tr = CONSTS.ONE, ti = 0.0;
  double Fr = CONSTS.ONE, Fi = 0.0, Gr = 0.0, Gi = 0.0, Tr = 0.0, Ti = 0.0;
  double sum_mod = CONSTS.ONE;
  double tail_mod = 0.0;
  double rest = 0.0;
  double scalings = 0.0;  // F is held divided by BIG^scalings
  bool ends = false;  // the loop's test ends the sum at S
  double Sr = 0.0, Si = 0.0;
  double after_mod = 0.0;  // the moduli summed after S
  double m_end = 0.0;  // the modulus of the term that ends the loop's sum
  bool rises = false;  // a later term is larger
  int terms = 0;
  for (int k = 0;; ++k) {
    if (last >= 0.0 && k >= last) break;
    if (k >= MAX_TERMS) return tail;
    terms = k + 1;
    const double fk = k;
    double nr = Z.real(), ni = Z.imag();
    for (int i = 0; i < c.IP; ++i) {
      const double xr = A[i].real() + fk, xi = A[i].imag();
      const double r = nr * xr - ni * xi;
      ni = nr * xi + ni * xr;
      nr = r;
    }
    double dr = fk + CONSTS.ONE, di = 0.0;
    for (int j = 0; j < c.IQ; ++j) {
      const double xr = B[j].real() + fk, xi = B[j].imag();
      const double r = dr * xr - di * xi;
      di = dr * xi + di * xr;
      dr = r;
    }
    // t * num / den, as t * num * conj(den) / |den|^2.
    const double dd = dr * dr + di * di;
    const double qr = (nr * dr + ni * di) / dd, qi = (ni * dr - nr * di) / dd;
    const double r = tr * qr - ti * qi;
    ti = tr * qi + ti * qr;
    tr = r;
    double m = std::hypot(tr, ti);
    if (!std::isfinite(m) || m == 0.0) return tail;
    const bool in_tail = fk + CONSTS.ONE > n;
    Fr += tr;
    Fi += ti;
    Gr += tr;
    Gi += ti;
    sum_mod += m;
    if (in_tail) {
      Tr += tr;
      Ti += ti;
      tail_mod += m;
    }
    if (ends) {
      after_mod += m;
      rises = rises || m > m_end;
    } else {
      double against = std::hypot(Fr, Fi);
      if (c.LNPFQ != 0) {
        const double ln_mod = std::log(against) + scalings * std::log(BIG);
        against *= std::max(CONSTS.ONE, std::hypot(ln_mod, std::atan2(Fi, Fr)));
      }
      if (m < 10.0 * tol * against) {
        ends = true;
        Sr = Fr;
        Si = Fi;
        m_end = m;
      }
    }
    if (m > BIG) {
      tr /= BIG, ti /= BIG, Fr /= BIG, Fi /= BIG, Gr /= BIG, Gi /= BIG, Tr /= BIG, Ti /= BIG;
      Sr /= BIG, Si /= BIG, m_end /= BIG;
      sum_mod /= BIG, tail_mod /= BIG, after_mod /= BIG, m /= BIG;
      scalings += CONSTS.ONE;
    }
    if (in_tail && falls && fk + CONSTS.ONE > bmax) {
      const double u = bound(fk + CONSTS.ONE);
      if (u < CONSTS.ONE) {
        rest = m * u / (CONSTS.ONE - u);
        const double slack =
            1.0e-3 * ACCURACY_WARNING / (ends ? std::max(r0, CONSTS.ONE) : r0);
        if (rest <= slack * std::hypot(Fr, Fi)) break;
      }
    }
  }
  const double K = terms;
  const double rounding = 4.0 * K * (3.0 * (c.IP + c.IQ) + 11.0) * 0x1p-53;
  const double f = std::hypot(Fr, Fi) - rounding * sum_mod;
  if (!(f > rounding * sum_mod)) return tail;
  tail.known = true;
  tail.weight = (std::hypot(Tr, Ti) + rest + rounding * tail_mod) / f;
  if (rises) tail.lost = (std::hypot(Fr - Sr, Fi - Si) + rest + rounding * after_mod) / f;
  tail.ln_low = CONSTS.ONE;
  if (scalings == 0.0) {
    const double ln_mod = std::hypot(CONSTS.HALF * std::log1p(Gr * (CONSTS.TWO + Gr) + Gi * Gi),
                                     std::atan2(Gi, CONSTS.ONE + Gr));
    tail.ln_low = std::min(CONSTS.ONE, ln_mod - CONSTS.TWO * rounding * sum_mod / f);
  }
  return tail;
}

// The terms from index n + 1 on carry the factor (p + n) of a parameter p
// next to -n (n = 0: next to zero), so the split form's error e on p moves
// them by e / |p + n|, and the result by that times their weight in it
// (taken as 1 where it cannot be estimated), and by what the loop's stopping
// test leaves out of them where they dip and rise. The same holds for z where the
// result is the part that depends on it. Judged are parameters whose terms
// from n + 1 on are summed (NLAST), not the ones the screening takes for the
// whole number itself; the weight is estimated only where e / |p + n| alone
// would warn.
void accuracy_warnings(const Complex* A, const Complex* B, const Complex& Z, const HyperCall& c,
                       int NSIG, double tiny) {
  // At z = 0 the result is the first term, 1.
  if (Z.real() == 0.0 && Z.imag() == 0.0) return;
  const HyperStorage& h = storage().hyper;
  auto summed_beyond = [&c](double n) {
    return c.NLAST == -1 || n < static_cast<double>(c.NLAST);
  };
  // The split form's error is at most 1/2 unit of 1/(RADIX PSCALE) in each
  // part: beyond this distance in either part it cannot warn.
  const double reach = CONSTS.ONE / (c.RADIX * c.PSCALE * ACCURACY_WARNING);
  auto within_reach = [reach](const Complex& p, double n) {
    return std::fabs(p.real() + n) < reach && std::fabs(p.imag()) < reach;
  };
  // What the loop's stopping test leaves out is lost whole; its tolerance
  // is the one the digit count sets. A logarithm moves by the value's
  // relative error, which counts relative to |ln F| where that is below 1.
  auto weighted = [&](double r, double n) {
    const double tol = std::pow(CONSTS.TEN, -static_cast<double>(std::min(NSIG, c.MACHDIG)));
    const Tail t = tail_weight(A, B, Z, c, n, r, tol, tiny);
    if (!t.known || (c.LNPFQ != 0 && !(t.ln_low > 0.0))) return r;
    const double moved = r * t.weight + t.lost;
    return c.LNPFQ != 0 ? moved / t.ln_low : moved;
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
    if (a_paired[i] || !(a.real() < CONSTS.HALF)) continue;
    const double n = std::max(CONSTS.ZERO, std::floor(CONSTS.HALF - a.real()));
    if (!within_reach(a, n)) continue;
    const bool imag_zero = h.AI[i] == 0.0 && h.AI2[i] == 0.0;
    double m = 0.0;
    if (imag_zero && value_is_integer(a.real(), tiny, m)) continue;
    const bool split_integer =
        imag_zero && split_is_integer(h.AR[i], h.AR2[i], c.PSCALE, c.RADIX, m);
    if (!summed_beyond(n) && !(split_integer && static_cast<double>(c.NLAST) == n)) continue;
    const double d = std::hypot(a.real() + n, a.imag());
    const double e = split_error(a, h.AR[i], h.AR2[i], h.AI[i], h.AI2[i], c.PSCALE, c.RADIX);
    if (!(d > 0.0 && e / d >= ACCURACY_WARNING)) continue;
    const double r = weighted(e / d, n);
    if (r >= ACCURACY_WARNING) {
      accuracy_warning(indexed('A', i) + (n == 0.0 ? " IS TOO NEAR ZERO"
                                                   : " IS TOO NEAR A NEGATIVE INTEGER"),
                       digits_left(r, c.MACHDIG));
    }
  }

  for (int i = 1; i <= c.IQ; ++i) {
    const Complex& b = B[i - 1];
    if (b_paired[i] || !(b.real() < CONSTS.HALF)) continue;
    const double n = std::max(CONSTS.ZERO, std::floor(CONSTS.HALF - b.real()));
    if (!within_reach(b, n) || !summed_beyond(n)) continue;
    const double d = std::hypot(b.real() + n, b.imag());
    const double e = split_error(b, h.CR[i], h.CR2[i], h.CI[i], h.CI2[i], c.PSCALE, c.RADIX);
    if (!(d > 0.0 && e / d >= ACCURACY_WARNING)) continue;
    const double r = weighted(e / d, n);
    if (r >= ACCURACY_WARNING) {
      accuracy_warning(indexed('B', i) + " IS TOO NEAR A NONPOSITIVE INTEGER",
                       digits_left(r, c.MACHDIG));
    }
  }

  // z: the relative error e/|z| of every term's z-dependence reaches the
  // result as far as the result is that dependence: wholly for a logarithm
  // (of a value near 1 where z is small), else by the first term's share
  // |prod(a)/prod(b) z| of 1. The share only lowers e/|z|: where the errors
  // of the two parts sum to less than 1e-10 of the larger part of z, e/|z|
  // stays below the threshold (hypot is at most that sum and |z| at least
  // that part, each within a unit of rounding) and nothing more is formed.
  const double er = split_error(Z.real(), c.ZR, c.ZR2, c.PSCALE, c.RADIX);
  const double ei = split_error(Z.imag(), c.ZI, c.ZI2, c.PSCALE, c.RADIX);
  if (std::fabs(er) + std::fabs(ei) <
      1.0e-10 * std::max(std::fabs(Z.real()), std::fabs(Z.imag()))) {
    return;
  }
  const double zmod = std::abs(Z);
  if (zmod > 0.0) {
    const double e = std::hypot(er, ei);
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

// A series with IP > IQ + 1 diverges for every z /= 0: its terms fall to a
// smallest one and then grow without bound. The loop's relative test ends
// the sum at the first term below TOL times the partial sum, before the
// terms rise again, where there is such a term; the result then is the sum
// truncated near the smallest term, whose size estimates its error. Scanned
// in double precision: the loop's end (the first term below TOL of the sum,
// or of the sum times |ln| of it for a logarithm, with a margin of a factor
// 2), the smallest term after it and the partial sum up to that term. With
// a record saying so, the call goes on to the loop; where no term gets
// below the tolerance the loop could only run on into the exponent or
// exactness stops: the call stops here instead.
void divergent_series(const Complex* A, const Complex* B, const Complex& Z, const HyperCall& c,
                      int NSIG) {
  if (c.IP <= c.IQ + 1 || c.NLAST != -1) return;
  if (Z.real() == 0.0 && Z.imag() == 0.0) return;
  constexpr int MAX_TERMS = 200000;
  constexpr double BIG = 0x1p+600;
  const double tol = pow_ten(-static_cast<double>(std::min(NSIG, c.MACHDIG)));
  // S_end: the sum where the loop's test passes; T: the terms after it.
  Complex t(CONSTS.ONE, 0.0), S(CONSTS.ONE, 0.0), S_end(0.0, 0.0), T(0.0, 0.0);
  double m_min = 0.0;  // the last term from the loop's end on
  bool ends = false;  // the loop's test passes at S_end
  bool sure = false;  // and a term lies below half the tolerance
  bool scanned = false;
  for (int k = 0; k < MAX_TERMS; ++k) {
    Complex r = Z / (static_cast<double>(k) + CONSTS.ONE);
    for (int i = 0; i < c.IP; ++i) r *= A[i] + static_cast<double>(k);
    for (int j = 0; j < c.IQ; ++j) r /= B[j] + static_cast<double>(k);
    t *= r;
    const double m = std::abs(t);
    if (!std::isfinite(m) || !finite(S)) break;
    if (m == 0.0 || (ends && m > m_min)) {
      scanned = sure;
      break;
    }
    S += t;
    if (ends) T += t;
    double against = std::abs(S);
    if (c.LNPFQ != 0) against *= std::min(CONSTS.ONE, std::abs(std::log(S)));
    if (!ends && m < tol * against) {
      ends = true;
      S_end = S;
    }
    if (ends) m_min = m;
    sure = sure || (ends && m < CONSTS.HALF * tol * against);
    // Terms far below every digit the loop keeps: the rest is below them.
    if (sure && m < 1e-40 * std::abs(S)) {
      scanned = true;
      break;
    }
    if (m > BIG) {
      t /= BIG;
      S /= BIG;
      S_end /= BIG;
      T /= BIG;
      m_min /= BIG;
    }
  }
  const std::string head =
      " IP=" + fmt_int(c.IP, 2) + "   IQ=" + fmt_int(c.IQ, 2) + "   AND ABS(Z)=" + fmt_e12(std::abs(Z));
  if (!scanned) {
    StopRecords()
        .record("")
        .record(head)
        .record(" THE SERIES DIVERGES AND NO TERM FALLS BELOW THE TOLERANCE" + fmt_e12(tol) +
                " OF THE SUM")
        .record(" BEFORE THE TERMS GROW AGAIN--NO VALUE IS RETURNED")
        .stop(StopKind::divergent_series);
  }
  // The error: the terms between the loop's end and the smallest term, and
  // the smallest term itself, relative to the sum.
  const double err = (std::abs(T) + m_min) / std::abs(S_end);
  write_record("");
  write_record(" WARNING -" + head);
  write_record(" THE SERIES DIVERGES: THE RESULT IS ITS SUM TRUNCATED AT A TERM NEAR THE SMALLEST,");
  write_record(" WITH AN ESTIMATED RELATIVE ERROR OF" + fmt_e12(err));
}

}  // namespace

void split_part(double x, double PSCALE, double RADIX, double& high, double& low) {
  const double t = x * PSCALE;
  high = std::trunc(t);
  const double p = (t - high) * RADIX;
  low = std::trunc(p > 0.0 ? p + CONSTS.HALF : p - CONSTS.HALF);
}

bool hyper_setup(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
                 int NSIG, HyperCall& c, Complex& early) {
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

  accuracy_warnings(A, B, Z, c, NSIG, tiny);
  divergent_series(A, B, Z, c, NSIG);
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
        .free_format("ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10")
        .stop(StopKind::bad_argument);
  }
  detail::HyperCall c;
  Complex early;
  if (detail::hyper_setup(A, B, IP, IQ, Z, LNPFQ, NSIG, c, early)) return early;
  detail::hyper_digits(A, B, Z, NTERMS, NSIG, c);
  return detail::hyper_sum(c);
}

}  // namespace kestrom
