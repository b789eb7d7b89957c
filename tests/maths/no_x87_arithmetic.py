#!/usr/bin/env python3
"""The 32-bit maths library computes in SSE2: its disassembly has no x87
arithmetic. What x87 instructions it may have: loads and stores of doubles
(the 32-bit calling convention returns a double in st(0)), exact
conversions between 64-bit integers and doubles (fild/fistp; i686 has no
SSE2 instruction for them) with the control word saved and restored around
a truncation, and fwait.

  no_x87_arithmetic.py OBJDUMP LIBRARY"""
import re
import subprocess
import sys

# Moves and exact conversions; everything else beginning with f is x87
# arithmetic, a comparison or a transcendental.
ALLOWED = re.compile(r"^(fld[lst]?|fst[lst]?|fstp[lst]?|fildl?l?|fistp?l?l?|fisttpl?l?|fldcw|fnstcw|fstcw|fwait|fxch|fldz|fld1)$")
# "  addr:\tbytes\tmnemonic operands"; lines continuing the bytes have no mnemonic.
INSTRUCTION = re.compile(r"^\s*[0-9a-f]+:\t[0-9a-f ]+\t(\S+)")


def main(argv):
    objdump, library = argv[1:3]
    out = subprocess.run([objdump, "-d", library], check=True, capture_output=True, text=True).stdout
    total = 0
    x87 = {}
    bad = []
    function = "?"
    for line in out.splitlines():
        m = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if m:
            function = m.group(1)
            continue
        m = INSTRUCTION.match(line)
        if not m:
            continue
        total += 1
        mnemonic = m.group(1)
        if not mnemonic.startswith("f") or mnemonic in ("fs", "fs:"):
            continue
        x87[mnemonic] = x87.get(mnemonic, 0) + 1
        if not ALLOWED.match(mnemonic):
            bad.append("%s: %s" % (function, line.strip()))
    for b in bad[:20]:
        print("x87 arithmetic in " + b)
    print("%s: %d instructions; x87 ones: %s" % (library, total, ", ".join("%s %d" % kv for kv in sorted(x87.items())) or "none"))
    if total < 1000:
        print("too few instructions: not the library?")
        return 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
