// The policy of a run of many calls: the caller's thread alone while the
// calls are few or quick, then as many workers (engine/workers.hpp) as the
// work left pays for, capped by the CPUs and KESTROM_NUM_THREADS.
#include "evaluator/many.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/array_workers.hpp"
#include "engine/capture.hpp"
#include "engine/workers.hpp"

namespace kestrom {

namespace {

// The least work, in seconds, worth a thread of its own.
constexpr double WORK_PER_THREAD = 250e-6;

// The calls of the caller's thread alone, from `index` on, for as long as
// `more` says; returns false when the run has ended.
template <class More>
bool on_caller(CallFeed& feed, ManySlot& slot, const ManyOptions& options, ManyRun& run,
               More more) {
  while (more()) {
    if (feed.interrupted()) {
      run.interrupted = true;
      return false;
    }
    if (feed.next(slot, true) != CallFeed::Next::call) return false;
    slot.outcome = evaluate_call(slot.call);  // the capture only around the call itself
    const bool stopped = slot.outcome.stopped();
    const bool go_on = feed.deliver(run.delivered, slot);
    ++run.delivered;
    if (!go_on || (stopped && options.end_at_first_stop)) return false;
  }
  return true;
}

// A positive decimal integer from the environment, or 0.
unsigned env_cap() {
  const char* text = std::getenv("KESTROM_NUM_THREADS");
  if (text == nullptr || *text == '\0') return 0;
  unsigned long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + static_cast<unsigned long>(*p - '0');
    if (value > MAX_THREADS) value = MAX_THREADS;
  }
  return static_cast<unsigned>(value);
}

// How many workers the rest of a run gets, once the caller's thread has
// done `done` calls in `spent` with `left` calls left (when known): no more
// than the work they are estimated to take (at the mean time of those done)
// pays for. Below 2, the caller's thread does the rest.
unsigned workers_for(unsigned threads, std::size_t done, std::chrono::steady_clock::duration spent,
                     std::optional<std::size_t> left) {
  if (!left) return threads;
  if (*left == 0) return 0;
  const double mean = std::chrono::duration<double>(spent).count() / static_cast<double>(done);
  const double worth = static_cast<double>(*left) * mean / WORK_PER_THREAD;
  return static_cast<unsigned>(std::clamp(worth, 1.0, static_cast<double>(threads)));
}

// Whether the caller's thread goes on alone: while the calls are few or
// quick; the threads are counted only when there is enough work for them.
class OnCallerPolicy {
 public:
  explicit OnCallerPolicy(const ManyOptions& options) : options_(options) {}

  bool more(const ManyRun& run, std::optional<std::size_t> left) {
    if (threads_ == 1) return true;
    if (run.delivered == 0) return true;
    if (left && *left <= 1) return true;
    if (std::chrono::steady_clock::now() - start_ < options_.on_caller_until) return true;
    threads_ = thread_count(options_.threads);
    return threads_ == 1;
  }

  unsigned workers(const ManyRun& run, std::optional<std::size_t> left) const {
    return workers_for(threads_, run.delivered, std::chrono::steady_clock::now() - start_, left);
  }

