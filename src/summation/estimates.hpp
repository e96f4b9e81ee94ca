// The term estimates behind the digit count.
#pragma once

#include <cstdint>

#include "common/types.hpp"

namespace kestrom {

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
