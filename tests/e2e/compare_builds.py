#!/usr/bin/env python3
"""Compares a Windows build of the quorvex tool, run under Wine, with the
native build.

    compare_builds.py [--addin PATH] functions NATIVE_TOOL WINE_RUN PREFIX BITS EXE
    compare_builds.py [--addin PATH] eval NATIVE_TOOL WINE_RUN PREFIX BITS EXE FORMULAS...

--addin: the Windows tool loads the add-in at PATH (a Windows path)
instead of the one beside it.

functions: the output of `quorvex functions` must be identical (the
Windows console writes CRLF line ends; they are read as LF).

eval: every formula of the files (blank lines and lines starting with '#'
are skipped; a '#' after a formula starts a comment, a tab ends the
formula) is evaluated by both tools, and every result must be identical:
the same error text, or the same number to the last bit (the tool prints
17 significant digits, which name one double). Where a file is a golden
file (formula, the result's bits in hexadecimal, its decimal), the Windows
result must also be that value, bit for bit.

Exit status 77 (skipped) when WINE_RUN says the machine cannot run this
bitness.

Why there is no tolerance: the model, the solvers and the unit
conversions run the same IEEE double operations in the same order on every
build, and exp, log and pow are correctly rounded on every build (one
library, third_party/core-math): each formula has one result.
"""
import math
import struct
import subprocess
import sys


def read_formulas(paths):
    """[(formula, golden bits or None)] from the formula files."""
    formulas = []
    for path in paths:
        with open(path) as f:
            for line in f:
                columns = line.rstrip("\n").split("\t")
                text = columns[0].split("#", 1)[0].strip()
                if not text:
                    continue
                golden = None
                if len(columns) >= 3 and columns[1] != "nan":
                    golden = columns[1]
                formulas.append((text, golden))
    return formulas


def run_tool(command, lines):
    done = subprocess.run(command, input="".join(l + "\n" for l in lines),
                          capture_output=True, text=True)
    return done.returncode, [l.rstrip("\r") for l in done.stdout.splitlines()], done.stderr


def same_bits(text, golden):
    """Whether the printed number is the golden file's value (hexadecimal float)."""
    try:
        x, g = float(text), float.fromhex(golden)
    except ValueError:
        return False
    return struct.pack("<d", x) == struct.pack("<d", g)


def compare_functions(native_tool, windows, addin):
    rc_n, native_out, err_n = run_tool([native_tool, "functions"], [])
    rc_w, windows_out, err_w = run_tool(windows + ["functions"] + addin, [])
    if rc_w == 77:
        print("SKIPPED: " + err_w.strip())
        return 77
    if rc_n != 0 or rc_w != 0:
        print("FAIL: functions exited %d natively and %d under Wine\n%s%s"
              % (rc_n, rc_w, err_n, err_w))
        return 1
    if native_out != windows_out:
        for i, (a, b) in enumerate(zip(native_out, windows_out)):
            if a != b:
                print("FAIL: line %d differs:\n  native:  %r\n  windows: %r" % (i + 1, a, b))
                break
        if len(native_out) != len(windows_out):
            print("FAIL: %d native lines, %d Windows lines" % (len(native_out), len(windows_out)))
        return 1
    print("functions: %d lines, identical" % len(native_out))
    return 0


def compare_eval(native_tool, windows, addin, paths):
    formulas = read_formulas(paths)
    texts = [f for f, _ in formulas]
    rc_n, native_out, err_n = run_tool([native_tool, "eval"], texts)
    rc_w, windows_out, err_w = run_tool(windows + ["eval"] + addin, texts)
    if rc_w == 77:
        print("SKIPPED: " + err_w.strip())
        return 77
    for name, out, err, rc in (("native", native_out, err_n, rc_n), ("Windows", windows_out, err_w, rc_w)):
        if len(out) != len(texts):
            print("FAIL: the %s tool gave %d lines for %d formulas (exit %d)\n%s"
                  % (name, len(out), len(texts), rc, err))
            return 1
    failures = []
    with_golden = 0
    for (formula, golden), a, b in zip(formulas, native_out, windows_out):
        if a != b:
            failures.append("%s: native %s, Windows %s" % (formula, a, b))
        if golden is not None:
            with_golden += 1
            if not same_bits(b, golden):
                failures.append("%s: Windows %s, golden %s" % (formula, b, golden))
    print("%d formulas (%d with golden values): %d failed"
          % (len(texts), with_golden, len(failures)))
    for f in failures[:50]:
        print("FAIL: " + f)
    return 1 if failures else 0


def main():
    argv = sys.argv[1:]
    addin = []
    if argv[:1] == ["--addin"] and len(argv) >= 2:
        addin = ["--addin", argv[1]]
        argv = argv[2:]
    if len(argv) < 6 or argv[0] not in ("functions", "eval"):
        print(__doc__, file=sys.stderr)
        return 2
    mode, native_tool, wine_run, prefix, bits, exe = argv[:6]
    windows = [wine_run, prefix, bits, exe]
    if mode == "functions":
        return compare_functions(native_tool, windows, addin)
    if len(argv) < 7:
        print("eval needs at least one formula file", file=sys.stderr)
        return 2
    return compare_eval(native_tool, windows, addin, argv[6:])


if __name__ == "__main__":
    sys.exit(main())
