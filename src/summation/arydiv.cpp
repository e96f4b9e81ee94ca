#include "common/consts.hpp"
#include "common/probes.hpp"
#include "summation/storage.hpp"
#include "digits/digits.hpp"
#include "expform/decades.hpp"
#include "expform/eops.hpp"
#include "expform/expform.hpp"
#include "expform/pow10.hpp"
#include "summation/arydiv.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace kestrom {

namespace {

// The scaling of a leading value depends on the exponent alone: the
// scalings met are kept with their powers of ten in a small table indexed by
// the exponent (the evaluation's storage), which the next terms mostly meet
// again.
constexpr std::size_t MEMO_SIZE = DECADE_MEMO_SIZE;

// log10(2) in two parts: the double nearest to it and the rest.
constexpr double LOG10_TWO_HI = 0x1.34413509f79ffp-2;
constexpr double LOG10_TWO_LO = -0x1.9dc1da994fd21p-59;

// The decades of a leading value of exponent e: E10 = (e - 2) (NBITS/2)
// log10(2) = N10 + F, N10 = trunc of its rounded value and P = 10^F. F is
// formed to a few units of rounding whatever the size of E10 (the product
// by the leading part split exactly by fma, the rest of log10(2) added):
// with the rounded E10 alone, F would be off by |E10| units, 1e-10 of the
// value at the exponents of sums of tens of thousands of terms, and the
// quotients of two arrays with different exponents off by as much.
// Beyond |k| = 2^40 (no sum gets there) the rounded value is kept: the
// correction would no longer be small, and P must stay near [0.1, 10].
inline void decades(double e, double& N10, double& P) {
  const double k = (e - 2.0) * static_cast<double>(NBITS / 2);
  const double hi = k * LOG10_TWO_HI;
  N10 = std::trunc(hi);
  double f = hi - N10;
  if (std::fabs(k) < 0x1p40) f += std::fma(k, LOG10_TWO_LO, std::fma(k, LOG10_TWO_HI, -hi));
  P = std::pow(10.0, f);
}

inline DecadeMemo& scaling(DecadeMemo* memo, double e) {
  std::size_t slot = 0;
  if (std::fabs(e) < 0x1p52) {
    slot = static_cast<std::size_t>(static_cast<std::int64_t>(e)) & (MEMO_SIZE - 1);
  }
  DecadeMemo& m = memo[slot];
  if (!(e == m.e && m.P != 0.0)) {
    decades(e, m.N10, m.P);
    m.e = e;
  }
  return m;
}

}  // namespace

namespace {

[[gnu::always_inline]] inline void scaled_lead(const LeadingDigits& A, DecadeMemo* memo, double& MF,
                                               double& N10) {
  const DecadeMemo& m = scaling(memo, A.expo);
  N10 = m.N10;
  double M = A.d1 * (RADIX * RADIX) + A.d2 * RADIX + A.d3;
  if (A.sign < 0.0) M = -M;
  // 10^F10 is finite and positive: a zero M stays the same zero.
  MF = M == 0.0 ? M : M * m.P;
}

}  // namespace

// The leading value of A from its first three digits: A ~ MF * 10^N10.
void leading_value(const LeadingDigits& A, DecadeMemo* memo, double& MF, double& N10) {
  scaled_lead(A, memo, MF, N10);
}

void arydiv(const DigitArray& SR, const DigitArray& SI, const DigitArray& DR,
            const DigitArray& DI, Complex& V, int L, int LNPFQ) {
  DecadeMemoTable memo{};
  arydiv(leading_digits(SR, L), leading_digits(SI, L), leading_digits(DR, L),
         leading_digits(DI, L), V, LNPFQ, memo);
}

