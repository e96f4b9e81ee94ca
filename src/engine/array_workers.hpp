// The worker threads of a run over a CallArray: each takes runs of
// consecutive calls from one counter, makes, evaluates and finishes them
// itself; the caller's thread only delivers the outcomes kept for it, in
// order, and looks for interruptions.
#pragma once

#include "evaluator/many.hpp"

namespace kestrom::engine {

// The calls of `calls` from run.delivered on, on up to `threads` workers;
// run.threads is set to the number started. False, with nothing evaluated,
// when no worker could start: the caller's thread then does the rest.
bool run_array_on_workers(CallArray& calls, const ManyOptions& options, unsigned threads,
                          ManyRun& run);

}  // namespace kestrom::engine
