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
#include <exception>
#include <new>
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

using kestrom_host::HostError;
using kestrom_host::HostInterrupt;
using kestrom_host::numeric_class;
using kestrom_host::report;
using kestrom_host::to_double;

constexpr int kInputs = 6;
const char* const kInputNames[kInputs] = {"a", "b", "z", "lnpfq", "nterms", "nsig"};

bool refuse_input(HostError& error, int k, const char* what) {
  return report(error, "kestrom:input", "input %d (%s) %s", k + 1,
                kInputNames[k], what);
}

// What the call reads of the host's inputs: data addresses and sizes. An
// input of another numeric class or logical is read through a double copy
// the call makes (the host frees it when the call ends).
struct HostInputs {
  const double* pr[kInputs];
  const double* pi[kInputs];  // null for real data; unused for the controls
  std::size_t m[kInputs];
  std::size_t n[kInputs];
  mxClassID cls[kInputs];
  const void* data[kInputs];  // real and imaginary data of a non-double input
  const void* imag[kInputs];

  std::size_t count(int k) const { return m[k] * n[k]; }
};

// Classes first; then the data addresses, before any size is asked for:
// Octave 7 loses the cached dimensions of a complex input when mxGetPi
// converts it to separate parts after they were queried (16 bytes a call).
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
  for (int k = 0; k < kInputs; ++k) {
    in.cls[k] = mxGetClassID(prhs[k]);
    if (in.cls[k] == mxDOUBLE_CLASS) {
      in.pr[k] = mxGetPr(prhs[k]);
      in.pi[k] = k < 3 ? mxGetPi(prhs[k]) : nullptr;
    } else {
      in.data[k] = mxGetData(prhs[k]);
      in.imag[k] = k < 3 && in.cls[k] != mxLOGICAL_CLASS ? mxGetImagData(prhs[k]) : nullptr;
    }
  }
  for (int k = 0; k < kInputs; ++k) {
    in.m[k] = mxGetM(prhs[k]);
    in.n[k] = mxGetN(prhs[k]);
  }
  for (int k = 3; k < kInputs; ++k) {
    if (in.count(k) == 0) return refuse_input(error, k, "must not be empty");
  }
  for (int k = 0; k < kInputs; ++k) {
    if (in.cls[k] == mxDOUBLE_CLASS || in.count(k) == 0) continue;
    // The controls need only their first element.
    const std::size_t m = k < 3 ? in.m[k] : 1;
    const std::size_t n = k < 3 ? in.n[k] : 1;
    mxArray* copy = mxCreateDoubleMatrix(m, n, in.imag[k] ? mxCOMPLEX : mxREAL);
    to_double(in.cls[k], in.data[k], mxGetPr(copy), m * n);
    if (in.imag[k]) to_double(in.cls[k], in.imag[k], mxGetPi(copy), m * n);
    in.pr[k] = mxGetPr(copy);
    in.pi[k] = k < 3 ? mxGetPi(copy) : nullptr;
    in.m[k] = m;
    in.n[k] = n;
  }
  for (int k = 3; k < kInputs; ++k) {
    if (!std::isfinite(in.pr[k][0])) return refuse_input(error, k, "must be finite");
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
                                   z_[next_], in_.pr[3][0], in_.pr[4][0], in_.pr[5][0]);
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
  try {
    const std::size_t nz = in.count(2);
    std::vector<kestrom::Complex> a(in.count(0));
    std::vector<kestrom::Complex> b(in.count(1));
    std::vector<kestrom::Complex> z(nz);

    kestrom::mxCopyPtrToComplex16(in.pr[0], in.pi[0], a.data(), a.size());
    kestrom::mxCopyPtrToComplex16(in.pr[1], in.pi[1], b.data(), b.size());
    kestrom::mxCopyPtrToComplex16(in.pr[2], in.pi[2], z.data(), nz);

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
  } catch (const std::bad_alloc&) {
    return report(error, "kestrom:memory", "out of memory for the local copies");
  } catch (const std::exception& e) {
    return report(error, "kestrom:internal", "%s", e.what());
  } catch (...) {
    return report(error, "kestrom:internal", "unexpected failure");
  }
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
