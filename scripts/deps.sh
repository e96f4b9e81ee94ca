#!/usr/bin/env bash
# Installs the Debian packages a task needs, when they are missing.
#   scripts/deps.sh build|test|bench|instructions|reference
set -euo pipefail

need=(cmake g++ make libgtest-dev)
case "${1:-test}" in
  build) ;;
  test) need+=(libgmp-dev octave octave-dev clang libclang-rt-14-dev parallel python3
               python3-dev python3-numpy python3-pybind11 pybind11-dev python3-pytest python3-venv
               python3-setuptools) ;;
  bench) need+=(libbenchmark-dev libflint-arb-dev libflint-dev libboost-dev python3-matplotlib python3-numpy
                python3-dev python3-pybind11 pybind11-dev python3-scipy python3-mpmath) ;;
  instructions) need+=(valgrind python3) ;;
  reference) need+=(python3-mpmath) ;;
  *) echo "usage: $0 build|test|bench|instructions|reference" >&2; exit 2 ;;
esac

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