namespace {

using ex::Num;

// A complex number in exponent form.
struct ExpPair {
  Num re, im;
};

// The scaled leading value of an array, MF * 10^N10, as leading_value forms it.
struct Lead {
  double mf, n10;
};

inline Lead lead(const LeadingDigits& A, DecadeMemo* memo) {
  Lead r{};
  scaled_lead(A, memo, r.mf, r.n10);
  return r;
}

// ecpdiv: A times the conjugate of B, over |B|^2.
inline ExpPair quotient(const ExpPair& A, const ExpPair& B) {
  const Num conj{-CONSTS.ONE * B.im.m, B.im.e};
  const Num pr = ex::sub(ex::mul(A.re, B.re), ex::mul(A.im, conj));
  const Num pi = ex::add(ex::mul(A.re, conj), ex::mul(A.im, B.re));
  const Num mq = ex::add(ex::mul(B.re, B.re), ex::mul(B.im, B.im));
  return ExpPair{ex::div(pr, mq), ex::div(pi, mq)};
}

// conv21.
inline Complex value_of(const ExpPair& C, double DECLIM) {
  if (C.re.e > DECLIM || C.im.e > DECLIM) exponent_limit_stop();
  const double re = C.re.m * pow_ten(C.re.e);
  if (C.im.e < -DECLIM) return Complex(re, CONSTS.ZERO);
  return Complex(re, C.im.m * pow_ten(C.im.e));
}

// The logarithm of C in exponent form, finite where C leaves the double range.
inline Complex log_of(const ExpPair& C, double TENMAX) {
  const Num q = ex::add(ex::mul(C.re, C.re), ex::mul(C.im, C.im));
  const double dexp = C.re.e - C.im.e;
  double x = 0.0;
  if (dexp < -TENMAX) {
    x = CONSTS.ZERO;
  } else if (dexp <= TENMAX) {
    x = C.re.m * pow_ten(dexp);
  } else {
    x = std::copysign(std::numeric_limits<double>::infinity(), C.re.m);
  }
  const double pi = CONSTS.TWO * CONSTS.TWO * std::atan(CONSTS.ONE);
  double arg = CONSTS.ZERO;
  if (C.im.m != CONSTS.ZERO) {
    arg = std::atan2(C.im.m, x);
  } else if (C.re.m < CONSTS.ZERO) {
    arg = pi;
  }
  return Complex(CONSTS.HALF * (std::log(q.m) + q.e * std::log(CONSTS.TEN)), arg);
}

// The quotient of real operands: A.im and B.im are zeros, A.re.m is finite,
// B.re.m is not zero (so 1 <= |B.re.m| < 10) and every exponent is finite
// and below 1e300 in magnitude, so that the exponents formed from them are
// finite too. The steps left out give known results:
// - the products A.re * conj(B.im) and A.im * B.re are zeros, whose normal-
//   isation does nothing;
// - their sum: with d = er1 - er2 in [-36, 36], 10^d is positive and finite,
//   so the first zero times it is itself and the sum is r1 + r2 with the
//   exponent er2; beyond +-36 the rule of the zero mantissa picks the other;
// - |B|^2 is (B.re.m)^2 normalised, or that times 10^d normalised: a
//   mantissa in [1, 10), so the imaginary quotient is its zero unchanged
//   and needs no normalisation;
// - conv21 multiplies that zero by 10^e, positive and finite for e in
//   [-DECLIM, 308]: the zero again;
// - the logarithm reads x only where the imaginary mantissa is not zero.
[[gnu::always_inline]] inline Complex real_quotient(const ExpPair& A, const ExpPair& B, int LNPFQ,
                                                  double DECLIM) {
  const Num conj{-CONSTS.ONE * B.im.m, B.im.e};
  const Num pr = ex::sub(ex::mul(A.re, B.re), ex::mul(A.im, conj));
  const double r1 = A.re.m * conj.m, er1 = A.re.e + conj.e;
  const double r2 = A.im.m * B.re.m, er2 = A.im.e + B.re.e;
  const double d = er1 - er2;
  Num pi{r1 + r2, er2};
  if (d > 36.0) {
    pi = Num{r2, er2};
  } else if (d < -36.0) {
    pi = Num{r1, er1};
  }
  const Num mq = ex::add(ex::mul(B.re, B.re), ex::mul(B.im, B.im));
  const Num cr = ex::div(pr, mq);
  const Num ci{pi.m, pi.e - mq.e};

  if (LNPFQ == 0) {
    if (cr.e > DECLIM || ci.e > DECLIM) exponent_limit_stop();
    const double re = cr.m * pow_ten(cr.e);
    if (ci.e < -DECLIM) return Complex(re, CONSTS.ZERO);
    return Complex(re, ci.e <= 308.0 ? ci.m : ci.m * pow_ten(ci.e));
  }
  const Num q = ex::add(ex::mul(cr, cr), Num{ci.m * ci.m, ci.e + ci.e});
  const double pi_value = CONSTS.TWO * CONSTS.TWO * std::atan(CONSTS.ONE);
  const double arg = cr.m < CONSTS.ZERO ? pi_value : CONSTS.ZERO;
  return Complex(CONSTS.HALF * (std::log(q.m) + q.e * std::log(CONSTS.TEN)), arg);
}

// The zero the operations leave: sign ONE, digits 0, exponent 0. Its
// leading value is +0 with the decades of exponent 0, N10 = trunc(-2 (NBITS/2)
// log10(2)) (decades() at e = 0, where the rest of log10(2) cannot move the
// truncation).
// (The digits and the exponent +0 by their bits: three digits -0 would
// make a leading value -0.)
inline bool plain_zero(const LeadingDigits& A) {
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  return (bits(A.d1) | bits(A.d2) | bits(A.d3) | bits(A.expo)) == 0 &&
         bits(A.sign) == bits(CONSTS.ONE);
}
constexpr double ZERO_N10 =
    static_cast<double>(static_cast<std::int64_t>(-2.0 * (NBITS / 2) * LOG10_TWO_HI));
static_assert(ZERO_N10 == -15.0);

// The quotient of real operands (imaginary parts plain zeros): the steps of
// the general case below, without the scaling of the zeros, whose leading
// values are known.
[[gnu::always_inline]] inline Complex real_arydiv(const LeadingDigits& SR, const LeadingDigits& DR,
                                                  int LNPFQ, double DECLIM, DecadeMemo* memo) {
  const Lead sr = lead(SR, memo);
  const Lead dr = lead(DR, memo);
  const double in[2] = {sr.mf, dr.mf};
  double mant[2], expo[2];
  to_expform_n<2>(in, mant, expo);
  const Num zero{CONSTS.ZERO, CONSTS.ZERO + ZERO_N10};
  const ExpPair A{{mant[0], expo[0] + sr.n10}, zero};
  const ExpPair B{{mant[1], expo[1] + dr.n10}, zero};
  const double exponents =
      std::fabs(A.re.e) + std::fabs(A.im.e) + std::fabs(B.re.e) + std::fabs(B.im.e);
  if (std::fabs(A.re.m) < CONSTS.TEN && std::fabs(B.re.m) < CONSTS.TEN &&
      B.re.m != CONSTS.ZERO && exponents < 1.0e300) {
    return real_quotient(A, B, LNPFQ, DECLIM);
  }
  const ExpPair C = quotient(A, B);
  return LNPFQ == 0 ? value_of(C, DECLIM) : log_of(C, DECLIM + 1.0);
}

// The one the operations leave: sign ONE, leading digit ONE, the rest 0 and
// exponent 0 (by their bits, as plain_zero).
inline bool plain_one(const LeadingDigits& A) {
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  return (bits(A.d2) | bits(A.d3) | bits(A.expo)) == 0 && bits(A.d1) == bits(CONSTS.ONE) &&
         bits(A.sign) == bits(CONSTS.ONE);
}

// 1/1, the quotient of every summation's first pass, for LNPFQ 0 and 1:
// formed by real_arydiv once per process, with a table of its own.
const std::array<Complex, 2>& unit_quotients(double DECLIM) {
  static const std::array<Complex, 2> q = [DECLIM] {
    DecadeMemoTable own{};
    const LeadingDigits one{CONSTS.ONE, CONSTS.ONE, 0.0, 0.0, 0.0};
    return std::array<Complex, 2>{real_arydiv(one, one, 0, DECLIM, own.data()),
                                  real_arydiv(one, one, 1, DECLIM, own.data())};
  }();
  return q;
}

}  // namespace

