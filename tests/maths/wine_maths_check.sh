#!/usr/bin/env bash
# The maths library of a Windows build under Wine against MPFR's correctly
# rounded results, on both fma paths: the one the processor chooses and the
# software one forced.
#   wine_maths_check.sh CASES_PROGRAM LOG_WORST_CASES WINE_RUN PREFIX BITS CHECK_EXE
# Exits 77 (skipped) where Wine cannot run programs of that bitness.
set -uo pipefail
cases_program="$1" log_cases="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$cases_program" "$log_cases" > "$work/cases" || exit 1
echo "$(wc -l < "$work/cases") cases"
status=0
for forced in 0 1; do
  QUORVEX_SOFTWARE_FMA=$forced "$@" < "$work/cases" > "$work/out"
  rc=$?
  cat "$work/out"
  [ "$rc" = 77 ] && exit 77
  [ "$rc" = 0 ] || status=1
  if [ "$forced" = 1 ] && ! grep -q '^fma path: software' "$work/out"; then
    echo "QUORVEX_SOFTWARE_FMA=1 did not force the software fma"
    status=1
  fi
done
exit "$status"
