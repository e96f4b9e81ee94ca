#!/usr/bin/env bash
# Builds everything from scratch and runs the whole test suite: the unit tests
# in the normal build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests that run evaluations on several
# threads under ThreadSanitizer, and short runs of the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

jobs=$(nproc)
# The unit tests in the normal build (CMakePresets.json "default"), with the
# Octave tests: among them scripts/package_test.sh, which writes the package,
# installs it into a throw-away prefix, tests and removes it, and builds it
# with kestrom_build.m.
rm -rf build/default
cmake --preset default
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs"

# The unit tests under the sanitizers (CMakePresets.json "asan"); the tests
# that load the module into Octave are left out there, Octave itself not
# being built with them.
rm -rf build/asan
cmake --preset asan
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

# The tests labelled "threads" (the engine, the plug-in and the command line
# on several threads) under ThreadSanitizer (CMakePresets.json "tsan").
rm -rf build/tsan
cmake --preset tsan
cmake --build --preset tsan -j"$jobs"
ctest --preset tsan -j"$jobs"

# Short fuzz runs of a fixed number of executions each (preset "fuzz", clang).
rm -rf build/fuzz
cmake --preset fuzz
cmake --build --preset fuzz -j"$jobs"
ctest --test-dir build/fuzz --output-on-failure -j2
