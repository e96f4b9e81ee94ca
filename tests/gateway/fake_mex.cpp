/*
 * Plays the MATLAB host for tests of the binding, with the mx and mex C functions working on
 * arrays in ordinary memory. Arrays made through host calls belong to one list until they are
 * destroyed or reset() clears it, while those from the fake_mex builders belong to the test.
 * Printed text, warnings and counts of destroys and off-thread calls gather in shared state for
 * the test to read, and host errors become thrown HostError values. That state carries over
 * between tests, so reset() comes first, on the thread that is to count as the host's.
 */
#include "gateway/fake_mex.hpp"

#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#include "common/io.hpp"

namespace {

std::vector<std::unique_ptr<mxArray>>& created() {
  static std::vector<std::unique_ptr<mxArray>> arrays;
  return arrays;
}

std::string vformat(const char* format, va_list args) {
  va_list copy;
  // Measuring the length uses up an argument list, so the first pass runs on a copy and the second
  // on the original. The + 1 below admits the terminating NUL, which std::string keeps past its
  // size.
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(static_cast<std::size_t>(size), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

mwSize count(const mxArray* a) {
  mwSize n = 1;
  for (mwSize d : a->dims) n *= d;
  return n;
}

std::thread::id& host_thread() {
  static std::thread::id id = std::this_thread::get_id();
  return id;
}
std::atomic<int> off_thread{0};
// The number of polls still answered with false: 0 means an interrupt is pending, LONG_MAX that
// none is planned.
long interrupt_countdown = LONG_MAX;
int destroyed = 0;
// Destroys of a pointer not in created(), such as a test's own input or an array already
// destroyed.
int foreign = 0;

// Every host function counts a call from a thread other than the host's.
void on_host_thread() {
  if (std::this_thread::get_id() != host_thread()) ++off_thread;
}

bool sink_alive() {
  // Reading the sink means taking it out, so it is put back at once; otherwise asking would itself
  // remove it.
  kestrom::RecordSink sink = kestrom::set_unit6_sink({});
  const bool alive = static_cast<bool>(sink);
  kestrom::set_unit6_sink(std::move(sink));
  return alive;
}

}  // namespace

extern "C" {

mwSize mxGetM(const mxArray* a) {
  on_host_thread();
  return a->dims[0];
}

// Like the hosts: the product of every dimension after the first.
mwSize mxGetN(const mxArray* a) {
  mwSize n = 1;
  for (std::size_t k = 1; k < a->dims.size(); ++k) n *= a->dims[k];
  return n;
}

mwSize mxGetNumberOfDimensions(const mxArray* a) { return a->dims.size(); }
const mwSize* mxGetDimensions(const mxArray* a) { return a->dims.data(); }

int mxSetDimensions(mxArray* a, const mwSize* dims, mwSize ndims) {
  a->dims.assign(dims, dims + ndims);
  return 0;
}

// Null for a class other than double, as a host's checked build refuses it.
double* mxGetPr(const mxArray* a) {
  on_host_thread();
  if (a->cls != mxDOUBLE_CLASS) return nullptr;
  return a->re.empty() ? nullptr : const_cast<double*>(a->re.data());
}

double* mxGetPi(const mxArray* a) {
  on_host_thread();
  if (a->cls != mxDOUBLE_CLASS) return nullptr;
  return a->im.empty() ? nullptr : const_cast<double*>(a->im.data());
}

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity flag) {
  on_host_thread();
  auto a = std::make_unique<mxArray>();
  a->dims = {m, n};
  a->re.assign(m * n, 0.0);
  if (flag == mxCOMPLEX) a->im.assign(m * n, 0.0);
  created().push_back(std::move(a));
  // The list keeps ownership; growing it moves the unique_ptr and not the array, so pointers
  // handed out earlier stay valid.
  return created().back().get();
}

bool mxIsDouble(const mxArray* a) { return a->cls == mxDOUBLE_CLASS; }

mxClassID mxGetClassID(const mxArray* a) {
  on_host_thread();
  return a->cls;
}

void* mxGetData(const mxArray* a) {
  on_host_thread();
  // Doubles live in re and im, the other classes as raw bytes in data and imag.
  if (a->cls == mxDOUBLE_CLASS) return mxGetPr(a);
  return a->data.empty() ? nullptr : const_cast<unsigned char*>(a->data.data());
}

void* mxGetImagData(const mxArray* a) {
  on_host_thread();
  if (a->cls == mxDOUBLE_CLASS) return mxGetPi(a);
  return a->imag.empty() ? nullptr : const_cast<unsigned char*>(a->imag.data());
}

bool mxIsSparse(const mxArray* a) { return a->sparse; }

bool mxIsChar(const mxArray* a) {
  on_host_thread();
  return a->cls == mxCHAR_CLASS;
}

const char* mxGetClassName(const mxArray* a) {
  on_host_thread();
  // Looked at first because a string object carries mxUNKNOWN_CLASS and would otherwise be called
  // numeric.
  if (a->object_class != nullptr) return a->object_class;
  switch (a->cls) {
    case mxCHAR_CLASS: return "char";
    case mxDOUBLE_CLASS: return "double";
    case mxLOGICAL_CLASS: return "logical";
    case mxCELL_CLASS: return "cell";
    default: return "numeric";
  }
}

int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name) {
  on_host_thread();
  // The one call served is char(s) for a string object. The count is tested before prhs[0] is
  // read.
  if (nlhs != 1 || nrhs != 1 || std::strcmp(name, "char") != 0 ||
      prhs[0]->object_class == nullptr || std::strcmp(prhs[0]->object_class, "string") != 0) {
    throw fake_mex::HostError{"fake:callMATLAB", std::string("cannot call ") + name, sink_alive()};
  }
  auto a = fake_mex::text(std::string(prhs[0]->data.begin(), prhs[0]->data.end()));
  created().push_back(std::move(a));
  plhs[0] = created().back().get();
  return 0;
}

// Like the hosts: 0 when the whole text and its terminating NUL fit, else
// 1 with as much as fits.
int mxGetString(const mxArray* a, char* buf, mwSize buflen) {
  on_host_thread();
  if (a->cls != mxCHAR_CLASS || buflen == 0) return 1;
  // With buflen 4, "abc" fits and the result is 0; with buflen 3, "ab" is copied and the result is
  // 1.
  const std::size_t n = a->data.size() < buflen - 1 ? a->data.size() : buflen - 1;
  std::memcpy(buf, a->data.data(), n);
  buf[n] = '\0';
  return n == a->data.size() ? 0 : 1;
}

void mxDestroyArray(mxArray* a) {
  on_host_thread();
  for (auto it = created().begin(); it != created().end(); ++it) {
    if (it->get() == a) {
      created().erase(it);
      ++destroyed;
      return;
    }
  }
  ++foreign;
}
bool mxIsEmpty(const mxArray* a) { return count(a) == 0; }

int mexPrintf(const char* format, ...) {
  on_host_thread();
  va_list args;
  va_start(args, format);
  const std::string text = vformat(format, args);
  va_end(args);
  fake_mex::console() += text;
  return static_cast<int>(text.size());
}

void mexWarnMsgIdAndTxt(const char* id, const char* format, ...) {
  on_host_thread();
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  fake_mex::warnings().push_back({id, std::move(text)});
}

void mexErrMsgTxt(const char* text) {
  on_host_thread();
  // sink_alive() runs while the exception is being built, before unwinding destroys any guard of
  // the caller, so it tells whether a sink was still installed when the error was raised.
  throw fake_mex::HostError{"", text, sink_alive()};
}

void mexErrMsgIdAndTxt(const char* id, const char* format, ...) {
  on_host_thread();
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  throw fake_mex::HostError{id, std::move(text), sink_alive()};
}

bool utIsInterruptPending(void) {
  on_host_thread();
  // After interrupt_after(2) two polls return false and the third returns true, as do later ones
  // until the interrupt is cleared or reset.
  if (interrupt_countdown == 0) return true;
  --interrupt_countdown;
  return false;
}

bool utSetInterruptPending(bool pending) {
  on_host_thread();
  const bool was = interrupt_countdown == 0;
  interrupt_countdown = pending ? 0 : LONG_MAX;
  return was;
}

}  // extern "C"

