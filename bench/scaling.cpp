// Scaling of many evaluations over threads, in process: a 10 000-element z
// of 2F1(0.5, 1.5; 2.25; z) on a grid in |z| < 0.9 evaluated with 1, 2, 4,
// 8 and every thread; and calls of 1, 3 and 10 elements against the plain
// loop over pfq that evaluated an array before (one thread, no capture).
//   scaling [--repetitions N] [--threads LIST]
// Prints tab-separated lines: "array <threads> <median s>" and
// "small <elements> <median µs engine> <median µs loop>".
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/io.hpp"
#include "common/stop.hpp"
#include "evaluator/many.hpp"
#include "evaluator/pfq.hpp"

namespace {

using kestrom::Complex;
using Clock = std::chrono::steady_clock;

const Complex A[2] = {{0.5, 0.0}, {1.5, 0.0}};
const Complex B[1] = {{2.25, 0.0}};

// n points spread over the disc |z| < 0.9 (a spiral, so every element differs).
std::vector<Complex> grid(std::size_t n) {
  std::vector<Complex> z(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double r = 0.9 * std::sqrt((static_cast<double>(k) + 0.5) / static_cast<double>(n));
    const double t = 2.399963229728653 * static_cast<double>(k);
    z[k] = std::polar(r, t);
  }
  return z;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The engine over z with `threads` threads; seconds.
double engine_time(const std::vector<Complex>& z, unsigned threads) {
  std::vector<kestrom::PfqCall> calls(z.size());
  for (std::size_t k = 0; k < z.size(); ++k) {
    calls[k].a = A;
    calls[k].b = B;
    calls[k].z = z[k];
  }
  kestrom::ManyOptions options;
  options.threads = threads;
  options.end_at_first_stop = true;
  const auto t0 = Clock::now();
  const std::vector<kestrom::PfqOutcome> out = kestrom::pfq_many(calls, options);
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  if (out.size() != z.size()) std::abort();
  return s;
}

// The loop over pfq on the caller's thread, records to a sink; seconds.
double loop_time(const std::vector<Complex>& z) {
  std::vector<Complex> result(z.size());
  std::size_t records = 0;
  kestrom::SinkGuard sink([&records](std::string_view) { ++records; });
  const auto t0 = Clock::now();
  for (std::size_t k = 0; k < z.size(); ++k) {
    Complex zk = z[k];
    int nsig = 15;
    result[k] = kestrom::pfq(A, B, 2, 1, zk, 0, 0, nsig);
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 5;
  std::vector<unsigned> threads = {1, 2, 4, 8, kestrom::available_cpus()};
  for (int k = 1; k + 1 < argc; k += 2) {
    if (std::strcmp(argv[k], "--repetitions") == 0) repetitions = std::atoi(argv[k + 1]);
    if (std::strcmp(argv[k], "--threads") == 0) {
      threads.clear();
      std::string list = argv[k + 1];
      for (std::size_t p = 0; p < list.size();) {
        threads.push_back(static_cast<unsigned>(std::atoi(list.c_str() + p)));
        const std::size_t comma = list.find(',', p);
        p = comma == std::string::npos ? list.size() : comma + 1;
      }
    }
  }

  // The thread counts interleaved, repetition by repetition, so that a
  // change in the machine's load reaches all of them alike.
  const std::vector<Complex> z = grid(10000);
  std::vector<std::vector<double>> s(threads.size());
  for (int r = 0; r < repetitions; ++r) {
    for (std::size_t i = 0; i < threads.size(); ++i) s[i].push_back(engine_time(z, threads[i]));
  }
  for (std::size_t i = 0; i < threads.size(); ++i) {
    std::printf("array\t%u\t%.6f\n", threads[i], median(s[i]));
  }
  std::fflush(stdout);

  // Small calls: many repetitions each, interleaved, medians in µs.
  for (std::size_t n : {1u, 3u, 10u}) {
    const std::vector<Complex> zs(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<double> engine, loop;
    for (int r = 0; r < 200 * repetitions; ++r) {
      engine.push_back(engine_time(zs, 0) * 1e6);
      loop.push_back(loop_time(zs) * 1e6);
    }
    std::printf("small\t%zu\t%.2f\t%.2f\n", n, median(engine), median(loop));
  }
  return 0;
}
