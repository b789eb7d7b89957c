#!/usr/bin/env bash
# Regenerates tests/golden/golden.tsv and golden_nonfinite.tsv from the plain
# implementation: builds the baseline commit (default: the tag perf-baseline,
# else commit 00b5258) in a temporary worktree under build/, links the
# generator against it and runs it. The golden files are the contract of every
# later change: regenerate them only for a deliberate change of results, from
# a commit that has it. The NaN answers where the model has no state
# (worksheet/no_state.h) came after perf-baseline: since them the files are
# generated from a commit that has them (generate_golden.sh HEAD), and the
# default baseline would take them back out.
# The baseline calls the C library's exp, log and pow; its core is linked to
# this tree's correctly rounded ones instead (the calls renamed in the
# archive), as every build now computes them. The generator's own calls,
# which choose the arguments, stay as they were.
#
# usage: tests/golden/generate_golden.sh [commit]
set -euo pipefail
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
base=${1:-perf-baseline}
git -C "$repo" rev-parse --verify -q "$base^{commit}" >/dev/null || base=00b5258
work="$repo/build/golden-baseline"
src="$work/src"
rm -rf "$work"
mkdir -p "$work"
git -C "$repo" worktree add --detach "$src" "$base" >/dev/null
trap 'git -C "$repo" worktree remove --force "$src"' EXIT
# A baseline that has certified decisions computes every step exactly
# (QUORVEX_EXACT_STEPS; an older one has no such option and ignores it).
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUORVEX_BUILD_TESTS=OFF -DQUORVEX_BUILD_BENCH=OFF -DQUORVEX_EXACT_STEPS=ON >/dev/null 2>&1
cmake --build "$work/build" --target quorvex_core -j2 >/dev/null
cmake -S "$repo" -B "$work/maths" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUORVEX_BUILD_TESTS=OFF -DQUORVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$work/maths" --target quorvex_maths -j2 >/dev/null
objcopy --redefine-sym exp=quorvex_exp --redefine-sym log=quorvex_log --redefine-sym pow=quorvex_pow \
        "$work/build/libquorvex_core.a" "$work/libquorvex_core_cr.a"
if nm "$work/libquorvex_core_cr.a" | grep -Eq ' U (exp|log|pow)(@|$)'; then
  echo "generate_golden: the baseline core still calls the C library's exp, log or pow" >&2
  exit 1
fi
g++ -std=c++20 -O2 -ffp-contract=off -fno-fast-math -Wall -Wextra \
    -I "$src" "$repo/tests/golden/generate_golden.cpp" "$work/libquorvex_core_cr.a" \
    "$work/maths/third_party/core-math/libquorvex_maths.a" \
    -o "$work/generate_golden"
"$work/generate_golden" "$repo/tests/golden"
echo "baseline $(git -C "$repo" rev-parse --short "$base")"
