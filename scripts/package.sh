#!/usr/bin/env bash
# Writes the Octave package kestrom-<version>.tar.gz (version from CMake's
# project version) into OUTDIR, default build/package, and leaves it unpacked
# beside it as kestrom-<version>/ (the folder kestrom_build.m runs in).
#   scripts/package.sh [OUTDIR]
# The sources are those of the CMake targets the plug-ins are made of, as
# CMake lists them (src/gateway/mex/octave.cmake writes the list); every
# header under src/ goes with them. src/sources.txt lists the library
# sources the modules share, not their entry points (src/gateway/mex/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/package}
mkdir -p "$out"
out=$(cd "$out" && pwd)

cfg=$out/cmake
cmake -S "$root" -B "$cfg" -DKESTROM_BUILD_TESTS=OFF >"$out/cmake.log"
version=$(cat "$cfg/kestrom_version.txt")
name=kestrom-$version
stage=$out/$name
rm -rf "$stage" "$out/$name.tar.gz"
mkdir -p "$stage/inst" "$stage/src"

: >"$stage/src/sources.txt"
while read -r file; do
  rel=${file#"$root/src/"}
  if [ "$rel" = "$file" ]; then
    echo "package.sh: source outside src/: $file" >&2
    exit 1
  fi
  mkdir -p "$stage/src/$(dirname "$rel")"
  cp "$file" "$stage/src/$rel"
  # The entry points (one module each) are named by the Makefile and kestrom_build.m.
  case "$rel" in gateway/mex/*) ;; *.cpp) echo "$rel" >>"$stage/src/sources.txt" ;; esac
done <"$cfg/kestrom_mex_sources.txt"
(cd "$root/src" && find . -name '*.hpp' -print) | while read -r rel; do
  mkdir -p "$stage/src/$(dirname "$rel")"
  cp "$root/src/$rel" "$stage/src/$rel"
done

date=$(git -C "$root" log -1 --format=%cs 2>/dev/null || date -u +%F)
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$date/" "$root/scripts/package/DESCRIPTION.in" \
  >"$stage/DESCRIPTION"
cp "$root/scripts/package/INDEX" "$root/scripts/package/NEWS" "$stage/"
cp "$root/LICENSE" "$stage/COPYING"
cp "$root/scripts/package/Makefile" "$stage/src/Makefile"
cp "$root/src/gateway/mex/kestrom_mex.m" "$root/src/gateway/mex/kestrom_hypergeom.m" "$stage/inst/"
cp "$root/src/gateway/mex/kestrom_build.m" "$stage/"

tar -C "$out" --sort=name --owner=0 --group=0 --numeric-owner --mtime="$date 00:00Z" \
  -czf "$out/$name.tar.gz" "$name"
echo "$out/$name.tar.gz"
