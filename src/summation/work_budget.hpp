// A bound on the work of the summation loop, for the bounded fuzz run: while
// a WorkBudget is set in the evaluation storage (EvalStorage::budget), every
// pass of the loop charges its digit count times its multiplier count (four
// times that on a complex pass) to it, and the pass that overdraws it throws
// WorkBudget::Exhausted out of the call. The loop charges only in builds with
// KESTROM_WORK_BUDGET (the fuzz build); elsewhere it charges nothing.
#pragma once

#include <cstdint>

namespace kestrom {

class WorkBudget {
 public:
  // Thrown by the pass that overdraws the budget; not a std::exception,
  // so that nothing but the holder of the budget mistakes it for a result.
  struct Exhausted {};

  explicit WorkBudget(std::int64_t units) : left_(units) {}
  WorkBudget(const WorkBudget&) = delete;
  WorkBudget& operator=(const WorkBudget&) = delete;

  bool exhausted() const { return exhausted_; }
  std::int64_t left() const { return left_; }

  void charge(std::int64_t units) {
    left_ -= units;
    if (left_ < 0) {
      exhausted_ = true;
      throw Exhausted{};
    }
  }

 private:
  std::int64_t left_;
  bool exhausted_ = false;
};

}  // namespace kestrom
