// The plug-in's entry points for MATLAB-style hosts, written against the
// host's C interface (mex.h) with separate real and imaginary arrays, so the
// same source builds with MATLAB's mex command and Octave's mkoctfile --mex.
//
//   y = kestrom_mex(a, b, z, lnpfq, nterms, nsig)
//
// y has the size of z; element k is pFq(a; b; z(k)) (or its logarithm). All
// elements of a and of b are parameters, in storage order. The elements are
// evaluated on several threads (evaluator/many.hpp); every host
// function is called on the host's thread, which meanwhile prints the
// records in element order and watches for an interrupt.
//
// The host's error functions may leave a call by longjmp, so no C++ object
// with a destructor may be alive when one of them is called: every check and
// the evaluation itself report into a plain HostError, and mexFunction raises
// the error only after the scopes holding local storage have ended.
#include "mex.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/stop.hpp"
#include "common/types.hpp"
#include "evaluator/many.hpp"
#include "gateway/kestrom_mex.hpp"
#include "gateway/mx_copy.hpp"
#include "gateway/mex/mex_host.hpp"

namespace {

using namespace kestrom_host;  // mex_host.hpp

constexpr int kInputs = 6;
const char* const kInputNames[kInputs] = {"a", "b", "z", "lnpfq", "nterms", "nsig"};

bool refuse_input(HostError& error, int k, const char* what) {
  return report(error, "kestrom:input", "input %d (%s) %s", k + 1,
                kInputNames[k], what);
}

// What the call reads of the host's inputs: their data (through a double
// copy for another numeric class or logical; the controls real) and sizes.
struct HostInputs {
  HostData data[kInputs];
  std::size_t m[kInputs];
  std::size_t n[kInputs];

  std::size_t count(int k) const { return m[k] * n[k]; }
};

// Classes first; then the data, before any size is asked for (HostData).
// Then emptiness of the controls, the double copies of inputs of other
// classes, and the finiteness of the controls. An empty z is allowed: the
// result is empty. No C++ object with a destructor lives here, so the host
// may end the call from mxCreateDoubleMatrix when memory runs out.
bool read_inputs(const mxArray* const prhs[], HostInputs& in, HostError& error) {
  for (int k = 0; k < kInputs; ++k) {
    if (!numeric_class(prhs[k])) {
      return refuse_input(error, k, "must be a full numeric or logical array");
    }
  }
  for (int k = 0; k < kInputs; ++k) in.data[k] = host_data(prhs[k], k < 3);
  for (int k = 0; k < kInputs; ++k) {
    in.m[k] = mxGetM(prhs[k]);
    in.n[k] = mxGetN(prhs[k]);
  }
  for (int k = 3; k < kInputs; ++k) {
    if (in.count(k) == 0) return refuse_input(error, k, "must not be empty");
  }
  for (int k = 0; k < kInputs; ++k) {
    if (in.data[k].cls == mxDOUBLE_CLASS || in.count(k) == 0) continue;
    // The controls need only their first element.
    const std::size_t m = k < 3 ? in.m[k] : 1;
    const std::size_t n = k < 3 ? in.n[k] : 1;
    copy_to_double(in.data[k], m, n, k < 3);
    in.m[k] = m;
    in.n[k] = n;
  }
  for (int k = 3; k < kInputs; ++k) {
    if (!std::isfinite(in.data[k].pr[0])) return refuse_input(error, k, "must be finite");
  }
  return true;
}

// The elements of z as calls of the engine; each outcome goes to the host on
// its thread, in element order: the records to the console, the value into
// the result. The first stop ends the call.
class HostFeed final : public kestrom::CallFeed {
 public:
  HostFeed(const HostInputs& in, const std::vector<kestrom::Complex>& a,
           const std::vector<kestrom::Complex>& b, const std::vector<kestrom::Complex>& z,
           double* out_pr, double* out_pi)
      : in_(in), a_(a), b_(b), z_(z), out_pr_(out_pr), out_pi_(out_pi) {}

