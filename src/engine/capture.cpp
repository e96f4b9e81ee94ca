/*
 * Evaluates one call through pfq or the function layer and gathers its value, printed lines and
 * any Stop into one outcome; other exceptions pass through to the caller.
 */
#include "engine/capture.hpp"

#include <climits>
#include <cstddef>

#include "common/stop.hpp"
#include "evaluator/pfq.hpp"
#include "function/hypergeometric.hpp"

namespace kestrom::engine {

namespace {

int saturated_count(std::size_t n) {
  // With a 32-bit int, a size of 3000000000 gives 2147483647, where a plain cast would turn
  // negative.
  return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// A call of the function layer; LNPFQ is refused as pfq refuses it.
Complex function_call(const PfqCall& call) {
  if (call.lnpfq != 0 && call.lnpfq != 1) {
    StopRecords()
        .free_format(" ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1")
        .stop(StopKind::bad_argument);
  }
  FunctionOptions options;
  options.log = call.lnpfq == 1;
  options.nsig = call.nsig;
  options.nterms = call.nterms;
  options.regularized = call.regularized;
  return hypergeometric(call.a, call.b, call.z, options);
}

}  // namespace

CapturedRunner::CapturedRunner()
    : guard_([this](std::string_view line) { target_->emplace_back(line); }) {}

void CapturedRunner::run(PfqCall& call, PfqOutcome& out) {
  out.stop.reset();
  out.records.clear();
  out.value = Complex{};
  // Set before the evaluation, so records written ahead of a Stop are kept with it.
  target_ = &out.records;
  try {
    if (call.function) {
      out.value = function_call(call);
    } else {
      out.value = pfq(call.a.data(), call.b.data(), saturated_count(call.a.size()),
                      saturated_count(call.b.size()), call.z, call.lnpfq, call.nterms, call.nsig);
    }
  } catch (const Stop& stop) {
    out.stop = stop;
  }
}

}  // namespace kestrom::engine