void arydiv(const LeadingDigits& SR, const LeadingDigits& SI, const LeadingDigits& DR,
            const LeadingDigits& DI, Complex& V, int LNPFQ, DecadeMemoTable& table) {
  static const int passes = decade_passes();
  const double DECLIM = passes;
  DecadeMemo* const memo = table.data();
  if (plain_zero(SI) && plain_zero(DI)) {
    if ((LNPFQ == 0 || LNPFQ == 1) && plain_one(SR) && plain_one(DR)) {
      V = unit_quotients(DECLIM)[static_cast<std::size_t>(LNPFQ)];
      return;
    }
    V = real_arydiv(SR, DR, LNPFQ, DECLIM, memo);
    return;
  }
  const Lead sr = lead(SR, memo);
  const Lead si = lead(SI, memo);
  const Lead dr = lead(DR, memo);
  const Lead di = lead(DI, memo);

  ExpPair A, B;
  if (si.mf == 0.0 && di.mf == 0.0) {
    // A zero goes through the scaling as it is, exponent 0.
    const double in[2] = {sr.mf, dr.mf};
    double mant[2], expo[2];
    to_expform_n<2>(in, mant, expo);
    A = ExpPair{{mant[0], expo[0] + sr.n10}, {si.mf, CONSTS.ZERO + si.n10}};
    B = ExpPair{{mant[1], expo[1] + dr.n10}, {di.mf, CONSTS.ZERO + di.n10}};
    const double exponents =
        std::fabs(A.re.e) + std::fabs(A.im.e) + std::fabs(B.re.e) + std::fabs(B.im.e);
    if (std::fabs(A.re.m) < CONSTS.TEN && std::fabs(B.re.m) < CONSTS.TEN &&
        B.re.m != CONSTS.ZERO && exponents < 1.0e300) {
      V = real_quotient(A, B, LNPFQ, DECLIM);
      return;
    }
  } else {
    const double in[4] = {sr.mf, si.mf, dr.mf, di.mf};
    double mant[4], expo[4];
    to_expform_n<4>(in, mant, expo);
    A = ExpPair{{mant[0], expo[0] + sr.n10}, {mant[1], expo[1] + si.n10}};
    B = ExpPair{{mant[2], expo[2] + dr.n10}, {mant[3], expo[3] + di.n10}};
  }
  const ExpPair C = quotient(A, B);
  V = LNPFQ == 0 ? value_of(C, DECLIM) : log_of(C, DECLIM + 1.0);
}

