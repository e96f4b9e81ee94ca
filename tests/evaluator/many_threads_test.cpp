// Many evaluations on several threads give what one thread gives: the same
// values bit for bit, the same records in the same order, the same stops;
// the feed (or array) sees its calls delivered in order on its own thread,
// and a run ends where a delivery, an interruption or an exception says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "evaluator/many.hpp"
#include "support/beyond_continuation.hpp"
#include "support/records.hpp"

namespace kestrom {
namespace {

const Complex kHalfOne[2] = {{0.5, 0.0}, {1.0, 0.0}};
const Complex kTwo[1] = {{2.0, 0.0}};
const Complex kThree[3] = {{1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}};
const Complex kSlowA[3] = {{0.5, 0.0}, {1.5, 0.0}, {2.5, 0.0}};
const Complex kSlowB[2] = {{3.0, 0.0}, {1.25, 0.0}};
const Complex kNegative[1] = {{-2.0, 0.0}};
const Complex kSlowestA[2] = {testing::BEYOND_CONTINUATION_A[0], testing::BEYOND_CONTINUATION_A[1]};
const Complex kSlowestB[1] = {testing::BEYOND_CONTINUATION_B};

// A mixed list: ordinary values, set-to-zero and precision warnings, a slow
// element among quick ones, stops (one of the 2F1 routes) in the middle, and
// elements after them.
std::vector<PfqCall> mixed_calls() {
  std::vector<PfqCall> calls;
  auto add = [&](std::span<const Complex> a, std::span<const Complex> b, Complex z, int nsig = 15,
                 int lnpfq = 0) {
    PfqCall c;
    c.a = a;
    c.b = b;
    c.z = z;
    c.nsig = nsig;
    c.lnpfq = lnpfq;
    calls.push_back(c);
  };
  for (int k = 0; k < 120; ++k) {
    const double t = 0.05 * k;
    add(kHalfOne, kTwo, std::polar(0.85 * (k % 7 + 1) / 7.0, t));
    if (k % 17 == 3) add({}, {}, Complex(1e-20, 0.5 + 0.01 * k));         // Re z set to zero
    if (k % 19 == 5) add(kHalfOne, kTwo, Complex(0.3, 0.005 * k), 20);   // NSIG lowered
    if (k % 23 == 7) add(kSlowA, kSlowB, Complex(0.99, 0.0));            // slow: ~1000 terms
    if (k == 60) add(kHalfOne, kTwo, Complex(0.5, 0.0), 15, 2);          // LNPFQ stop
    if (k == 80) add(kThree, kTwo, Complex(1.5, 0.0));                   // divergent
    if (k == 90) add(kHalfOne, kNegative, Complex(0.5, 0.0));            // pole
    if (k == 100) add(kSlowestA, kSlowestB, testing::E_I_PI_3);  // beyond the continuation
  }
  return calls;
}

ManyOptions threads(unsigned n, bool end_at_stop = false) {
  ManyOptions o;
  o.threads = n;
  o.end_at_first_stop = end_at_stop;
  o.on_caller_until = std::chrono::microseconds(0);  // to the workers at once
  return o;
}

void expect_same(const std::vector<PfqOutcome>& want, const std::vector<PfqOutcome>& got) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE("call " + std::to_string(k));
    EXPECT_EQ(std::memcmp(&got[k].value, &want[k].value, sizeof(Complex)), 0);
    EXPECT_EQ(got[k].records, want[k].records);
    ASSERT_EQ(got[k].stopped(), want[k].stopped());
    if (want[k].stopped()) {
      EXPECT_EQ(got[k].stop->code(), want[k].stop->code());
    }
  }
}

