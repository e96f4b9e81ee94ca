// The entry point of kestrom_hypergeom for MATLAB-style hosts, written
// against the host's C interface (mex.h) with separate real and imaginary
// arrays, like kestrom_mex's:
//
//   y = kestrom_hypergeom(a, b, z)
//   [y, status] = kestrom_hypergeom(a, b, z, Name, Value, ...)
//
// y(k) is the function pFq(a; b; z(k)) wherever it is defined (or its
// logarithm, or the regularized function), y and status have the size of
// z. Elementwise: an element that has no value is NaN with its status, and
// the call goes on; nothing is printed. Without the status output, one
// warning says how many elements have no value and one how many have a
// record. The elements are evaluated on several threads
// (evaluator/many.hpp); every host function is called on the host's thread.
//
// The host's error and warning functions may leave a call by longjmp (a
// warning made an error), so no C++ object with a destructor is alive when
// one of them is called: the checks and the evaluation report into plain
// structs, raised once the scopes holding local storage have ended.
#include "mex.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "evaluator/many.hpp"
#include "gateway/kestrom_hypergeom.hpp"
#include "gateway/mex/mex_host.hpp"
#include "gateway/mx_copy.hpp"

namespace {

using namespace kestrom_host;  // mex_host.hpp

constexpr int kArrays = 3;  // a, b, z
const char* const kArrayNames[kArrays] = {"a", "b", "z"};

// The warnings of a call, raised after its C++ objects are gone.
struct HostWarnings {
  char not_evaluated[1024];
  char accuracy[1024];
};

// What the call reads of a, b and z: their data (through a double copy for
// another numeric class or logical) and sizes; and the options.
struct HostInputs {
  HostData data[kArrays];
  std::size_t count[kArrays];
  kestrom::HypergeomSettings settings;
};

// An option's value: a real numeric or logical scalar, as double() gives it.
bool read_option_value(const mxArray* value, const char* name, double& out, HostError& error) {
  if (!numeric_class(value)) {
    return report(error, "kestrom:input", "option '%s': the value must be a numeric or logical scalar",
                  name);
  }
  const mxClassID cls = mxGetClassID(value);
  const void* re = cls == mxDOUBLE_CLASS ? static_cast<const void*>(mxGetPr(value)) : mxGetData(value);
  const void* im = cls == mxDOUBLE_CLASS   ? static_cast<const void*>(mxGetPi(value))
                   : cls == mxLOGICAL_CLASS ? nullptr
                                            : mxGetImagData(value);
  if (mxGetM(value) * mxGetN(value) != 1) {
    return report(error, "kestrom:input", "option '%s': the value must be a scalar", name);
  }
  double imag = 0.0;
  if (cls == mxDOUBLE_CLASS) {
    out = *static_cast<const double*>(re);
    if (im != nullptr) imag = *static_cast<const double*>(im);
  } else {
    to_double(cls, re, &out, 1);
    if (im != nullptr) to_double(cls, im, &imag, 1);
  }
  if (imag != 0.0) {
    return report(error, "kestrom:input", "option '%s': the value must be real", name);
  }
  return true;
}

// The name-value pairs after z, in order; a later value of an option
// replaces an earlier one.
bool read_options(int nrhs, const mxArray* const prhs[], kestrom::HypergeomSettings& settings,
                  HostError& error) {
  if ((nrhs - kArrays) % 2 != 0) {
    return report(error, "kestrom:input",
                  "options come in Name, Value pairs: input %d has no value after it", nrhs);
  }
  for (int k = kArrays; k < nrhs; k += 2) {
    char name[64];
    const mxArray* text = prhs[k];
    if (!mxIsChar(text) && std::strcmp(mxGetClassName(text), "string") == 0) {
      // MATLAB's "Log" is a string object: its char() is the name.
      mxArray* in = const_cast<mxArray*>(text);
      mxArray* out = nullptr;
      if (mexCallMATLAB(1, &out, 1, &in, "char") == 0 && out != nullptr) text = out;
    }
    if (!mxIsChar(text)) {
      return report(error, "kestrom:input",
                    "input %d must be an option name: 'Log', 'NSig', 'NTerms' or 'Regularized'",
                    k + 1);
    }
    if (mxGetString(text, name, sizeof name) != 0) std::strcpy(name + sizeof name - 4, "...");
    const std::optional<kestrom::HypergeomOption> option = kestrom::hypergeom_option(name);
    if (!option) {
      return report(error, "kestrom:input",
                    "unknown option name '%s' (input %d); the options are 'Log', 'NSig', "
                    "'NTerms' and 'Regularized'",
                    name, k + 1);
    }
    const char* canonical = kestrom::hypergeom_option_name(*option);
    double value = 0.0;
    if (!read_option_value(prhs[k + 1], canonical, value, error)) return false;
    const std::string refused = kestrom::set_hypergeom_option(settings, *option, value);
    if (!refused.empty()) {
      return report(error, "kestrom:input", "option '%s': the value %s", canonical,
                    refused.c_str());
    }
  }
  return true;
}

// a, b and z: classes first; then the data, before any size is asked for
// (HostData); then the shapes of a and b, the double copies, the options.
bool read_inputs(int nrhs, const mxArray* const prhs[], HostInputs& in, HostError& error) {
  for (int k = 0; k < kArrays; ++k) {
    if (!numeric_class(prhs[k])) {
      return report(error, "kestrom:input", "input %d (%s) must be a full numeric or logical array",
                    k + 1, kArrayNames[k]);
    }
  }
  for (int k = 0; k < kArrays; ++k) in.data[k] = host_data(prhs[k], true);
  for (int k = 0; k < kArrays; ++k) {
    const std::size_t m = mxGetM(prhs[k]);
    const std::size_t n = mxGetN(prhs[k]);
    in.count[k] = m * n;
    if (k < 2) {
      const bool vector = mxGetNumberOfDimensions(prhs[k]) == 2 && (m == 1 || n == 1);
      if (!vector && in.count[k] != 0) {
        return report(error, "kestrom:input",
                      "input %d (%s) must be a vector of parameters (a row, a column or [])",
                      k + 1, kArrayNames[k]);
      }
      if (in.count[k] > kestrom::HYPERGEOM_MAX_PARAMETERS) {
        return report(error, "kestrom:input", "input %d (%s) holds %zu parameters, at most %zu",
                      k + 1, kArrayNames[k], in.count[k], kestrom::HYPERGEOM_MAX_PARAMETERS);
      }
    }
  }
  for (int k = 0; k < kArrays; ++k) {
    if (in.data[k].cls != mxDOUBLE_CLASS && in.count[k] != 0) {
      copy_to_double(in.data[k], in.count[k], 1, true);
    }
  }
  return read_options(nrhs, prhs, in.settings, error);
}

// The elements of z as calls of the engine; an element with a NaN (in z or
// in a parameter) is no call: NaN and status 3 at once. Each outcome goes
// into the outputs on the host's thread, in element order.
class HostFeed final : public kestrom::CallFeed {
 public:
  HostFeed(const HostInputs& in, const std::vector<kestrom::Complex>& a,
           const std::vector<kestrom::Complex>& b, const std::vector<kestrom::Complex>& z,
           double* out_pr, double* out_pi, double* status)
      : in_(in), a_(a), b_(b), z_(z), out_pr_(out_pr), out_pi_(out_pi), status_(status),
        nan_parameter_(kestrom::has_nan(a) || kestrom::has_nan(b)), tally_(z.size()) {}

