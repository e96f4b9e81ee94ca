// Runs one call of the evaluator (pfq) or of the summation engine (hyper)
// with its records captured: the harness of every test that evaluates, and
// of the pfq fuzz target (it needs no test framework).
//
// The evaluator's headers come first: <signal.h>, which gtest brings in,
// defines a macro NSIG that would replace their parameter name.
#pragma once

#include "common/io.hpp"
#include "common/stop.hpp"
#include "common/types.hpp"
#include "evaluator/pfq.hpp"
#include "summation/hyper.hpp"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrom::testing {

// More parameters than the evaluator accepts: the lists are padded to this
// many, so that IP or IQ above ten is refused with valid storage behind it.
inline constexpr int MAX_DRAWN = 12;

struct Call {
  std::vector<Complex> a;
  std::vector<Complex> b;
  Complex z;
  int lnpfq = 0;
  int nterms = 0;
  int nsig = 15;
  // IP and IQ as passed, when they are not the sizes of a and b.
  std::optional<int> ip = {};
  std::optional<int> iq = {};

  int IP() const { return ip.value_or(static_cast<int>(a.size())); }
  int IQ() const { return iq.value_or(static_cast<int>(b.size())); }
};

struct Outcome {
  Complex value;
  bool stopped = false;
  StopKind kind{};                        // of a stop
  std::string code;                       // of a stop
  std::string message;                    // of a stop: Stop::message()
  std::vector<std::string> stop_records;  // of a stop: Stop::records()
  bool other_thrown = false;              // anything but a Stop
  std::string other_exception;            // its what()
  std::vector<std::string> records;       // the records written (the first 64)
  Complex z_after;                        // the caller's Z after the call
  int nsig_after = 0;                     // the caller's NSIG after the call

  // A stop carries the records it wrote: the last ones written.
  bool stop_carries_its_records() const {
    return !stop_records.empty() && stop_records.size() <= records.size() &&
           std::equal(stop_records.rbegin(), stop_records.rend(), records.rbegin());
  }
};

enum class Entry { hyper, pfq };

// Records beyond this many are not kept: a call writes a few dozen at most.
inline constexpr std::size_t MAX_RECORDS = 64;

inline Outcome run(const Call& c, Entry entry = Entry::hyper) {
  Outcome o;
  std::vector<Complex> a = c.a, b = c.b;
  a.resize(std::max<std::size_t>(a.size(), MAX_DRAWN));
  b.resize(std::max<std::size_t>(b.size(), MAX_DRAWN));
  Complex z = c.z;
  int nsig = c.nsig;
  {
    SinkGuard guard([&o](std::string_view line) {
      if (o.records.size() < MAX_RECORDS) o.records.emplace_back(line);
    });
    try {
      o.value = entry == Entry::hyper
                    ? hyper(a.data(), b.data(), c.IP(), c.IQ(), z, c.lnpfq, c.nterms, nsig)
                    : pfq(a.data(), b.data(), c.IP(), c.IQ(), z, c.lnpfq, c.nterms, nsig);
    } catch (const Stop& s) {
      o.stopped = true;
      o.kind = s.kind();
      o.code = s.code();
      o.message = s.message();
      o.stop_records = s.records();
    } catch (const std::exception& e) {
      o.other_thrown = true;
      o.other_exception = e.what();
    } catch (...) {
      o.other_thrown = true;
      o.other_exception = "(not a std::exception)";
    }
  }
  o.z_after = z;
  o.nsig_after = nsig;
  return o;
}

using Records = std::vector<std::string>;

}  // namespace kestrom::testing
