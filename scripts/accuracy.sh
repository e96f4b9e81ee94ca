#!/usr/bin/env bash
# Accuracy report: a fixed-seed grid of calls in twenty-one families, our pfq,
# Arb's double wrappers and Boost.Math (real calls) against Arb at 256 bits.
#   scripts/accuracy.sh
# Prints the Markdown tables and writes them to bench/results/accuracy.md,
# one line per call to bench/results/accuracy.csv, and the plot of relative
# error against |z| to docs/accuracy.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench

jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" --target accuracy >/dev/null

mkdir -p bench/results docs
{
  echo "Measured $(date -u +%Y-%m-%d) at commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)" \
       "on $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//');" \
       "Arb $(dpkg-query -W -f='${Version}' libflint-arb-dev), Boost $(dpkg-query -W -f='${Version}' libboost-dev)."
  echo
  build/bench/bench/accuracy bench/results/accuracy.csv
} | tee bench/results/accuracy.md
/usr/bin/python3 bench/plot_accuracy.py bench/results/accuracy.csv docs/accuracy.png >&2