  Next next(kestrom::ManySlot& slot, bool) override {
    while (next_ < z_.size() && (nan_parameter_ || kestrom::has_nan(z_[next_]))) {
      store(next_, kestrom::hypergeom_no_value(), kestrom::status_nan_input);
      ++next_;
    }
    if (next_ == z_.size()) return Next::end;
    slot.call = kestrom::hypergeom_call(a_, b_, z_[next_], in_.settings);
    slot.tag = next_;
    ++next_;
    return Next::call;
  }

  bool deliver(std::size_t, kestrom::ManySlot& slot) override {
    const int status = tally_.add(slot.tag, slot.outcome);
    store(slot.tag, slot.outcome.stop ? kestrom::hypergeom_no_value() : slot.outcome.value,
          status);
    return true;
  }

  bool interrupted() override { return HostInterrupt::get().pending(); }

  std::optional<std::size_t> remaining() const override { return z_.size() - next_; }

  const kestrom::HypergeomTally& tally() const { return tally_; }

  // Elements with their value and status so far (NaN inputs among them).
  std::size_t settled() const { return settled_; }

 private:
  void store(std::size_t k, kestrom::Complex value, int status) {
    out_pr_[k] = value.real();
    out_pi_[k] = value.imag();
    status_[k] = status;
    ++settled_;
  }

