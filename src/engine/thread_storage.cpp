/*
 * Chooses by stack size where a thread's evaluation storage lives while body runs.
 */
#include "engine/thread_storage.hpp"

#include <pthread.h>

#include <cstddef>

#include "summation/storage.hpp"

namespace kestrom::engine {

namespace {

bool storage_fits_on_stack() {
#if defined(__GLIBC__)
  pthread_attr_t attr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  pthread_attr_getstacksize(&attr, &size);
  pthread_attr_destroy(&attr);
  // Compares the whole stack, not what is left: 1 MiB of storage needs 8 MiB.
  return size >= 8 * sizeof(EvalStorage);
#else
  return false;
#endif
}

}  // namespace

void with_thread_storage(const std::function<void()>& body) {
  if (storage_fits_on_stack()) {
    EvalStorage local;
    // Declared after local, so it is destroyed first.
    StorageScope scope(local);
    body();
  } else {
    body();
  }
}

}  // namespace kestrom::engine