TEST(ManyThreads, SameOutcomesAsOneThread) {
  std::vector<PfqCall> one = mixed_calls();
  std::vector<PfqCall> many = one;
  testing::RecordCapture caller;  // nothing may reach the caller's sink
  const std::vector<PfqOutcome> want = pfq_many(one, threads(1));
  const std::vector<PfqOutcome> got = pfq_many(many, threads(8));
  EXPECT_TRUE(caller.lines.empty());
  expect_same(want, got);

  // The list has what it is meant to: warnings, and stops of four kinds.
  std::size_t warned = 0, stops = 0, slow = 0;
  for (const PfqOutcome& o : want) {
    warned += !o.records.empty() && !o.stopped();
    stops += o.stopped();
    slow += o.stopped() && o.stop->kind() == StopKind::slow_convergence;
  }
  EXPECT_GE(warned, 10u);
  EXPECT_EQ(stops, 4u);
  EXPECT_EQ(slow, 1u);

  // Each call's own z and NSIG written back, as pfq writes them.
  ASSERT_EQ(one.size(), many.size());
  for (std::size_t k = 0; k < one.size(); ++k) {
    EXPECT_EQ(many[k].z, one[k].z) << k;
    EXPECT_EQ(many[k].nsig, one[k].nsig) << k;
  }
  EXPECT_EQ(one[4].z, Complex(0.0, 0.5 + 0.01 * 3));  // the set-to-zero call after k = 3
}

TEST(ManyThreads, FirstStopEndsTheList) {
  std::vector<PfqCall> one = mixed_calls();
  std::vector<PfqCall> many = one;
  const std::vector<PfqOutcome> want = pfq_many(one, threads(1, true));
  const std::vector<PfqOutcome> got = pfq_many(many, threads(8, true));
  expect_same(want, got);
  ASSERT_FALSE(want.empty());
  EXPECT_TRUE(want.back().stopped());
  for (std::size_t k = 0; k + 1 < want.size(); ++k) EXPECT_FALSE(want[k].stopped()) << k;
}

// A feed of n calls of 2F1(1/2, 1; 2; z) that records what it was given, and
// on which thread; it may end the run, throw, or report an interruption.
class RecordingFeed : public CallFeed {
 public:
  explicit RecordingFeed(std::size_t n) : n_(n) {}

  std::size_t end_after = SIZE_MAX;        // deliver returns false here
  std::size_t throw_at = SIZE_MAX;         // deliver throws here
  std::size_t interrupt_after = SIZE_MAX;  // interrupted() once this many are delivered
  std::vector<std::size_t> delivered;
  std::vector<std::size_t> tags;
  bool off_thread = false;

  Next next(ManySlot& slot, bool) override {
    check_thread();
    if (made_ == n_) return Next::end;
    slot.parameters.assign(std::begin(kHalfOne), std::end(kHalfOne));
    slot.parameters.push_back(kTwo[0]);
    slot.call = PfqCall{};
    slot.call.a = std::span<const Complex>(slot.parameters.data(), 2);
    slot.call.b = std::span<const Complex>(slot.parameters.data() + 2, 1);
    slot.call.z = Complex(0.8 * static_cast<double>(made_ % 10) / 10.0, 0.1);
    slot.tag = 1000 + made_++;
    return Next::call;
  }
  bool deliver(std::size_t index, ManySlot& slot) override {
    check_thread();
    if (index == throw_at) throw std::runtime_error("from the feed");
    delivered.push_back(index);
    tags.push_back(slot.tag);
    return index != end_after;
  }
  bool interrupted() override {
    check_thread();
    return delivered.size() >= interrupt_after;
  }

 private:
  void check_thread() { off_thread = off_thread || std::this_thread::get_id() != caller_; }

  std::size_t n_;
  std::size_t made_ = 0;
  std::thread::id caller_ = std::this_thread::get_id();
};

