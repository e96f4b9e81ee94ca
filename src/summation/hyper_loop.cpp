// hyper: the summation loop and its result.
//
// The partial sum is the quotient SUM/DENOM of two complex DigitArrays and
// the current term NUM/DENOM; every factor of a term enters as a product by
// the whole-number split parts of a scaled parameter.
//
// A split factor hr + lr/RADIX + l2/RADIX^2 (and the same for the imaginary
// parts) multiplies an array X as X (hr + lr/RADIX), formed as for two parts, plus
// X l2 (kept against the zero of exponent 0, as every product step keeps
// its products) lowered by two digits, added last; where l2 is zero, or its
// product is, X (hr + lr/RADIX) is the result, so a factor without a third
// part costs no more than a two-part one. L needs no digit more: each product is exact
// digit by digit (a digit below RADIX = 2^25 times |l2| <= RADIX/2, plus a
// carry below 2^24, stays below 2^50 < 2^53, as with the other parts), and
// the rounding a step adds grows from two units of the result's last digit
// (the dropped digits of the high and low products and their sum) to three,
// a factor 3/2, less than one bit of the 25 of a digit: the margin the
// digit count keeps beyond NSIG and the measured cancellation (at least one
// digit, checked after every run) covers it as it covered two.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "common/consts.hpp"
#include "common/cplx_ops.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "summation/storage.hpp"
#include "digits/aradd.hpp"
#include "digits/armult.hpp"
#include "digits/arsub.hpp"
#include "digits/digits.hpp"
#include "digits/fixed_counts.hpp"
#include "digits/int_array.hpp"
#include "digits/int_complex.hpp"
#include "digits/product_step.hpp"
#include "expform/expform.hpp"
#include "summation/arydiv.hpp"
#include "summation/converged.hpp"
#include "summation/hyper_internal.hpp"
#include "summation/term_pass.hpp"
#include "summation/work_budget.hpp"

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

// The same from the leading digits of the two parts.
bool complex_exponent(const LeadingDigits& re, const LeadingDigits& im, double& e) {
  const bool rnz = re.d1 >= CONSTS.HALF;
  const bool inz = im.d1 >= CONSTS.HALF;
  if (!rnz && !inz) return false;
  e = rnz && inz ? std::max(re.expo, im.expo) : rnz ? re.expo : im.expo;
  return true;
}

// The same for a real array (the imaginary part zero).
bool real_exponent(const LeadingDigits& re, double& e) {
  if (!(re.d1 >= CONSTS.HALF)) return false;
  e = re.expo;
  return true;
}

// True when adding Y to X leaves X as it is: Y is zero, or lies L or more
// digits below X, where the addition returns X unchanged.
bool absorbed(const DigitArray& X, const DigitArray& Y, int L) {
  if (Y[1] < CONSTS.HALF && Y[1] > -CONSTS.HALF) return true;
  return X[1] >= CONSTS.HALF && X[L + 1] - Y[L + 1] >= L;
}

// The leading digits of SUM and DENOM at one pass: all that arydiv reads.
struct Quotient {
  LeadingDigits sr, si, dr, di;
};

Quotient leading_quotient(const HyperStorage& h, int L) {
  return Quotient{leading_digits(h.SUMR, L), leading_digits(h.SUMI, L),
                  leading_digits(h.DENOMR, L), leading_digits(h.DENOMI, L)};
}

// What the loop reads of the arrays on every pass: the leading digits of
// SUM, DENOM and NUM.
struct Leading {
  Quotient q;
  LeadingDigits nr, ni;
};

// For the logarithm of a quotient near 1 (`near`): the leading digits of
// SUM - DENOM.
struct Difference {
  bool near = false;
  LeadingDigits wr, wi;
};

// V = arydiv of `q`, or for a logarithm near 1 ln(1 + (SUM - DENOM)/DENOM).
// Real: the imaginary parts of `q` are plain zeros.
template <bool Real>
void quotient_value(const Quotient& q, const Difference& d, Complex& V, int LNPFQ,
                    DecadeMemoTable& memo) {
  if (d.near) {
    log_near_one(d.wr, d.wi, q.dr, q.di, V);
  } else if (Real) {
    arydiv_real(q.sr, q.dr, V, LNPFQ, memo);
  } else {
    arydiv(q.sr, q.si, q.dr, q.di, V, LNPFQ, memo);
  }
}

// A double estimate (qr + i qi) * RADIX^k of the quotient of the arrays of
// `q`, from three digits of each part. False when SUM or DENOM is zero.
struct Estimate {
  double qr = 0.0, qi = 0.0;
  double k = 0.0;
};

// The parts of a complex DigitArray pair scaled by RADIX^-e, e the larger
// exponent of a non-zero part: the larger part lies in [1, RADIX). A part
// more than three digits below the other counts as zero. `down` holds
// 1, 1/RADIX, 1/RADIX^2, 1/RADIX^3.
[[gnu::always_inline]] inline bool scaled_pair(const LeadingDigits& re, const LeadingDigits& im,
                                               const double (&down)[4], double& a, double& b,
                                               double& e) {
  const bool rnz = re.d1 >= CONSTS.HALF;
  const bool inz = im.d1 >= CONSTS.HALF;
  if (!rnz && !inz) return false;
  e = rnz && inz ? std::max(re.expo, im.expo) : rnz ? re.expo : im.expo;
  auto part = [&](const LeadingDigits& x, bool nz) {
    if (!nz) return 0.0;
    const double v = x.sign * (x.d1 + x.d2 * down[1] + x.d3 * down[2]);
    const double d = e - x.expo;  // >= 0
    return d < 3.5 ? v * down[static_cast<int>(d)] : 0.0;
  };
  a = part(re, rnz);
  b = part(im, inz);
  return true;
}

// The estimate where the imaginary parts are zeros.
[[gnu::always_inline]] inline bool real_estimate(const Quotient& q, const double (&down)[4],
                                                 Estimate& out) {
  if (q.sr.d1 < CONSTS.HALF || q.dr.d1 < CONSTS.HALF) return false;
  const double s = q.sr.sign * (q.sr.d1 + q.sr.d2 * down[1] + q.sr.d3 * down[2]);
  const double d = q.dr.sign * (q.dr.d1 + q.dr.d2 * down[1] + q.dr.d3 * down[2]);
  out.qr = s / d;
  out.qi = 0.0;
  out.k = q.sr.expo - q.dr.expo;
  return true;
}

[[gnu::always_inline]] inline bool estimate(const Quotient& q, const double (&down)[4],
                                            Estimate& out) {
  // Real SUM and DENOM: one quotient of the two leading values.
  if (q.si.d1 < CONSTS.HALF && q.di.d1 < CONSTS.HALF) return real_estimate(q, down, out);
  double sr = 0.0, si = 0.0, es = 0.0, dr = 0.0, di = 0.0, ed = 0.0;
  if (!scaled_pair(q.sr, q.si, down, sr, si, es)) return false;
  if (!scaled_pair(q.dr, q.di, down, dr, di, ed)) return false;
  const double den = dr * dr + di * di;
  out.qr = (sr * dr + si * di) / den;
  out.qi = (si * dr - sr * di) / den;
  out.k = es - ed;
  return true;
}

