// The extension module kestrom._kestrom: one array call of the engine
// (evaluator/many.hpp) over inputs already broadcast to the result's shape.
//
// The Python layer (kestrom/_api.py) checks and broadcasts the arguments and
// turns what this module returns into values, warnings and exceptions; this
// module reads the inputs in place (any strides, a stride of 0 for a
// broadcast axis), runs the engine with the GIL released and writes the
// values into a buffer that becomes the result array without a copy.
#include "kestrom.hpp"  // before system headers: <signal.h> defines NSIG

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

using kestrom::Complex;
using Shape = std::vector<py::ssize_t>;

// One input read in place: its data and its strides in bytes over the
// result's shape, float64 or complex128.
struct Operand {
  const char* data = nullptr;
  bool complex = false;
  Shape strides;
};

Operand make_operand(const py::array& x, const Shape& shape, const char* name) {
  if (x.ndim() != static_cast<py::ssize_t>(shape.size())) {
    throw py::value_error(std::string(name) + ": not broadcast to the result's shape");
  }
  for (std::size_t d = 0; d < shape.size(); ++d) {
    if (x.shape(static_cast<py::ssize_t>(d)) != shape[d]) {
      throw py::value_error(std::string(name) + ": not broadcast to the result's shape");
    }
  }
  Operand op;
  if (x.dtype().is(py::dtype::of<double>())) {
    op.complex = false;
  } else if (x.dtype().is(py::dtype::of<std::complex<double>>())) {
    op.complex = true;
  } else {
    throw py::type_error(std::string(name) + ": float64 or complex128 expected");
  }
  op.data = static_cast<const char*>(x.data());
  op.strides.assign(x.strides(), x.strides() + x.ndim());
  return op;
}

// Reads one element; memcpy, since a view need not be aligned.
Complex read(const Operand& op, py::ssize_t offset) {
  double re = 0.0;
  double im = 0.0;
  std::memcpy(&re, op.data + offset, sizeof re);
  if (op.complex) std::memcpy(&im, op.data + offset + sizeof re, sizeof im);
  return {re, im};
}

// The byte offsets of element k (in C order) of the result in each operand.
class Offsets {
 public:
  Offsets(const Shape& shape, const std::vector<Operand>& ops) : shape_(shape), ops_(ops) {}

  // Operand op's offset of element k.
  py::ssize_t at(std::size_t op, std::size_t k) const {
    const Shape& strides = ops_[op].strides;
    py::ssize_t offset = 0;
    for (std::size_t d = shape_.size(); d-- > 0;) {
      const auto n = static_cast<std::size_t>(shape_[d]);
      offset += static_cast<py::ssize_t>(k % n) * strides[d];
      k /= n;
    }
    return offset;
  }

 private:
  const Shape& shape_;
  const std::vector<Operand>& ops_;
};

// The values, float64 while every one is real (where the inputs are all
// real), complex128 from the first one that is not, in element order.
// Values whose imaginary part is +0 may be stored on any thread, each in
// its own place (store_plain); every other one is put() on one thread, in
// element order, once those are stored.
class Output {
 public:
  Output(std::size_t count, bool real) : count_(count), real_(real) {
    buffer_.reset(new double[real ? count : 2 * count]());
  }

  // Stores v at k and says so if it is the same whenever it is stored: its
  // imaginary part +0, or the output complex from the start.
  bool store_plain(std::size_t k, Complex v) {
    if (real_) {
      if (v.imag() != 0.0 || std::signbit(v.imag())) return false;
      buffer_[k] = v.real();
      return true;
    }
    buffer_[2 * k] = v.real();
    buffer_[2 * k + 1] = v.imag();
    return true;
  }

  void put(std::size_t k, Complex v) {
    if (real_) {
      const bool both_nan = std::isnan(v.real()) && std::isnan(v.imag());
      if (v.imag() == 0.0 || both_nan) {
        buffer_[k] = v.real();
        return;
      }
      widen();
    }
    buffer_[2 * k] = v.real();
    buffer_[2 * k + 1] = v.imag();
  }

  // The buffer as an array of `shape`, which then owns it.
  py::array release(const Shape& shape) {
    double* p = buffer_.release();
    py::capsule owner(p, [](void* q) { delete[] static_cast<double*>(q); });
    if (real_) return py::array_t<double>(shape, p, owner);
    return py::array_t<std::complex<double>>(shape, reinterpret_cast<std::complex<double>*>(p),
                                             owner);
  }

 private:
  // The real values as complex ones; those not yet stored are stored later.
  void widen() {
    std::unique_ptr<double[]> wide(new double[2 * count_]);
    for (std::size_t i = 0; i < count_; ++i) {
      wide[2 * i] = buffer_[i];
      wide[2 * i + 1] = 0.0;
    }
    buffer_ = std::move(wide);
    real_ = false;
  }

