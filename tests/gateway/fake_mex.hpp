// A substitute for the host's C interface, just the functions the binding
// uses, over a simple array type, so unit tests drive mexFunction without a
// host. The host's error functions throw fake_mex::HostError.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using mwSize = std::size_t;
using mxLogical = unsigned char;
enum mxComplexity { mxREAL = 0, mxCOMPLEX = 1 };
enum mxClassID {
  mxUNKNOWN_CLASS, mxCELL_CLASS, mxSTRUCT_CLASS, mxLOGICAL_CLASS, mxCHAR_CLASS,
  mxVOID_CLASS, mxDOUBLE_CLASS, mxSINGLE_CLASS, mxINT8_CLASS, mxUINT8_CLASS,
  mxINT16_CLASS, mxUINT16_CLASS, mxINT32_CLASS, mxUINT32_CLASS, mxINT64_CLASS,
  mxUINT64_CLASS, mxFUNCTION_CLASS
};

// A double array keeps its parts in re and im; any other class in the bytes
// of its element type, in data and imag (mxGetPr gives null for those).
struct mxArray {
  mxClassID cls = mxDOUBLE_CLASS;
  const char* object_class = nullptr;  // the class name of an object (mxUNKNOWN_CLASS)
  bool sparse = false;
  std::vector<mwSize> dims{0, 0};
  std::vector<double> re;
  std::vector<double> im;  // empty for real data
  std::vector<unsigned char> data;
  std::vector<unsigned char> imag;
};

extern "C" {
mwSize mxGetM(const mxArray* a);
mwSize mxGetN(const mxArray* a);
mwSize mxGetNumberOfDimensions(const mxArray* a);
const mwSize* mxGetDimensions(const mxArray* a);
int mxSetDimensions(mxArray* a, const mwSize* dims, mwSize ndims);
double* mxGetPr(const mxArray* a);
double* mxGetPi(const mxArray* a);
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity flag);
bool mxIsDouble(const mxArray* a);
bool mxIsSparse(const mxArray* a);
mxClassID mxGetClassID(const mxArray* a);
void* mxGetData(const mxArray* a);
void* mxGetImagData(const mxArray* a);
bool mxIsEmpty(const mxArray* a);
bool mxIsChar(const mxArray* a);
const char* mxGetClassName(const mxArray* a);
// Only "char" of a "string" object (its text in data) is known here.
int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name);
int mxGetString(const mxArray* a, char* buf, mwSize buflen);
void mxDestroyArray(mxArray* a);
int mexPrintf(const char* format, ...);
void mexWarnMsgIdAndTxt(const char* id, const char* format, ...);
void mexErrMsgTxt(const char* text);
void mexErrMsgIdAndTxt(const char* id, const char* format, ...);

// MATLAB's interrupt query and its reset, which the binding looks up at run time.
bool utIsInterruptPending(void);
bool utSetInterruptPending(bool pending);

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
const char* mexVersion(void);
}

namespace fake_mex {

// What the host's error functions raise: the identifier ("" from
// mexErrMsgTxt) and the message.
struct HostError {
  std::string id;
  std::string message;
  // Whether unit 6 was still routed somewhere when the error was raised: a
  // host that leaves by longjmp would skip the guard's destructor.
  bool sink_alive = false;
};

// Everything mexPrintf wrote since the last reset().
std::string& console();

// The warnings mexWarnMsgIdAndTxt issued since the last reset(), in order.
struct Warning {
  std::string id;
  std::string message;
};
std::vector<Warning>& warnings();

// Arrays the binding created and destroyed since the last reset(), and
// destroyed arrays it had not created (none, when all is well).
int destroyed_arrays();
int foreign_destroys();

// Forgets the console and frees every array the binding created; the
// calling thread becomes the host's thread, and no interrupt is pending.
void reset();

// Calls of the host interface from a thread other than the host's since the
// last reset().
int off_thread_calls();

// utIsInterruptPending answers true from its (n+1)-th question on, until
// utSetInterruptPending(false).
void interrupt_after(long n);
bool interrupt_pending();

// A real or complex double matrix (column order); re and im of m*n values.
std::unique_ptr<mxArray> matrix(mwSize m, mwSize n, std::vector<double> re,
                                std::vector<double> im = {});
std::unique_ptr<mxArray> scalar(double re, double im = 0.0);
// A char row holding `text`, as the host passes a name; and a MATLAB
// string object holding it.
std::unique_ptr<mxArray> text(const std::string& text);
std::unique_ptr<mxArray> string_object(const std::string& text);
// A 1 x n row.
std::unique_ptr<mxArray> row(std::vector<double> re, std::vector<double> im = {});
// The six inputs of an ordinary call: a = [0.5 1], b = 2, z = 0.5, lnpfq 0,
// nterms 0, nsig 15.
std::vector<std::unique_ptr<mxArray>> usual_inputs();
// An array of another class, every element one.
std::unique_ptr<mxArray> of_class(mxClassID cls, mwSize m, mwSize n);

// An m x n array of class cls with elements of type T (column order).
template <typename T>
std::unique_ptr<mxArray> typed(mxClassID cls, mwSize m, mwSize n, const std::vector<T>& re,
                               const std::vector<T>& im = {}) {
  auto a = std::make_unique<mxArray>();
  a->cls = cls;
  a->dims = {m, n};
  a->data.resize(re.size() * sizeof(T));
  if (!re.empty()) std::memcpy(a->data.data(), re.data(), a->data.size());
  a->imag.resize(im.size() * sizeof(T));
  if (!im.empty()) std::memcpy(a->imag.data(), im.data(), a->imag.size());
  return a;
}

}  // namespace fake_mex
