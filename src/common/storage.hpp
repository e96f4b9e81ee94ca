// The per-thread storage of the summation: its parameter tables and digit
// arrays, which outlive the phases of one call of hyper and are too large
// for the stack. Every call sets what it uses before reading it; nothing
// carries over from one call to the next. Temporaries are locals.
#pragma once

#include <array>

#include "common/arrays.hpp"

namespace kestrom {

// Parameter tables of hyper, indexed 1..10 (element 0 unused).
using ParamTable = std::array<double, 11>;

struct HyperStorage {
  ParamTable AR{}, AR2{}, AI{}, AI2{};
  ParamTable CR{}, CR2{}, CI{}, CI2{};

  DigitArray SUMR, SUMI, DENOMR, DENOMI, NUMR, NUMI;
  DigitArray QR1, QI1, QR2, QI2;
  DigitArray WK1, WK2, WK3, WK4, WK5, WK6;
  DigitArray FOO1, FOO2;
};

struct EvalStorage {
  HyperStorage hyper;
};

// The storage of the calling thread's evaluation.
EvalStorage& storage();

}  // namespace kestrom