  std::size_t count_;
  bool real_;
  std::unique_ptr<double[]> buffer_;
};

enum class Errors { raise, nan, warn };

// Stops and records kept in full for so many elements; the indices of all.
constexpr std::size_t KEPT = 100;

struct StoppedElement {
  std::size_t index;
  kestrom::Stop stop;
  std::vector<std::string> records;
};

struct Controls {
  int lnpfq = 0;
  int nterms = 0;
  int nsig = 15;
  bool function = false;
  bool regularized = false;
};

// The elements of the result as calls of the engine. Values go into the
// output in place on the threads that evaluate them; stops, records and
// values that are not plainly real come to the caller's thread in element
// order, and their values are put into the output after the run.
class ArrayCalls final : public kestrom::CallArray {
 public:
  ArrayCalls(const Shape& shape, std::size_t count, const std::vector<Operand>& ops,
             std::size_t p, std::size_t q, const Controls& controls, Errors errors,
             bool check_signals, Output& output)
      : count_(count), ops_(ops), p_(p), q_(q), controls_(controls), errors_(errors),
        check_signals_(check_signals), offsets_(shape, ops), output_(output) {}

  std::size_t size() const override { return count_; }

  void make(std::size_t k, kestrom::ManySlot& slot) const override {
    slot.parameters.resize(p_ + q_);
    for (std::size_t i = 0; i < p_ + q_; ++i) {
      slot.parameters[i] = read(ops_[1 + i], offsets_.at(1 + i, k));
    }
    kestrom::PfqCall& call = slot.call;
    call.a = {slot.parameters.data(), p_};
    call.b = {slot.parameters.data() + p_, q_};
    call.z = read(ops_[0], offsets_.at(0, k));
    call.lnpfq = controls_.lnpfq;
    call.nterms = controls_.nterms;
    call.nsig = controls_.nsig;
    call.function = controls_.function;
    call.regularized = controls_.regularized;
  }

  bool finish(std::size_t k, kestrom::ManySlot& slot) override {
    return output_.store_plain(k, slot.outcome.value);
  }

  bool deliver(std::size_t k, kestrom::ManySlot& slot) override {
    kestrom::PfqOutcome& out = slot.outcome;
    if (out.stop) {
      stopped_.push_back(k);
      if (stops_.size() < KEPT) stops_.push_back({k, std::move(*out.stop), std::move(out.records)});
      if (errors_ == Errors::raise) return false;
      const double nan = std::numeric_limits<double>::quiet_NaN();
      later_.push_back({k, {nan, nan}});
      return true;
    }
    if (!out.records.empty()) {
      warned_.push_back(k);
      if (warned_records_.size() < KEPT) warned_records_.push_back(std::move(out.records));
    }
    later_.push_back({k, out.value});
    return true;
  }

  // Python's signal handlers run on the main thread only, under the GIL:
  // looked at every POLL, so a run on the main thread ends within a moment
  // of Ctrl-C with the handler's exception (KeyboardInterrupt) pending.
  bool interrupted() override {
    if (!check_signals_) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_poll_ < POLL) return false;
    last_poll_ = now;
    py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() != 0) {
      signalled_ = true;
      return true;
    }
    return false;
  }

  // The delivered values into the output, in element order.
  void put_delivered() {
    for (const auto& [k, v] : later_) output_.put(k, v);
    later_.clear();
  }

  bool signalled() const { return signalled_; }
  std::vector<std::size_t>& stopped() { return stopped_; }
  std::vector<StoppedElement>& stops() { return stops_; }
  std::vector<std::size_t>& warned() { return warned_; }
  std::vector<std::vector<std::string>>& warned_records() { return warned_records_; }

 private:
  static constexpr std::chrono::milliseconds POLL{10};

  std::size_t count_;
  const std::vector<Operand>& ops_;
  std::size_t p_;
  std::size_t q_;
  Controls controls_;
  Errors errors_;
  bool check_signals_;
  Offsets offsets_;
  Output& output_;
  std::chrono::steady_clock::time_point last_poll_{};
  bool signalled_ = false;
  std::vector<std::pair<std::size_t, Complex>> later_;
  std::vector<std::size_t> stopped_;
  std::vector<StoppedElement> stops_;
  std::vector<std::size_t> warned_;
  std::vector<std::vector<std::string>> warned_records_;
};

const char* kind_name(kestrom::StopKind kind) {
  switch (kind) {
    case kestrom::StopKind::bad_argument: return "bad_argument";
    case kestrom::StopKind::divergent_series: return "divergent_series";
    case kestrom::StopKind::pole: return "pole";
    case kestrom::StopKind::out_of_range: return "out_of_range";
    case kestrom::StopKind::digit_limit: return "digit_limit";
    case kestrom::StopKind::exactness_bound: return "exactness_bound";
    case kestrom::StopKind::search_failure: return "search_failure";
    case kestrom::StopKind::slow_convergence: return "slow_convergence";
  }
  return "unknown";
}