// Whether the quotient (qr + i qi) RADIX^k of an estimate lies within 1/8
// of 1 in |re| + |im| (the estimate's error, below 1e-14, only moves the
// bound).
bool near_one(const Estimate& e) {
  if (!(e.k >= -1.0 && e.k <= 1.0)) return false;
  const double f = e.k == 0.0 ? CONSTS.ONE : e.k > 0.0 ? RADIX : CONSTS.ONE / RADIX;
  return std::fabs(e.qr * f - CONSTS.ONE) + std::fabs(e.qi * f) < 0.125;
}

// Whether the convergence test |PREVVAL - CURVAL| < TOL |CURVAL| (or
// CURVAL == PREVVAL) is sure to fail, PREVVAL and CURVAL being arydiv of the
// pass before (`p`) and of this pass (`n`). u = 2^-53, r = RADIX.
//
// arydiv against the exact quotient q of the full arrays, normwise:
// - each part's leading value: three digits of a normalised array, relative
//   error below r^-2; their sum in doubles 2u; the scaling by 10^F,
//   F = E10 - trunc E10 with E10 = (e - 2) log10(r), which arydiv's
//   decades() forms to 3u absolute where |E10| < 1e9 (its product split by
//   fma and the rest of log10(2) added): the power ln(10) 3u + u, the
//   product u, below 14u together; at most 28 decade divisions of a value
//   below 10 r^3: together eps_in = r^-2 + (40 + 14) u;
// - a quotient of parts each off by eps_in: 2.01 eps_in;
// - the division in exponent form (six products of 2u, three sums of at
//   most 41u with their decade steps, two quotients of 2u) and conv21 (2u),
//   and the terms dropped 36 decades down: 130u;
// so arydiv gives q (1 + d), |d| <= eps_A = 2.01 eps_in + 130u, while
// |q| lies within 10^+-290 (no stop, no overflow, no subnormal part of
// weight). Where every array has the exponent it had the pass before and
// the two parts of SUM (of DENOM) share one exponent, both passes take the
// same decade scalings, whose error then is one common factor of both
// values: the 14u of the scaling drop out.
// The estimate Q here is q (1 + a), |a| <= eps_e = 2.01 (r^-2 + 2u) + 10u
// (for real SUM and DENOM a single quotient: (1 + r^-2 + 2u)/(1 - r^-2 - 2u)
// (1 + u) - 1, below that).
// A test that succeeds gives |q_n - q_p| < (TOL (1 + eps_A) + eps_A)
// (|q_n| + |q_p|), hence |Q_n - Q_p| < t (|Q_n| + |Q_p|) with
// t = (TOL (1 + eps_A) + eps_A + eps_e) / (1 - eps_e). A computed distance
// above 2t times the computed moduli rules the test out; the factor 2
// covers the rounding of the distance and the moduli (complex estimates
// compare the squares, with a margin of 2^-40 instead: see cannot_finish).
// (A part dropped three digits below the other adds r^-2 to the error of
// its estimate: eps_e = 2.01 (2 r^-2 + 2u) + 10u.)
struct SkipBound {
  double TOL = 0.0;
  double down[4] = {};  // RADIX^-j
  double up[3] = {};    // RADIX^j
  double dpd = 0.0;     // decades of a digit, from above
  double r2 = 0.0;
  double eps_e = 0.0;
  double lnr = 0.0;  // ln RADIX
  double kmax = 0.0;    // the largest |k| of an estimate the bound takes
  double eps_A0 = 0.0;  // eps_A and t where the scalings are common
  double t0 = 0.0;
  double eps_A1 = 0.0;  // and where they are not
  double t1 = 0.0;
  int LNPFQ = 0;

  SkipBound(double tol, int lnpfq) : TOL(tol), LNPFQ(lnpfq) {
    lnr = SHIFT * 0.6931471805599453;
    const double inv = CONSTS.ONE / RADIX;
    down[0] = 1.0;
    for (int j = 1; j < 4; ++j) down[j] = down[j - 1] * inv;
    up[0] = 1.0;
    for (int j = 1; j < 3; ++j) up[j] = up[j - 1] * RADIX;
    dpd = SHIFT * 0.30103;
    r2 = inv * inv;
    eps_e = 2.01 * (2.0 * r2 + 2.0 * 0x1p-53) + 10.0 * 0x1p-53;
    kmax = (290.0 - 1.0) / dpd - 1.0;
    eps_A0 = error_A(0.0);
    t0 = tolerance(eps_A0);
    eps_A1 = error_A(14.0);
    t1 = tolerance(eps_A1);
  }

  // Real: the imaginary parts of p and n are zeros of exponent +0, which
  // share every exponent test and leave E as the real parts give it.
  template <bool Real>
  [[gnu::always_inline]] bool cannot_finish(const Quotient& p, const Estimate& qp,
                                            const Quotient& n, const Estimate& qn) const {
    // |Q| lies in (1/(2r), 2r) times r^k: far inside the double range
    // while (|k| + 1) dpd + 1 <= 290.
    if (std::fabs(qn.k) > kmax || std::fabs(qp.k) > kmax) return false;

    auto same = [](const LeadingDigits& x, const LeadingDigits& y) { return x.expo == y.expo; };
    auto shared = [](const LeadingDigits& re, const LeadingDigits& im) {
      return re.d1 < CONSTS.HALF || im.d1 < CONSTS.HALF || re.expo == im.expo;
    };
    double eps_A = eps_A0;
    double t = t0;
    const bool kept = Real ? same(p.sr, n.sr) && same(p.dr, n.dr)
                           : same(p.sr, n.sr) && same(p.si, n.si) && same(p.dr, n.dr) &&
                                 same(p.di, n.di) && shared(n.sr, n.si) && shared(n.dr, n.di);
    if (!kept) {
      double E = 0.0;
      if (Real) {
        for (const LeadingDigits* x : {&p.sr, &p.dr, &n.sr, &n.dr}) {
          E = std::max(E, std::fabs(x->expo));
        }
      } else {
        for (const LeadingDigits* x : {&p.sr, &p.si, &p.dr, &p.di, &n.sr, &n.si, &n.dr, &n.di}) {
          E = std::max(E, std::fabs(x->expo));
        }
      }
      // The largest |E10|, where decades() keeps F to 3u.
      E = (E + 2.0) * dpd;
      if (!(E < 1e9)) return false;
      eps_A = eps_A1;
      t = t1;
    }
    if (LNPFQ != 0) return cannot_finish_log(qp, qn, eps_A);
    if (!(t < 0.25)) return false;

    // Passes more than two digits apart differ by a factor above r/2.
    const Step d = step(qp, qn);
    if (d.far) return true;
    if (Real) {
      const double dist = modulus(d.dr, d.di);
      const double mods = modulus(qn.qr, qn.qi) + modulus(d.pr, d.pi);
      return dist > 2.0 * t * mods;
    }
    // The same on the squares, without a square root, and without the
    // factor 2: (|a| + |b|)^2 <= 2 (|a|^2 + |b|^2), and the computed |D|^2
    // and right side are within (1 + u)^4 and (1 - u)^6 of their exact
    // values (the scaling of Q_p by a power of r is exact), t within a few
    // u of its expression: all far inside 2^-40. So a computed |D|^2 above
    // 2 (1 + 2^-40) t^2 (|Q_n|^2 + |Q_p|^2) gives |D|^2 > 2 t^2 (|Q_n|^2 +
    // |Q_p|^2) >= t^2 (|Q_n| + |Q_p|)^2. (The parts lie below 2r and |Q_n|
    // above 1/(2r): nothing overflows; an underflowed square of a part of
    // D only lowers |D|^2, one of a modulus part is below 2^-1000 of the
    // modulus.)
    const double dist2 = d.dr * d.dr + d.di * d.di;
    const double mods2 = (qn.qr * qn.qr + qn.qi * qn.qi) + (d.pr * d.pr + d.pi * d.pi);
    return dist2 > (2.0 + 0x1p-39) * (t * t) * mods2;
  }

