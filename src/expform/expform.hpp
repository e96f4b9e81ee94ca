// Exponent-form numbers (mantissa, power-of-ten exponent), their operations
// and conversions, and the term estimates of the digit count.
#pragma once

#include <cstdint>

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

// C = z in exponent form.
void conv12(const Complex& z, ExpComplex& C);

// z = the value of C; writes the exponent message and stops beyond the limit.
void conv21(const ExpComplex& C, Complex& z);

// The records of the exponent message: the value needs a decimal exponent
// beyond the double range (advice: LNPFQ = 1). Does not stop.
void exponent_limit_message();

// Approximates ln Gamma(z + 1).
Complex factor(const Complex& z);

// factor() with the values already found for the same argument (the same
// bits) kept: the digit count asks for many of them more than once. A local
// of one call; when the table is full the value is formed anew.
class FactorMemo {
 public:
  Complex operator()(const Complex& z);

 private:
  struct Entry {
    std::uint64_t re = 0, im = 0;
    Complex value;
    bool used = false;
  };
  static constexpr int SIZE = 64;
  Entry table_[SIZE];
};

// Index (at least 3) of the term that stands for the largest term of the
// series. NLAST >= 0 is the last index of a terminating series: the search
// then returns at max(NLAST, 3) at the latest.
int ipremax(const Complex* A, const Complex* B, int IP, int IQ, const Complex& Z,
            std::int64_t NLAST = -1);
int ipremax(const Complex* A, const Complex* B, int IP, int IQ, const Complex& Z,
            std::int64_t NLAST, FactorMemo& factor);

}  // namespace kestrom
