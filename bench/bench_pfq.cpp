// Times every case of the benchmark set for our pfq, Arb's double wrappers,
// Boost.Math (real cases) and the naive complex double series, in one run,
// then prints a Markdown table: the time per evaluation of each, the ratios
// ours/Arb, ours/Boost and ours/floor, and their medians over the set.
//
// Google Benchmark's own progress goes to standard error; the table goes to
// standard output. Any --benchmark_* flag is accepted (the script uses
// repetitions with random interleaving and takes the median per benchmark).
// --before=FILE adds a column today/before: FILE holds lines "name µs", the
// times of our pfq at an earlier commit taken in the same session (the
// median of a name's lines is its time); --today=FILE, lines of the same
// form for this build taken alternately with those, is then the numerator
// (else the times of this run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cases.hpp"
#include "peers.hpp"

#ifndef KESTROM_BENCH_PEERS_ONLY
#include "common/io.hpp"
#endif

namespace kb = kestrom::bench;

namespace {

// Per-benchmark CPU times (seconds per evaluation) and errors, as reported.
class Collector : public benchmark::ConsoleReporter {
 public:
  // Both maps are keyed by "implementation/case", such as "ours/" plus the case name. ReportRuns
  // fills them and main reads them once the run is over; seconds holds one entry per repetition.
  std::map<std::string, std::vector<double>> seconds;
  std::map<std::string, std::string> errors;

  void ReportRuns(const std::vector<Run>& runs) override {
    // The base class still prints its progress; the loop below only collects.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // The function name carries no repetition suffix, so all repetitions of a benchmark fall
      // under one key.
      const std::string name = run.run_name.function_name;
      if (run.error_occurred) {
        errors[name] = run.error_message;
        continue;
      }
      // Skips the aggregates that the library adds with repetitions. Otherwise its mean and
      // deviation would enter the median as if they were measured times.
      if (run.run_type != Run::RT_Iteration) continue;
      // The adjusted time is per iteration in the unit of the run. For microseconds the multiplier
      // is 1e6, so 2.5 becomes 2.5e-6 seconds.
      seconds[name].push_back(run.GetAdjustedCPUTime() /
                              benchmark::GetTimeUnitMultiplier(run.time_unit));
    }
  }
};

