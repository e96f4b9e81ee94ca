#!/usr/bin/env bash
# Builds the evaluator and evaluates an example as a user would.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target kestrom_tool

kestrom=build/release/tools/kestrom
# Shows the command as it would be typed, then runs it.
run() {
  local shown="\$ kestrom" a
  for a in "$@"; do
    case "$a" in
      --*) shown+=" $a" ;;
      *) shown+=" \"$a\"" ;;
    esac
  done
  echo "$shown"
  "$kestrom" "$@"
}

echo "2F1(0.5, 1; 2; 0.5+0.2i):"
run --a "0.5, 1" --b "2" --z "0.5+0.2i"
echo
echo "ln 1F1(1; 2; 800), beyond the range of a double:"
run --a 1 --b 2 --z 800 --log
echo
echo "The function where the series diverges, 2F1(1, 2; 3; 5) on the cut (from below):"
run --a "1, 2" --b 3 --z 5 --continue
echo
echo "kestrom --help tells the rest."

# The same evaluator inside Octave, through the plug-in kestrom_mex.mex.
if ! command -v mkoctfile >/dev/null || ! command -v octave-cli >/dev/null; then
  scripts/deps.sh test
fi
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target kestrom_mex kestrom_hypergeom
octave() {
  echo ">> $1"
  # Octave 7.3 reports an ignored exception of its own when it exits.
  octave-cli --norc --quiet --no-window-system --path build/release/octave --eval "$1" \
    2> >(grep -v 'ignoring const execution_exception' >&2)
}
echo
echo "In Octave, with build/release/octave on the path (help kestrom_mex tells the rest):"
octave 'y = kestrom_mex([0.5 1], 2, 0.5+0.2i, 0, 0, 15)'
octave 'try, y = kestrom_mex([1 2 3], [4 5], 1.5, 0, 0, 15); catch err, disp(err.identifier), disp(err.message), end'
echo
echo "The function wherever it is defined (help kestrom_hypergeom tells the rest):"
octave '[y, status] = kestrom_hypergeom([0.5 1], 2, [0.5 -3 5 2+3i NaN])'