  Next next(kestrom::ManySlot& slot, bool) override {
    if (next_ == z_.size()) return Next::end;
    slot.call = kestrom::host_call(a_.data(), in_.m[0], in_.n[0], b_.data(), in_.m[1], in_.n[1],
                                   z_[next_], in_.data[3].pr[0], in_.data[4].pr[0],
                                   in_.data[5].pr[0]);
    ++next_;
    return Next::call;
  }

  bool deliver(std::size_t k, kestrom::ManySlot& slot) override {
    for (const std::string& line : slot.outcome.records) {
      mexPrintf("%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (slot.outcome.stop) {
      stop_message_ = kestrom::host_stop_message(*slot.outcome.stop, k, z_.size());
      return false;
    }
    out_pr_[k] = slot.outcome.value.real();
    out_pi_[k] = slot.outcome.value.imag();
    return true;
  }

  bool interrupted() override { return HostInterrupt::get().pending(); }

  std::optional<std::size_t> remaining() const override { return z_.size() - next_; }

  bool stopped() const { return stop_message_.has_value(); }
  const std::string& stop_message() const { return *stop_message_; }

 private:
  const HostInputs& in_;
  const std::vector<kestrom::Complex>& a_;
  const std::vector<kestrom::Complex>& b_;
  const std::vector<kestrom::Complex>& z_;
  double* out_pr_;
  double* out_pi_;
  std::size_t next_ = 0;
  std::optional<std::string> stop_message_;
};

// Copies in, evaluates every element of z, writes the values into
// (out_pr, out_pi). Local storage, and every thread the evaluation starts,
// live only inside this function.
bool evaluate(const HostInputs& in, double* out_pr, double* out_pi, HostError& error) noexcept {
  return guarded(error, [&] {
    const std::size_t nz = in.count(2);
    std::vector<kestrom::Complex> a(in.count(0));
    std::vector<kestrom::Complex> b(in.count(1));
    std::vector<kestrom::Complex> z(nz);

    kestrom::mxCopyPtrToComplex16(in.data[0].pr, in.data[0].pi, a.data(), a.size());
    kestrom::mxCopyPtrToComplex16(in.data[1].pr, in.data[1].pi, b.data(), b.size());
    kestrom::mxCopyPtrToComplex16(in.data[2].pr, in.data[2].pi, z.data(), nz);

    HostFeed feed(in, a, b, z, out_pr, out_pi);
    kestrom::ManyOptions options;
    options.end_at_first_stop = true;
    const kestrom::ManyRun run = kestrom::evaluate_many(feed, options);
    if (feed.stopped()) return report(error, "kestrom:stop", "%s", feed.stop_message().c_str());
    if (run.interrupted) {
      HostInterrupt::get().clear();
      return report(error, "kestrom:interrupted", "evaluation interrupted after %zu of %zu elements",
                    run.delivered, nz);
    }
    return true;
  });
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  mexPrintf("\n");
  if (nrhs != kInputs) mexErrMsgTxt("Kestrom_mex requires 6 input arguments");
  if (nlhs != 1) mexErrMsgTxt("Kestrom_mex requires 1 output arguments");

  HostError error{};
  HostInputs in{};
  if (!read_inputs(prhs, in, error)) mexErrMsgIdAndTxt(error.id, "%s", error.text);

  plhs[0] = mxCreateDoubleMatrix(in.m[2], in.n[2], mxCOMPLEX);
  if (mxGetNumberOfDimensions(prhs[2]) > 2) {
    mxSetDimensions(plhs[0], mxGetDimensions(prhs[2]), mxGetNumberOfDimensions(prhs[2]));
  }
  if (in.count(2) > 0 && !evaluate(in, mxGetPr(plhs[0]), mxGetPi(plhs[0]), error)) {
    mexErrMsgIdAndTxt(error.id, "%s", error.text);
  }
}

#ifndef KESTROM_NO_MEXVERSION
// Older hosts ask which interface generation the module was built for.
extern "C" const char* mexVersion(void) { return "MATLAB 5 compatible"; }
#endif
