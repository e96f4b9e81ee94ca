#!/usr/bin/env bash
# Writes src/expform/pow10_values.hpp: std::pow(10, k) for every whole k in
# [-400, 400], as this machine's C library gives it, in exact hexadecimal
# literals (the table of expform/pow10.hpp, checked against std::pow by
# tests/expform/pow10_test.cpp).
#   scripts/pow10_values.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d /tmp/kestrom-pow10.XXXXXX)
trap 'rm -rf "$work"' EXIT
cat >"$work/gen.cpp" <<'CPP'
#include <cmath>
#include <cstdio>
int main() {
  constexpr int MAX = 400;
  std::printf("// std::pow(10, k) for k = -%d .. %d as the C library gives it, written by\n", MAX, MAX);
  std::printf("// scripts/pow10_values.sh.\n");
  std::printf("#pragma once\n\n#include <array>\n#include <limits>\n\nnamespace kestrom {\n\n");
  std::printf("inline constexpr int POW10_TABLE_MAX = %d;\n\n", MAX);
  std::printf("inline constexpr std::array<double, 2 * POW10_TABLE_MAX + 1> POW10_VALUES = {\n");
  for (int k = -MAX; k <= MAX; ++k) {
    volatile double x = k;  // formed at run time, by the library
    const double p = std::pow(10.0, x);
    if (std::isinf(p)) {
      std::printf("    std::numeric_limits<double>::infinity(),  // %d\n", k);
    } else {
      std::printf("    %a,  // %d\n", p, k);
    }
  }
  std::printf("};\n\n}  // namespace kestrom\n");
}
CPP
g++ -std=c++20 -O0 "$work/gen.cpp" -o "$work/gen"
"$work/gen" >src/expform/pow10_values.hpp
