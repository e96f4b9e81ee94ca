#!/usr/bin/env bash
# Speed benchmark: every case of bench/cases.hpp timed, in one run, for our
# pfq, Arb's double wrappers, Boost.Math (real cases) and the naive complex
# double series with the same number of terms.
#   scripts/bench.sh [Google Benchmark flags, e.g. --benchmark_filter=2f1]
#   BEFORE=<commit> scripts/bench.sh   also times our pfq at that commit, in
#     the same session (built from git archive in a temporary folder outside
#     the repository; both timed in five alternating rounds before this
#     run), for a column today/before.
# Prints the Markdown table and writes it to bench/results/speed.md; the
# benchmark's own progress goes to build/bench/bench_pfq.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench

jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" --target bench_pfq >/dev/null

before_args=()
if [ -n "${BEFORE:-}" ]; then
  bdir=$(mktemp -d /tmp/kestrom-before.XXXXXX)
  mkdir -p "$bdir/src"
  git archive "$BEFORE" | tar -x -C "$bdir/src"
  cmake -S "$bdir/src" -B "$bdir/build" -DCMAKE_BUILD_TYPE=Release -DKESTROM_BUILD_BENCH=ON \
    -DKESTROM_BUILD_TESTS=OFF >/dev/null
  cmake --build "$bdir/build" -j"$jobs" --target bench_pfq >/dev/null
  # One line "name µs" per repetition of each of our cases, for the
  # benchmark binary $1.
  time_ours() {
    "$1" --benchmark_filter='^ours/' --benchmark_repetitions=3 \
      --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 \
      --benchmark_out="$bdir/run.csv" --benchmark_out_format=csv >/dev/null 2>&1
    awk -F, '$1 ~ /^"ours\// && $1 !~ /_(mean|median|stddev|cv)"$/ {
      n = $1; gsub(/"|ours\//, "", n); print n, $4 }' "$bdir/run.csv"
  }
  # Five rounds, the earlier commit and this build in turn.
  : >"$bdir/before.txt"
  : >"$bdir/today.txt"
  for round in 1 2 3 4 5; do
    time_ours "$bdir/build/bench/bench_pfq" >>"$bdir/before.txt"
    time_ours build/bench/bench/bench_pfq >>"$bdir/today.txt"
  done
  before_args=(--before="$bdir/before.txt" --today="$bdir/today.txt")
fi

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
    --benchmark_min_time=0.1 --benchmark_color=false "${before_args[@]}" "$@" \
    2>build/bench/bench_pfq.log
} >"$out.new"
if [ -n "${BEFORE:-}" ]; then
  sed -i "s/CPU time per evaluation in µs/today\/before: our time over that of commit $BEFORE, both the median of 15 repetitions in five alternating rounds before this run. &/" "$out.new"
fi
mv "$out.new" "$out"
cat "$out"
