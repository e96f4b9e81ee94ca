#include "common/consts.hpp"
#include "common/probes.hpp"
#include "common/storage.hpp"
#include "expform/decades.hpp"
#include "expform/expform.hpp"
#include "expform/pow10.hpp"
#include "summation/arydiv.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace kestrom {

namespace {

// The scaling of a leading value depends on the exponent alone: the
// scalings met are kept with their powers of ten in a small table indexed by
// the exponent (the evaluation's storage), which the next terms mostly meet
// again. The logarithms are the library's, taken once.
using DecadeMemo = EvalStorage::DecadeMemo;
constexpr std::size_t MEMO_SIZE = EvalStorage::MEMO_SIZE;

DecadeMemo& scaling(double e, int NBITS) {
  static const double log10_two = std::log10(CONSTS.TWO);
  static const double log10_ten = std::log10(CONSTS.TEN);
  std::size_t slot = 0;
  if (std::fabs(e) < 0x1p52) {
    slot = static_cast<std::size_t>(static_cast<std::int64_t>(e)) & (MEMO_SIZE - 1);
  }
  DecadeMemo& m = storage().memo[slot];
  if (!(e == m.e && NBITS == m.NBITS)) {
    const double E10 = (e - 2.0) * static_cast<double>(NBITS / 2) * log10_two / log10_ten;
    m.N10 = std::trunc(E10);
    m.P = std::pow(10.0, E10 - m.N10);
    m.e = e;
    m.NBITS = NBITS;
  }
  return m;
}

// The leading value of A from its first three digits: A ~ MF * 10^N10.
void leading_value(const LeadingDigits& A, double RADIX, int NBITS, double& MF, double& N10) {
  const DecadeMemo& m = scaling(A.expo, NBITS);
  N10 = m.N10;
  double M = A.d1 * (RADIX * RADIX) + A.d2 * RADIX + A.d3;
  if (A.sign < 0.0) M = -M;
  // 10^F10 is finite and positive: a zero M stays the same zero.
  MF = M == 0.0 ? M : M * m.P;
}

}  // namespace

void arydiv(const DigitArray& SR, const DigitArray& SI, const DigitArray& DR,
            const DigitArray& DI, Complex& V, int L, int LNPFQ, double RADIX, int NBITS) {
  arydiv(leading_digits(SR, L), leading_digits(SI, L), leading_digits(DR, L),
         leading_digits(DI, L), V, LNPFQ, RADIX, NBITS);
}

void arydiv(const LeadingDigits& SR, const LeadingDigits& SI, const LeadingDigits& DR,
            const LeadingDigits& DI, Complex& V, int LNPFQ, double RADIX, int NBITS) {
  // Dividend, divisor and quotient in exponent form.
  ExpComplex AE, BE, CE;

  // The four leading values, each part scaled to exponent form a decade at
  // a time,
  // the four scalings interleaved.
  double mf[4], n10[4];
  leading_value(SR, RADIX, NBITS, mf[0], n10[0]);
  leading_value(SI, RADIX, NBITS, mf[1], n10[1]);
  leading_value(DR, RADIX, NBITS, mf[2], n10[2]);
  leading_value(DI, RADIX, NBITS, mf[3], n10[3]);
  double mant[4], expo[4];
  if (mf[1] == 0.0 && mf[3] == 0.0) {
    // Real operands: a zero goes through the scaling as it is, exponent 0,
    // so only the two real parts take the decade steps.
    const double re[2] = {mf[0], mf[2]};
    double rm[2], rx[2];
    to_expform_n<2>(re, rm, rx);
    mant[0] = rm[0];
    expo[0] = rx[0];
    mant[2] = rm[1];
    expo[2] = rx[1];
    mant[1] = mf[1];
    expo[1] = CONSTS.ZERO;
    mant[3] = mf[3];
    expo[3] = CONSTS.ZERO;
  } else {
    to_expform_n<4>(mf, mant, expo);
  }

  AE(1, 1) = mant[0];
  AE(1, 2) = expo[0] + n10[0];
  AE(2, 1) = mant[1];
  AE(2, 2) = expo[1] + n10[1];

  BE(1, 1) = mant[2];
  BE(1, 2) = expo[2] + n10[2];
  BE(2, 1) = mant[3];
  BE(2, 2) = expo[3] + n10[3];

  ecpdiv(AE, BE, CE);

  if (LNPFQ == 0) {
    conv21(CE, V);
    return;
  }

  // The logarithm, taken in exponent form so that it stays finite where the
  // quotient itself leaves the double range.
  double m1 = 0.0, e1 = 0.0, m2 = 0.0, e2 = 0.0, mq = 0.0, eq = 0.0;
  emult(CE(1, 1), CE(1, 2), CE(1, 1), CE(1, 2), m1, e1);
  emult(CE(2, 1), CE(2, 2), CE(2, 1), CE(2, 2), m2, e2);
  eadd(m1, e1, m2, e2, mq, eq);

  const double dexp = CE(1, 2) - CE(2, 2);
  const double TENMAX = decade_passes() + 1;

  // The real part in units of 10^CE(2,2).
  double x = 0.0;
  if (dexp < -TENMAX) {
    x = CONSTS.ZERO;
  } else if (dexp <= TENMAX) {
    x = CE(1, 1) * pow_ten(dexp);
  } else {
    // The real part dominates beyond any double: only its sign matters.
    x = std::copysign(std::numeric_limits<double>::infinity(), CE(1, 1));
  }

  const double pi = CONSTS.TWO * CONSTS.TWO * std::atan(CONSTS.ONE);
  double arg = CONSTS.ZERO;
  if (CE(2, 1) != CONSTS.ZERO) {
    arg = std::atan2(CE(2, 1), x);
  } else if (CE(1, 1) < CONSTS.ZERO) {
    arg = pi;  // ln(-r) = ln r + i pi
  }

  V = Complex(CONSTS.HALF * (std::log(mq) + eq * std::log(CONSTS.TEN)), arg);
}

}  // namespace kestrom
