// The evaluation storage of a worker thread.
#pragma once

#include <functional>

namespace kestrom::engine {

// Runs `body` with the calling thread's evaluation storage on its own stack
// where the stack holds it with room to spare (the thread library reuses
// the stacks of joined threads, so nothing is allocated per run), else in
// the storage the thread allocates on its first evaluation.
void with_thread_storage(const std::function<void()>& body);

}  // namespace kestrom::engine
