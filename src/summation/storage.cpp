#include "summation/storage.hpp"

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace kestrom {

namespace {

// The storage is an aggregate of doubles, flags and a pointer that holds
// all zeros but for the empty entries of the scalings: zeroed memory from
// calloc is such a storage once those entries are set. calloc takes large
// blocks as fresh pages from the system, zero already and mapped only when
// first touched, so a thread's first evaluation neither writes the whole
// storage nor touches the digits beyond its count.
static_assert(std::is_aggregate_v<EvalStorage> && std::is_trivially_destructible_v<EvalStorage>);

struct Release {
  void operator()(EvalStorage* s) const { std::free(s); }
};

EvalStorage* zeroed_storage() {
  void* p = std::calloc(1, sizeof(EvalStorage));
  if (p == nullptr) throw std::bad_alloc();
  EvalStorage* s = static_cast<EvalStorage*>(p);
  s->memo.fill(DecadeMemo{});
  return s;
}

// The calling thread's storage: the one a StorageScope put in force, or the
// thread's own, allocated on its first evaluation and freed when it ends.
thread_local EvalStorage* current = nullptr;
thread_local std::unique_ptr<EvalStorage, Release> own;

EvalStorage* own_storage() {
  if (!own) own.reset(zeroed_storage());
  return own.get();
}

}  // namespace

EvalStorage& storage() {
  EvalStorage* s = current;
  if (s == nullptr) [[unlikely]] {
    s = own_storage();
    current = s;
  }
  return *s;
}

StorageScope::StorageScope(EvalStorage& s) : previous_(current) { current = &s; }

StorageScope::~StorageScope() { current = previous_; }

}  // namespace kestrom
