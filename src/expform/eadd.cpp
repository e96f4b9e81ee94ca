#include "common/consts.hpp"
#include "expform/expform.hpp"
#include "expform/pow10.hpp"

#include <cmath>

namespace kestrom {

void eadd(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
          double& ef) {
  // Every operand is read before a result is written.
  const double a = m1;
  const double ea = e1;
  const double b = m2;
  const double eb = e2;
  const double d = ea - eb;

  // An operand more than 36 decades below the other is dropped, unless the
  // larger one is zero: a zero mantissa carries no weight whatever its exponent.
  if (d > 36.0) {
    if (a == CONSTS.ZERO) {
      mf = b;
      ef = eb;
    } else {
      mf = a;
      ef = ea;
    }
    return;
  }
  if (d < -36.0) {
    if (b == CONSTS.ZERO) {
      mf = a;
      ef = ea;
    } else {
      mf = b;
      ef = eb;
    }
    return;
  }

  double s = a * pow_ten(d) + b;
  double e = eb;
  while (std::abs(s) >= CONSTS.TEN) {
    s = s / CONSTS.TEN;
    e = e + CONSTS.ONE;
  }
  // After cancellation; an exact zero stays zero with exponent e.
  if (std::abs(s) < CONSTS.ONE && s != CONSTS.ZERO) {
    do {
      s = s * CONSTS.TEN;
      e = e - CONSTS.ONE;
    } while (std::abs(s) < CONSTS.ONE);
  }
  mf = s;
  ef = e;
}

void esub(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
          double& ef) {
  const double negated = -CONSTS.ONE * m2;
  eadd(m1, e1, negated, e2, mf, ef);
}

}  // namespace kestrom
