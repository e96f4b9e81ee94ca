// Evaluates 2F1(0.5, 1; 2; 0.5 + 0.2i) and a divergent 3F2 through the
// public headers alone, then both again as one list on several threads;
// exit status 0 when all come out as documented.
// <signal.h> first: its macro NSIG must not touch the public headers.
#include <signal.h>

#include <kestrom/kestrom.hpp>

#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

int main() {
  int failures = 0;
  auto check = [&failures](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "consumer: %s\n", what);
      ++failures;
    }
  };

  std::vector<std::string> records;
  kestrom::SinkGuard guard([&records](std::string_view line) { records.emplace_back(line); });

  const kestrom::Complex a[3] = {{0.5, 0.0}, {1.0, 0.0}, {1.0, 0.0}};
  const kestrom::Complex b[2] = {{2.0, 0.0}, {2.0, 0.0}};
  kestrom::Complex z(0.5, 0.2);
  int nsig = 15;
  const kestrom::Complex f = kestrom::pfq(a, b, 2, 1, z, 0, 0, nsig);
  // mpmath (tests/data/pfq_reference.csv, "2F1 example")
  const kestrom::Complex want(1.1548754176934946, 0.093146081971002131);
  check(std::abs(f - want) < 1e-10 * std::abs(want), "2F1 value");
  check(records.empty(), "records for a plain value");

  kestrom::Complex far(1.5, 0.0);
  try {
    (void)kestrom::pfq(a, b, 3, 2, far, 0, 0, nsig);
    check(false, "no stop for a divergent series");
  } catch (const kestrom::Stop& stop) {
    check(stop.kind() == kestrom::StopKind::divergent_series, "kind of the stop");
    check(!stop.has_code(), "stop code");
    check(stop.records() == records, "records carried by the stop");
    check(stop.message() ==
              "evaluation stopped: series does not converge (IP= 3 IQ= 2 AND ABS(Z)= "
              "0.15000E+01 WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE)",
          "message of the stop");
  }

  // The same two calls through pfq_many: the first value, then the stop,
  // its records captured with it and none written to the sink.
  records.clear();
  std::vector<kestrom::PfqCall> calls(2);
  calls[0].a = std::span<const kestrom::Complex>(a, 2);
  calls[0].b = std::span<const kestrom::Complex>(b, 1);
  calls[0].z = kestrom::Complex(0.5, 0.2);
  calls[1].a = a;
  calls[1].b = b;
  calls[1].z = far;
  kestrom::ManyOptions options;
  options.threads = 2;
  const std::vector<kestrom::PfqOutcome> out = kestrom::pfq_many(calls, options);
  check(out.size() == 2 && !out[0].stopped() && out[0].value == f, "pfq_many value");
  check(out.size() == 2 && out[1].stopped() &&
            out[1].stop->kind() == kestrom::StopKind::divergent_series &&
            out[1].records == out[1].stop->records(),
        "pfq_many stop");
  check(records.empty(), "pfq_many wrote to the sink");

  if (failures == 0) std::puts("consumer: ok");
  return failures == 0 ? 0 : 1;
}
