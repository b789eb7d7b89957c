#!/usr/bin/env python3
"""Self-tests of compare_builds.py: fed by perturbing_runner.py instead of
Wine, it must accept the native results and reject any other, down to one
ulp.

    comparator_selftest.py NATIVE_TOOL CASE
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FORMULAS = os.path.join(HERE, "formulas.txt")
SATURATION_LINE = os.path.join(HERE, "saturation_line_fixture.txt")
GOLDEN = os.path.join(HERE, "..", "golden", "golden.tsv")

# name: (compare mode, runner mode, formula file, expected exit status)
CASES = {
    "identical_output_passes": ("eval", "same", FORMULAS, 0),
    "identical_golden_passes": ("eval", "same", GOLDEN, 0),
    "one_ulp_everywhere_fails": ("eval", "ulp", FORMULAS, 1),
    "one_ulp_against_golden_fails": ("eval", "ulp", GOLDEN, 1),
    "volume_off_by_1e-6_fails": ("eval", "relative:1e-6:Vg", FORMULAS, 1),
    "closed_form_off_by_1e-11_fails": ("eval", "relative:1e-11:PofTV", FORMULAS, 1),
    "error_instead_of_number_fails": ("eval", "error:Sf", FORMULAS, 1),
    "other_phase_on_saturation_line_fails": ("eval", "other-phase", SATURATION_LINE, 1),
    "functions_identical_passes": ("functions", "same", None, 0),
    "functions_changed_line_fails": ("functions", "line:7", None, 1),
}


def main():
    native_tool, case = sys.argv[1:3]
    mode, runner_mode, formulas, expected = CASES[case]
    command = [sys.executable, os.path.join(HERE, "compare_builds.py"), mode, native_tool,
               os.path.join(HERE, "perturbing_runner.py"), "-", runner_mode, native_tool]
    if formulas:
        command.append(formulas)
    done = subprocess.run(command, capture_output=True, text=True)
    print(done.stdout, end="")
    print(done.stderr, end="", file=sys.stderr)
    if done.returncode != expected:
        print("FAIL: compare_builds.py exited %d, expected %d" % (done.returncode, expected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
