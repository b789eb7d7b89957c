#!/usr/bin/env python3
"""The AVX and FMA variants of the Windows builds cannot fault on
alignment: GCC may place vector operands in stack slots that are not
aligned to their size (Windows keeps 16 bytes on 64 bits, 4 on 32), so our
C++ code is assembled with every aligned vector move encoded as the
unaligned one (-Wa,-muse-unaligned-vector-move; VEX arithmetic never
requires an aligned memory operand). Checks that the
computing core holds no aligned vector move with a memory operand (movaps,
movapd, movdqa and their VEX and non-temporal forms); that in the .xll
every such move with a 32-byte operand is to or from the stack of a
function that first aligns its stack pointer to 32 bytes (64-bit Windows
code cannot, and has none; clang's 32-bit code does); and that the variants
are there at all (divisions in the VEX encoding, fused multiply-adds), so
that the check looks at the code it means.

  unaligned_vector_moves.py OBJDUMP CORE_LIBRARY XLL"""
import re
import subprocess
import sys

INSTRUCTION = re.compile(r"^\s*[0-9a-f]+:\t[0-9a-f ]+\t(\S+)\s*(.*)$")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.*)>:$")
ALIGNS_STACK_TO_32 = re.compile(r"^\$0xf+e0,%[er]sp$")
ALIGNED_MOVE = re.compile(r"^v?mov(ap[sd]|dqa(32|64)?|nt(p[sd]|dq|dqa|i))$")


def instructions(objdump, path):
    out = subprocess.run([objdump, "-d", path], check=True, capture_output=True, text=True).stdout
    function = None
    for line in out.splitlines():
        f = FUNCTION.match(line)
        if f:
            function = f.group(1)
        m = INSTRUCTION.match(line)
        if m:
            yield function, m.group(1), m.group(2), line.strip()


def main(argv):
    objdump, core, xll = argv[1:4]
    bad = []
    vex_divisions = fused = 0
    for _, mnemonic, operands, line in instructions(objdump, core):
        if ALIGNED_MOVE.match(mnemonic) and "(" in operands:
            bad.append("core: " + line)
        vex_divisions += mnemonic == "vdivpd"
        fused += mnemonic.startswith("vfnmadd")
    aligned_functions = set()
    for function, mnemonic, operands, line in instructions(objdump, xll):
        if mnemonic == "and" and ALIGNS_STACK_TO_32.match(operands):
            aligned_functions.add(function)
        if ALIGNED_MOVE.match(mnemonic) and "(" in operands and "%ymm" in operands:
            if function not in aligned_functions or not re.search(r"\(%[er]sp\)", operands):
                bad.append("xll: %s: %s" % (function, line))
    for b in bad[:20]:
        print("aligned vector move with a memory operand, " + b)
    print("%d aligned vector moves with a memory operand; %d VEX divisions, %d fused multiply-adds in the core"
          % (len(bad), vex_divisions, fused))
    if vex_divisions == 0 or fused == 0:
        print("no AVX or FMA variant in the core: not the build expected")
        return 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