double median(std::vector<double> v) {
  if (v.empty()) return std::nan("");
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// f must hold exactly one conversion for a double. NaN and infinity become a dash, so missing
// times and ratios need no test at the call.
std::string fmt(const char* f, double x) {
  if (!std::isfinite(x)) return "—";
  char buf[64];
  std::snprintf(buf, sizeof buf, f, x);
  return buf;
}

// A time in microseconds with three significant figures.
std::string micros(double seconds) {
  if (!std::isfinite(seconds)) return "—";
  const double us = seconds * 1e6;
  if (us >= 100) return fmt("%.0f", us);
  if (us >= 10) return fmt("%.1f", us);
  if (us >= 1) return fmt("%.2f", us);
  return fmt("%.3f", us);
}

std::string ratio(double x) {
  // 12.3 prints as 12, 1.234 as 1.23, 0.5 as 0.500 and 0.004 as 4.0e-03. NaN fails every
  // comparison and reaches fmt, which prints the dash.
  return fmt(x >= 10 ? "%.0f" : x >= 1 ? "%.2f" : x >= 0.01 ? "%.3f" : "%.1e", x);
}

struct Prepared {
  kb::Case c;
  kb::SeriesPlan plan;
  // The sum of plan.terms over all series of the case, taken after any correction in main.
  long terms = 0;
  bool real = false;
  std::optional<kb::Reference> ref;
};

// The benchmarks keep pointers into set, so it must be complete before this call and must not be
// resized or destroyed until they have run.
void register_all(std::vector<Prepared>& set) {
  for (Prepared& p : set) {
    const kb::Problem* prob = &p.c.problem;
#ifndef KESTROM_BENCH_PEERS_ONLY
    benchmark::RegisterBenchmark(("ours/" + p.c.name).c_str(), [prob](benchmark::State& state) {
      kestrom::SinkGuard quiet([](std::string_view) {});
      // One untimed call decides whether the case can be measured at all. The text given to
      // SkipWithError goes through the collector's errors into the table cell.
      if (!kb::ours_value(*prob)) {
        state.SkipWithError("stop");
        return;
      }
      // DoNotOptimize makes the result count as used; without it the compiler could drop the call
      // being timed.
      for (auto _ : state) benchmark::DoNotOptimize(kb::ours_value(*prob));
    })->Unit(benchmark::kMicrosecond);
#endif
    benchmark::RegisterBenchmark(("arb/" + p.c.name).c_str(), [prob](benchmark::State& state) {
      if (!kb::arb_double(*prob)) {
        state.SkipWithError("unable");
        return;
      }
      for (auto _ : state) benchmark::DoNotOptimize(kb::arb_double(*prob));
    })->Unit(benchmark::kMicrosecond);
    // Complex cases get no Boost benchmark, and their cell shows n/a.
    if (p.real) {
      benchmark::RegisterBenchmark(("boost/" + p.c.name).c_str(),
                                   [prob](benchmark::State& state) {
                                     if (!kb::boost_pfq(*prob)) {
                                       state.SkipWithError("throws");
                                       return;
                                     }
                                     for (auto _ : state) benchmark::DoNotOptimize(kb::boost_pfq(*prob));
                                   })
          ->Unit(benchmark::kMicrosecond);
    }
    // The plan is built beforehand, so the floor times the summation alone, while the other three
    // start from the problem.
    const kb::SeriesPlan* plan = &p.plan;
    benchmark::RegisterBenchmark(("floor/" + p.c.name).c_str(), [plan](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(kb::naive_sum(*plan));
    })->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

// Per-case times (seconds) from a --before file.
std::map<std::string, std::vector<double>> read_before(const std::string& path) {
  // Reading ends at the first entry that is not a name followed by a number, and a file that
  // cannot be opened gives an empty map. Names must contain no spaces. Times become seconds to
  // match the collector; --today files are read here too.
  std::map<std::string, std::vector<double>> t;
  std::ifstream in(path);
  std::string name;
  double us = 0;
  while (in >> name >> us) t[name].push_back(us * 1e-6);
  return t;
}

int main(int argc, char** argv) {
  std::map<std::string, std::vector<double>> before, today;
  bool with_before = false;
  {
    // Removes the two options handled here from argv, since the library would reject them as
    // unrecognized. With --before=x followed by one library flag, that flag moves to argv[1] and
    // argc becomes 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
      if (std::strncmp(argv[i], "--before=", 9) == 0) {
        before = read_before(argv[i] + 9);
        with_before = true;
      } else if (std::strncmp(argv[i], "--today=", 8) == 0) {
        today = read_before(argv[i] + 8);
      } else {
        argv[kept++] = argv[i];
      }
    }
    argc = kept;
  }
  std::vector<Prepared> set;
  std::vector<std::string> recount;
  for (kb::Case& c : kb::benchmark_cases()) {
    Prepared p;
    p.c = c;
    p.plan = kb::series_plan(c.problem);
#ifndef KESTROM_BENCH_PEERS_ONLY
    // Where the loop's tables show how many terms it added, the floor sums
    // exactly that many.
    if (p.plan.series.size() == 1 && !p.plan.in_doubles && !kb::run_ours(c.problem).stopped) {
      // Reads the tables left by the run_ours call in the condition above, so no other evaluation
      // may come between them. With no count available the planned number stays.
      if (auto n = kb::observed_terms(p.plan.series[0])) {
        if (*n != p.plan.terms[0]) {
          recount.push_back("`" + c.name + "` " + std::to_string(p.plan.terms[0]) + " → " +
                            std::to_string(*n));
        }
        p.plan.terms[0] = *n;
      }
    }
#endif
    for (long t : p.plan.terms) p.terms += t;
    p.real = kb::is_real(c.problem);
    p.ref = kb::arb_reference(c.problem);
    set.push_back(std::move(p));
  }
  // Comes after the loop, when the elements of set have their final addresses.
  register_all(set);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  // Both streams of the reporter are redirected, so standard output holds nothing but the report.
  collector.SetOutputStream(&std::cerr);
  collector.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  auto time_of = [&](const std::string& impl, const std::string& name) {
    auto it = collector.seconds.find(impl + "/" + name);
    // A benchmark that was skipped or filtered out gives NaN. Its ratios are then NaN too, print
    // as dashes and stay out of the medians.
    return it == collector.seconds.end() ? std::nan("") : median(it->second);
  };
  auto failed = [&](const std::string& impl, const std::string& name) -> std::string {
    auto it = collector.errors.find(impl + "/" + name);
    return it == collector.errors.end() ? std::string() : it->second;
  };

  // The optional column appears in the heading, the separator and each row, and the three must
  // agree or the Markdown table breaks.
  std::cout << "| case | what | terms | ours µs | Arb µs | Boost µs | floor µs | ours/Arb | "
               "ours/Boost | ours/floor | "
            << (with_before ? "today/before | " : "") << "ours rel. err | Arb rel. err |\n"
            << "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|" << (with_before ? "--:|" : "")
            << "--:|--:|\n";
  std::vector<double> vs_arb, vs_boost, vs_floor, vs_before;
  std::string slowest_name;
  double slowest = 0;
  std::string worst_name;
  double worst = 0;
  for (const Prepared& p : set) {
    const std::string& n = p.c.name;
    const double ours = time_of("ours", n), arb = time_of("arb", n), boost = time_of("boost", n),
                 floor = time_of("floor", n);
    // An error text comes first, then n/a for Boost on a complex case, and only then the time.
    auto cell = [&](const std::string& impl, double t) {
      std::string e = failed(impl, n);
      if (!e.empty()) return e;
      if (impl == "boost" && !p.real) return std::string("n/a");
      return micros(t);
    };
    const double r_arb = ours / arb, r_boost = ours / boost, r_floor = ours / floor;
    if (std::isfinite(r_arb)) {
      vs_arb.push_back(r_arb);
      if (r_arb > worst) {
        worst = r_arb;
        worst_name = n;
      }
    }
    if (std::isfinite(r_boost)) vs_boost.push_back(r_boost);
    if (std::isfinite(r_floor)) vs_floor.push_back(r_floor);
    double r_before = std::nan("");
    if (with_before) {
      auto it = before.find(n);
      auto now = today.find(n);
      // Uses the --today times when they include this case, otherwise the time of this run. A case
      // absent from the --before file keeps a NaN ratio and shows a dash.
      const double t_now = now == today.end() ? ours : median(now->second);
      if (it != before.end()) r_before = t_now / median(it->second);
      if (std::isfinite(r_before)) {
        vs_before.push_back(r_before);
        if (r_before > slowest) {
          slowest = r_before;
          slowest_name = n;
        }
      }
    }
    std::string err_ours = "—", err_arb = "—";
    if (p.ref) {
#ifndef KESTROM_BENCH_PEERS_ONLY
      // Accuracy is measured with a fresh call outside the timing loops, and only when there is a
      // reference.
      kb::OursResult r = kb::run_ours(p.c.problem);
      if (!r.stopped) err_ours = fmt("%.0e", kb::relative_error(r.value, p.ref->value, p.c.problem.lnpfq));
#endif
      if (auto v = kb::arb_double(p.c.problem)) {
        err_arb = fmt("%.0e", kb::relative_error(*v, p.ref->value, p.c.problem.lnpfq));
      }
    }
    std::cout << "| `" << n << "` | " << kb::md(p.c.what) << " | " << p.terms << " | "
              << cell("ours", ours) << " | " << cell("arb", arb) << " | " << cell("boost", boost) << " | "
              << cell("floor", floor) << " | " << ratio(r_arb) << " | " << ratio(r_boost) << " | "
              << ratio(r_floor) << " | " << (with_before ? ratio(r_before) + " | " : "") << err_ours
              << " | " << err_arb << " |\n";
  }
  std::cout << "\n";
  // These are medians of the ratios per case, so a slow case weighs no more than a fast one.
  std::cout << "Median ours/Arb over " << vs_arb.size() << " cases: **" << ratio(median(vs_arb))
            << "**";
  if (!worst_name.empty()) std::cout << " (largest " << ratio(worst) << ", `" << worst_name << "`)";
  std::cout << ". Median ours/Boost over " << vs_boost.size() << " real cases: "
            << ratio(median(vs_boost)) << ". Median ours/floor over " << vs_floor.size()
            << " cases: " << ratio(median(vs_floor)) << ".";
  if (with_before) {
    std::cout << " Median today/before over " << vs_before.size() << " cases: **"
              << ratio(median(vs_before)) << "**";
    if (!slowest_name.empty()) std::cout << " (largest " << ratio(slowest) << ", `" << slowest_name << "`)";
    std::cout << ".";
  }
  std::cout << "\n\n";
  std::cout << "terms: the terms our summation added, read from its parameter tables after "
               "the call; for 0F0 and the two series at 1 - z of the 2F1 routes near z = 1, "
               "counted from exact partial sums with the same convergence test (the integer "
               "limit sums its series in 1 - z in doubles, the expansion around an integer "
               "sums the two series at forty nodes: there the floor is that of one series "
               "or of one node). The floor sums that many terms in "
               "complex double.";
  // Lists the cases where the count read from the tables replaced a different planned one.
  if (!recount.empty()) {
    std::cout << " Where the two counts differ (exact sums → tables):";
    for (const std::string& r : recount) std::cout << " " << r;
    std::cout << ".";
  }
  std::cout << "\n";
  return 0;
}
