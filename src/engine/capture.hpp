// One call of pfq or of the function layer with its records captured into
// its outcome: what the caller's thread and every worker run.
#pragma once

#include <string>
#include <vector>

#include "common/io.hpp"
#include "evaluator/many.hpp"

namespace kestrom::engine {

// Runs calls with their records captured, each outcome filled in place; the
// sink is in force for the runner's lifetime (a worker's: it runs nothing
// else).
class CapturedRunner {
 public:
  CapturedRunner();
  void run(PfqCall& call, PfqOutcome& out);

 private:
  std::vector<std::string>* target_ = nullptr;
  SinkGuard guard_;
};

}  // namespace kestrom::engine
