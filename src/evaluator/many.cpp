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
  // The caller's thread alone while the calls are few or quick; the
  // threads are counted only when there is enough work for them.
  unsigned threads = 0;
  const auto start = std::chrono::steady_clock::now();
  const bool more = on_caller(feed, slot, options, run, [&] {
    if (threads == 1) return true;
    if (run.delivered == 0) return true;
    if (const auto left = feed.remaining(); left && *left <= 1) return true;
    if (std::chrono::steady_clock::now() - start < options.on_caller_until) return true;
    threads = thread_count(options.threads);
    return threads == 1;
  });
  if (!more) return run;
  // With the number of calls left known, no more threads than the work
  // they are estimated to take (at the mean time of those done) pays for.
  unsigned workers = threads;
  if (const auto left = feed.remaining()) {
    if (*left == 0) return run;
    const double mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(run.delivered);
    const double worth = static_cast<double>(*left) * mean / WORK_PER_THREAD;
    workers = static_cast<unsigned>(std::clamp(worth, 1.0, static_cast<double>(workers)));
  }
  if (workers < 2) {
    on_caller(feed, slot, options, run, [] { return true; });  // one worker would only wait
    return run;
  }
  if (!engine::run_on_workers(feed, options, workers, run)) {
    on_caller(feed, slot, options, run, [] { return true; });  // no worker started
  }
  return run;
}

std::vector<PfqOutcome> pfq_many(std::span<PfqCall> calls, const ManyOptions& options) {
  class ListFeed final : public CallFeed {
   public:
    explicit ListFeed(std::span<PfqCall> list) : calls_(list) {}
    std::vector<PfqOutcome> outcomes;

    Next next(ManySlot& slot, bool) override {
      if (next_ == calls_.size()) return Next::end;
      slot.call = calls_[next_++];
      return Next::call;
    }
    bool deliver(std::size_t index, ManySlot& slot) override {
      calls_[index] = slot.call;
      outcomes.push_back(std::move(slot.outcome));
      return true;
    }
    std::optional<std::size_t> remaining() const override { return calls_.size() - next_; }

   private:
    std::span<PfqCall> calls_;
    std::size_t next_ = 0;
  };
  ListFeed feed(calls);
  feed.outcomes.reserve(calls.size());
  evaluate_many(feed, options);
  return std::move(feed.outcomes);
}

}  // namespace kestrom
