#!/usr/bin/env bash
# Speed benchmark: every case of bench/cases.hpp timed, in one run, for our
# pfq, Arb's double wrappers, Boost.Math (real cases) and the naive complex
# double series with the same number of terms; then the scaling over threads.
#   scripts/bench.sh [Google Benchmark flags, e.g. --benchmark_filter=2f1]
#   scripts/bench.sh --scaling        (the scaling alone)
#   scripts/bench.sh --speed          (the speed table alone)
#   scripts/bench.sh --python         (the Python package against SciPy and
#     mpmath alone: bench/python_timing.py, bench/results/python.md)
#   BEFORE=<commit> scripts/bench.sh   also times our pfq at that commit, in
#     the same session (built from git archive in a temporary folder outside
#     the repository; both timed in five alternating rounds before this
#     run), for a column today/before.
# Prints the Markdown tables and writes them to bench/results/speed.md and
# bench/results/scaling.md (with scaling.tsv and the plot scaling.png); the
# benchmark's own progress goes to build/bench/bench_pfq.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench

scaling_only=0
speed_only=0
if [[ "${1:-}" == "--python" ]]; then
  jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j"$jobs" --target kestrom_python >/dev/null
  PYTHONPATH=build/bench/python /usr/bin/python3 bench/python_timing.py
  exit 0
elif [[ "${1:-}" == "--scaling" ]]; then
  scaling_only=1
  shift
elif [[ "${1:-}" == "--speed" ]]; then
  speed_only=1
  shift
fi

jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" --target bench_pfq bench_scaling kestrom_tool >/dev/null
if cmake --build --preset bench --target help | grep kestrom_mex >/dev/null; then
  cmake --build --preset bench --target kestrom_mex >/dev/null
fi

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
if [[ $scaling_only == 0 ]]; then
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
fi
[[ $speed_only == 1 ]] && exit 0

# Scaling over threads: the speed-up against one thread for 1, 2, 4, 8 and
# every CPU, for a 10 000-element z in process and through Octave and for a
# 100 000-line batch; and calls of 1, 3 and 10 elements against the plain
# loop over pfq on one thread. Medians; every run uses the CPUs alone while
# it lasts, but the machine may be shared.
cpus=$(nproc)
threads="1 2 4 8"
(( cpus > 8 )) && threads="$threads $cpus"
list=${threads// /,}
tsv=bench/results/scaling.tsv
: >"$tsv"
build/bench/bench/bench_scaling --repetitions 5 --threads "$list" | tee -a "$tsv"
if [[ -f build/bench/octave/kestrom_mex.mex ]] && command -v octave-cli >/dev/null; then
  octave-cli --norc --no-history --quiet --no-window-system --path build/bench/octave --path bench \
    --eval "scaling_octave ([${threads}])" | grep -v '^$' | tee -a "$tsv"
fi
batch=build/bench/batch_100000.txt
awk 'BEGIN { n = 100000; for (k = 0; k < n; ++k) { r = 0.9 * sqrt((k + 0.5) / n); t = 2.399963229728653 * k;
       printf "0.5 1.5 | 2.25 | %.6f%+.6fi\n", r * cos(t), r * sin(t) } }' >"$batch"
# The thread counts interleaved, run by run, as above.
declare -A times
for r in 1 2 3; do
  for t in $threads; do
    start=$(date +%s.%N)
    build/bench/tools/kestrom --batch --jobs "$t" <"$batch" >/dev/null
    times[$t]+="$(echo "$(date +%s.%N) - $start" | bc) "
  done
done
for t in $threads; do
  median=$(printf '%s\n' ${times[$t]} | sort -g | sed -n 2p)
  printf 'batch\t%s\t%s\n' "$t" "$median" | tee -a "$tsv"
done

md=bench/results/scaling.md
{
  echo "Measured $(date -u +%Y-%m-%d) at commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)" \
       "on $cpus CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'); medians" \
       "(5 runs in process and in Octave, 3 of the batch); load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
  echo
  echo "| threads | 10 000-element z, in process | speed-up | through Octave | speed-up | 100 000-line batch | speed-up |"
  echo "|--:|--:|--:|--:|--:|--:|--:|"
  for t in $threads; do
    row="| $t"
    for kind in array octave batch; do
      base=$(awk -v k="$kind" '$1 == k && $2 == 1 { print $3 }' "$tsv")
      s=$(awk -v k="$kind" -v t="$t" '$1 == k && $2 == t { print $3 }' "$tsv")
      if [[ -n "$s" && -n "$base" ]]; then
        row+=" | $(printf '%.3f s' "$s") | $(echo "scale=2; $base / $s" | bc)"
      else
        row+=" | — | —"
      fi
    done
    echo "$row |"
  done
  echo
  echo "| elements | evaluate_many µs | loop over pfq µs | ratio |"
  echo "|--:|--:|--:|--:|"
  awk '$1 == "small" { printf "| %d | %.2f | %.2f | %.3f |\n", $2, $3, $4, $3 / $4 }' "$tsv"
} | tee "$md"
/usr/bin/python3 bench/plot_scaling.py "$tsv" bench/results/scaling.png
