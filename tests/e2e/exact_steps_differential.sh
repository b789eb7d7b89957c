#!/usr/bin/env bash
# The certified-decision differential for a Windows build: the shipped tool
# and add-in of one bitness against the same built with
# -DQUORVEX_EXACT_STEPS, both under Wine, on the formulas of
# differential_formulas (random calls and ties). Every result text must be
# identical (the results are printed in round-trip precision).
#
#   exact_steps_differential.sh BITS PRODUCT_BUILD EXACT_BUILD FORMULAS_PROGRAM [CALLS [SEED]]
#
# The exact-step build of a bitness is made by the presets win64-exact and
# win32-exact (scripts/build-all builds both).
# Exits 77 (skipped) where this machine cannot run that bitness, or where
# the exact-step build is missing.
set -uo pipefail
if [ "$#" -lt 4 ]; then
  echo "usage: exact_steps_differential.sh BITS PRODUCT_BUILD EXACT_BUILD FORMULAS_PROGRAM [CALLS [SEED]]" >&2
  exit 2
fi
bits="$1" product="$2" exact="$3" generator="$4" calls="${5:-20000}" seed="${6:-20261212}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="${QUORVEX_WINE_PREFIX:-$HOME/.cache/quorvex-wine$bits}"

if [ ! -f "$exact/bin/quorvex.exe" ]; then
  echo "SKIPPED: no exact-step build in $exact (cmake --preset win$bits-exact && cmake --build --preset win$bits-exact)"
  exit 77
fi
"$generator" "$calls" "$seed" > "$work/formulas.txt" || exit 1
"$here/wine_run.sh" "$prefix" "$bits" "$product/bin/quorvex.exe" eval < "$work/formulas.txt" > "$work/product.txt" 2> "$work/product.err"
rc=$?
if [ "$rc" = 77 ]; then cat "$work/product.err" >&2; echo "SKIPPED: $bits-bit programs cannot run here"; exit 77; fi
[ "$rc" = 0 ] || { cat "$work/product.err" >&2; exit 1; }
"$here/wine_run.sh" "$prefix" "$bits" "$exact/bin/quorvex.exe" eval < "$work/formulas.txt" > "$work/exact.txt" 2> "$work/exact.err" \
  || { cat "$work/exact.err" >&2; exit 1; }
total=$(wc -l < "$work/formulas.txt")
if [ "$(wc -l < "$work/product.txt")" != "$total" ] || [ "$(wc -l < "$work/exact.txt")" != "$total" ]; then
  echo "FAIL: fewer results than formulas" >&2
  exit 1
fi
differing=$(paste -d '\t' "$work/formulas.txt" "$work/product.txt" "$work/exact.txt" | awk -F '\t' '$2 != $3' | tee "$work/diff.txt" | wc -l)
echo "$total formulas ($bits-bit): $((total - differing)) identical, $differing differ"
head -20 "$work/diff.txt"
[ "$differing" = 0 ]
