#include "common/consts.hpp"
#include "expform/expform.hpp"

#include <cmath>

namespace kestrom {

void ediv(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
          double& ef) {
  // Every operand is read before a result is written.
  double m = m1 / m2;
  double e = e1 - e2;
  // The quotient of two normalised non-zero mantissas lies above 0.1.
  if (std::abs(m) < CONSTS.ONE && m != CONSTS.ZERO) {
    m = m * CONSTS.TEN;
    e = e - CONSTS.ONE;
  }
  mf = m;
  ef = e;
}

}  // namespace kestrom