  // |a + ib|; a real estimate's without the square root (exact, within the
  // rounding the bounds allow for).
  static double modulus(double a, double b) {
    return b == 0.0 ? std::fabs(a) : std::sqrt(a * a + b * b);
  }

  // eps_A for a relative error of the decade scaling of `scaling` u, and
  // the t it gives.
  double error_A(double scaling) const {
    constexpr double u = 0x1p-53;
    const double eps_in = r2 + (40.0 + scaling) * u;
    return 2.01 * eps_in + 130.0 * u;
  }
  double tolerance(double eps_A) const {
    return (TOL * (1.0 + eps_A) + eps_A + eps_e) / (1.0 - eps_e);
  }

  // From estimate qp to qn: qp in units of RADIX^k of qn (pr + i pi) and
  // qn less that (dr + i di), where the two are at most two digits apart
  // (else `far`).
  struct Step {
    bool far = false;
    double pr = 0.0, pi = 0.0, dr = 0.0, di = 0.0;
  };
  Step step(const Estimate& qp, const Estimate& qn) const {
    Step s;
    const double dk = qn.k - qp.k;
    if (std::fabs(dk) > 2.0) {
      s.far = true;
      return s;
    }
    const double f = dk >= 0.0 ? down[static_cast<int>(dk)] : up[static_cast<int>(-dk)];
    s.pr = qp.qr * f;
    s.pi = qp.qi * f;
    s.dr = qn.qr - s.pr;
    s.di = qn.qi - s.pi;
    return s;
  }

  // The logarithm: arydiv gives V = ln q + h, |h| <= eta = 2 eps_A + 4u,
  // and |V| <= |k| ln r + |ln |Q|| + pi + 1 =: M, with Q the estimate. For
  // q_n = q_p (1 + w), |w| <= 1/2, every branch of the difference of the
  // logarithms is at least |ln(1 + w)| >= |w|/2 (the others are near 2 pi),
  // so |V_n - V_p| >= |w|/2 - 2 eta. The estimates give |w| >= w_lo =
  // w_Q - 4 eps_e (1 + w_Q) - 4u, w_Q = |Q_n - Q_p|/|Q_p|; the test cannot
  // succeed where min(w_lo, 1/2)/2 - 2 eta > (2 TOL + 8u) M (for |w| > 1/2
  // every branch is above 0.4; the factor 2 and the 8u cover the rounding
  // of V and of these bounds).
  bool cannot_finish_log(const Estimate& qp, const Estimate& qn, double eps_A) const {
    constexpr double u = 0x1p-53;
    const Step d = step(qp, qn);
    if (d.far) return false;
    const double mp = modulus(d.pr, d.pi);
    const double mn = modulus(qn.qr, qn.qi);
    const double wq = modulus(d.dr, d.di) / mp;
    const double w_lo = std::min(wq - 4.0 * eps_e * (1.0 + wq) - 4.0 * u, 0.5);
    const double eta = 2.0 * eps_A + 4.0 * u;
    const double lhs = w_lo / 2.0 - 2.0 * eta;
    const double tol = 2.0 * TOL + 8.0 * u;
    // |ln |Q|| < ln(2r) first, without the logarithm.
    if (lhs > tol * ((std::fabs(qn.k) + 1.0) * lnr + 0.7 + 4.2)) return true;
    const double M = std::fabs(qn.k) * lnr + std::fabs(std::log(mn)) + 4.2;
    return lhs > tol * M;
  }
};

// Every parameter and z real: the real pass applies.
bool all_real(const HyperCall& c, const HyperStorage& h) {
  if (!(c.ZI == 0.0 && c.ZI2 == 0.0 && c.ZI3 == 0.0)) return false;
  for (int i = 1; i <= c.IP; ++i) {
    if (!(h.AI[i] == 0.0 && h.AI2[i] == 0.0 && h.AI3[i] == 0.0)) return false;
  }
  for (int j = 1; j <= c.IQ; ++j) {
    if (!(h.CI[j] == 0.0 && h.CI2[j] == 0.0 && h.CI3[j] == 0.0)) return false;
  }
  return true;
}

// X = X + T / RADIX^2 for the product T of a third split part, T not zero,
// as the product step adds its low product (a zero X takes T over).
inline void add_third(DigitArray& X, DigitArray& T, int L) {
  T[L + 1] -= 2.0;
  const step::Part x = X[1] >= CONSTS.HALF ? step::Part{&X, 0.0} : step::zero_part();
  step::store(step::sum(x, step::Part{&T, 0.0}, false, X, L), X, L);
}

// SUM = SUM + NUM, in place. Two zeros give the zero that SUM holds.
template <int FL>
void add_term(HyperStorage& h, int L_) {
  const int L = digit_count_of<FL>(L_);
  aradd(h.SUMR, h.NUMR, h.SUMR, L);
  if (!(is_canonical_zero(h.SUMI, L) && is_canonical_zero(h.NUMI, L))) {
    aradd(h.SUMI, h.NUMI, h.SUMI, L);
  }
}

// The representations of the arrays that term_pass (summation/term_pass.hpp)
// runs on.

// Complex DigitArrays. SUM and DENOM take the same factors, and the four
// arrays go through a multiplier together where they can. `f` holds the
// factors of the parameters and z (only their high real parts change from
// pass to pass).
struct Factors {
  Factor a[11], b[11], z;
  // The third split parts l2r + i l2i as factors of their own, where one is
  // not zero.
  Factor a3[11], b3[11], z3;
  bool has_a3[11] = {}, has_b3[11] = {}, has_z3 = false;
};