// " at index 3" or " at index (1, 2)" for flat index k of `shape`; nothing
// for a scalar.
std::string place(std::size_t k, const Shape& shape) {
  if (shape.empty()) return {};
  std::vector<py::ssize_t> index(shape.size());
  for (std::size_t d = shape.size(); d-- > 0;) {
    index[d] = static_cast<py::ssize_t>(k % static_cast<std::size_t>(shape[d]));
    k /= static_cast<std::size_t>(shape[d]);
  }
  if (shape.size() == 1) return " at index " + std::to_string(index[0]);
  std::string s = " at index (";
  for (std::size_t d = 0; d < index.size(); ++d) s += (d ? ", " : "") + std::to_string(index[d]);
  return s + ")";
}

py::array index_array(const std::vector<std::size_t>& v) {
  py::array_t<py::ssize_t> a(static_cast<py::ssize_t>(v.size()));
  auto w = a.mutable_unchecked<1>();
  for (std::size_t i = 0; i < v.size(); ++i) w(static_cast<py::ssize_t>(i)) = static_cast<py::ssize_t>(v[i]);
  return a;
}

// evaluate(shape, z, a, b, lnpfq, nterms, nsig, function, regularized,
//          errors, threads, real, check_signals) -> dict
py::dict evaluate(const Shape& shape, const py::array& z, const std::vector<py::array>& a,
                  const std::vector<py::array>& b, int lnpfq, int nterms, int nsig, bool function,
                  bool regularized, const std::string& errors, unsigned threads, bool real,
                  bool check_signals) {
  std::vector<Operand> ops;
  ops.reserve(1 + a.size() + b.size());
  ops.push_back(make_operand(z, shape, "z"));
  for (const py::array& x : a) ops.push_back(make_operand(x, shape, "a"));
  for (const py::array& x : b) ops.push_back(make_operand(x, shape, "b"));
  Errors mode = Errors::raise;
  if (errors == "nan") {
    mode = Errors::nan;
  } else if (errors == "warn") {
    mode = Errors::warn;
  } else if (errors != "raise") {
    throw py::value_error("errors: 'raise', 'nan' or 'warn' expected");
  }
  std::size_t count = 1;
  for (py::ssize_t n : shape) count *= static_cast<std::size_t>(n);

  Controls controls;
  controls.lnpfq = lnpfq;
  controls.nterms = nterms;
  controls.nsig = nsig;
  controls.function = function;
  controls.regularized = regularized;
  Output output(count, real);
  ArrayCalls feed(shape, count, ops, a.size(), b.size(), controls, mode, check_signals, output);
  kestrom::ManyOptions options;
  options.threads = threads;
  options.end_at_first_stop = mode == Errors::raise;
  kestrom::ManyRun run;
  if (count > 0) {
    py::gil_scoped_release release;
    run = kestrom::evaluate_array(feed, options);
  }
  if (feed.signalled()) throw py::error_already_set();
  feed.put_delivered();

  py::dict result;
  py::list stops;
  for (StoppedElement& s : feed.stops()) {
    py::dict d;
    d["index"] = s.index;
    d["kind"] = kind_name(s.stop.kind());
    d["code"] = s.stop.code();
    d["records"] = s.records;
    d["message"] = s.stop.message(place(s.index, shape));
    stops.append(std::move(d));
  }
  result["stops"] = std::move(stops);
  result["stopped"] = index_array(feed.stopped());
  result["warned"] = index_array(feed.warned());
  result["warned_records"] = feed.warned_records();
  result["threads"] = run.threads;
  if (mode == Errors::raise && !feed.stopped().empty()) {
    result["value"] = py::none();
  } else {
    result["value"] = output.release(shape);
  }
  return result;
}

}  // namespace

PYBIND11_MODULE(_kestrom, m) {
  m.doc() = "The engine of kestrom under its Python layer (see the package kestrom).";
  m.def("evaluate", &evaluate, py::arg("shape"), py::arg("z"), py::arg("a"), py::arg("b"),
        py::arg("lnpfq"), py::arg("nterms"), py::arg("nsig"), py::arg("function"),
        py::arg("regularized"), py::arg("errors"), py::arg("threads"), py::arg("real"),
        py::arg("check_signals"));
  m.def("thread_count", [](unsigned requested) { return kestrom::thread_count(requested); },
        py::arg("requested") = 0u);
#ifdef KESTROM_VERSION
  m.attr("version") = KESTROM_VERSION;
#else
  m.attr("version") = "unknown";
#endif
}