namespace fake_mex {

std::string& console() {
  static std::string text;
  return text;
}

std::vector<Warning>& warnings() {
  static std::vector<Warning> list;
  return list;
}

int destroyed_arrays() { return destroyed; }
int foreign_destroys() { return foreign; }

void reset() {
  console().clear();
  warnings().clear();
  destroyed = 0;
  foreign = 0;
  // Frees what the binding left behind without counting it as destroyed; pointers from earlier
  // host calls end here.
  created().clear();
  host_thread() = std::this_thread::get_id();
  off_thread = 0;
  interrupt_countdown = LONG_MAX;
}

int off_thread_calls() { return off_thread; }

void interrupt_after(long n) { interrupt_countdown = n; }

// Unlike utIsInterruptPending, this looks without using up a poll.
bool interrupt_pending() { return interrupt_countdown == 0; }

std::unique_ptr<mxArray> matrix(mwSize m, mwSize n, std::vector<double> re,
                                std::vector<double> im) {
  // Not entered in created(): the caller owns it, and mxDestroyArray on it counts as foreign. An
  // empty im makes a real array.
  auto a = std::make_unique<mxArray>();
  a->dims = {m, n};
  a->re = std::move(re);
  a->im = std::move(im);
  return a;
}

std::unique_ptr<mxArray> text(const std::string& text) {
  auto a = std::make_unique<mxArray>();
  a->cls = mxCHAR_CLASS;
  a->dims = {1, text.size()};
  a->data.assign(text.begin(), text.end());
  return a;
}

std::unique_ptr<mxArray> string_object(const std::string& text) {
  // Starting from text() leaves the characters in data, where mexCallMATLAB finds them; the shape
  // then becomes 1 x 1, since one string is one element whatever its length.
  auto a = fake_mex::text(text);
  a->cls = mxUNKNOWN_CLASS;
  a->object_class = "string";
  a->dims = {1, 1};
  return a;
}

std::unique_ptr<mxArray> row(std::vector<double> re, std::vector<double> im) {
  // Read before re is moved from, which would lose its size.
  const mwSize n = re.size();
  return matrix(1, n, std::move(re), std::move(im));
}

std::vector<std::unique_ptr<mxArray>> usual_inputs() {
  std::vector<std::unique_ptr<mxArray>> in;
  in.push_back(row({0.5, 1.0}));
  in.push_back(scalar(2.0));
  in.push_back(scalar(0.5));
  in.push_back(scalar(0.0));
  in.push_back(scalar(0.0));
  in.push_back(scalar(15.0));
  return in;
}

std::unique_ptr<mxArray> scalar(double re, double im) {
  // A zero imaginary part gives a real array, for which mxGetPi returns null; a complex array with
  // a stored zero needs matrix().
  return im == 0.0 ? matrix(1, 1, {re}) : matrix(1, 1, {re}, {im});
}

std::unique_ptr<mxArray> of_class(mxClassID cls, mwSize m, mwSize n) {
  const mwSize count = m * n;
  // Every element is 1. Doubles go through matrix() because their values live in re; classes
  // without a case of their own, char and logical among them, get one byte per element.
  switch (cls) {
    case mxSINGLE_CLASS: return typed(cls, m, n, std::vector<float>(count, 1.0f));
    case mxINT8_CLASS: return typed(cls, m, n, std::vector<std::int8_t>(count, 1));
    case mxUINT8_CLASS: return typed(cls, m, n, std::vector<std::uint8_t>(count, 1));
    case mxINT16_CLASS: return typed(cls, m, n, std::vector<std::int16_t>(count, 1));
    case mxUINT16_CLASS: return typed(cls, m, n, std::vector<std::uint16_t>(count, 1));
    case mxINT32_CLASS: return typed(cls, m, n, std::vector<std::int32_t>(count, 1));
    case mxUINT32_CLASS: return typed(cls, m, n, std::vector<std::uint32_t>(count, 1));
    case mxINT64_CLASS: return typed(cls, m, n, std::vector<std::int64_t>(count, 1));
    case mxUINT64_CLASS: return typed(cls, m, n, std::vector<std::uint64_t>(count, 1));
    case mxDOUBLE_CLASS: return matrix(m, n, std::vector<double>(count, 1.0));
    default: return typed(cls, m, n, std::vector<unsigned char>(count, 1));
  }
}

}  // namespace fake_mex
