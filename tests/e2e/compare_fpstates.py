#!/usr/bin/env python3
"""Runs `quorvex eval` over formula files once in the tool's own
floating-point state and once under each of the states below, set by the
stand-in before every call (--fpstate), and requires the same output, bit
for bit, and a successful exit every time.

    compare_fpstates.py FORMULAS... -- TOOL_COMMAND...

TOOL_COMMAND runs the tool: the native binary, or wine_run.sh with its
prefix, bitness and quorvex.exe. Exit status 77 (skipped) when the command
says so (Wine cannot run that bitness here).

What the run checks: the add-in establishes its own state in every
worksheet function and gives the caller's back. A function that computed
under the caller's state would print other digits (precision, rounding,
flushing), and one that trapped would end the tool (an unmasked invalid
operation or division by zero); one that did not give the state back,
exception flags included, makes the stand-in answer #VALUE! for that call
and exit 1.
"""
import subprocess
import sys

# (what the state is, --fpstate text). The first four are states that a
# host process can be in; the rest combine them.
STATES = [
    ("x87 precision 24 bits", "x87=0x007F"),
    ("x87 control word with which Windows starts Excel", "x87=0x027F"),
    ("SSE rounding up, flush-to-zero, denormals-are-zero", "mxcsr=0xDFC0"),
    ("invalid and divide-by-zero unmasked", "x87=0x037A,mxcsr=0x1D00"),
    ("24 bits and rounding down, SSE rounding down with FTZ and DAZ, invalid and divide-by-zero unmasked",
     "x87=0x047A,mxcsr=0xBD40"),
    ("every exception unmasked, rounding toward zero", "x87=0x0E40,mxcsr=0x6000"),
    ("every SSE exception flag already raised", "x87=0x027F,mxcsr=0x1FBF"),
]


def read_formulas(paths):
    formulas = []
    for path in paths:
        with open(path) as f:
            for line in f:
                # A tab ends the formula (the golden files' later columns); a
                # '#' starts a comment.
                text = line.rstrip("\n").split("\t", 1)[0].split("#", 1)[0].strip()
                if text:
                    formulas.append(text)
    return formulas


def run(command, formulas):
    done = subprocess.run(command, input="".join(f + "\n" for f in formulas),
                          capture_output=True, text=True)
    return done.returncode, [l.rstrip("\r") for l in done.stdout.splitlines()], done.stderr


def main(argv):
    if "--" not in argv:
        print(__doc__, file=sys.stderr)
        return 2
    split = argv.index("--")
    formulas = read_formulas(argv[:split])
    tool = argv[split + 1:]
    if not formulas or not tool:
        print("compare_fpstates: no formulas or no tool", file=sys.stderr)
        return 2

    rc, reference, err = run(tool + ["eval"], formulas)
    if rc == 77:
        sys.stderr.write(err)
        return 77
    if rc != 0 or len(reference) != len(formulas):
        print("the tool's own state: exit %d, %d lines for %d formulas\n%s"
              % (rc, len(reference), len(formulas), err[-2000:]), file=sys.stderr)
        return 1

    failed = False
    for what, stateText in STATES:
        rc, lines, err = run(tool + ["eval", "--fpstate", stateText], formulas)
        differing = [i for i in range(len(formulas))
                     if i >= len(lines) or lines[i] != reference[i]]
        if rc != 0 or len(lines) != len(formulas) or differing:
            failed = True
            print("FAIL %s (--fpstate %s): exit %d, %d of %d lines, %d differ"
                  % (what, stateText, rc, len(lines), len(formulas), len(differing)))
            for i in differing[:10]:
                print("  %s: %s, in the tool's own state %s"
                      % (formulas[i], lines[i] if i < len(lines) else "(no line)", reference[i]))
            if err:
                print("  stderr: " + err[-1500:].replace("\n", "\n  "))
        else:
            print("ok   %s (--fpstate %s): %d results identical" % (what, stateText, len(formulas)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
