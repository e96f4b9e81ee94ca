#include "engine/array_workers.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/capture.hpp"
#include "engine/start_threads.hpp"

namespace kestrom::engine {

namespace {

// The caller's thread looks for interruptions at least this often.
constexpr std::chrono::milliseconds POLL{10};
// Calls per chunk: some CHUNKS_PER_THREAD chunks for each worker, so that
// the last ones end close together, and no more than MOST_PER_CHUNK, so
// that a chunk of slow calls holds up little else; but no more chunks than
// MOST_CHUNKS (4 MiB of them), however long the array.
constexpr std::size_t CHUNKS_PER_THREAD = 32;
constexpr std::size_t MOST_PER_CHUNK = 64;
constexpr std::size_t MOST_CHUNKS = std::size_t{1} << 16;
constexpr std::size_t LINE = 64;  // bytes of a cache line

// An outcome for the caller's thread.
struct Kept {
  std::size_t index;
  ManySlot slot;
};

// A run of consecutive calls: the worker that took it owns what it holds
// until `done`, the caller's thread from then on.
struct alignas(LINE) Chunk {
  std::atomic<bool> done{false};
  std::vector<Kept> kept;      // in order of index
  std::exception_ptr failure;  // from the call at failed_at; nothing after it was evaluated
  std::size_t failed_at = 0;
};

struct Shared {
  Shared(CallArray& list, std::size_t from, std::size_t size, std::size_t count, bool end_at_stop)
      : calls(list), first(from), per_chunk(size), end(list.size()),
        end_at_first_stop(end_at_stop), chunks(count) {}

  // Read only while the workers run.
  CallArray& calls;
  const std::size_t first;  // the first call of chunk 0
  const std::size_t per_chunk;
  const std::size_t end;
  const bool end_at_first_stop;
  std::vector<Chunk> chunks;

  // Each on a line of its own: taken once a chunk, read once a call, and
  // written at each wait of the caller's thread.
  alignas(LINE) std::atomic<std::size_t> next_chunk{0};
  alignas(LINE) std::atomic<std::size_t> limit{SIZE_MAX};  // no call from here on is evaluated
  alignas(LINE) std::atomic<std::size_t> awaited{SIZE_MAX};  // the chunk the caller's thread waits for
  std::mutex m;
  std::condition_variable wake;

  void lower_limit(std::size_t to) {
    std::size_t now = limit.load(std::memory_order_relaxed);
    while (to < now && !limit.compare_exchange_weak(now, to, std::memory_order_relaxed)) {
    }
  }
};

void work(Shared& sh) {
  CapturedRunner runner;
  ManySlot slot;
  std::vector<Kept> kept;
  for (;;) {
    const std::size_t c = sh.next_chunk.fetch_add(1, std::memory_order_relaxed);
    if (c >= sh.chunks.size()) return;
    Chunk& chunk = sh.chunks[c];
    const std::size_t begin = sh.first + c * sh.per_chunk;
    const std::size_t end = std::min(begin + sh.per_chunk, sh.end);
    for (std::size_t k = begin; k < end && k < sh.limit.load(std::memory_order_relaxed); ++k) {
      try {
        sh.calls.make(k, slot);
        runner.run(slot.call, slot.outcome);
        const bool stopped = slot.outcome.stopped();
        if (!stopped && slot.outcome.records.empty() && sh.calls.finish(k, slot)) continue;
        kept.push_back({k, std::move(slot)});
        slot = ManySlot{};
        if (stopped && sh.end_at_first_stop) sh.lower_limit(k + 1);
      } catch (...) {
        chunk.failure = std::current_exception();
        chunk.failed_at = k;
        sh.lower_limit(k);
        break;
      }
    }
    chunk.kept = std::move(kept);
    kept.clear();
    // The caller's thread stores `awaited` before it looks at `done`, so
    // one of the two sees the other's store; the lock, taken and left, makes
    // sure it is waiting (or has not looked yet) when it is woken.
    chunk.done.store(true);
    if (sh.awaited.load() == c) {
      { std::lock_guard lock(sh.m); }
      sh.wake.notify_one();
    }
  }
}

// Starts the workers; on leaving, however it is left, ends them (nothing
// more is evaluated) and joins them.
class Workers {
 public:
  explicit Workers(Shared& sh) : sh_(sh) {}
  ~Workers() {
    sh_.limit.store(0);
    for (std::thread& t : threads_) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  unsigned start(unsigned n) {
    return start_threads(threads_, n, [this] { work(sh_); });
  }

 private:
  Shared& sh_;
  std::vector<std::thread> threads_;
};

}  // namespace

bool run_array_on_workers(CallArray& calls, const ManyOptions& options, unsigned threads,
                          ManyRun& run) {
  const std::size_t first = run.delivered;
  const std::size_t left = calls.size() - first;
  if (left == 0 || threads == 0) return false;
  const std::size_t per_chunk = std::max(
      std::clamp<std::size_t>(left / (std::size_t{threads} * CHUNKS_PER_THREAD), 1, MOST_PER_CHUNK),
      (left + MOST_CHUNKS - 1) / MOST_CHUNKS);
  const std::size_t count = (left + per_chunk - 1) / per_chunk;
  std::unique_ptr<Shared> shared;
  try {
    shared = std::make_unique<Shared>(calls, first, per_chunk, count, options.end_at_first_stop);
  } catch (const std::bad_alloc&) {
    return false;
  }
  Shared& sh = *shared;
  std::exception_ptr failure;
  {
    Workers workers(sh);
    run.threads = workers.start(threads);
    if (run.threads == 0) return false;

    std::size_t c = 0;  // the next chunk to deliver from
    bool ended = false;
    while (!ended && c < count) {
      if (calls.interrupted()) {
        run.interrupted = true;
        break;
      }
      if (!sh.chunks[c].done.load(std::memory_order_acquire)) {
        std::unique_lock lock(sh.m);
        sh.awaited.store(c);
        sh.wake.wait_for(lock, POLL, [&] { return sh.chunks[c].done.load(); });
        sh.awaited.store(SIZE_MAX);
        continue;
      }
      Chunk& chunk = sh.chunks[c];
      for (Kept& k : chunk.kept) {
        if (calls.interrupted()) {
          run.interrupted = true;
          ended = true;
          break;
        }
        const bool stopped = k.slot.outcome.stopped();
        const bool go_on = calls.deliver(k.index, k.slot);
        if (!go_on || (stopped && options.end_at_first_stop)) {
          sh.lower_limit(k.index + 1);
          run.delivered = k.index + 1;
          ended = true;
          break;
        }
        run.delivered = k.index + 1;
      }
      if (ended) break;
      chunk.kept = {};
      if (chunk.failure) {
        failure = chunk.failure;
        run.delivered = chunk.failed_at;
        break;
      }
      run.delivered = std::min(first + (c + 1) * per_chunk, sh.end);
      ++c;
    }
  }
  if (failure) std::rethrow_exception(failure);
  return true;
}

}  // namespace kestrom::engine
