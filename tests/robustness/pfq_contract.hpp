// The contract of one pfq call, whatever its input: it returns a finite value,
// or a logarithm whose real part may be -inf (a zero sum), or it throws
// kestrom::Stop after writing its records. Nothing else may happen, and the
// caller's Z and NSIG change only as the evaluator documents (a part of Z set
// to zero, NSIG lowered). Shared by the randomized property test and the
// libFuzzer target.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "common/io.hpp"
#include "common/stop.hpp"
#include "common/types.hpp"
#include "evaluator/pfq.hpp"

namespace kestrom::robustness {

// Room for more parameters than the evaluator accepts, so that the refusal of
// IP or IQ above 10 is exercised with valid storage behind it.
inline constexpr int MAX_DRAWN = 12;

struct PfqCall {
  std::array<Complex, MAX_DRAWN> a{};
  std::array<Complex, MAX_DRAWN> b{};
  int ip = 0;
  int iq = 0;
  Complex z{};
  int lnpfq = 0;
  int nterms = 0;
  int nsig = 15;
};

struct PfqOutcome {
  bool stopped = false;
  std::string stop_code;
  std::vector<std::string> stop_records;  // Stop::records()
  std::string other_exception;  // what() of anything that is not a Stop
  bool other_thrown = false;
  Complex value{};
  Complex z_after{};
  int nsig_after = 0;
  std::vector<std::string> records;
};

// Evaluates the call with unit 6 captured.
inline PfqOutcome run_pfq(const PfqCall& call) {
  PfqOutcome out;
  SinkGuard guard([&out](std::string_view line) {
    if (out.records.size() < 64) out.records.emplace_back(line);
  });
  PfqCall local = call;
  try {
    out.value = pfq(local.a.data(), local.b.data(), local.ip, local.iq, local.z, local.lnpfq,
                    local.nterms, local.nsig);
  } catch (const Stop& s) {
    out.stopped = true;
    out.stop_code = s.code();
    out.stop_records = s.records();
  } catch (const std::exception& e) {
    out.other_thrown = true;
    out.other_exception = e.what();
  } catch (...) {
    out.other_thrown = true;
    out.other_exception = "(not a std::exception)";
  }
  out.z_after = local.z;
  out.nsig_after = local.nsig;
  return out;
}

inline bool same_or_zeroed(double before, double after) {
  return after == before || (after == 0.0 && !std::signbit(after)) ||
         (std::isnan(before) && std::isnan(after));
}

// Empty when the outcome keeps the contract, otherwise what broke.
inline std::string contract_violation(const PfqCall& call, const PfqOutcome& out) {
  if (out.other_thrown) return "threw something other than kestrom::Stop: " + out.other_exception;
  if (out.stopped) {
    if (out.records.empty()) return "stopped without writing any record";
    // The stop carries the records it wrote, the last ones written (of the
    // first 64, which are all that are kept).
    const std::vector<std::string>& carried = out.stop_records;
    if (carried.empty()) return "the stop carries no records";
    if (out.records.size() < 64 &&
        (carried.size() > out.records.size() ||
         !std::equal(carried.rbegin(), carried.rend(), out.records.rbegin()))) {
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
inline std::string describe(const PfqCall& call) {
  auto num = [](const Complex& c) {
    char text[96];
    std::snprintf(text, sizeof text, "(%a, %a)", c.real(), c.imag());
    return std::string(text);
  };
  std::string s = "IP=" + std::to_string(call.ip) + " IQ=" + std::to_string(call.iq) +
                  " LNPFQ=" + std::to_string(call.lnpfq) + " NTERMS=" +
                  std::to_string(call.nterms) + " NSIG=" + std::to_string(call.nsig) +
                  " Z=" + num(call.z) + " A=";
  for (int i = 0; i < call.ip && i < MAX_DRAWN; ++i) s += num(call.a[static_cast<std::size_t>(i)]);
  s += " B=";
  for (int j = 0; j < call.iq && j < MAX_DRAWN; ++j) s += num(call.b[static_cast<std::size_t>(j)]);
  return s;
}

inline std::string describe(const PfqOutcome& out) {
  std::string s;
  if (out.stopped) {
    s = "stop" + (out.stop_code.empty() ? std::string() : " " + out.stop_code);
  } else {
    char text[96];
    std::snprintf(text, sizeof text, "value (%.17g, %.17g)", out.value.real(), out.value.imag());
    s = text;
  }
  for (const std::string& r : out.records) s += "\n  |" + r;
  return s;
}

}  // namespace kestrom::robustness
