// Many evaluations of pFq on several threads, with the output of one.
//
// Every call is evaluated with its records captured; the outcomes are handed
// back on the caller's thread in call order, so what a caller prints or
// stores is the same, bit for bit and record for record, whatever the number
// of threads. Threads are std::thread, started by the call and joined before
// it returns.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "../common/stop.hpp"  // relative: also under include/kestrom/
#include "../common/types.hpp"

namespace kestrom {

// One call of pfq with its own inputs. a and b are read only; z and nsig are
// the call's own, written back as pfq writes them (a part set to zero, NSIG
// lowered to the working precision). With `function`, the call is of
// hypergeometric() (function/hypergeometric.hpp) instead, lnpfq == 1 asking for
// the logarithm; z and nsig are then left as they are.
struct PfqCall {
  std::span<const Complex> a;
  std::span<const Complex> b;
  Complex z{};
  int lnpfq = 0;
  int nterms = 0;
  int nsig = 15;
  bool function = false;     // hypergeometric() instead of pfq()
  bool regularized = false;  // with function: the regularized function
};

// What one call gave: its value, or the stop that ended it; and the records
// it wrote, in order, without their newlines.
struct PfqOutcome {
  Complex value{};
  std::optional<Stop> stop;
  std::vector<std::string> records;

  bool stopped() const noexcept { return stop.has_value(); }
};

// Evaluates one call on the calling thread, its records captured instead of
// written. IP and IQ are the sizes of a and b (saturated at the largest int).
PfqOutcome evaluate_call(PfqCall& call);

// A call on its way through the engine. The feed fills `call` (its a and b
// may point into `parameters`, which stays with the call until it is
// delivered) and may keep a number of its own in `tag`.
struct ManySlot {
  PfqCall call;
  std::vector<Complex> parameters;
  std::size_t tag = 0;
  PfqOutcome outcome;
};

// Where the calls come from and where their outcomes go. Every function is
// called on the caller's thread only.
class CallFeed {
 public:
  virtual ~CallFeed() = default;

  enum class Next { call, later, end };
  // Fills the next call into `slot` (Next::call), or says there is none yet
  // (Next::later; only when may_wait is false) or none any more (Next::end).
  // may_wait is true when nothing is in progress: the feed may then block.
  virtual Next next(ManySlot& slot, bool may_wait) = 0;

  // The outcome of call `index` (0, 1, 2, ... in order). false ends the run
  // after this call: nothing of later calls is delivered.
  virtual bool deliver(std::size_t index, ManySlot& slot) = 0;

  // Asked between deliveries, and at least every 20 ms while calls are in
  // progress; true ends the run.
  virtual bool interrupted() { return false; }

  // Said before the caller's thread waits for outcomes (a moment to flush).
  virtual void idle() {}

  // How many calls are left, when known: no more threads start than that.
  virtual std::optional<std::size_t> remaining() const { return std::nullopt; }
};

// Calls known by their index, made and finished on whichever thread
// evaluates them: the engine hands the workers runs of consecutive indices,
// and only the outcomes that wrote records or stopped (or that finish()
// leaves) come back to the caller's thread, in order.
class CallArray {
 public:
  virtual ~CallArray() = default;

  // How many calls.
  virtual std::size_t size() const = 0;

  // Fills call k into `slot` (its parameters may stay from the slot's last
  // call). Called on any thread, for different k at once.
  virtual void make(std::size_t k, ManySlot& slot) const = 0;

  // The outcome of call k, which wrote no record and did not stop: kept
  // where it belongs (true), or left to deliver() (false). Called on any
  // thread, for different k at once; it may touch only what belongs to k.
  virtual bool finish(std::size_t k, ManySlot& slot) = 0;

  // Every other outcome, in order of k, on the caller's thread. false ends
  // the run after this call. Calls after the one that ends a run may have
  // been finished already; nothing of theirs is delivered.
  virtual bool deliver(std::size_t k, ManySlot& slot) = 0;

  // Asked on the caller's thread between deliveries and at least every
  // 10 ms while calls are in progress; true ends the run.
  virtual bool interrupted() { return false; }
};

// Most threads one run starts.
inline constexpr unsigned MAX_THREADS = 256;

struct ManyOptions {
  // Worker threads: 0 is every CPU the process may run on (its affinity). The
  // environment variable KESTROM_NUM_THREADS, a positive integer, caps it;
  // 1 evaluates everything on the caller's thread.
  unsigned threads = 0;
  // A call that stops ends the run once it is delivered (nothing of later
  // calls is evaluated further or delivered).
  bool end_at_first_stop = false;
  // Calls are evaluated on the caller's thread until they have taken this
  // long in all: a short run costs what it costs on one thread.
  std::chrono::microseconds on_caller_until{1000};
};

struct ManyRun {
  std::size_t delivered = 0;  // outcomes delivered
  bool interrupted = false;   // ended because the feed said so
  unsigned threads = 0;       // worker threads that ran (0: only the caller's)
};

// Evaluates the calls of `feed`, delivering every outcome in order until the
// feed ends, a delivery says to end, or an interruption. An exception from
// the feed or from an evaluation (other than a Stop, which is an outcome)
// reaches the caller after the threads are joined. A thread that cannot be
// started is done without: if none starts, the caller's thread does it all.
ManyRun evaluate_many(CallFeed& feed, const ManyOptions& options = {});

// Evaluates the calls of `calls` as evaluate_many does those of a feed:
// run.delivered is how many calls, from the first, are finished or
// delivered when the run ends (every call, unless a delivery, a stop with
// end_at_first_stop, or an interruption ended it).
ManyRun evaluate_array(CallArray& calls, const ManyOptions& options = {});

// Evaluates every call of `calls` and returns the outcomes in order; z and
// nsig of each call are written back. With end_at_first_stop the list ends
// at the first call that stopped.
std::vector<PfqOutcome> pfq_many(std::span<PfqCall> calls, const ManyOptions& options = {});

// The CPUs of the process's affinity (at least 1).
unsigned available_cpus();

// The threads a run with `requested` threads (0: every CPU) uses, after the
// cap of KESTROM_NUM_THREADS and MAX_THREADS.
unsigned thread_count(unsigned requested);

}  // namespace kestrom
