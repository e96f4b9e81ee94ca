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

// The real part of factor() (all the digit count reads), with the values
// already found for the same argument (the same bits) kept: the digit count
// asks for many of them more than once. A local of one call; when the table
// is full the value is formed anew. Whole real arguments come from the
// thread's table of them (storage()).
class FactorMemo {
 public:
  FactorMemo();
  double operator()(const Complex& z);

 private:
  // Left unset until used_ marks them.
  struct Entry {
    std::uint64_t re, im;
    double value;
  };
  static constexpr int SIZE = 64;
  std::uint64_t used_ = 0;  // bit k: table_[k] holds a value
  Entry table_[SIZE];
  EvalStorage::WholeFactor* whole_;
};

// Index (at least 3) of the term that stands for the largest term of the
// series. NLAST >= 0 is the last index of a terminating series: the search
// then returns at max(NLAST, 3) at the latest.
int ipremax(const Complex* A, const Complex* B, int IP, int IQ, const Complex& Z,
            std::int64_t NLAST = -1);
int ipremax(const Complex* A, const Complex* B, int IP, int IQ, const Complex& Z,
            std::int64_t NLAST, FactorMemo& factor);

}  // namespace kestrom
