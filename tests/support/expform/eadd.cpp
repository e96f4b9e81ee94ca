/*
 * Adapts the value-returning ex::add and ex::sub to callers that keep mantissa and exponent in
 * separate doubles.
 */
#include "expform/eops.hpp"
#include "expform/expform.hpp"
#include "support/expform/routines.hpp"

namespace kestrom {

void eadd(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
          double& ef) {
  const ex::Num r = ex::add({m1, e1}, {m2, e2});
  // Both operands are read in full before either output is written, so mf and ef may alias the
  // inputs.
  mf = r.m;
  ef = r.e;
}

void esub(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
          double& ef) {
  const ex::Num r = ex::sub({m1, e1}, {m2, e2});
  mf = r.m;
  ef = r.e;
}

}  // namespace kestrom