TEST(ManyThreads, FeedSeesItsCallsInOrderOnItsThread) {
  struct Case {
    const char* name;
    std::size_t calls, end_after, interrupt_after, want_delivered;
    bool want_interrupted;
  };
  const Case cases[] = {
      {"every call", 3000, SIZE_MAX, SIZE_MAX, 3000, false},
      {"a delivery ends the run", 3000, 1234, SIZE_MAX, 1235, false},
      {"an interruption ends the run", 3000, SIZE_MAX, 700, 700, true},
      {"fewer calls than threads", 3, SIZE_MAX, SIZE_MAX, 3, false},
      {"no call", 0, SIZE_MAX, SIZE_MAX, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingFeed feed(c.calls);
    feed.end_after = c.end_after;
    feed.interrupt_after = c.interrupt_after;
    const ManyRun run = evaluate_many(feed, threads(8));
    EXPECT_EQ(run.delivered, c.want_delivered);
    EXPECT_EQ(run.interrupted, c.want_interrupted);
    if (c.calls > 1) {
      EXPECT_GT(run.threads, 0u);
    }
    ASSERT_EQ(feed.delivered.size(), c.want_delivered);
    for (std::size_t k = 0; k < feed.delivered.size(); ++k) {
      ASSERT_EQ(feed.delivered[k], k);
      ASSERT_EQ(feed.tags[k], 1000 + k);
    }
    EXPECT_FALSE(feed.off_thread);
  }
}

TEST(ManyThreads, ExceptionFromTheFeedReachesTheCallerAfterTheThreads) {
  RecordingFeed feed(2000);
  feed.throw_at = 500;
  EXPECT_THROW(evaluate_many(feed, threads(8)), std::runtime_error);
  EXPECT_EQ(feed.delivered.size(), 500u);
}

TEST(ManyThreads, ShortRunsStayOnTheCallersThread) {
  // Calls that end within the time on the caller's thread never start a
  // thread; once past it, the rest goes to the workers.
  RecordingFeed feed(5);
  ManyOptions o = threads(8);
  o.on_caller_until = std::chrono::seconds(100);
  ManyRun run = evaluate_many(feed, o);
  EXPECT_EQ(run.delivered, 5u);
  EXPECT_EQ(run.threads, 0u);

  RecordingFeed more(50);
  o.on_caller_until = std::chrono::microseconds(1);
  run = evaluate_many(more, o);
  EXPECT_EQ(run.delivered, 50u);
  EXPECT_GT(run.threads, 0u);
  for (std::size_t k = 0; k < more.delivered.size(); ++k) ASSERT_EQ(more.delivered[k], k);
}

// An array of n calls of 2F1(1/2, 1; 2; z): every seventh element is left
// to deliver() by finish(), every 50th writes a record (Re z set to zero).
// It records which thread does what; it may end the run at a delivery,
// report an interruption, or throw from make() (on a worker).
class RecordingArray : public CallArray {
 public:
  explicit RecordingArray(std::size_t n) : n_(n), values_(n), finished_(n, 0) {}

  std::size_t end_from = SIZE_MAX;         // the first delivery from here on returns false
  std::size_t interrupt_after = SIZE_MAX;  // interrupted() once this many are delivered
  std::size_t throw_at = SIZE_MAX;         // make() throws here
  std::vector<std::size_t> delivered;
  bool off_thread = false;

  static bool left_to_deliver(std::size_t k) { return k % 7 == 0; }
  static bool writes_record(std::size_t k) { return k % 50 == 49; }

  std::size_t size() const override { return n_; }
  void make(std::size_t k, ManySlot& slot) const override {
    if (k == throw_at) throw std::runtime_error("from make");
    slot.call = PfqCall{};
    slot.call.a = kHalfOne;
    slot.call.b = kTwo;
    slot.call.z = writes_record(k) ? Complex(1e-20, 0.3) : Complex(0.8 * static_cast<double>(k % 10) / 10.0, 0.1);
  }
  bool finish(std::size_t k, ManySlot& slot) override {
    if (left_to_deliver(k)) return false;
    values_[k] = slot.outcome.value;
    finished_[k] = 1;
    return true;
  }
  bool deliver(std::size_t k, ManySlot& slot) override {
    check_thread();
    delivered.push_back(k);
    values_[k] = slot.outcome.value;
    records_ += slot.outcome.records.size();
    return k < end_from;
  }
  bool interrupted() override {
    check_thread();
    return delivered.size() >= interrupt_after;
  }

  // Calls 0..count-1 each finished or delivered once, in order, as they
  // should be, with the value one call on this thread gives.
  void expect_each_once(std::size_t count) const {
    std::size_t d = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const bool want_delivery = left_to_deliver(k) || writes_record(k);
      ASSERT_EQ(finished_[k] != 0, !want_delivery) << k;
      if (want_delivery) {
        ASSERT_LT(d, delivered.size()) << k;
        ASSERT_EQ(delivered[d++], k);
      }
      ManySlot slot;
      make(k, slot);
      const PfqOutcome want = evaluate_call(slot.call);
      ASSERT_EQ(std::memcmp(&values_[k], &want.value, sizeof(Complex)), 0) << k;
    }
    EXPECT_EQ(d, delivered.size());
  }
  std::size_t records() const { return records_; }

 private:
  void check_thread() { off_thread = off_thread || std::this_thread::get_id() != caller_; }

  std::size_t n_;
  std::vector<Complex> values_;
  std::vector<char> finished_;
  std::size_t records_ = 0;
  std::thread::id caller_ = std::this_thread::get_id();
};

