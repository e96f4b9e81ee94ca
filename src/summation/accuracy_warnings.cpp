// The accuracy warnings of the set-up: where the split form's error on a
// parameter or on z, times the weight of the terms it moves, may leave
// fewer digits than asked for.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/consts.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "digits/digits.hpp"
#include "summation/hyper_internal.hpp"

namespace kestrom::detail {

namespace {

// The split form's error on the real number x: x less its split parts,
// (high + low/RADIX + low2/RADIX^2)/PSCALE. Every step is exact (see
// split_part).
double split_error(double x, double high, double low, double low2) {
  return (((x * PSCALE - high) * RADIX - low) * RADIX - low2) / (RADIX * RADIX * PSCALE);
}

// The split form's error on a complex value, as a modulus.
double split_error(const Complex& x, const double (&re)[3], const double (&im)[3]) {
  return std::hypot(split_error(x.real(), re[0], re[1], re[2]),
                    split_error(x.imag(), im[0], im[1], im[2]));
}

// An estimated relative error of the result from this on gets a warning,
// which then gives eight digits or fewer. Ordinary parameters (those of the
// reference tables and of the benchmark) stay below 5e-10.
constexpr double ACCURACY_WARNING = 1.0e-9;

// Decimal digits a relative error r leaves, 0 to MACHDIG.
int digits_left(double r) {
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

}  // namespace

// The terms from index n + 1 on carry the factor (p + n) of a parameter p
// next to -n (n = 0: next to zero), so the split form's error e on p moves
// them by e / |p + n|, and the result by that times their weight in it
// (taken as 1 where it cannot be estimated), and by what the loop's stopping
// test leaves out of them where they dip and rise. The same holds for z where the
// result is the part that depends on it. Judged are parameters whose terms
// from n + 1 on are summed (NLAST), not the ones the screening takes for the
// whole number itself; the weight is estimated only where e / |p + n| alone
// would warn, or where p lies within NEAR of -n, where the terms that dip
// and rise again can make what the stopping test leaves out weigh, whatever
// the split form's error.
void accuracy_warnings(const Complex* A, const Complex* B, const Complex& Z, const HyperCall& c,
                       const HyperStorage& h, int NSIG, double tiny) {
  // At z = 0 the result is the first term, 1.
  if (Z.real() == 0.0 && Z.imag() == 0.0) return;
  auto summed_beyond = [&c](double n) {
    return c.NLAST == -1 || n < static_cast<double>(c.NLAST);
  };
  // The split form's error is at most 1/2 unit of 1/(RADIX^2 PSCALE) in
  // each part: beyond NEAR (far above that error over the threshold) in
  // either part a parameter is not judged.
  constexpr double NEAR = 0x1p-38 / ACCURACY_WARNING;
  static_assert(NEAR > 1.0 / (RADIX * RADIX * PSCALE * ACCURACY_WARNING));
  auto within_reach = [](const Complex& p, double n) {
    return std::fabs(p.real() + n) < NEAR && std::fabs(p.imag()) < NEAR;
  };
  auto next_integer = [](const Complex& p) {
    return std::max(CONSTS.ZERO, std::floor(CONSTS.HALF - p.real()));
  };
  // Every split part exact and no parameter within reach: nothing below
  // can warn (every e is zero, and so are the errors of z). A real whole
  // number is not judged below: a numerator one is the whole number itself,
  // a denominator one lies beyond NLAST (the screening stopped the others).
  if (c.exact_split) {
    auto judged = [&](const Complex& p) {
      if (!(p.real() < CONSTS.HALF)) return false;
      if (p.imag() == 0.0 && std::trunc(p.real()) == p.real()) return false;
      return within_reach(p, next_integer(p));
    };
    bool near = false;
    for (int i = 0; i < c.IP; ++i) near = near || judged(A[i]);
    for (int i = 0; i < c.IQ; ++i) near = near || judged(B[i]);
    if (!near) return;
  }
  // What the loop's stopping test leaves out is lost whole; its tolerance
  // is the one the digit count sets. A logarithm moves by the value's
  // relative error, which counts relative to |ln F| where that is below 1.
  auto weighted = [&](double r, double n) {
    const double tol = std::pow(CONSTS.TEN, -static_cast<double>(std::min(NSIG, MACHDIG)));
    const Tail t = tail_weight(A, B, Z, c, n, std::max(r, CONSTS.ONE), tol, tiny);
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
    const double n = next_integer(a);
    if (!within_reach(a, n)) continue;
    const bool imag_zero = h.AI[i] == 0.0 && h.AI2[i] == 0.0 && h.AI3[i] == 0.0;
    double m = 0.0;
    if (imag_zero && value_is_integer(a.real(), tiny, m)) continue;
    const bool split_integer =
        imag_zero && split_is_integer(h.AR[i], h.AR2[i], h.AR3[i], m);
    if (!summed_beyond(n) && !(split_integer && static_cast<double>(c.NLAST) == n)) continue;
    const double d = std::hypot(a.real() + n, a.imag());
    const double e = split_error(a, {h.AR[i], h.AR2[i], h.AR3[i]}, {h.AI[i], h.AI2[i], h.AI3[i]});
    if (!(d > 0.0 && (e / d >= ACCURACY_WARNING || d < NEAR))) continue;
    const double r = weighted(e / d, n);
    if (r >= ACCURACY_WARNING) {
      accuracy_warning(indexed('A', i) + (n == 0.0 ? " IS TOO NEAR ZERO"
                                                   : " IS TOO NEAR A NEGATIVE INTEGER"),
                       digits_left(r));
    }
  }

  for (int i = 1; i <= c.IQ; ++i) {
    const Complex& b = B[i - 1];
    if (b_paired[i] || !(b.real() < CONSTS.HALF)) continue;
    const double n = next_integer(b);
    if (!within_reach(b, n) || !summed_beyond(n)) continue;
    const double d = std::hypot(b.real() + n, b.imag());
    const double e = split_error(b, {h.CR[i], h.CR2[i], h.CR3[i]}, {h.CI[i], h.CI2[i], h.CI3[i]});
    if (!(d > 0.0 && (e / d >= ACCURACY_WARNING || d < NEAR))) continue;
    const double r = weighted(e / d, n);
    if (r >= ACCURACY_WARNING) {
      accuracy_warning(indexed('B', i) + " IS TOO NEAR A NONPOSITIVE INTEGER",
                       digits_left(r));
    }
  }

  // z: the relative error e/|z| of every term's z-dependence reaches the
  // result as far as the result is that dependence: wholly for a logarithm
  // (of a value near 1 where z is small), else by the first term's share
  // |prod(a)/prod(b) z| of 1. The share only lowers e/|z|: where the errors
  // of the two parts sum to less than 1e-10 of the larger part of z, e/|z|
  // stays below the threshold (hypot is at most that sum and |z| at least
  // that part, each within a unit of rounding) and nothing more is formed.
  const double er = split_error(Z.real(), c.ZR, c.ZR2, c.ZR3);
  const double ei = split_error(Z.imag(), c.ZI, c.ZI2, c.ZI3);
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
    if (r >= ACCURACY_WARNING) accuracy_warning("Z IS TOO SMALL", digits_left(r));
  }
}

}  // namespace kestrom::detail