template <int FL>
struct ComplexDigits : DigitCount<FL> {
  using DigitCount<FL>::L;
  const HyperCall& c;
  HyperStorage& h;
  Factors& f;
  const Multiplier& pscale;
  DigitArray* const (&scratch)[12];
  DigitArray* const re[2] = {&h.SUMR, &h.DENOMR};
  DigitArray* const im[2] = {&h.SUMI, &h.DENOMI};
  DigitArray* const all[4] = {&h.SUMR, &h.SUMI, &h.DENOMR, &h.DENOMI};
  DigitArray* const nr[1] = {&h.NUMR};
  DigitArray* const ni[1] = {&h.NUMI};
  DigitArray* const num[2] = {&h.NUMR, &h.NUMI};

  ComplexDigits(int l, const HyperCall& call, HyperStorage& storage, Factors& factors,
                const Multiplier& ps, DigitArray* const (&work)[12])
      : DigitCount<FL>(l), c(call), h(storage), f(factors), pscale(ps), scratch(work) {}

  // The n pairs (XR_j, XI_j) times the split factor f, and f3 its third
  // part where `third`: X f3 formed first in scratch arrays 8 to 11, which
  // the product step leaves alone.
  void steps(DigitArray* const* XR, DigitArray* const* XI, int n, const Factor& fa,
             bool third, const Factor& f3) {
    if (!third) {
      product_steps<FL>(XR, XI, n, fa, scratch, L);
      return;
    }
    third_steps(XR, XI, n, fa, f3);
  }
  [[gnu::noinline]] void third_steps(DigitArray* const* XR, DigitArray* const* XI, int n,
                                     const Factor& fa, const Factor& f3) {
    for (int j = 0; j < n; ++j) {
      DigitArray& TR = *scratch[8 + 2 * j];
      DigitArray& TI = *scratch[9 + 2 * j];
      copy_digits(*XR[j], TR, L);
      copy_digits(*XI[j], TI, L);
      product_step<FL>(TR, TI, f3, scratch, L);
    }
    product_steps<FL>(XR, XI, n, fa, scratch, L);
    for (int j = 0; j < n; ++j) {
      DigitArray& TR = *scratch[8 + 2 * j];
      DigitArray& TI = *scratch[9 + 2 * j];
      if (TR[1] >= CONSTS.HALF) add_third(*XR[j], TR, L);
      if (TI[1] >= CONSTS.HALF) add_third(*XI[j], TI, L);
    }
  }

  void sum_den_by_b(int j) {
    f.b[j].hr = multiplier(h.CR[j]);
    steps(re, im, 2, f.b[j], f.has_b3[j], f.b3[j]);
  }
  void sum_den_by_whole(double n) { step::scale_in_place(all, 4, multiplier(n), L); }
  void sum_den_by_pscale() { step::scale_in_place(all, 4, pscale, L); }
  void num_by_a(int i) {
    f.a[i].hr = multiplier(h.AR[i]);
    steps(nr, ni, 1, f.a[i], f.has_a3[i], f.a3[i]);
  }
  void num_by_z() { steps(nr, ni, 1, f.z, f.has_z3, f.z3); }
  void num_by_pscale() { step::scale_in_place(num, 2, pscale, L); }
};

// The real DigitArrays alone, every parameter and z real: the imaginary
// arrays stay the zero they start as, and each product step is the
// product of the real array alone, as product_step forms it (a product
// whose exponent lies L or more below the zero it is added to becomes
// zero). Each multiplier's properties are found once per pass; `whole`:
// every multiplier is whole (Loop::whole_multipliers), which needs no test.
template <int FL>
struct RealDigits : DigitCount<FL> {
  using DigitCount<FL>::L;
  const HyperCall& c;
  HyperStorage& h;
  const Multiplier& pscale;
  bool whole;

  RealDigits(int l, const HyperCall& call, HyperStorage& storage, const Multiplier& ps, bool w)
      : DigitCount<FL>(l), c(call), h(storage), pscale(ps), whole(w) {}

  Multiplier mult(double m) const {
    if (!whole) return multiplier(m);
    Multiplier r;
    r.s = m >= 0.0 ? CONSTS.ONE : -CONSTS.ONE;
    r.ac = std::fabs(m);
    r.zero = r.ac <= CONSTS.EPS;
    r.whole = true;
    return r;
  }

  void zero(DigitArray& X) { step::store(step::zero_part(), X, L); }

  // X = X * (m + lo/RADIX + lo2/RADIX^2); mm = mult(m).
  void product(DigitArray& X, double m, const Multiplier& mm, double lo, double lo2) {
    if (lo2 != 0.0 && X[1] > CONSTS.EPS) {
      product_third(X, m, mm, lo, lo2);
      return;
    }
    product(X, m, mm, lo);
  }

  // X (m + lo/RADIX) plus X lo2 lowered by two digits, where X is not zero.
  [[gnu::noinline]] void product_third(DigitArray& X, double m, const Multiplier& mm, double lo,
                                       double lo2) {
    DigitArray& T = h.WK3;
    armult(X, multiplier(lo2), T, L);
    const bool kept = step::sum_with_zero_keeps(T, 0.0, L);
    product(X, m, mm, lo);
    if (kept) add_third(X, T, L);
  }

  // X = X * (m + lo/RADIX); mm = mult(m).
  void product(DigitArray& X, double m, const Multiplier& mm, double lo) {
    if (lo != 0.0) {
      product_low(X, m, lo);
      return;
    }
    if (mm.zero || X[1] <= CONSTS.EPS) {
      zero(X);
      return;
    }
    armult(X, mm, X, L);
    if (!step::sum_with_zero_keeps(X, 0.0, L)) zero(X);
  }

  [[gnu::noinline]] void product_low(DigitArray& X, double m, double lo) {
    step::real_low_product(X, multiplier(m), multiplier(lo), h.WK1, h.WK2, L);
  }

  void scale(DigitArray& X, const Multiplier& ms) {
    if (ms.zero || X[1] <= CONSTS.EPS) {
      zero(X);
    } else {
      armult(X, ms, X, L);
    }
  }

  void sum_den_by_b(int j) {
    const Multiplier mc = mult(h.CR[j]);
    product(h.SUMR, h.CR[j], mc, h.CR2[j], h.CR3[j]);
    product(h.DENOMR, h.CR[j], mc, h.CR2[j], h.CR3[j]);
  }
  void sum_den_by_whole(double n) {
    const Multiplier mn = mult(n);
    scale(h.SUMR, mn);
    scale(h.DENOMR, mn);
  }
  void sum_den_by_pscale() {
    scale(h.SUMR, pscale);
    scale(h.DENOMR, pscale);
  }
  void num_by_a(int i) { product(h.NUMR, h.AR[i], mult(h.AR[i]), h.AR2[i], h.AR3[i]); }
  void num_by_z() { product(h.NUMR, c.ZR, mult(c.ZR), c.ZR2, c.ZR3); }
  void num_by_pscale() { scale(h.NUMR, pscale); }
};

