#!/usr/bin/env bash
# Builds the evaluator and evaluates an example as a user would.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKESTROM_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