TEST(ManyThreads, ArrayCallsDeliverWhatIsLeftInOrderOnTheCallersThread) {
  struct Case {
    const char* name;
    std::size_t calls, end_from, interrupt_after, want_delivered;
    bool want_interrupted;
  };
  const Case cases[] = {
      {"every call", 5000, SIZE_MAX, SIZE_MAX, 5000, false},
      {"a delivery ends the run", 5000, 1230, SIZE_MAX, 1233, false},  // at 1232 = 7 x 176
      {"an interruption ends the run", 5000, SIZE_MAX, 300, 0, true},
      {"fewer calls than threads", 3, SIZE_MAX, SIZE_MAX, 3, false},
      {"no call", 0, SIZE_MAX, SIZE_MAX, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingArray calls(c.calls);
    calls.end_from = c.end_from;
    calls.interrupt_after = c.interrupt_after;
    const ManyRun run = evaluate_array(calls, threads(8));
    EXPECT_EQ(run.interrupted, c.want_interrupted);
    EXPECT_EQ(run.threads > 0, c.calls > 1000);  // a few calls are not worth a thread
    if (c.want_interrupted) {
      EXPECT_EQ(calls.delivered.size(), c.interrupt_after);
      ASSERT_GE(run.delivered, calls.delivered.back() + 1);
      calls.expect_each_once(calls.delivered.back() + 1);
    } else {
      EXPECT_EQ(run.delivered, c.want_delivered);
      calls.expect_each_once(run.delivered);
    }
    EXPECT_FALSE(calls.off_thread);
  }
  RecordingArray every(5000);
  evaluate_array(every, threads(8));
  EXPECT_EQ(every.records(), 100u);  // the records came with their outcomes
}

TEST(ManyThreads, ExceptionFromAWorkerReachesTheCallerAfterWhatCameBefore) {
  RecordingArray calls(5000);
  calls.throw_at = 2000;
  EXPECT_THROW(evaluate_array(calls, threads(8)), std::runtime_error);
  calls.expect_each_once(2000);
  EXPECT_EQ(calls.delivered.back(), 1999u);  // the last before 2000 with a record
}

// Sets KESTROM_NUM_THREADS for the scope, then restores it.
class ThreadCap {
 public:
  explicit ThreadCap(const char* value) {
    if (const char* old = std::getenv("KESTROM_NUM_THREADS")) old_ = old;
    if (value != nullptr) {
      setenv("KESTROM_NUM_THREADS", value, 1);
    } else {
      unsetenv("KESTROM_NUM_THREADS");
    }
  }
  ~ThreadCap() {
    if (old_) {
      setenv("KESTROM_NUM_THREADS", old_->c_str(), 1);
    } else {
      unsetenv("KESTROM_NUM_THREADS");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(ThreadCount, EveryCpuByDefaultCappedByTheEnvironment) {
  const unsigned cpus = available_cpus();
  ASSERT_GE(cpus, 1u);
  struct Case {
    const char* env;  // null: unset
    unsigned requested, want;
  };
  const Case cases[] = {
      {nullptr, 0, cpus},
      {nullptr, 8, 8},
      {nullptr, 100000, MAX_THREADS},
      {"3", 8, 3},
      {"3", 2, 2},
      {"1", 0, 1},
      {"2", 0, std::min(cpus, 2u)},
      {"99999999999999999999", 8, 8},  // saturates at the most threads
      // Not a positive integer: no cap.
      {"0", 8, 8},
      {"-2", 8, 8},
      {"4x", 8, 8},
      {"", 8, 8},
  };
  for (const Case& c : cases) {
    ThreadCap cap(c.env);
    EXPECT_EQ(thread_count(c.requested), c.want)
        << (c.env ? c.env : "unset") << ", requested " << c.requested;
  }
  // KESTROM_NUM_THREADS=1: a run that would go to the workers stays on the
  // caller's thread.
  ThreadCap one("1");
  RecordingFeed feed(200);
  const ManyRun run = evaluate_many(feed, threads(8));
  EXPECT_EQ(run.delivered, 200u);
  EXPECT_EQ(run.threads, 0u);
}

}  // namespace
}  // namespace kestrom