// The leading digits of an integer-digit array, as leading_digits reads
// them from the DigitArray that store_leading fills.
template <class A>
inline LeadingDigits int_leading(const A& X) {
  if (X.zero) return LeadingDigits{CONSTS.ONE, 0.0, 0.0, 0.0, 0.0};
  return LeadingDigits{X.sign, static_cast<double>(X.d[0]), static_cast<double>(X.d[1]),
                       static_cast<double>(X.d[2]), X.expo};
}

// SUM, DENOM and NUM of a real run in integer digits (digits/int_array.hpp,
// formed for N digits, a count of IntDigitCounts): the DigitArrays hold
// what the loop reads of them on every pass, and the whole arrays when the
// run ends. Every multiplier is whole.
template <int N>
struct IntRun {
  using A = IntArray<N>;
  A sum, den, num;

  void load(const HyperStorage& h) {
    sum.load(h.SUMR);
    den.load(h.DENOMR);
    num.load(h.NUMR);
  }

  void store(HyperStorage& h) const {
    sum.store(h.SUMR);
    den.store(h.DENOMR);
    num.store(h.NUMR);
  }

  // X = X f, plus X l2 lowered by two digits for a third part l2, as
  // RealDigits::product forms it.
  static void product(A& X, const IntFactor& f, double l2) {
    if (l2 == 0.0 || X.zero) {
      int_product(X, f);
      return;
    }
    int_product_third(X, f, l2);
  }

  // The representation term_pass runs on.
  struct Digits {
    IntRun& r;
    const HyperCall& c;
    const HyperStorage& h;
    const IntFactor& z;
    const IntFactor& pscale;

    void sum_den_by_b(int j) {
      const IntFactor f = int_factor(h.CR[j], h.CR2[j], true);
      product(r.sum, f, h.CR3[j]);
      product(r.den, f, h.CR3[j]);
    }
    void sum_den_by_whole(double n) {
      const IntFactor fn = int_factor(n, 0.0, false);
      int_product(r.sum, fn);
      int_product(r.den, fn);
    }
    void sum_den_by_pscale() {
      int_product(r.sum, pscale);
      int_product(r.den, pscale);
    }
    void num_by_a(int i) { product(r.num, int_factor(h.AR[i], h.AR2[i], true), h.AR3[i]); }
    void num_by_z() { product(r.num, z, c.ZR3); }
    void num_by_pscale() { int_product(r.num, pscale); }
  };

  // The term pass, absorbed(SUM, NUM), add_term() and what the loop reads
  // of the real arrays next (`next`; the imaginary parts stay the zeros
  // they are); returns whether the term was absorbed.
  [[gnu::noinline]] bool pass(const HyperCall& c, const HyperStorage& h, double NSCALED,
                              const IntFactor& z, const IntFactor& pscale, Leading& next) {
    Digits d{*this, c, h, z, pscale};
    term_pass(c.IP, c.IQ, NSCALED, d);
    const bool settled = num.zero || (!sum.zero && sum.expo - num.expo >= N);
    int_add_inline(sum, num, sum);
    next.q.sr = int_leading(sum);
    next.q.dr = int_leading(den);
    next.nr = int_leading(num);
    return settled;
  }

  void store_leading(HyperStorage& h) const {
    sum.store_leading(h.SUMR);
    den.store_leading(h.DENOMR);
    num.store_leading(h.NUMR);
  }
};

// SUM, DENOM and NUM of a complex run in integer digits (digits/
// int_complex.hpp, formed for N digits, a count of IntDigitCounts), as
// IntRun holds a real one: every part of every multiplier is whole. The
// factors' low, third and imaginary parts are found once; a high real part
// on each pass.
template <int N>
struct ComplexIntRun {
  using A = IntArray<N>;
  A sr, si, dr, di, nr, ni;
  IntComplexFactor a[MAXPARAM + 1], b[MAXPARAM + 1], z;
  // The third split parts l2r + i l2i as factors of their own, where one is
  // not zero.
  IntComplexFactor a3[MAXPARAM + 1], b3[MAXPARAM + 1], z3;
  bool has_a3[MAXPARAM + 1], has_b3[MAXPARAM + 1], has_z3;

  void load(const HyperCall& c, const HyperStorage& h) {
    sr.load(h.SUMR);
    si.load(h.SUMI);
    dr.load(h.DENOMR);
    di.load(h.DENOMI);
    nr.load(h.NUMR);
    ni.load(h.NUMI);
    auto third = [](double l2r, double l2i, IntComplexFactor& t, bool& has) {
      has = l2r != 0.0 || l2i != 0.0;
      if (has) t = int_complex_factor(l2r, 0.0, l2i, 0.0);
    };
    for (int i = 1; i <= c.IP; ++i) {
      a[i] = int_complex_factor(h.AR[i], h.AR2[i], h.AI[i], h.AI2[i]);
      third(h.AR3[i], h.AI3[i], a3[i], has_a3[i]);
    }
    for (int j = 1; j <= c.IQ; ++j) {
      b[j] = int_complex_factor(h.CR[j], h.CR2[j], h.CI[j], h.CI2[j]);
      third(h.CR3[j], h.CI3[j], b3[j], has_b3[j]);
    }
    z = int_complex_factor(c.ZR, c.ZR2, c.ZI, c.ZI2);
    third(c.ZR3, c.ZI3, z3, has_z3);
  }

  void store(HyperStorage& h) const {
    sr.store(h.SUMR);
    si.store(h.SUMI);
    dr.store(h.DENOMR);
    di.store(h.DENOMI);
    nr.store(h.NUMR);
    ni.store(h.NUMI);
  }

  // The representation term_pass runs on.
  struct Digits {
    ComplexIntRun& r;
    const HyperStorage& h;

    void sum_den_by_b(int j) {
      IntComplexFactor& f = r.b[j];
      f.hr = int_part(h.CR[j]);
      int_complex_product3(r.sr, r.si, f, r.has_b3[j], r.b3[j]);
      int_complex_product3(r.dr, r.di, f, r.has_b3[j], r.b3[j]);
    }
    void sum_den_by_whole(double n) { scale_sum_den(int_part(n)); }
    void sum_den_by_pscale() {
      int_scale_pscale(r.sr);
      int_scale_pscale(r.si);
      int_scale_pscale(r.dr);
      int_scale_pscale(r.di);
    }
    void num_by_a(int i) {
      IntComplexFactor& f = r.a[i];
      f.hr = int_part(h.AR[i]);
      int_complex_product3(r.nr, r.ni, f, r.has_a3[i], r.a3[i]);
    }
    void num_by_z() { int_complex_product3(r.nr, r.ni, r.z, r.has_z3, r.z3); }
    void num_by_pscale() {
      int_scale_pscale(r.nr);
      int_scale_pscale(r.ni);
    }
    void scale_sum_den(const IntPart& m) {
      int_scale(r.sr, m);
      int_scale(r.si, m);
      int_scale(r.dr, m);
      int_scale(r.di, m);
    }
  };

