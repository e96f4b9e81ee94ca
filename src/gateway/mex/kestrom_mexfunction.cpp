// The plug-in's entry points for MATLAB-style hosts, written against the
// host's C interface (mex.h) with separate real and imaginary arrays, so the
// same source builds with MATLAB's mex command and Octave's mkoctfile --mex.
//
//   y = kestrom_mex(a, b, z, lnpfq, nterms, nsig)
//
// y has the size of z; element k is pFq(a; b; z(k)) (or its logarithm). All
// elements of a and of b are parameters, in storage order.
//
// The host's error functions may leave a call by longjmp, so no C++ object
// with a destructor may be alive when one of them is called: every check and
// the evaluation itself report into a plain HostError, and mexFunction raises
// the error only after the scopes holding local storage have ended.
#include "mex.h"

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "common/io.hpp"
#include "common/stop.hpp"
#include "common/types.hpp"
#include "gateway/kestrom_mex.hpp"
#include "gateway/mx_copy.hpp"

namespace {

constexpr int kInputs = 6;
const char* const kInputNames[kInputs] = {"a", "b", "z", "lnpfq", "nterms", "nsig"};

// A host error to raise once the call's C++ objects are gone.
struct HostError {
  const char* id;
  char text[1024];
};

#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
bool report(HostError& error, const char* id, const char* format, ...) {
  error.id = id;
  va_list args;
  va_start(args, format);
  std::vsnprintf(error.text, sizeof error.text, format, args);
  va_end(args);
  return false;
}

bool refuse_input(HostError& error, int k, const char* what) {
  return report(error, "kestrom:input", "input %d (%s) %s", k + 1,
                kInputNames[k], what);
}

// What the call reads of the host's inputs: data addresses and sizes.
struct HostInputs {
  const double* pr[kInputs];
  const double* pi[kInputs];  // null for real data; unused for the controls
  std::size_t m[kInputs];
  std::size_t n[kInputs];

  std::size_t count(int k) const { return m[k] * n[k]; }
};

// Classes first; then the data addresses, before any size is asked for:
// Octave 7 loses the cached dimensions of a complex input when mxGetPi
// converts it to separate parts after they were queried (16 bytes a call).
// Then emptiness and the finiteness of the controls. Only the host's query
// functions are called here, none that can end the call.
bool read_inputs(const mxArray* const prhs[], HostInputs& in, HostError& error) {
  for (int k = 0; k < kInputs; ++k) {
    if (!mxIsDouble(prhs[k]) || mxIsSparse(prhs[k])) {
      return refuse_input(error, k, "must be a full double matrix");
    }
  }
  for (int k = 0; k < kInputs; ++k) {
    in.pr[k] = mxGetPr(prhs[k]);
    in.pi[k] = k < 3 ? mxGetPi(prhs[k]) : nullptr;
  }
  for (int k = 0; k < kInputs; ++k) {
    in.m[k] = mxGetM(prhs[k]);
    in.n[k] = mxGetN(prhs[k]);
  }
  for (int k = 2; k < kInputs; ++k) {
    if (in.count(k) == 0) return refuse_input(error, k, "must not be empty");
  }
  for (int k = 3; k < kInputs; ++k) {
    if (!std::isfinite(in.pr[k][0])) return refuse_input(error, k, "must be finite");
  }
  return true;
}

// Unit 6 writes to the host's console while the guard lives.
void to_console(std::string_view line) {
  mexPrintf("%.*s\n", static_cast<int>(line.size()), line.data());
}

// Copies in, evaluates every element of z, copies out into (out_pr, out_pi).
// Local storage lives only inside this function.
bool evaluate(const HostInputs& in, double* out_pr, double* out_pi, HostError& error) noexcept {
  try {
    const std::size_t nz = in.count(2);
    std::vector<kestrom::Complex> a(in.count(0));
    std::vector<kestrom::Complex> b(in.count(1));
    std::vector<kestrom::Complex> z(nz);
    std::vector<double> lnpfq(in.count(3));
    std::vector<double> nterms(in.count(4));
    std::vector<double> nsig(in.count(5));
    std::vector<kestrom::Complex> result(nz);

    kestrom::mxCopyPtrToComplex16(in.pr[0], in.pi[0], a.data(), a.size());
    kestrom::mxCopyPtrToComplex16(in.pr[1], in.pi[1], b.data(), b.size());
    kestrom::mxCopyPtrToComplex16(in.pr[2], in.pi[2], z.data(), nz);
    kestrom::mxCopyPtrToReal8(in.pr[3], lnpfq.data(), lnpfq.size());
    kestrom::mxCopyPtrToReal8(in.pr[4], nterms.data(), nterms.size());
    kestrom::mxCopyPtrToReal8(in.pr[5], nsig.data(), nsig.size());

    kestrom::SinkGuard console(to_console);
    for (std::size_t k = 0; k < nz; ++k) {
      try {
        kestrom::kestrom_mex(result[k], a.data(), in.m[0], in.n[0], b.data(), in.m[1], in.n[1],
                             z[k], lnpfq[0], nterms[0], nsig[0]);
      } catch (const kestrom::Stop& stop) {
        char where[48] = "";
        if (nz > 1) std::snprintf(where, sizeof where, " at z(%zu)", k + 1);
        return report(error, "kestrom:stop", "%s", stop.message(where).c_str());
      }
    }

    kestrom::mxCopyComplex16ToPtr(result.data(), out_pr, out_pi, nz);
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
  if (!evaluate(in, mxGetPr(plhs[0]), mxGetPi(plhs[0]), error)) {
    mexErrMsgIdAndTxt(error.id, "%s", error.text);
  }
}

#ifndef KESTROM_NO_MEXVERSION
// Older hosts ask which interface generation the module was built for.
extern "C" const char* mexVersion(void) { return "MATLAB 5 compatible"; }
#endif
