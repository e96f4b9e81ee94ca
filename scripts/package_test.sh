#!/usr/bin/env bash
# The Octave package as a user meets it: writes the tarball, installs it into
# a throw-away package prefix and home folder (never the machine's own),
# loads it in a fresh session, runs its tests and an array call, uninstalls
# it; then builds the modules with kestrom_build.m in a scratch copy of the
# package and calls the result.
#   scripts/package_test.sh [WORKDIR]   (default: a new temporary folder)
# KESTROM_JOBS (default: the number of processors) bounds pkg install's make.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d)}
# A folder of an earlier run is emptied; any other folder must be empty.
if [ -e "$work/.kestrom_package_test" ]; then
  rm -rf "${work:?}"/* "$work"/.kestrom_package_test
elif [ -n "$(ls -A "$work" 2>/dev/null)" ]; then
  echo "package_test.sh: $work is not empty" >&2
  exit 2
fi
mkdir -p "$work/home"
touch "$work/.kestrom_package_test"
work=$(cd "$work" && pwd)

tarball=$("$root/scripts/package.sh" "$work/package" | tail -n 1)
name=$(basename "$tarball" .tar.gz)
echo "package: $tarball"
# The version is CMake's; DESCRIPTION has every field Octave and users look for.
version=$(sed -n 's/^project(kestrom VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
test "$name" = "kestrom-$version"
description=$(tar -xzOf "$tarball" "$name/DESCRIPTION")
for field in Name Version Date Author Maintainer Title Description License SystemRequirements; do
  grep -q "^$field: ." <<<"$description" || { echo "DESCRIPTION lacks $field" >&2; exit 1; }
done
grep -q "^Version: $version\$" <<<"$description"
grep -q "^SystemRequirements: .*C++20" <<<"$description"

export HOME=$work/home
export OMP_NUM_THREADS=${KESTROM_JOBS:-$(nproc)}
cd "$work"
# Every session points pkg at the throw-away prefix and package lists first.
setup="pkg prefix $work/prefix $work/archprefix; pkg local_list $work/octave_packages;
       pkg global_list $work/octave_packages_global;"
octave() { octave-cli --norc --no-history --quiet --no-window-system --eval "$setup $1"; }

octave "pkg install $tarball;
        [~, info] = pkg ('list');
        assert (numel (info) == 1 && strcmp (info{1}.name, 'kestrom'));
        assert (strncmp (info{1}.dir, '$work/prefix', numel ('$work/prefix')));"

octave "pkg load kestrom;
        where = which ('kestrom_mex');
        assert (strncmp (where, '$work/', numel ('$work/')), where);
        assert (! isempty (strfind (evalc ('help kestrom_mex'), 'kestrom_mex (a, b, z, lnpfq, nterms, nsig)')));
        assert (any (strcmp (lookfor ('hypergeometric'), 'kestrom_mex')));
        z = [0.5, -0.5; 0.25i, 0.9];
        y = kestrom_mex ([0.5 1], 2, z, 0, 0, 15);
        assert (y, 2 * (1 - sqrt (1 - z)) ./ z, -1e-10);
        [passed, total] = test ('kestrom_mex', 'quiet', stdout);
        printf ('package tests: %d of %d passed\n', passed, total);
        assert (total > 0 && passed == total);
        assert (! isempty (strfind (evalc ('help kestrom_hypergeom'), 'kestrom_hypergeom (a, b, z)')));
        assert (any (strcmp (lookfor ('hypergeometric'), 'kestrom_hypergeom')));
        [y, status] = kestrom_hypergeom ([0.5 1], 2, z);
        assert (y, 2 * (1 - sqrt (1 - z)) ./ z, -1e-10);
        assert (status, zeros (2, 2));
        [passed, total] = test ('kestrom_hypergeom', 'quiet', stdout);
        printf ('package tests of kestrom_hypergeom: %d of %d passed\n', passed, total);
        assert (total > 0 && passed == total);
        pkg test kestrom;"

octave "pkg uninstall kestrom;
        assert (isempty (pkg ('list')));
        assert (! exist ('$work/prefix/$name', 'dir'));"
echo "package: installed, tested and removed"

# kestrom_build.m in a scratch copy, run from another folder.
mkdir -p "$work/build" "$work/elsewhere"
tar -C "$work/build" -xzf "$tarball"
folder=$work/build/$name
cd "$work/elsewhere"
octave-cli --norc --no-history --quiet --no-window-system --eval "addpath ('$folder'); kestrom_build;"
test -f "$folder/kestrom_mex.mex" -a -f "$folder/kestrom_mex.m"
test -f "$folder/kestrom_hypergeom.mex" -a -f "$folder/kestrom_hypergeom.m"
test -z "$(find "$folder" -name '*.o')"
octave-cli --norc --no-history --quiet --no-window-system --eval "addpath ('$folder');
        assert (strcmp (which ('kestrom_mex'), '$folder/kestrom_mex.mex'));
        y = kestrom_mex ([], [], [1 2i; -1 0], 0, 0, 15);
        assert (y, exp ([1 2i; -1 0]), -1e-12);
        assert (! isempty (strfind (evalc ('help kestrom_mex'), 'kestrom:stop')));
        assert (strcmp (which ('kestrom_hypergeom'), '$folder/kestrom_hypergeom.mex'));
        assert (kestrom_hypergeom ([], [], [1 2i; -1 0]), exp ([1 2i; -1 0]), -1e-12);"
echo "kestrom_build: built in $folder and called"
