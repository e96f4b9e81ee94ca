#!/usr/bin/env bash
# Speed benchmark: every case of bench/cases.hpp timed, in one run, for our
# pfq, Arb's double wrappers, Boost.Math (real cases) and the naive complex
# double series with the same number of terms.
#   scripts/bench.sh [Google Benchmark flags, e.g. --benchmark_filter=2f1]
# Prints the Markdown table and writes it to bench/results/speed.md; the
# benchmark's own progress goes to build/bench/bench_pfq.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench

jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" --target bench_pfq >/dev/null

mkdir -p bench/results
out=bench/results/speed.md
{
  echo "Measured $(date -u +%Y-%m-%d) at commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)" \
       "on $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//');" \
       "$(g++ --version | head -1), CMake Release;" \
       "Arb $(dpkg-query -W -f='${Version}' libflint-arb-dev), Boost $(dpkg-query -W -f='${Version}' libboost-dev)," \
       "Google Benchmark $(dpkg-query -W -f='${Version}' libbenchmark-dev)." \
       "CPU time per evaluation in µs, the median of 5 interleaved repetitions."
  echo
  build/bench/bench/bench_pfq --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.1 --benchmark_color=false "$@" 2>build/bench/bench_pfq.log
} | tee "$out"
