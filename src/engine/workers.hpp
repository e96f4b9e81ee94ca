// The worker threads of a run: a ring of calls in flight that the caller's
// thread fills from the feed and delivers from in order, each worker with
// its evaluation storage on its own stack where that holds it. How many
// workers and when to start them is the caller's policy (evaluator/many.cpp).
#pragma once

#include "evaluator/many.hpp"

namespace kestrom::engine {

// The rest of the run on up to `threads` workers, from run.delivered on;
// run.threads is set to the number started. False, with nothing taken from
// the feed, when no worker could start (no memory for the ring, or no
// thread): the caller's thread then does the rest.
bool run_on_workers(CallFeed& feed, const ManyOptions& options, unsigned threads, ManyRun& run);

}  // namespace kestrom::engine
