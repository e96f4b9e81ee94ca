// Starting an engine's worker threads where the system may refuse some.
#pragma once

#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace kestrom::engine {

// Starts up to n threads running body into `threads`; returns how many run.
// A resource limit or no memory for a thread's state ends the starting, not
// the evaluation: the threads that run go on.
template <class Body>
unsigned start_threads(std::vector<std::thread>& threads, unsigned n, const Body& body) {
  try {
    threads.reserve(n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (unsigned i = 0; i < n; ++i) {
    try {
      threads.emplace_back(body);
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  return static_cast<unsigned>(threads.size());
}

}  // namespace kestrom::engine
