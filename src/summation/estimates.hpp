// The term estimates behind the digit count.
#pragma once

#include <cstdint>

#include "common/storage.hpp"
#include "common/types.hpp"

namespace kestrom {

// Approximates ln Gamma(z + 1).
Complex factor(const Complex& z);

// factor(x + 0i).real(), formed in real arithmetic where that gives the
// same double.
double factor_real(double x);

// The real part of factor() (all the digit count reads), from the thread's
// tables of the values already found for the same argument (the same bits):
// whole real arguments have a slot each, other arguments share slots, where
// a value pushed out is formed anew when asked for again.
class FactorMemo {
 public:
  FactorMemo();
  double operator()(const Complex& z);

 private:
  EvalStorage::WholeFactor* whole_;
  EvalStorage::FactorSlot* slots_;
};

// Index (at least 3) of the term that stands for the largest term of the
// series. NLAST >= 0 is the last index of a terminating series: the search
// then returns at max(NLAST, 3) at the latest.
int ipremax(const Complex* A, const Complex* B, int IP, int IQ, const Complex& Z,
            std::int64_t NLAST = -1);
// The same with the real part of std::log(Z) given, and factor from `factor`.
int ipremax(const Complex* A, const Complex* B, int IP, int IQ, double lnz, std::int64_t NLAST,
            FactorMemo& factor);

}  // namespace kestrom