  // Y is absorbed into X: zero, or L or more places below.
  static bool absorbed(const A& X, const A& Y) {
    return Y.zero || (!X.zero && X.expo - Y.expo >= N);
  }

  // The term pass, absorbed(SUM, NUM) for both parts, add_term() and what
  // the loop reads of the arrays next (`next`); returns whether the term was
  // absorbed.
  [[gnu::noinline, gnu::flatten]] bool pass(const HyperCall& c, const HyperStorage& h,
                                            double NSCALED, Leading& next) {
    Digits d{*this, h};
    term_pass(c.IP, c.IQ, NSCALED, d);
    const bool settled = absorbed(sr, nr) && absorbed(si, ni);
    int_add(sr, nr, sr);
    int_add(si, ni, si);
    leading(next);
    return settled;
  }

  void leading(Leading& out) const {
    out.q = Quotient{int_leading(sr), int_leading(si), int_leading(dr), int_leading(di)};
    out.nr = int_leading(nr);
    out.ni = int_leading(ni);
  }

  void store_leading(HyperStorage& h) const {
    sr.store_leading(h.SUMR);
    si.store_leading(h.SUMI);
    dr.store_leading(h.DENOMR);
    di.store_leading(h.DENOMI);
    nr.store_leading(h.NUMR);
    ni.store_leading(h.NUMI);
  }
};

template <int FL>
struct Loop : DigitCount<FL> {
  using DigitCount<FL>::L;
  HyperCall& c;
  HyperStorage& h;
  DecadeMemoTable& memo;
  const Multiplier pscale = multiplier(PSCALE);

#ifdef KESTROM_WORK_BUDGET
  WorkBudget* const budget;

  Loop(HyperCall& call, EvalStorage& s, int l)
      : DigitCount<FL>(l), c(call), h(s.hyper), memo(s.memo), budget(s.budget) {}
#else
  Loop(HyperCall& call, EvalStorage& s, int l)
      : DigitCount<FL>(l), c(call), h(s.hyper), memo(s.memo) {}
#endif

  // The product step's work arrays.
  DigitArray* const scratch[12] = {&h.WK1, &h.WK2, &h.WK3,  &h.WK4,  &h.QR1, &h.QI1,
                                   &h.WK5, &h.WK6, &h.FOO1, &h.FOO2, &h.QR2, &h.QI2};

  // The number of passes from the start during which no multiplier can
  // reach `bound`: the parameters and NSCALED grow by PSCALE a pass (exact
  // whole numbers below the bound), so after n passes none exceeds g + n
  // PSCALE, g their largest modulus now; the others do not change. 0 where
  // one is at or beyond the bound already (or not a number).
  std::int64_t passes_within(double NSCALED, double bound) const {
    auto small = [bound](double m) { return std::fabs(m) < bound; };
    double g = std::fabs(NSCALED);
    bool ok = small(NSCALED) && small(c.ZR) && small(c.ZI) && PSCALE > 0.0;
    for (int i = 1; i <= c.IP; ++i) {
      ok = ok && small(h.AR[i]) && small(h.AI[i]);
      g = std::max(g, std::fabs(h.AR[i]));
    }
    for (int j = 1; j <= c.IQ; ++j) {
      ok = ok && small(h.CR[j]) && small(h.CI[j]);
      g = std::max(g, std::fabs(h.CR[j]));
    }
    if (!ok) return 0;
    const double n = std::floor((bound - g) / PSCALE) - 2.0;
    return n > 0.0 ? static_cast<std::int64_t>(std::min(n, 0x1p52)) : 0;
  }

  // True when a multiplier of the next term would make digit products
  // inexact: one of magnitude `bound` = 2^(NBITS+2)/RADIX or more. Only the
  // high parts can reach it: |low| <= RADIX and |low2| <= RADIX/2 stay below.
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

  // The factors of the complex pass. The low and imaginary parts of the
  // parameters and z stay as they are through every run of the loop (only
  // the high real parts of the parameters grow, by PSCALE a pass): their
  // multipliers are found on the first pass, a high real part's on each.
  // (Held apart, so that a loop that takes no complex pass does not set
  // them up.)
  std::optional<Factors> factors{};

  void find_factors() {
    Factors& f = factors.emplace();
    auto third = [](double l2r, double l2i, Factor& t, bool& has) {
      has = l2r != 0.0 || l2i != 0.0;
      if (has) t = factor(l2r, 0.0, l2i, 0.0);
    };
    for (int i = 1; i <= c.IP; ++i) {
      f.a[i] = factor(h.AR[i], h.AR2[i], h.AI[i], h.AI2[i]);
      third(h.AR3[i], h.AI3[i], f.a3[i], f.has_a3[i]);
    }
    for (int j = 1; j <= c.IQ; ++j) {
      f.b[j] = factor(h.CR[j], h.CR2[j], h.CI[j], h.CI2[j]);
      third(h.CR3[j], h.CI3[j], f.b3[j], f.has_b3[j]);
    }
    f.z = factor(c.ZR, c.ZR2, c.ZI, c.ZI2);
    third(c.ZR3, c.ZI3, f.z3, f.has_z3);
  }

  // The term pass on the complex arrays, with the product steps formed for
  // the loop's fixed count or one of ComplexStepCounts.
  [[gnu::noinline]] void complex_pass(double NSCALED) {
    if constexpr (FL != 0) {
      complex_pass_for<FL>(NSCALED);
    } else if (!ComplexStepCounts::dispatch(
                   L, [&](auto n) { complex_pass_for<decltype(n)::value>(NSCALED); })) {
      complex_pass_for<0>(NSCALED);
    }
  }

  template <int CL>
  void complex_pass_for(double NSCALED) {
    if (!factors) find_factors();
    ComplexDigits<CL> d(L, c, h, *factors, pscale, scratch);
    term_pass(c.IP, c.IQ, NSCALED, d);
  }

  // Whether every multiplier of the real pass is a whole number at the
  // start, and the exact range lies within armult's integer pass (2^(NBITS
  // + 2) <= 2^53): the multipliers then stay whole (whole steps of PSCALE)
  // and, while the loop runs, below the bound, so each takes the integer
  // pass without its test.
  bool whole_multipliers() const {
    auto whole = [](double m) {
      return std::fabs(m) < 0x1p52 && std::fabs(m) * RADIX < 0x1p53 &&
             static_cast<double>(static_cast<std::int64_t>(m)) == m;
    };
    static_assert(NBITS + 2 <= 53);
    bool w = whole(PSCALE) && whole(c.ZR) && whole(c.ZR2) && whole(c.ZR3);
    for (int i = 1; i <= c.IP; ++i) w = w && whole(h.AR[i]) && whole(h.AR2[i]) && whole(h.AR3[i]);
    for (int j = 1; j <= c.IQ; ++j) w = w && whole(h.CR[j]) && whole(h.CR2[j]) && whole(h.CR3[j]);
    return w;
  }
  bool whole_run = false;

