#!/usr/bin/env bash
# The Python package as a user installs it: a copy of the source tree (what
# a fresh clone holds of it), a virtual environment that sees Debian's numpy
# and pybind11, the pip line of the README, offline; then the package's
# tests run against what was installed, from another folder.
#   scripts/python_install_test.sh [WORKDIR]   (default: a new temporary folder)
# KESTROM_JOBS (default: the number of processors) bounds the compilation.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d)}
# A folder of an earlier run is emptied; any other folder must be empty.
if [ -e "$work/.kestrom_python_test" ]; then
  rm -rf "${work:?}"/* "$work"/.kestrom_python_test
elif [ -n "$(ls -A "$work" 2>/dev/null)" ]; then
  echo "python_install_test.sh: $work is not empty" >&2
  exit 2
fi
mkdir -p "$work"
touch "$work/.kestrom_python_test"
work=$(cd "$work" && pwd)

# The files the package is built from, as the working tree has them: those
# git tracks or would (outside a git tree, every file of those folders
# but the package's own build output).
tree=$work/tree
mkdir -p "$tree"
files() {
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -co --exclude-standard -- CMakeLists.txt LICENSE src python tests/data
  else
    (cd "$root" && find CMakeLists.txt LICENSE src python tests/data -type f \
       -not -path 'python/build/*' -not -path 'python/*.egg-info/*' -not -name '*.pyc')
  fi
}
files | while read -r f; do
  [ -f "$root/$f" ] || continue
  mkdir -p "$tree/$(dirname "$f")"
  cp "$root/$f" "$tree/$f"
done

/usr/bin/python3 -m venv --system-site-packages "$work/venv"
KESTROM_BUILD_JOBS=${KESTROM_JOBS:-$(nproc)} \
  "$work/venv/bin/pip" install --no-build-isolation --no-index "$tree/python"

cd "$work"
"$work/venv/bin/python" - "$work/venv" <<'PY'
import sys
import kestrom
assert kestrom.__file__.startswith(sys.argv[1]), kestrom.__file__
print("installed:", kestrom.__file__, kestrom.__version__)
print("pfq([0.5, 1], [2], 0.5+0.2j) =", kestrom.pfq([0.5, 1], [2], 0.5 + 0.2j))
PY
"$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$tree/python/tests"
echo "python_install_test: ok"
