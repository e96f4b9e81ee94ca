// The contract of one pfq call, whatever its input: it returns a finite value,
// or a logarithm whose real part may be -inf (a zero sum), or it throws
// kestrom::Stop carrying the records it wrote. Nothing else may happen, and
// the caller's Z and NSIG change only as the evaluator documents (a part of
// Z set to zero, NSIG lowered). Shared by the randomized property test and
// the libFuzzer target.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/call.hpp"

namespace kestrom::robustness {

using testing::Call;
using testing::MAX_DRAWN;
using testing::Outcome;

// A call with room for MAX_DRAWN parameters of each kind, none of them
// passed yet (IP = IQ = 0): the drawn calls fill what they pass.
inline Call drawn_call() {
  Call c;
  c.a.resize(MAX_DRAWN);
  c.b.resize(MAX_DRAWN);
  c.ip = 0;
  c.iq = 0;
  return c;
}

inline bool same_or_zeroed(double before, double after) {
  return after == before || (after == 0.0 && !std::signbit(after)) ||
         (std::isnan(before) && std::isnan(after));
}

// Empty when the outcome keeps the contract, otherwise what broke.
inline std::string contract_violation(const Call& call, const Outcome& out) {
  if (out.other_thrown) return "threw something other than kestrom::Stop: " + out.other_exception;
  if (out.stopped) {
    if (out.records.empty()) return "stopped without writing any record";
    // Of the first 64 records, which are all that are kept.
    if (out.records.size() < testing::MAX_RECORDS && !out.stop_carries_its_records()) {
      return "the stop does not carry the last records it wrote";
    }
  } else if (call.lnpfq == 0) {
    if (!std::isfinite(out.value.real()) || !std::isfinite(out.value.imag())) {
      return "returned a value that is not finite";
    }
  } else {
    const double re = out.value.real();
    if (!std::isfinite(out.value.imag()) || !(std::isfinite(re) || re == -INFINITY)) {
      return "returned a logarithm that is neither finite nor -inf + finite i";
    }
  }
  if (!same_or_zeroed(call.z.real(), out.z_after.real()) ||
      !same_or_zeroed(call.z.imag(), out.z_after.imag())) {
    return "changed Z other than by setting a part to zero";
  }
  if (out.nsig_after > call.nsig) return "raised NSIG";
  return {};
}

// The call in a form that reproduces it exactly (hexadecimal doubles).
inline std::string describe(const Call& call) {
  auto num = [](const Complex& c) {
    char text[96];
    std::snprintf(text, sizeof text, "(%a, %a)", c.real(), c.imag());
    return std::string(text);
  };
  std::string s = "IP=" + std::to_string(call.IP()) + " IQ=" + std::to_string(call.IQ()) +
                  " LNPFQ=" + std::to_string(call.lnpfq) + " NTERMS=" +
                  std::to_string(call.nterms) + " NSIG=" + std::to_string(call.nsig) +
                  " Z=" + num(call.z) + " A=";
  for (int i = 0; i < call.IP() && i < static_cast<int>(call.a.size()); ++i) {
    s += num(call.a[static_cast<std::size_t>(i)]);
  }
  s += " B=";
  for (int j = 0; j < call.IQ() && j < static_cast<int>(call.b.size()); ++j) {
    s += num(call.b[static_cast<std::size_t>(j)]);
  }
  return s;
}

inline std::string describe(const Outcome& out) {
  std::string s;
  if (out.stopped) {
    s = "stop" + (out.code.empty() ? std::string() : " " + out.code);
  } else {
    char text[96];
    std::snprintf(text, sizeof text, "value (%.17g, %.17g)", out.value.real(), out.value.imag());
    s = text;
  }
  for (const std::string& r : out.records) s += "\n  |" + r;
  return s;
}

}  // namespace kestrom::robustness