 private:
  const ManyOptions& options_;
  unsigned threads_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Call k of `calls` on the caller's thread; false when the run ends there.
bool array_call_on_caller(CallArray& calls, ManySlot& slot, const ManyOptions& options,
                          ManyRun& run) {
  const std::size_t k = run.delivered;
  calls.make(k, slot);
  engine::CapturedRunner().run(slot.call, slot.outcome);  // the capture only around the call itself
  const bool stopped = slot.outcome.stopped();
  bool go_on = true;
  if (stopped || !slot.outcome.records.empty() || !calls.finish(k, slot)) {
    go_on = calls.deliver(k, slot);
  }
  ++run.delivered;
  return go_on && !(stopped && options.end_at_first_stop);
}

// The calls of the array on the caller's thread, from run.delivered on, for
// as long as `more` says; returns false when the run has ended.
template <class More>
bool array_on_caller(CallArray& calls, ManySlot& slot, const ManyOptions& options, ManyRun& run,
                     More more) {
  const std::size_t n = calls.size();
  while (more()) {
    if (run.delivered == n) return false;
    if (calls.interrupted()) {
      run.interrupted = true;
      return false;
    }
    if (!array_call_on_caller(calls, slot, options, run)) return false;
  }
  return true;
}

}  // namespace

PfqOutcome evaluate_call(PfqCall& call) {
  PfqOutcome out;
  engine::CapturedRunner().run(call, out);
  return out;
}

unsigned thread_count(unsigned requested) {
  unsigned n = requested == 0 ? available_cpus() : requested;
  if (const unsigned cap = env_cap(); cap > 0) n = std::min(n, cap);
  return std::clamp(n, 1u, MAX_THREADS);
}

ManyRun evaluate_many(CallFeed& feed, const ManyOptions& options) {
  ManyRun run;
  ManySlot slot;
  OnCallerPolicy policy(options);
  const bool more = on_caller(feed, slot, options, run,
                              [&] { return policy.more(run, feed.remaining()); });
  if (!more) return run;
  const unsigned workers = policy.workers(run, feed.remaining());
  if (workers == 0) return run;
  if (workers < 2) {
    on_caller(feed, slot, options, run, [] { return true; });  // one worker would only wait
    return run;
  }
  if (!engine::run_on_workers(feed, options, workers, run)) {
    on_caller(feed, slot, options, run, [] { return true; });  // no worker started
  }
  return run;
}

ManyRun evaluate_array(CallArray& calls, const ManyOptions& options) {
  ManyRun run;
  ManySlot slot;
  OnCallerPolicy policy(options);
  const std::size_t n = calls.size();
  const bool more = array_on_caller(calls, slot, options, run,
                                    [&] { return policy.more(run, n - run.delivered); });
  if (!more) return run;
  const unsigned workers = policy.workers(run, n - run.delivered);
  if (workers == 0) return run;
  if (workers < 2 || !engine::run_array_on_workers(calls, options, workers, run)) {
    array_on_caller(calls, slot, options, run, [] { return true; });
  }
  return run;
}

std::vector<PfqOutcome> pfq_many(std::span<PfqCall> calls, const ManyOptions& options) {
  // Each call's z and NSIG are written back once the run is over, for the
  // calls it reached: a worker may have evaluated some beyond its end.
  class ListArray final : public CallArray {
   public:
    explicit ListArray(std::span<PfqCall> list)
        : outcomes(list.size()), calls_(list), written_(list.size()) {}
    std::vector<PfqOutcome> outcomes;

    std::size_t size() const override { return calls_.size(); }
    void make(std::size_t k, ManySlot& slot) const override { slot.call = calls_[k]; }
    bool finish(std::size_t k, ManySlot& slot) override {
      keep(k, slot);
      return true;
    }
    bool deliver(std::size_t k, ManySlot& slot) override {
      keep(k, slot);
      return true;
    }
    void write_back(std::size_t count) {
      for (std::size_t k = 0; k < count; ++k) {
        calls_[k].z = written_[k].z;
        calls_[k].nsig = written_[k].nsig;
      }
      outcomes.resize(count);
    }

   private:
    struct Written {
      Complex z;
      int nsig;
    };
    void keep(std::size_t k, ManySlot& slot) {
      written_[k] = {slot.call.z, slot.call.nsig};
      outcomes[k] = std::move(slot.outcome);
    }

    std::span<PfqCall> calls_;
    std::vector<Written> written_;
  };
  ListArray list(calls);
  const ManyRun run = evaluate_array(list, options);
  list.write_back(run.delivered);
  return std::move(list.outcomes);
}

}  // namespace kestrom
