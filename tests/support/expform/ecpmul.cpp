#include "expform/expform.hpp"
#include "support/expform/routines.hpp"

namespace kestrom {

void ecpmul(const ExpComplex& A, const ExpComplex& B, ExpComplex& C) {
  // The real part waits in C2 until A and B have been read for the
  // imaginary part, so C may be A or B.
  ExpComplex C2;
  double m1 = 0.0, e1 = 0.0, m2 = 0.0, e2 = 0.0;

  emult(A(1, 1), A(1, 2), B(1, 1), B(1, 2), m1, e1);
  emult(A(2, 1), A(2, 2), B(2, 1), B(2, 2), m2, e2);
  esub(m1, e1, m2, e2, C2(1, 1), C2(1, 2));

  emult(A(1, 1), A(1, 2), B(2, 1), B(2, 2), m1, e1);
  emult(A(2, 1), A(2, 2), B(1, 1), B(1, 2), m2, e2);
  eadd(m1, e1, m2, e2, C(2, 1), C(2, 2));

  C(1, 1) = C2(1, 1);
  C(1, 2) = C2(1, 2);
}

}  // namespace kestrom