  const HostInputs& in_;
  const std::vector<kestrom::Complex>& a_;
  const std::vector<kestrom::Complex>& b_;
  const std::vector<kestrom::Complex>& z_;
  double* out_pr_;
  double* out_pi_;
  double* status_;
  bool nan_parameter_;
  std::size_t next_ = 0;
  std::size_t settled_ = 0;
  kestrom::HypergeomTally tally_;
};

void keep(char (&to)[1024], const std::optional<std::string>& text) {
  to[0] = '\0';
  if (text) std::snprintf(to, sizeof to, "%s", text->c_str());
}

// Copies in, evaluates every element of z into (out_pr, out_pi) and status,
// and keeps the warnings' texts. Local storage, and every thread the
// evaluation starts, live only inside this function.
bool evaluate(const HostInputs& in, double* out_pr, double* out_pi, double* status,
              HostWarnings& warnings, HostError& error) noexcept {
  return guarded(error, [&] {
    std::vector<kestrom::Complex> a(in.count[0]);
    std::vector<kestrom::Complex> b(in.count[1]);
    std::vector<kestrom::Complex> z(in.count[2]);
    kestrom::mxCopyPtrToComplex16(in.data[0].pr, in.data[0].pi, a.data(), a.size());
    kestrom::mxCopyPtrToComplex16(in.data[1].pr, in.data[1].pi, b.data(), b.size());
    kestrom::mxCopyPtrToComplex16(in.data[2].pr, in.data[2].pi, z.data(), z.size());

    HostFeed feed(in, a, b, z, out_pr, out_pi, status);
    const kestrom::ManyRun run = kestrom::evaluate_many(feed);
    if (run.interrupted) {
      HostInterrupt::get().clear();
      return report(error, "kestrom:interrupted", "evaluation interrupted after %zu of %zu elements",
                    feed.settled(), z.size());
    }
    keep(warnings.not_evaluated, feed.tally().not_evaluated_warning());
    keep(warnings.accuracy, feed.tally().accuracy_warning());
    return true;
  });
}

// y, of the size of z; real when every imaginary part is zero, as the
// host's own functions give it.
mxArray* make_result(const mxArray* z, mxArray* complex_y) {
  const std::size_t count = mxGetM(complex_y) * mxGetN(complex_y);
  const double* pi = mxGetPi(complex_y);
  for (std::size_t k = 0; k < count; ++k) {
    if (pi[k] != 0.0) return complex_y;
  }
  mxArray* y = mxCreateDoubleMatrix(mxGetM(complex_y), mxGetN(complex_y), mxREAL);
  if (count > 0) std::memcpy(mxGetPr(y), mxGetPr(complex_y), count * sizeof(double));
  if (mxGetNumberOfDimensions(z) > 2) {
    mxSetDimensions(y, mxGetDimensions(z), mxGetNumberOfDimensions(z));
  }
  mxDestroyArray(complex_y);
  return y;
}

mxArray* of_the_size_of(const mxArray* z, std::size_t m, std::size_t n, mxComplexity complexity) {
  mxArray* y = mxCreateDoubleMatrix(m, n, complexity);
  if (mxGetNumberOfDimensions(z) > 2) {
    mxSetDimensions(y, mxGetDimensions(z), mxGetNumberOfDimensions(z));
  }
  return y;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < kArrays) {
    mexErrMsgIdAndTxt("kestrom:input", "the inputs a, b and z are required (then Name, Value pairs)");
  }
  if (nlhs > 2) mexErrMsgIdAndTxt("kestrom:input", "at most 2 outputs: y and status");

  HostError error{};
  HostInputs in{};
  if (!read_inputs(nrhs, prhs, in, error)) mexErrMsgIdAndTxt(error.id, "%s", error.text);

  const std::size_t m = mxGetM(prhs[2]);
  const std::size_t n = mxGetN(prhs[2]);
  mxArray* y = of_the_size_of(prhs[2], m, n, mxCOMPLEX);
  mxArray* status = of_the_size_of(prhs[2], m, n, mxREAL);
  HostWarnings warnings{};
  if (in.count[2] > 0 &&
      !evaluate(in, mxGetPr(y), mxGetPi(y), mxGetPr(status), warnings, error)) {
    mxDestroyArray(y);
    mxDestroyArray(status);
    mexErrMsgIdAndTxt(error.id, "%s", error.text);
  }
  plhs[0] = make_result(prhs[2], y);
  if (nlhs == 2) {
    plhs[1] = status;
    return;
  }
  mxDestroyArray(status);
  if (warnings.not_evaluated[0] != '\0') {
    mexWarnMsgIdAndTxt("kestrom:notEvaluated", "%s", warnings.not_evaluated);
  }
  if (warnings.accuracy[0] != '\0') mexWarnMsgIdAndTxt("kestrom:accuracy", "%s", warnings.accuracy);
}

#ifndef KESTROM_NO_MEXVERSION
// Older hosts ask which interface generation the module was built for.
extern "C" const char* mexVersion(void) { return "MATLAB 5 compatible"; }
#endif
