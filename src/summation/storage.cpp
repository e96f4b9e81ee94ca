#include "summation/storage.hpp"

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kestrom {

namespace {

// The storage is an aggregate of doubles, flags and a pointer that holds
// all zeros but for the empty entries of the scalings: zeroed memory is
// such a storage once those entries are set. Fresh pages from the system
// are zero already and mapped only when first touched, so a thread's first
// evaluation neither writes the whole storage nor touches the digits beyond
// its count.
static_assert(std::is_aggregate_v<EvalStorage> && std::is_trivially_destructible_v<EvalStorage>);

#if defined(__linux__)
// On Linux the pages come from mmap itself (calloc takes a block this large
// from mmap too, but only after tidying its free lists, and from its heap,
// cleared, once such a block was freed).
struct Release {
  void operator()(EvalStorage* s) const { munmap(s, sizeof(EvalStorage)); }
};

void* zeroed_pages() {
  void* p = mmap(nullptr, sizeof(EvalStorage), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                 -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}
#else
struct Release {
  void operator()(EvalStorage* s) const { std::free(s); }
};

void* zeroed_pages() { return std::calloc(1, sizeof(EvalStorage)); }
#endif

EvalStorage* zeroed_storage() {
  void* p = zeroed_pages();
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
