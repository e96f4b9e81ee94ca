#include "common/consts.hpp"
#include "expform/expform.hpp"
#include "support/expform/routines.hpp"

namespace kestrom {

void ecpdiv(const ExpComplex& A, const ExpComplex& B, ExpComplex& C) {
  // A times the conjugate of B, over |B|^2. B is read in full before C is
  // written, so C may be A or B. No scaling, no test of the divisor.
  ExpComplex B2;
  ExpComplex C2;

  B2(1, 1) = B(1, 1);
  B2(1, 2) = B(1, 2);
  B2(2, 2) = B(2, 2);
  B2(2, 1) = -CONSTS.ONE * B(2, 1);

  ecpmul(A, B2, C2);

  double m1 = 0.0, e1 = 0.0, m2 = 0.0, e2 = 0.0, mq = 0.0, eq = 0.0;
  emult(B(1, 1), B(1, 2), B(1, 1), B(1, 2), m1, e1);
  emult(B(2, 1), B(2, 2), B(2, 1), B(2, 2), m2, e2);
  eadd(m1, e1, m2, e2, mq, eq);

  ediv(C2(1, 1), C2(1, 2), mq, eq, C(1, 1), C(1, 2));
  ediv(C2(2, 1), C2(2, 2), mq, eq, C(2, 1), C(2, 2));
}

}  // namespace kestrom
