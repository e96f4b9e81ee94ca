// The one list of the digit counts that have code formed for them: for
// these counts the compiler sees L as a constant (loops unrolled, indices
// folded); every other count runs the same code with L known at run time.
// Throughout, a template parameter FL is such a count, and FL = 0 means
// "L known only at run time".
#pragma once

#include <type_traits>

namespace kestrom {

template <int... Ls>
struct FixedCounts {
  // f(std::integral_constant<int, L>()) when L is one of the counts; false
  // when it is none of them.
  template <class F>
  [[gnu::always_inline]] static bool dispatch(int L, F&& f) {
    return ((L == Ls && (f(std::integral_constant<int, Ls>()), true)) || ...);
  }
};

#ifndef KESTROM_FEW_COUNTS
// The whole summation loop, the product steps of its complex passes
// included: the count of most calls at double precision.
using LoopCounts = FixedCounts<5>;
// The complex product steps of the loops with a run-time count.
using ComplexStepCounts = FixedCounts<6, 7, 8>;
// The in-place pass of several arrays by one whole multiplier, unrolled.
using WholePassCounts = FixedCounts<5, 6, 7, 8>;
// Runs held in 64-bit integer digits (digits/int_array.hpp,
// int_complex.hpp), which exist only for fixed counts.
using IntDigitCounts = FixedCounts<5, 6, 7, 8, 9, 10, 11, 12>;
#else
// The sanitizer builds (KESTROM_FEW_COUNTS): one count of each kind of
// code, so that the summation compiles in a fraction of the time; the other
// counts run the code of the run-time count, which gives the same results.
using LoopCounts = FixedCounts<>;
using ComplexStepCounts = FixedCounts<>;
using WholePassCounts = FixedCounts<5>;
using IntDigitCounts = FixedCounts<5>;
#endif

// The digit count of code formed for FL digits: FL, or the run-time L.
template <int FL>
constexpr int digit_count_of(int L) {
  return FL != 0 ? FL : L;
}

// The same as a base class: L is a constant for a fixed count, else a
// member set from the run-time count.
template <int FL>
struct DigitCount {
  static constexpr int L = FL;
  explicit DigitCount(int) {}
};

template <>
struct DigitCount<0> {
  int L;
  explicit DigitCount(int l) : L(l) {}
};

// Storage for one T<L> of the counts Ls, whichever is in use (a union: the
// members are trivial and the one in use is set before it is read).
template <template <int> class T, int... Ls>
union OneOf;

template <template <int> class T>
union OneOf<T> {};

template <template <int> class T, int L0, int... Ls>
union OneOf<T, L0, Ls...> {
  T<L0> head;
  OneOf<T, Ls...> tail;

  template <int L>
  T<L>& get() {
    if constexpr (L == L0) {
      return head;
    } else {
      return tail.template get<L>();
    }
  }
};

template <template <int> class T, class Counts>
struct OneOfCounts;

template <template <int> class T, int... Ls>
struct OneOfCounts<T, FixedCounts<Ls...>> {
  using type = OneOf<T, Ls...>;
};

}  // namespace kestrom
