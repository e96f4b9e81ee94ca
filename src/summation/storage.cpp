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

// The storage is an aggregate of doubles, flags and a pointer whose empty
// state is all zeros: zeroed memory is such a storage. Fresh pages from the
// system are zero already and mapped only when first touched, so a thread's
// first evaluation neither writes the storage nor touches the digits beyond
// its count, and a thread that never evaluates maps nothing.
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

// The calling thread's storage, allocated on its first evaluation and freed
// when it ends.
thread_local std::unique_ptr<EvalStorage, Release> own;

[[gnu::noinline]] EvalStorage* own_storage() {
  void* p = zeroed_pages();
  if (p == nullptr) throw std::bad_alloc();
  own.reset(static_cast<EvalStorage*>(p));
  return own.get();
}

}  // namespace

EvalStorage& storage() {
  EvalStorage* s = own.get();
  if (s == nullptr) [[unlikely]] s = own_storage();
  return *s;
}

}  // namespace kestrom
