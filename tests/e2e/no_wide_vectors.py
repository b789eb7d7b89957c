#!/usr/bin/env python3
"""The computing core uses no 256-bit register. Its variants compiled for
AVX are the two-lane code in the VEX encoding: the compiler is told to
prefer 128-bit vectors there, since a 256-bit register left with its upper
half set when that code calls into SSE2 code (exp, log) made every call
several times slower. Checks that no instruction of the core names a %ymm
register, and that the variants are there at all (divisions in the VEX
encoding), so that the check looks at the code it means.

  no_wide_vectors.py OBJDUMP CORE_LIBRARY"""
import sys

from unaligned_vector_moves import instructions


def main(argv):
    objdump, core = argv[1:3]
    wide = []
    vex_divisions = 0
    for function, mnemonic, operands, line in instructions(objdump, core):
        if "%ymm" in operands:
            wide.append("%s: %s" % (function, line))
        vex_divisions += mnemonic == "vdivpd"
    for w in wide[:20]:
        print("256-bit register in " + w)
    print("%d instructions with a 256-bit register; %d VEX divisions in the core" % (len(wide), vex_divisions))
    if vex_divisions == 0:
        print("no AVX variant in the core: not the build expected")
        return 1
    return 1 if wide else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
