// The term estimates behind the digit count.
#pragma once

#include <bit>
#include <cstdint>

#include "summation/storage.hpp"
#include "common/types.hpp"

namespace kestrom {

// Approximates ln Gamma(z + 1).
Complex factor(const Complex& z);

// factor(x + 0i).real(), formed in real arithmetic where that gives the
// same double.
double factor_real(double x);

// The real part of factor() (all the digit count reads), from the tables
// of the values already found for the same argument (the same bits):
// whole real arguments have a slot each, other arguments share slots, where
// a value pushed out is formed anew when asked for again.
class FactorMemo {
 public:
  explicit FactorMemo(FactorTables& t);

  double operator()(const Complex& z) {
    const std::uint64_t re = std::bit_cast<std::uint64_t>(z.real());
    const std::uint64_t im = std::bit_cast<std::uint64_t>(z.imag());
    if (im == 0) {
      // A whole real argument (+0 and -0 alike: factor gives 0 for both).
      const double x = z.real();
      if (x >= FactorTables::WHOLE_LOW && x <= FactorTables::WHOLE_HIGH) {
        const int k = static_cast<int>(x);
        if (static_cast<double>(k) == x) {
          FactorTables::WholeFactor& w = whole_[k - FactorTables::WHOLE_LOW];
          return w.known ? w.value : fill(w, x);
        }
      }
    }
    // The top bits of the product depend on every bit of the argument.
    static_assert(FactorTables::FACTOR_SLOTS == 512);
    const std::uint64_t h = (re ^ (im * 0xff51afd7ed558ccdULL)) * 0x9e3779b97f4a7c15ULL;
    FactorTables::FactorSlot* const pair = slots_ + (h >> 56) * 2;
    for (int k = 0; k < 2; ++k) {
      const FactorTables::FactorSlot& e = pair[k];
      if (e.known && e.re == re && e.im == im) return e.value;
    }
    return fill(pair, z);
  }

 private:
  // The value formed and kept.
  double fill(FactorTables::WholeFactor& w, double x);
  double fill(FactorTables::FactorSlot* pair, const Complex& z);

  FactorTables::WholeFactor* whole_;
  FactorTables::FactorSlot* slots_;
};

// Index (at least 3) of the term that stands for the largest term of the
// series. NLAST >= 0 is the last index of a terminating series: the search
// then returns at max(NLAST, 3) at the latest.
int ipremax(const Complex* A, const Complex* B, int IP, int IQ, const Complex& Z,
            std::int64_t NLAST = -1);
// The same with the real part of std::log(Z) given, and factor from `factor`.
// Where `sum` is given and the search formed the term of the index it
// returns, sum->value is the sum over the parameters of that term's
// ln Gamma quotients, and sum->formed true.
struct ParameterSum {
  bool formed = false;
  double value = 0.0;
};
int ipremax(const Complex* A, const Complex* B, int IP, int IQ, double lnz, std::int64_t NLAST,
            FactorMemo& factor, ParameterSum* sum = nullptr);

}  // namespace kestrom
