// The partial sum's quotient composed of the exponent-form routines one by
// one (ecpdiv, conv21, emult, eadd): the doubles arydiv must give, bit for bit.
#pragma once

#include <cmath>
#include <limits>

#include "common/consts.hpp"
#include "common/probes.hpp"
#include "common/types.hpp"
#include "expform/decades.hpp"
#include "expform/expform.hpp"
#include "support/expform/routines.hpp"
#include "expform/pow10.hpp"
#include "summation/arydiv.hpp"
#include "summation/storage.hpp"

namespace kestrom {

inline void arydiv_composed(const LeadingDigits& SR, const LeadingDigits& SI, const LeadingDigits& DR,
                     const LeadingDigits& DI, Complex& V, int LNPFQ) {
  // Dividend, divisor and quotient in exponent form.
  ExpComplex AE, BE, CE;

  // The four leading values, each part scaled to exponent form a decade at
  // a time,
  // the four scalings interleaved.
  DecadeMemoTable memo{};
  double mf[4], n10[4];
  leading_value(SR, memo.data(), mf[0], n10[0]);
  leading_value(SI, memo.data(), mf[1], n10[1]);
  leading_value(DR, memo.data(), mf[2], n10[2]);
  leading_value(DI, memo.data(), mf[3], n10[3]);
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
