#include "engine/workers.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/capture.hpp"
#include "engine/start_threads.hpp"

namespace kestrom::engine {

namespace {

// Calls in flight per worker: room for an element far slower than its
// neighbours without the others waiting for it.
constexpr std::size_t WINDOW_PER_THREAD = 128;
// The caller's thread looks at the feed at least this often.
constexpr std::chrono::milliseconds POLL{20};

struct Entry {
  ManySlot slot;
  bool ready = false;            // guarded by Shared::m
  std::exception_ptr failure;    // guarded by Shared::m
};

// What the caller's thread and the workers share; every field after the
// ring is guarded by m. An entry belongs to the worker that took it until
// it is ready, to the caller's thread otherwise.
struct Shared {
  explicit Shared(std::size_t window, unsigned workers, bool end_at_stop)
      : ring(window), threads(workers), end_at_first_stop(end_at_stop) {}

  std::vector<Entry> ring;
  const unsigned threads;
  const bool end_at_first_stop;

  std::mutex m;
  std::condition_variable work;  // workers wait for calls
  std::condition_variable done;  // the caller waits for the next outcome
  std::size_t produced = 0;      // calls published
  std::size_t taken = 0;         // calls handed out
  std::size_t delivered = 0;     // outcomes delivered
  std::size_t limit = SIZE_MAX;  // nothing from here on is handed out
  unsigned idle = 0;             // workers waiting for calls
  bool quit = false;
  bool caller_waiting = false;

  Entry& at(std::size_t k) { return ring[k % ring.size()]; }
};

// Takes calls in runs of consecutive ones, shorter as fewer are waiting, so
// that quick calls do not queue on the lock and slow ones stay spread out.
void work(Shared& sh) {
  constexpr std::size_t MOST_AT_ONCE = 16;
  CapturedRunner evaluator;
  std::unique_lock lock(sh.m);
  for (;;) {
    ++sh.idle;
    sh.work.wait(lock, [&] { return sh.quit || (sh.taken < sh.produced && sh.taken < sh.limit); });
    --sh.idle;
    if (sh.quit) return;
    const std::size_t first = sh.taken;
    const std::size_t waiting = std::min(sh.produced, sh.limit) - first;
    const std::size_t count = std::clamp<std::size_t>(waiting / (2 * sh.threads), 1, MOST_AT_ONCE);
    sh.taken = first + count;
    const bool more = sh.idle > 0 && sh.taken < std::min(sh.produced, sh.limit);
    lock.unlock();
    if (more) sh.work.notify_one();  // the next worker, for the calls left
    std::exception_ptr failure[MOST_AT_ONCE];
    for (std::size_t i = 0; i < count; ++i) {
      try {
        Entry& e = sh.at(first + i);
        evaluator.run(e.slot.call, e.slot.outcome);
      } catch (...) {
        failure[i] = std::current_exception();
      }
    }
    lock.lock();
    bool head = false;
    for (std::size_t i = 0; i < count; ++i) {
      Entry& e = sh.at(first + i);
      e.failure = failure[i];
      e.ready = true;
      if (failure[i] || (sh.end_at_first_stop && e.slot.outcome.stopped())) {
        sh.limit = std::min(sh.limit, first + i + 1);
      }
      head = head || first + i == sh.delivered;
    }
    if (head && sh.caller_waiting) sh.done.notify_one();
  }
}

// Ends the workers and joins them, however the caller's loop is left.
class Workers {
 public:
  explicit Workers(Shared& sh) : sh_(sh) {}
  ~Workers() {
    {
      std::lock_guard lock(sh_.m);
      sh_.quit = true;
    }
    sh_.work.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Starts up to n threads; returns how many started.
  unsigned start(unsigned n) {
    return start_threads(threads_, n, [this] { work(sh_); });
  }

 private:
  Shared& sh_;
  std::vector<std::thread> threads_;
};

}  // namespace

bool run_on_workers(CallFeed& feed, const ManyOptions& options, unsigned threads, ManyRun& run) {
  const std::size_t window = WINDOW_PER_THREAD * threads;
  std::unique_ptr<Shared> shared;
  try {
    shared = std::make_unique<Shared>(window, threads, options.end_at_first_stop);
  } catch (const std::bad_alloc&) {
    return false;  // no memory for the calls in flight
  }
  Shared& sh = *shared;
  sh.produced = sh.taken = sh.delivered = run.delivered;
  std::exception_ptr failure;
  {
    Workers workers(sh);
    run.threads = workers.start(threads);
    if (run.threads == 0) return false;

    std::size_t delivered = run.delivered;
    std::size_t produced = run.delivered;  // made by the feed; published up to sh.produced
    bool input_end = false;
    for (;;) {
      // Every outcome that is ready, in order: the run of ready ones is
      // found, delivered and released under one lock each.
      bool ended = false;
      for (;;) {
        std::size_t ready = 0;
        {
          std::lock_guard lock(sh.m);
          while (delivered + ready < produced && sh.at(delivered + ready).ready) ++ready;
        }
        if (ready == 0) break;
        std::size_t k = delivered;
        for (; k < delivered + ready; ++k) {
          if (feed.interrupted()) {
            run.interrupted = true;
            ended = true;
            break;
          }
          Entry& e = sh.at(k);
          if (e.failure) {
            failure = e.failure;
            ended = true;
            break;
          }
          const bool stopped = e.slot.outcome.stopped();
          const bool go_on = feed.deliver(k, e.slot);
          if (!go_on || (stopped && options.end_at_first_stop)) {
            ++k;
            ended = true;
            break;
          }
        }
        {
          std::lock_guard lock(sh.m);
          for (std::size_t j = delivered; j < k; ++j) sh.at(j).ready = false;
          sh.delivered = k;
        }
        delivered = k;
        run.delivered = delivered;
        if (ended) break;
      }
      if (ended) break;
      if (feed.interrupted()) {
        run.interrupted = true;
        break;
      }

      // New calls while there is room, published in groups of some eight
      // per worker: a group much smaller than the workers would hand each
      // woken worker a call or two, so that calls of a few microseconds
      // queue on the lock (on 13 threads, 10^5 calls of 4 us took 5 times
      // as long with groups of 32).
      const std::size_t GROUP = std::max<std::size_t>(32, 8 * std::size_t{threads});
      std::size_t published = produced;
      auto publish = [&] {
        if (published == produced) return;
        bool wake = false;
        {
          std::lock_guard lock(sh.m);
          sh.produced = produced;
          wake = sh.idle > 0;
        }
        // One worker woken: it wakes the next while calls are left (work()),
        // so that this thread does not spend its time waking them all.
        if (wake) sh.work.notify_one();
        published = produced;
      };
      while (!input_end && produced - delivered < window) {
        Entry& e = sh.at(produced);
        const CallFeed::Next next = feed.next(e.slot, produced == delivered);
        if (next == CallFeed::Next::end) {
          input_end = true;
        } else if (next == CallFeed::Next::call) {
          ++produced;
          if (produced - published >= GROUP) publish();
          continue;
        }
        break;
      }
      publish();
      if (input_end && delivered == produced) break;

      feed.idle();
      std::unique_lock lock(sh.m);
      sh.caller_waiting = true;
      sh.done.wait_for(lock, POLL, [&] { return delivered < produced && sh.at(delivered).ready; });
      sh.caller_waiting = false;
    }
  }
  if (failure) std::rethrow_exception(failure);
  return true;
}

}  // namespace kestrom::engine
