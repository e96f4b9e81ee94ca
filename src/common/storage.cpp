#include "common/storage.hpp"

#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

namespace kestrom {

namespace {

// The storage lives in pages of its own, mapped when a thread first needs it
// and unmapped when the thread ends: a short-lived thread's 140 KB then
// never stays behind in a heap of the allocator.
class ThreadStorage {
 public:
  ThreadStorage() : s_(new (map()) EvalStorage()) {}
  ~ThreadStorage() {
    s_->~EvalStorage();
    unmap(s_);
  }
  ThreadStorage(const ThreadStorage&) = delete;
  ThreadStorage& operator=(const ThreadStorage&) = delete;

  EvalStorage& get() { return *s_; }

 private:
#if defined(__unix__) || defined(__APPLE__)
  static void* map() {
    void* p = mmap(nullptr, sizeof(EvalStorage), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
  }
  static void unmap(void* p) { munmap(p, sizeof(EvalStorage)); }
#else
  static void* map() { return ::operator new(sizeof(EvalStorage)); }
  static void unmap(void* p) { ::operator delete(p); }
#endif

  EvalStorage* s_;
};

}  // namespace

EvalStorage& storage() {
  static thread_local ThreadStorage s;
  return s.get();
}

}  // namespace kestrom
