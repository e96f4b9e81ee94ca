// Exponent-form numbers (mantissa, power-of-ten exponent), their operations
// and conversions.
#pragma once

#include "common/arrays.hpp"
#include "common/types.hpp"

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

// z = the value of C; writes the exponent message and stops beyond the limit.
void conv21(const ExpComplex& C, Complex& z);

// Writes the exponent message (the value needs a decimal exponent beyond the
// double range; advice: LNPFQ = 1) and stops.
[[noreturn]] void exponent_limit_stop();

}  // namespace kestrom