  // The same for every part of every multiplier of the complex pass.
  bool whole_complex_multipliers() const {
    auto whole = [](double m) {
      return std::fabs(m) < 0x1p52 && std::fabs(m) * RADIX < 0x1p53 &&
             static_cast<double>(static_cast<std::int64_t>(m)) == m;
    };
    bool w = whole(PSCALE) && whole(c.ZR) && whole(c.ZR2) && whole(c.ZR3) && whole(c.ZI) &&
             whole(c.ZI2) && whole(c.ZI3);
    for (int i = 1; i <= c.IP; ++i) {
      w = w && whole(h.AR[i]) && whole(h.AR2[i]) && whole(h.AR3[i]) && whole(h.AI[i]) &&
          whole(h.AI2[i]) && whole(h.AI3[i]);
    }
    for (int j = 1; j <= c.IQ; ++j) {
      w = w && whole(h.CR[j]) && whole(h.CR2[j]) && whole(h.CR3[j]) && whole(h.CI[j]) &&
          whole(h.CI2[j]) && whole(h.CI3[j]);
    }
    return w;
  }

  // The term pass on the real arrays.
  [[gnu::flatten]] void real_pass(double NSCALED) {
    RealDigits<FL> d(L, c, h, pscale, whole_run);
    term_pass(c.IP, c.IQ, NSCALED, d);
  }

  // A real run with whole multipliers and a digit count of IntDigitCounts
  // keeps SUM, DENOM and NUM in integer digits (IntRun).
  typename OneOfCounts<IntRun, IntDigitCounts>::type ir;
  bool ints = false;
  IntFactor iz{}, ipscale{};

  // f(the IntRun of this count); false where there is none.
  template <class F>
  bool on_ints(F&& f) {
    return IntDigitCounts::dispatch(
        L, [&](auto n) { f(ir.template get<decltype(n)::value>()); });
  }
  // A complex run with whole multipliers and a digit count of
  // IntDigitCounts keeps its arrays in integer digits (ComplexIntRun).
  typename OneOfCounts<ComplexIntRun, IntDigitCounts>::type cir;
  bool cints = false;

  template <class F>
  bool on_cints(F&& f) {
    return IntDigitCounts::dispatch(
        L, [&](auto n) { f(cir.template get<decltype(n)::value>()); });
  }

  // For the logarithm of a quotient near 1: the leading digits of SUM -
  // DENOM, formed on the whole arrays (exact where the two share an
  // exponent).
  void near_one_digits(const Quotient& q, Difference& d) {
    d.near = true;
    // X - Y of integer-digit arrays, its leading digits.
    auto difference = [](const auto& X, const auto& Y) {
      auto minus = Y;
      minus.sign = -minus.sign;
      auto w = X;
      int_add(X, minus, w);
      return int_leading(w);
    };
    if (ints) {
      on_ints([&](auto& r) { d.wr = difference(r.sum, r.den); });
      d.wi = q.si;
      return;
    }
    if (cints) {
      on_cints([&](auto& r) {
        d.wr = difference(r.sr, r.dr);
        d.wi = difference(r.si, r.di);
      });
      return;
    }
    arsub(h.SUMR, h.DENOMR, h.WK1, L);
    arsub(h.SUMI, h.DENOMI, h.WK2, L);
    d.wr = leading_digits(h.WK1, L);
    d.wi = leading_digits(h.WK2, L);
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

    const double exact_bound = std::ldexp(CONSTS.ONE, NBITS + 2) / RADIX;
    const std::int64_t within = passes_within(PSCALE, exact_bound);

    const bool real = all_real(c, h);
    whole_run = real && whole_multipliers();
    ints = whole_run && on_ints([this](auto& r) { r.load(h); });
    cints = !real && whole_complex_multipliers() && on_cints([this](auto& r) { r.load(c, h); });
    struct StoreInts {
      Loop& loop;
      ~StoreInts() {
        if (loop.ints) loop.on_ints([this](auto& r) { r.store(loop.h); });
        if (loop.cints) loop.on_cints([this](auto& r) { r.store(loop.h); });
      }
    } store_ints{*this};
    if (ints) {
      iz = int_factor(c.ZR, c.ZR2, true);
      ipscale = int_factor(PSCALE, 0.0, false);
      return passes<true>(real, within, exact_bound, cancel, zero);
    }
    if (cints) {
      Complex v;
      complex_int_run(
          [&](auto& r) { v = passes<false>(real, within, exact_bound, cancel, zero, &r); });
      return v;
    }
    return passes<false>(real, within, exact_bound, cancel, zero);
  }

  // f(the ComplexIntRun of this count), with the count's code formed only
  // where the loop can have it: the loop's own fixed count (every count of
  // LoopCounts is one of IntDigitCounts).
  template <class F>
  void complex_int_run(F&& f) {
    if constexpr (FL != 0) {
      f(cir.template get<FL>());
    } else {
      on_cints(f);
    }
  }

