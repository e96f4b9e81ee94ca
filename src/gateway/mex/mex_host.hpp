// What the plug-in's entry points share of the host's C interface (mex.h):
// the error raised after a call's C++ objects are gone (and the exceptions
// that become one), the classes read as numbers, an input's data read in
// place or through a double copy, and the host's interrupt flag. Each entry
// point is one translation unit of its own module.
#pragma once

#include "mex.h"

#include <dlfcn.h>

#include <csignal>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>

namespace kestrom_host {

// A host error to raise once the call's C++ objects are gone.
struct HostError {
  const char* id;
  char text[1024];
};

#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
inline bool report(HostError& error, const char* id, const char* format, ...) {
  error.id = id;
  va_list args;
  va_start(args, format);
  std::vsnprintf(error.text, sizeof error.text, format, args);
  va_end(args);
  return false;
}

// body(), which reports into error; an exception it throws becomes the
// error it stands for.
template <typename Body>
bool guarded(HostError& error, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return report(error, "kestrom:memory", "out of memory for the local copies");
  } catch (const std::exception& e) {
    return report(error, "kestrom:internal", "%s", e.what());
  } catch (...) {
    return report(error, "kestrom:internal", "unexpected failure");
  }
}

// The classes the host's numeric functions accept: every numeric class and
// logical, as full arrays; not char, cell, struct, sparse or objects.
inline bool numeric_class(const mxArray* a) {
  if (mxIsSparse(a)) return false;
  switch (mxGetClassID(a)) {
    case mxDOUBLE_CLASS: case mxSINGLE_CLASS: case mxLOGICAL_CLASS:
    case mxINT8_CLASS: case mxUINT8_CLASS: case mxINT16_CLASS: case mxUINT16_CLASS:
    case mxINT32_CLASS: case mxUINT32_CLASS: case mxINT64_CLASS: case mxUINT64_CLASS:
      return true;
    default:
      return false;
  }
}

template <typename T>
void widen(const void* from, double* to, std::size_t count) {
  const T* p = static_cast<const T*>(from);
  for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<double>(p[i]);
}

// Converts count elements of class cls to double, as the host's double()
// does (integers exactly up to 2^53, then to the nearest double; logical 0/1).
inline void to_double(mxClassID cls, const void* from, double* to, std::size_t count) {
  switch (cls) {
    case mxSINGLE_CLASS: widen<float>(from, to, count); break;
    case mxINT8_CLASS: widen<std::int8_t>(from, to, count); break;
    case mxUINT8_CLASS: widen<std::uint8_t>(from, to, count); break;
    case mxINT16_CLASS: widen<std::int16_t>(from, to, count); break;
    case mxUINT16_CLASS: widen<std::uint16_t>(from, to, count); break;
    case mxINT32_CLASS: widen<std::int32_t>(from, to, count); break;
    case mxUINT32_CLASS: widen<std::uint32_t>(from, to, count); break;
    case mxINT64_CLASS: widen<std::int64_t>(from, to, count); break;
    case mxUINT64_CLASS: widen<std::uint64_t>(from, to, count); break;
    default: {  // mxLOGICAL_CLASS, the one other class numeric_class accepts
      const mxLogical* p = static_cast<const mxLogical*>(from);
      for (std::size_t i = 0; i < count; ++i) to[i] = p[i] ? 1.0 : 0.0;
    }
  }
}

// An input's data. Read before any of its sizes is asked for: Octave 7 loses
// the cached dimensions of a complex input when mxGetPi converts it to
// separate parts after they were queried (16 bytes a call).
struct HostData {
  mxClassID cls;
  const double* pr = nullptr;  // double data, in place or the copy's
  const double* pi = nullptr;  // null for real data
  const void* data = nullptr;  // the real and imaginary data of another class
  const void* imag = nullptr;
};

// complex: whether the input may have an imaginary part.
inline HostData host_data(const mxArray* a, bool complex) {
  HostData d;
  d.cls = mxGetClassID(a);
  if (d.cls == mxDOUBLE_CLASS) {
    d.pr = mxGetPr(a);
    d.pi = complex ? mxGetPi(a) : nullptr;
  } else {
    d.data = mxGetData(a);
    d.imag = complex && d.cls != mxLOGICAL_CLASS ? mxGetImagData(a) : nullptr;
  }
  return d;
}

// The data of an input of another class than double, as an m x n double
// copy (the host frees it when the call ends).
inline void copy_to_double(HostData& d, std::size_t m, std::size_t n, bool complex) {
  mxArray* copy = mxCreateDoubleMatrix(m, n, d.imag ? mxCOMPLEX : mxREAL);
  to_double(d.cls, d.data, mxGetPr(copy), m * n);
  if (d.imag) to_double(d.cls, d.imag, mxGetPi(copy), m * n);
  d.pr = mxGetPr(copy);
  d.pi = complex ? mxGetPi(copy) : nullptr;
}

// The host's interrupt (Ctrl-C) flag. Neither host declares it in mex.h, so
// both are looked up at run time: MATLAB's utIsInterruptPending and
// utSetInterruptPending, Octave's octave_interrupt_state (> 0: pending). A
// host with neither is never interrupted. Used on the host's thread only.
struct HostInterrupt {
  using Pending = bool (*)();
  using SetPending = bool (*)(bool);

  static void* find(const char* c_name, const char* cxx_name) {
    void* f = dlsym(RTLD_DEFAULT, c_name);
    return f != nullptr ? f : dlsym(RTLD_DEFAULT, cxx_name);
  }

  static const HostInterrupt& get() {
    static const HostInterrupt h{
        find("utIsInterruptPending", "_Z20utIsInterruptPendingv"),
        find("utSetInterruptPending", "_Z21utSetInterruptPendingb"),
        dlsym(RTLD_DEFAULT, "octave_interrupt_state")};
    return h;
  }

  bool pending() const {
    if (matlab_pending != nullptr) return reinterpret_cast<Pending>(matlab_pending)();
    if (octave_state != nullptr) return *static_cast<volatile std::sig_atomic_t*>(octave_state) > 0;
    return false;
  }

  // The interrupt is answered by the kestrom:interrupted error, which the
  // caller may catch: it is no longer pending.
  void clear() const {
    if (matlab_pending != nullptr) {
      if (matlab_set != nullptr) reinterpret_cast<SetPending>(matlab_set)(false);
    } else if (octave_state != nullptr) {
      *static_cast<volatile std::sig_atomic_t*>(octave_state) = 0;
    }
  }

  void* matlab_pending;
  void* matlab_set;
  void* octave_state;
};

}  // namespace kestrom_host
