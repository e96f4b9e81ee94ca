#include "summation/storage.hpp"

#include <memory>

namespace kestrom {

namespace {

// The calling thread's storage: the one a StorageScope put in force, or the
// thread's own, allocated on its first evaluation and freed when it ends.
thread_local EvalStorage* current = nullptr;
thread_local std::unique_ptr<EvalStorage> own;

EvalStorage* own_storage() {
  if (!own) own = std::make_unique<EvalStorage>();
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
