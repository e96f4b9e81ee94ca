// One call of the evaluator and the exact record of its outcome, shared by
// make_golden (which writes tests/data/golden/golden_bits.tsv) and the golden
// test (which runs every call of that file again and compares).
//
// A line of the file: name, entry (pfq or hyper), LNPFQ, NTERMS, NSIG, the
// lists a and b, z, then the outcome: "value" or "stop:<code>", the result,
// the caller's z and NSIG after the call, a fingerprint of the summation's
// arrays SUM, DENOM and NUM, and the records written, joined by '|'. Every
// double is written in hexadecimal (%a), so that equal text is equal bits.
//
// The evaluator's headers come first: <signal.h>, which gtest brings in,
// defines a macro NSIG that would replace their parameter name.
#pragma once

#include "common/stop.hpp"
#include "summation/storage.hpp"
#include "common/types.hpp"
#include "evaluator/pfq.hpp"
#include "summation/hyper.hpp"
#include "support/records.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace kestrom::golden {

struct GoldenCall {
  std::string name;
  std::string entry = "pfq";  // "pfq" or "hyper"
  int lnpfq = 0;
  int nterms = 0;
  int nsig = 15;
  std::vector<Complex> a;
  std::vector<Complex> b;
  Complex z;
};

inline std::string hex(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

inline std::string hex(Complex x) { return hex(x.real()) + ":" + hex(x.imag()); }

inline std::string hex_list(const std::vector<Complex>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + hex(v[i]);
  return s;
}

// FNV-1a over the bits of every element of the six arrays of the sum.
inline std::string arrays_fingerprint() {
  const HyperStorage& h = storage().hyper;
  std::uint64_t f = 1469598103934665603ULL;
  for (const DigitArray* d : {&h.SUMR, &h.SUMI, &h.DENOMR, &h.DENOMI, &h.NUMR, &h.NUMI}) {
    for (double x : d->v) {
      std::uint64_t u = 0;
      std::memcpy(&u, &x, sizeof u);
      for (int k = 0; k < 8; ++k) {
        f ^= (u >> (8 * k)) & 0xffU;
        f *= 1099511628211ULL;
      }
    }
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(f));
  return buf;
}

// The input fields of a line.
inline std::string input_fields(const GoldenCall& c) {
  std::ostringstream o;
  o << c.name << '\t' << c.entry << '\t' << c.lnpfq << '\t' << c.nterms << '\t' << c.nsig << '\t'
    << hex_list(c.a) << '\t' << hex_list(c.b) << '\t' << hex(c.z);
  return o.str();
}

// Runs the call and returns the outcome fields of its line.
inline std::string run_outcome(const GoldenCall& c) {
  std::vector<Complex> a = c.a;
  std::vector<Complex> b = c.b;
  Complex z = c.z;
  int nsig = c.nsig;
  const int ip = static_cast<int>(a.size());
  const int iq = static_cast<int>(b.size());
  std::string status = "value";
  Complex v(0.0, 0.0);
  testing::RecordCapture cap;
  try {
    v = c.entry == "hyper" ? hyper(a.data(), b.data(), ip, iq, z, c.lnpfq, c.nterms, nsig)
                           : pfq(a.data(), b.data(), ip, iq, z, c.lnpfq, c.nterms, nsig);
  } catch (const Stop& s) {
    status = "stop:" + s.code();
  }
  std::string records;
  for (std::size_t i = 0; i < cap.lines.size(); ++i) records += (i ? "|" : "") + cap.lines[i];
  std::ostringstream o;
  o << status << '\t' << hex(v) << '\t' << hex(z) << '\t' << nsig << '\t' << arrays_fingerprint()
    << '\t' << records;
  return o.str();
}

// Splits a line at its tabs.
inline std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> f;
  std::string cur;
  for (char ch : line) {
    if (ch == '\t') {
      f.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  f.push_back(cur);
  return f;
}

inline Complex parse_complex(const std::string& s) {
  const std::size_t colon = s.find(':');
  return {std::strtod(s.substr(0, colon).c_str(), nullptr),
          std::strtod(s.substr(colon + 1).c_str(), nullptr)};
}

inline std::vector<Complex> parse_list(const std::string& s) {
  std::vector<Complex> v;
  std::istringstream in(s);
  std::string item;
  while (in >> item) v.push_back(parse_complex(item));
  return v;
}

// The call of a line's first eight fields.
inline GoldenCall parse_call(const std::vector<std::string>& f) {
  GoldenCall c;
  c.name = f[0];
  c.entry = f[1];
  c.lnpfq = std::stoi(f[2]);
  c.nterms = std::stoi(f[3]);
  c.nsig = std::stoi(f[4]);
  c.a = parse_list(f[5]);
  c.b = parse_list(f[6]);
  c.z = parse_complex(f[7]);
  return c;
}

inline constexpr std::size_t INPUT_FIELDS = 8;

}  // namespace kestrom::golden
