// The static storage of one evaluation, kept in one place.
//
// Every routine that the design gives static storage finds it here. Each
// evaluation sets what it uses before reading it; nothing carries over.
#pragma once

#include <array>
#include <cstddef>
#include <limits>

#include "common/types.hpp"

namespace kestrom {

// Parameter tables of hyper, indexed 1..10 (element 0 unused).
using ParamTable = std::array<double, 11>;

struct HyperStorage {
  ParamTable AR{}, AR2{}, AI{}, AI2{};
  ParamTable CR{}, CR2{}, CI{}, CI2{};

  DigitArray SUMR, SUMI, DENOMR, DENOMI, NUMR, NUMI;
  DigitArray QR1, QI1, QR2, QI2;
  DigitArray WK1, WK2, WK3, WK4, WK5, WK6;
  DigitArray FOO1, FOO2, BAR1, BAR2;
};

struct EvalStorage {
  HyperStorage hyper;

  // The 2F1 continuation: parameters of the transformed series.
  std::array<Complex, 2> A1{};
  std::array<Complex, 1> B1{};

  // arydiv: dividend, divisor and quotient in exponent form.
  ExpComplex AE, BE, CE;

  // ecpmul's temporary, and ecpdiv's two.
  ExpComplex ecpmul_C2;
  ExpComplex ecpdiv_B2, ecpdiv_C2;

  // arydiv's scalings of leading values by exponent (e, NBITS -> N10, P).
  struct DecadeMemo {
    double e = std::numeric_limits<double>::quiet_NaN();
    int NBITS = -1;
    double N10 = 0.0;
    double P = 1.0;
  };
  static constexpr std::size_t MEMO_SIZE = 512;
  std::array<DecadeMemo, MEMO_SIZE> memo{};
};

// The storage of the calling thread's evaluation.
EvalStorage& storage();

// Makes `s` the calling thread's storage while the scope lives (a worker
// thread keeps its storage on its own stack, which the thread library
// reuses, instead of allocating it anew for every thread).
class StorageScope {
 public:
  explicit StorageScope(EvalStorage& s);
  ~StorageScope();
  StorageScope(const StorageScope&) = delete;
  StorageScope& operator=(const StorageScope&) = delete;

 private:
  EvalStorage* previous_;
};

}  // namespace kestrom
