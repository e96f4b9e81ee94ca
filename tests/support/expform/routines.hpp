// The exponent-form operations one by one, on references: the routines the
// library's inline operations (expform/eops.hpp) are checked against.
#pragma once

#include "common/arrays.hpp"
#include "expform/expform.hpp"

namespace kestrom {

// (mf, ef) = (m1, e1) * (m2, e2). mf may be m1 or m2, ef may be e1 or e2;
// mf must not share storage with e1 or e2.
void emult(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
           double& ef);

// (mf, ef) = (m1, e1) / (m2, e2). Outputs may alias any input.
void ediv(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
          double& ef);

// (mf, ef) = (m1, e1) + (m2, e2). Outputs may alias any input.
void eadd(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
          double& ef);

// (mf, ef) = (m1, e1) - (m2, e2). Outputs may alias any input.
void esub(const double& m1, const double& e1, const double& m2, const double& e2, double& mf,
          double& ef);

// C = A * B. C may be A or B.
void ecpmul(const ExpComplex& A, const ExpComplex& B, ExpComplex& C);

// C = A / B. C may be A or B.
void ecpdiv(const ExpComplex& A, const ExpComplex& B, ExpComplex& C);

}  // namespace kestrom
