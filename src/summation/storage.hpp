// The storage of the summation, one per thread: its parameter tables and
// digit arrays, which outlive the phases of one call of hyper (some 140 KiB,
// kept off the thread's stack), arydiv's table of scalings and the factor
// values. Every call sets what it uses before
// reading it; nothing carries over from one call to the next but the
// scalings and the factor values, each a function of its key alone.
// Temporaries are locals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "common/arrays.hpp"

namespace kestrom {

class WorkBudget;

// Parameter tables of hyper, indexed 1..10 (element 0 unused).
using ParamTable = std::array<double, 11>;

struct HyperStorage {
  ParamTable AR{}, AR2{}, AR3{}, AI{}, AI2{}, AI3{};
  ParamTable CR{}, CR2{}, CR3{}, CI{}, CI2{}, CI3{};

  DigitArray SUMR, SUMI, DENOMR, DENOMI, NUMR, NUMI;
  DigitArray QR1, QI1, QR2, QI2;
  DigitArray WK1, WK2, WK3, WK4, WK5, WK6;
  DigitArray FOO1, FOO2;
};

// arydiv's scalings of leading values by exponent (e -> N10, P). An entry
// with P = 0, which no scaling has, is empty: zeroed memory is an empty
// table.
struct DecadeMemo {
  double e = std::numeric_limits<double>::quiet_NaN();
  double N10 = 0.0;
  double P = 1.0;
};
inline constexpr std::size_t DECADE_MEMO_SIZE = 512;
using DecadeMemoTable = std::array<DecadeMemo, DECADE_MEMO_SIZE>;

// The real part of factor() (summation/estimates.hpp) at the arguments the
// digit count asks for.
struct FactorTables {
  // At the whole numbers k in [WHOLE_LOW, WHOLE_HIGH] with the imaginary
  // part +0, each formed when first asked for: the digit count of every
  // call asks for ln k! and for whole parameters shifted by k.
  struct WholeFactor {
    double value = 0.0;  // the real part
    bool known = false;
  };
  static constexpr int WHOLE_LOW = -128;
  static constexpr int WHOLE_HIGH = 255;
  std::array<WholeFactor, WHOLE_HIGH - WHOLE_LOW + 1> whole_factor{};

  // At other arguments, kept by the bits of the argument in one of two
  // slots its hash picks (a later one takes the older slot): the digit
  // count asks for many of them more than once, and calls with the same
  // parameters (the elements of an array call) for the same.
  struct FactorSlot {
    std::uint64_t re = 0, im = 0;
    double value = 0.0;
    bool known = false;
    bool newer = false;  // of the pair, the one filled last
  };
  static constexpr std::size_t FACTOR_SLOTS = 512;
  std::array<FactorSlot, FACTOR_SLOTS> factor_slots{};
};

// What one evaluation works in, handed down from hyper to every phase.
// The scalings and the factor values are caches that outlive the call, on
// purpose: each entry is a function of its key alone, so no result depends
// on the calls before it, and calls with the same parameters (repeated
// calls, the elements of an array call) find their factor values formed
// (tables cleared per call cost a median 21 % more instructions on repeated
// calls of the benchmark set, 4 % on first calls).
struct EvalStorage {
  HyperStorage hyper;
  DecadeMemoTable memo{};
  FactorTables factors;
  // The bound on the loop's work in force, if any (summation/work_budget.hpp).
  WorkBudget* budget = nullptr;
};

// The storage of the calling thread's evaluation, mapped on its first
// evaluation and unmapped when the thread ends; hyper looks it up once and
// passes it down.
EvalStorage& storage();

}  // namespace kestrom
