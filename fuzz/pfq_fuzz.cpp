// libFuzzer target over pfq's whole input space: IP and IQ up to 12,
// parameters and z anywhere in the double range (NaN, infinities, subnormals,
// huge and tiny values, and ordinary ones that reach the summation), controls
// anywhere in the 32-bit range. Every call must keep the contract of
// tests/robustness/pfq_contract.hpp; a breach prints the call and aborts.
//
// Built twice (fuzz/CMakeLists.txt): fuzz_pfq, for the long run, evaluates
// every input to its end, however long its summation takes (the worst, ten
// parameters with 776 digits and 65536 complex passes, runs for many minutes
// under the instrumentation). fuzz_pfq_short, for the short runs of the test
// command (KESTROM_FUZZ_SHORT), gives each input a budget of summation work
// (WORK_LIMIT below) and leaves out the rest of any call that overdraws it:
// its value and records are not checked, and the count of such inputs is
// printed at exit. What the short run checks of them is what ran before the
// budget ran out (the arguments' checks, the digit count, the first passes
// under the sanitizers); the long run checks them whole.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "robustness/pfq_contract.hpp"
#include "summation/storage.hpp"
#include "summation/work_budget.hpp"

namespace {

using kestrom::Complex;
using kestrom::testing::Call;

// Reads the fuzz bytes front to back; past the end everything is zero.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  template <class T>
  T raw() {
    unsigned char buffer[sizeof(T)] = {};
    for (unsigned char& c : buffer) c = byte();
    T value;
    std::memcpy(&value, buffer, sizeof(T));
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Values where the evaluator changes its course: thresholds of the split
// form, integers and near-integers, the edges of the double range.
const double special_values[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, -2.0, -3.0, 10.0, 0.9, 0.95, 1.0 - DBL_EPSILON,
    1.0 + DBL_EPSILON, 1e-12, 1e-13, 0x1p-38, 0x1p-39, -2.0 + 1e-13, 1e300, -1e300, DBL_MAX,
    -DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(), INFINITY, -INFINITY,
    std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(), 1e15,
    3e9, -3e9, 0x1p28, -0x1p28, 715.0, -715.0, 743.75, 1e-300, 4096.0, 33554432.0, 0.992,
    -2.992, 200.0, 1e5, -1e5};

double draw_double(Bytes& in) {
  const std::uint8_t tag = in.byte();
  switch (tag % 4) {
    case 0:  // any bit pattern at all
      return in.raw<double>();
    case 1:
      return special_values[in.byte() % std::size(special_values)];
    case 2: {  // dyadic values of moderate size, integers among them
      const double v = in.raw<std::int16_t>();
      return std::ldexp(v, -static_cast<int>(in.byte() % 24));
    }
    default:  // decimal fractions
      return in.raw<std::int16_t>() / 1000.0;
  }
}

Complex draw_complex(Bytes& in) {
  const double re = draw_double(in);
  const std::uint8_t tag = in.byte();
  // Mostly real parameters, as in most uses; otherwise any imaginary part.
  const double im = tag % 2 == 0 ? 0.0 : draw_double(in);
  return {re, im};
}

int draw_control(Bytes& in, int small_range, int offset) {
  const std::uint8_t tag = in.byte();
  if (tag % 4 == 0) return in.raw<std::int32_t>();  // the whole 32-bit range
  if (tag % 4 == 1) return 770 + in.byte() % 10;    // around the digit-count limit
  return static_cast<int>(in.byte() % small_range) + offset;
}

#ifdef KESTROM_FUZZ_SHORT
// Summation work allowed to one input of the short run, in the units of
// WorkBudget (digits times multipliers a pass, four times that on a complex
// pass): under half a second in the fuzz build here. The worst inputs
// take many times this.
constexpr std::int64_t WORK_LIMIT = 10'000'000;

// Counts the inputs whose summation the budget cut short; prints the count
// when the run ends.
struct CutShort {
  long inputs = 0;
  long cut = 0;
  ~CutShort() {
    std::fprintf(stderr, "fuzz_pfq_short: %ld of %ld inputs cut short by the work bound\n", cut,
                 inputs);
  }
};
#endif

Call decode(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  Call call = kestrom::robustness::drawn_call();
  const int ip = in.byte() % (kestrom::testing::MAX_DRAWN + 1);
  const int iq = in.byte() % (kestrom::testing::MAX_DRAWN + 1);
  call.ip = ip;
  call.iq = iq;
  call.lnpfq = draw_control(in, 3, 0);
  call.nterms = draw_control(in, 24, -2);
  call.nsig = draw_control(in, 24, -2);
  call.z = draw_complex(in);
  for (int i = 0; i < ip; ++i) call.a[static_cast<std::size_t>(i)] = draw_complex(in);
  for (int j = 0; j < iq; ++j) call.b[static_cast<std::size_t>(j)] = draw_complex(in);
  return call;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Call call = decode(data, size);
  // KESTROM_FUZZ_SHOW=1 prints every call before it runs (to see a slow one).
  static const bool show = std::getenv("KESTROM_FUZZ_SHOW") != nullptr;
  if (show) std::fprintf(stderr, "call: %s\n", kestrom::robustness::describe(call).c_str());
  // Every input starts from fresh per-thread storage: the memos of factor
  // values and scalings that earlier inputs leave would otherwise change
  // which branches an input takes, so that an input replayed alone would not
  // cover what it covered in the run.
  kestrom::EvalStorage& fresh = kestrom::storage();
  std::destroy_at(&fresh);
  std::construct_at(&fresh);
#ifdef KESTROM_FUZZ_SHORT
  static CutShort tally;
  ++tally.inputs;
  kestrom::WorkBudget budget(WORK_LIMIT);
  fresh.budget = &budget;
#endif
  const auto outcome = kestrom::testing::run(call, kestrom::testing::Entry::pfq);
#ifdef KESTROM_FUZZ_SHORT
  fresh.budget = nullptr;
  if (budget.exhausted()) {
    ++tally.cut;
    if (show) std::fprintf(stderr, "  cut short by the work bound\n");
    return 0;
  }
#endif
  const std::string broken = kestrom::robustness::contract_violation(call, outcome);
  if (!broken.empty()) {
    std::fprintf(stderr, "pfq broke its contract: %s\n  call: %s\n  outcome: %s\n",
                 broken.c_str(), kestrom::robustness::describe(call).c_str(),
                 kestrom::robustness::describe(outcome).c_str());
    std::abort();
  }
  return 0;
}
