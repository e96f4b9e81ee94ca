#!/usr/bin/env bash
# Instructions per evaluation (callgrind) for every case of bench/cases.hpp,
# the first call of a process (cold) and a call after an identical one
# (warm), this tree against the commit BEFORE (default HEAD), both built in
# Release from git archive in temporary folders outside the repository (this
# side with the uncommitted changes of tracked files), and the median of the
# per-case ratios today/before.
#   BEFORE=<commit> scripts/instructions.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh instructions

before=${BEFORE:-HEAD}
work=$(mktemp -d /tmp/kestrom-instructions.XXXXXX)
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))

# build SIDE TREEISH: the library of TREEISH and the driver against it.
build() {
  mkdir -p "$work/$1"
  git archive "$2" | tar -x -C "$work/$1"
  cmake -S "$work/$1" -B "$work/$1/build" -DCMAKE_BUILD_TYPE=Release -DKESTROM_BUILD_TESTS=OFF >/dev/null
  cmake --build "$work/$1/build" -j"$jobs" --target kestrom >/dev/null
  g++ -std=c++20 -O2 -I"$work/$1/src" -I"$work/$1/bench" bench/instructions.cpp \
    "$work/$1/build/src/libkestrom.a" -lpthread -o "$work/$1/instructions"
}
build before "$before"
today=$(git stash create)  # the tracked files as they are now; empty when unchanged
build today "${today:-HEAD}"

count() {  # count BINARY CASE MODE
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='measured*' \
    --callgrind-out-file=/dev/null "$1" "$2" "$3" 2>&1 | sed -n 's/.*Collected : *//p'
}
printf 'case\tcold before\tcold today\twarm before\twarm today\n' >"$work/counts.tsv"
for c in $("$work/today/instructions"); do
  printf '%s\t%s\t%s\t%s\t%s\n' "$c" \
    "$(count "$work/before/instructions" "$c" cold)" "$(count "$work/today/instructions" "$c" cold)" \
    "$(count "$work/before/instructions" "$c" warm)" "$(count "$work/today/instructions" "$c" warm)" \
    >>"$work/counts.tsv"
done
python3 - "$work/counts.tsv" "$before" <<'PY'
import statistics, sys
rows = [l.split('\t') for l in open(sys.argv[1]).read().splitlines()[1:]]
print(f"| case | cold today/before | warm today/before |\n|---|--:|--:|")
cold, warm = [], []
for name, cb, ct, wb, wt in rows:
    cold.append(int(ct) / int(cb)); warm.append(int(wt) / int(wb))
    print(f"| `{name}` | {cold[-1]:.4f} | {warm[-1]:.4f} |")
print(f"\nMedian over {len(rows)} cases against {sys.argv[2]}: cold {statistics.median(cold):.4f}, "
      f"warm {statistics.median(warm):.4f} (largest {max(cold):.4f}, {max(warm):.4f}).")
PY
rm -rf "$work"