void arydiv_real(const LeadingDigits& SR, const LeadingDigits& DR, Complex& V, int LNPFQ,
                 DecadeMemoTable& table) {
  static const int passes = decade_passes();
  const double DECLIM = passes;
  if ((LNPFQ == 0 || LNPFQ == 1) && plain_one(SR) && plain_one(DR)) {
    V = unit_quotients(DECLIM)[static_cast<std::size_t>(LNPFQ)];
    return;
  }
  V = real_arydiv(SR, DR, LNPFQ, DECLIM, table.data());
}

namespace {

// A complex pair of leading values scaled to the larger exponent t of a
// non-zero part: re + i im = (r + i i) RADIX^t, the larger part in [1,
// RADIX), exactly but for the rounding of each leading value (RADIX is a
// power of two). False when both parts are zero.
struct Scaled {
  double r = 0.0, i = 0.0, t = 0.0;
};

inline double lead_of(const LeadingDigits& A) {
  return A.sign * (A.d1 + A.d2 / RADIX + A.d3 / (RADIX * RADIX));
}

inline bool scaled(const LeadingDigits& re, const LeadingDigits& im, Scaled& s) {
  const bool rnz = re.d1 >= CONSTS.HALF;
  const bool inz = im.d1 >= CONSTS.HALF;
  if (!rnz && !inz) return false;
  s.t = rnz && inz ? std::max(re.expo, im.expo) : rnz ? re.expo : im.expo;
  // A part more than 1100 bits below the other counts as zero.
  auto part = [&](const LeadingDigits& x, bool nz) {
    if (!nz) return 0.0;
    const double k = (x.expo - s.t) * SHIFT;
    return k < -1100.0 ? 0.0 : std::ldexp(lead_of(x), static_cast<int>(k));
  };
  s.r = part(re, rnz);
  s.i = part(im, inz);
  return true;
}

// (a.r + i a.i) / (b.r + i b.i) times 2^k; b not zero, both scaled.
inline Complex scaled_quotient(const Scaled& a, const Scaled& b, double k) {
  const double den = b.r * b.r + b.i * b.i;
  const double qr = (a.r * b.r + a.i * b.i) / den;
  const double qi = (a.i * b.r - a.r * b.i) / den;
  if (k < -1200.0) return Complex(0.0, 0.0);
  const int n = static_cast<int>(k);
  return Complex(std::ldexp(qr, n), std::ldexp(qi, n));
}

}  // namespace

void log_near_one(const LeadingDigits& WR, const LeadingDigits& WI, const LeadingDigits& DR,
                  const LeadingDigits& DI, Complex& V) {
  Scaled w, d;
  if (!scaled(DR, DI, d)) return;  // DENOM is not zero where near_one holds
  if (!scaled(WR, WI, w)) {
    V = Complex(CONSTS.ZERO, CONSTS.ZERO);  // SUM = DENOM
    return;
  }
  // |W| < |D| here, so the exponent difference is far from the int range.
  const Complex q = scaled_quotient(w, d, (w.t - d.t) * SHIFT);
  const double wr = q.real(), wi = q.imag();
  if (wi == CONSTS.ZERO) {
    V = Complex(std::log1p(wr), CONSTS.ZERO);
    return;
  }
  // ln|1 + w| = log1p(|1 + w|^2 - 1) / 2, |1 + w|^2 - 1 = wr (2 + wr) + wi^2.
  V = Complex(CONSTS.HALF * std::log1p(wr * (CONSTS.TWO + wr) + wi * wi),
              std::atan2(wi, CONSTS.ONE + wr));
}

}  // namespace kestrom