  // The passes of run. RI: a real run in integer digits (`ints`), whose
  // imaginary SUM, DENOM and NUM stay the zeros set_one leaves (sign ONE,
  // digits and exponent +0): what the loop reads of them is known, and the
  // steps that read it take their real forms. CR: a complex run in integer
  // digits (`cints`, *cr its arrays), which hands over its leading digits
  // and whose passes are complex. Other runs: CR void, cr null.
  template <bool RI, class CR = void>
  Complex passes(const bool real, const std::int64_t within, const double exact_bound,
                 double& cancel, bool& zero, CR* const cr = nullptr) {
    constexpr bool CI = !std::is_void_v<CR>;
    static_assert(!(RI && CI));
    std::int64_t NADD = 0;
    double NSCALED = PSCALE;
    Complex PREVVAL(0.0, 0.0);
    Complex CURVAL;
    double term_max = 0.0;  // largest exponent of NUM less that of DENOM
    double later_max = 0.0;  // the same over the terms after the first,
    bool later = false;      // where one is not zero
    bool settled = false;
    const bool may_skip = c.skip_quotients && L >= 3;
    const SkipBound bound(c.TOL, c.LNPFQ);
    const Quotient none{};
    const Quotient* prev = &none;  // the leading digits of the pass before
    Estimate qprev;           // and its estimate,
    bool have_prev = false;   // when SUM and DENOM were not zero
    bool prev_known = true;   // PREVVAL holds the quotient of `prev`
    const bool log_mode = c.LNPFQ != 0;
    Difference dprev, dcur;   // a logarithm's SUM - DENOM of `prev` and `cur`
    Difference found;         // and of CURVAL

    // What the loop reads of the arrays, in two slots that take turns: the
    // pass before's stays in place as `prev`. An integer-digit run hands
    // its leading digits over directly (a real one leaves the imaginary
    // parts, zeros, as they are in both).
    Leading slots[2]{};
    int slot = 0;
    if constexpr (CI) cr->leading(slots[0]);
    if constexpr (RI) {
      slots[0].q = leading_quotient(h, L);
      slots[0].nr = leading_digits(h.NUMR, L);
      slots[0].ni = leading_digits(h.NUMI, L);
      slots[1] = slots[0];
    }
    constexpr bool handed = RI || CI;
    for (;;) {
      Leading& lead = slots[slot];
      if (!handed) lead.q = leading_quotient(h, L);
      const Quotient& cur = lead.q;
      Estimate qcur;
      const bool have_cur =
          may_skip && (RI ? real_estimate(cur, bound.down, qcur) : estimate(cur, bound.down, qcur));
      if (log_mode) {
        // (The first pass, SUM = DENOM = 1, keeps arydiv's value: the one
        // the next pass is compared with.)
        dcur.near = false;
        Estimate e = qcur;
        if (NADD > 0 && (have_cur || estimate(cur, bound.down, e)) && near_one(e)) {
          near_one_digits(cur, dcur);
        }
      }

      double enum_ = 0.0, eden = 0.0;
      if (RI       ? real_exponent(lead.nr, enum_)
          : handed ? complex_exponent(lead.nr, lead.ni, enum_)
                   : complex_exponent(h.NUMR, h.NUMI, L, enum_)) {
        if (RI) {
          real_exponent(cur.dr, eden);
        } else {
          complex_exponent(cur.dr, cur.di, eden);
        }
        term_max = std::max(term_max, enum_ - eden);
        if (log_mode && NADD > 0) {
          later_max = later ? std::max(later_max, enum_ - eden) : enum_ - eden;
          later = true;
        }
      }

      const bool last = NADD == c.NLAST;
      const bool beyond = NADD >= within && beyond_exact_range(NSCALED, exact_bound);
      // A pass whose quotient nobody reads: the test is sure to fail, and
      // the loop neither ends nor stops here.
      const bool skip = have_cur && have_prev && !last && !beyond && !settled &&
                        bound.template cannot_finish<RI>(*prev, qprev, cur, qcur);
      qprev = qcur;
      have_prev = have_cur;
      if (skip) {
        prev = &cur;
        if (log_mode) dprev = dcur;
        prev_known = false;
      } else {
        if (!prev_known) quotient_value<RI>(*prev, dprev, PREVVAL, c.LNPFQ, memo);
        quotient_value<RI>(cur, dcur, CURVAL, c.LNPFQ, memo);
        if (log_mode) found = dcur;

        if (converged(PREVVAL, CURVAL, c.TOL)) break;
        // An unchanged finite value is final; equal infinities are not, since
        // a partial sum can leave the double range and come back.
        if (CURVAL == PREVVAL && finite(CURVAL)) break;
        // The last term fell below every digit of the sum: the relative test
        // would have finished in exact arithmetic, and what a finite CURVAL
        // still does is the rounding of its conversion, which the test cannot
        // tell from progress when the logarithm is near zero.
        if (settled && finite(CURVAL)) break;
        PREVVAL = CURVAL;
        prev = &cur;
        prev_known = true;
        if (last) break;
        if (beyond) exact_range_error(CURVAL);
      }

      NADD = NADD + 1;
#ifdef KESTROM_WORK_BUDGET
      if (budget != nullptr)
        budget->charge(static_cast<std::int64_t>(L) * (c.IP + c.IQ + 1) * (real ? 1 : 4));
#endif

      // (run takes passes<true> for every real run in integer digits.)
      if constexpr (RI) {
        on_ints([&](auto& r) {
          settled = r.pass(c, h, NSCALED, iz, ipscale, slots[slot ^ 1]);
        });
      } else if constexpr (CI) {
        settled = cr->pass(c, h, NSCALED, slots[slot ^ 1]);
      } else if (real) {
        real_pass(NSCALED);
        settled = absorbed(h.SUMR, h.NUMR, L);
        add_term<FL>(h, L);
      } else {
        complex_pass(NSCALED);
        settled = absorbed(h.SUMR, h.NUMR, L) && absorbed(h.SUMI, h.NUMI, L);
        add_term<FL>(h, L);
      }

      NSCALED = NSCALED + PSCALE;
      for (int i = 1; i <= c.IP; ++i) h.AR[i] = h.AR[i] + PSCALE;
      for (int j = 1; j <= c.IQ; ++j) h.CR[j] = h.CR[j] + PSCALE;
      slot ^= 1;
    }

    if constexpr (RI) on_ints([&](auto& r) { r.store_leading(h); });
    if constexpr (CI) cr->store_leading(h);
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
    // The logarithm of a quotient near 1 is that of 1 + (SUM - DENOM)/DENOM:
    // the digits SUM - DENOM keeps count. Where it came out zero from terms
    // that were not, they lay below the digits of the sum, as far as the
    // largest of them shows.
    if (found.near) {
      const bool rnz = found.wr.d1 >= CONSTS.HALF, inz = found.wi.d1 >= CONSTS.HALF;
      if (rnz || inz) {
        const double ew = rnz && inz ? std::max(found.wr.expo, found.wi.expo)
                                     : (rnz ? found.wr.expo : found.wi.expo);
        cancel = term_max - (ew - eden);
      } else if (later) {
        cancel = std::max(cancel, term_max - later_max);
      }
    }
    return result;
  }
};

// One run of the loop with L digits, formed for the count where it is one
// of LoopCounts.
Complex run_loop(HyperCall& c, EvalStorage& s, int L, double& cancel, bool& zero) {
  Complex result;
  if (LoopCounts::dispatch(L, [&](auto n) {
        result = Loop<decltype(n)::value>(c, s, L).run(cancel, zero);
      })) {
    return result;
  }
  return Loop<0>(c, s, L).run(cancel, zero);
}

}  // namespace

Complex hyper_sum(HyperCall& c, EvalStorage& s) {
  HyperStorage& h = s.hyper;

  // The loop advances the high parts of the real parts; a second run
  // starts from the values of the set-up.
  ParamTable AR0 = h.AR;
  ParamTable CR0 = h.CR;

  double cancel = 0.0;
  bool zero = false;
  Complex result = run_loop(c, s, c.L, cancel, zero);
  if (zero) return result;

  // Digits per DigitArray digit, in decimal figures.
  const double d = (NBITS / 2) * std::log10(CONSTS.TWO);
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
  const double margin = std::ceil((c.nsig + 1) / d) + 2;
  if (cancel + std::ceil(c.nsig / d) + 1 > c.L) {
    double L = cancel + margin;
    for (;;) {
      if (!(L <= LMAX)) digit_count_error();
      h.AR = AR0;
      h.CR = CR0;
      c.L = static_cast<int>(L);
      result = run_loop(c, s, c.L, cancel, zero);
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
