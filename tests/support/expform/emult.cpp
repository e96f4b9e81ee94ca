#include "common/consts.hpp"
#include "expform/expform.hpp"
#include "support/expform/routines.hpp"

#include <cmath>

namespace kestrom {

void emult(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
           double& ef) {
  // mf is written before e1 and e2 are read, so mf may be m1 or m2 and ef
  // may be e1 or e2.
  mf = m1 * m2;
  ef = e1 + e2;
  // Two normalised mantissas give a product below 100: one step suffices.
  if (std::abs(mf) >= CONSTS.TEN) {
    mf = mf / CONSTS.TEN;
    ef = ef + CONSTS.ONE;
  }
}

}  // namespace kestrom
