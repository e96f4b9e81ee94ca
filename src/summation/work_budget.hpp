// A bound on the work of the summation loop, for the bounded fuzz run: while
// a WorkBudget is in force on a thread, every pass of the loop charges its
// digit count times its multiplier count (four times that on a complex pass)
// to it, and the pass that overdraws it throws WorkBudget::Exhausted out of
// the call. The loop charges only in builds with KESTROM_WORK_BUDGET (the
// fuzz build); elsewhere it charges nothing and a budget never runs out.
#pragma once

#include <cstdint>

namespace kestrom {

class WorkBudget {
 public:
  // Thrown by the pass that overdraws the budget; not a std::exception,
  // so that nothing but the holder of the budget mistakes it for a result.
  struct Exhausted {};

  explicit WorkBudget(std::int64_t units) : left_(units), previous_(current()) {
    current() = this;
  }
  ~WorkBudget() { current() = previous_; }
  WorkBudget(const WorkBudget&) = delete;
  WorkBudget& operator=(const WorkBudget&) = delete;

  bool exhausted() const { return exhausted_; }
  std::int64_t left() const { return left_; }

  // Charges `units` to the budget in force on the calling thread, if any.
  static void charge(std::int64_t units) {
    WorkBudget* b = current();
    if (b == nullptr) return;
    b->left_ -= units;
    if (b->left_ < 0) {
      b->exhausted_ = true;
      throw Exhausted{};
    }
  }

 private:
  static WorkBudget*& current() {
    static thread_local WorkBudget* in_force = nullptr;
    return in_force;
  }

  std::int64_t left_;
  bool exhausted_ = false;
  WorkBudget* previous_;
};

}  // namespace kestrom
