#!/usr/bin/env bash
# Fuzz volume: runs the pfq and command-line fuzz targets for a given time,
# each on a number of processes, with the corpus and the findings outside the
# repository.
#   scripts/fuzz.sh [-time SECONDS] [-jobs N] [-work DIR] [-target pfq|cli|both] [-timeout S]
# -time: seconds of each target (default 3600); -jobs: processes per target
# (default every CPU of the affinity); -work: the working folder (default
# $KESTROM_FUZZ_WORK, else /tmp/kestrom-fuzz), holding corpus/<target>/,
# artifacts/<target>/ (crash-*, timeout-*, oom-*) and <target>.log. At the
# end it prints, per target, the executions and the artifacts found.
# -timeout: seconds after which a pfq call counts as hanging (default 120).
# Runs under the CPU set it is given: taskset -c 2-14 scripts/fuzz.sh -jobs 13.
# The pfq target is fuzz_pfq, which evaluates every input whole (the short
# runs of the test command use the bounded fuzz_pfq_short).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

time_s=3600
jobs=$(nproc)
work=${KESTROM_FUZZ_WORK:-/tmp/kestrom-fuzz}
target=both
timeout_s=120
while [ $# -gt 0 ]; do
  case "$1" in
    -time) time_s=$2; shift 2 ;;
    -jobs) jobs=$2; shift 2 ;;
    -work) work=$2; shift 2 ;;
    -target) target=$2; shift 2 ;;
    -timeout) timeout_s=$2; shift 2 ;;
    *) echo "usage: $0 [-time SECONDS] [-jobs N] [-work DIR] [-target pfq|cli|both] [-timeout SECONDS]" >&2; exit 2 ;;
  esac
done
case "$work" in
  "$root"|"$root"/*) echo "$0: the working folder must lie outside the repository" >&2; exit 2 ;;
esac

if [ ! -x build/fuzz/fuzz/fuzz_pfq ] || [ ! -x build/fuzz/fuzz/fuzz_cli ] || [ -n "${FUZZ_REBUILD:-}" ]; then
  scripts/deps.sh
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j"$(( jobs < 6 ? jobs : 6 ))" >/dev/null
fi

# run NAME EXTRA...: the target NAME on $jobs processes for $time_s seconds.
run() {
  local name=$1
  shift
  mkdir -p "$work/corpus/$name" "$work/artifacts/$name"
  # -fork keeps going after a crash or a timeout: every finding is kept.
  build/fuzz/fuzz/fuzz_"$name" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$time_s" -rss_limit_mb=2048 -max_len=512 "$@" \
    -artifact_prefix="$work/artifacts/$name/" "$work/corpus/$name" "fuzz/corpus/$name" \
    >"$work/$name.log" 2>&1 || true
}

# A call may take tens of seconds natively before its stop (up to 65536
# passes with hundreds of digits), more under the sanitizers.
case "$target" in
  pfq) run pfq -timeout="$timeout_s" ;;
  cli) run cli -timeout=30 ;;
  both) run pfq -timeout="$timeout_s"; run cli -timeout=30 ;;
  *) echo "$0: -target is pfq, cli or both" >&2; exit 2 ;;
esac

# The executions: the last progress line of the fork run counts them all.
for name in pfq cli; do
  [ -f "$work/$name.log" ] || continue
  execs=$(grep -o '^#[0-9]*' "$work/$name.log" | tail -n 1 | tr -d '#')
  found=$(find "$work/artifacts/$name" -type f | wc -l)
  echo "fuzz_$name: ${execs:-0} executions, $found artifacts in $work/artifacts/$name"
done
