#!/usr/bin/env python3
"""The software-fma variant of the maths library runs on processors without
the fma instruction, which may lack AVX and SSE4.1 as well: its objects (the
archive members that define quorvex_cr_*_soft, quorvex_pow_1_5_4_6_5_soft and
quorvex_exp_fast_soft)
must use no VEX-encoded instruction and none of SSE4.1's (roundsd and the
like, which the hardware-fma variant uses for roundeven). Fails too if it
finds no such member, or no roundsd at all in the hardware variant (then the
check would not be looking at the library it means).

  software_variant_sse2_only.py OBJDUMP LIBRARY"""
import re
import subprocess
import sys

SSE41 = re.compile(r"^(round[sp][sd]|blendv?p[sd]|pblendvb|pblendw|ptest|pextr[bdq]|pinsr[bdq]|"
                   r"insertps|extractps|dpp[sd]|pmovsx\w+|pmovzx\w+|pmuldq|pmulld|pcmpeqq|packusdw|"
                   r"pmin[su][bdw]|pmax[su][bdw]|phminposuw|mpsadbw|movntdqa|pcmpgtq|crc32\w*|popcnt\w*)$")
INSTRUCTION = re.compile(r"^\s*[0-9a-f]+:\t[0-9a-f ]+\t(\S+)")


def members(out):
    """(name, lines) per archive member."""
    name, lines = None, []
    for line in out.splitlines():
        m = re.match(r"^(\S+):\s+file format", line)
        if m:
            if name:
                yield name, lines
            name, lines = m.group(1), []
        elif name:
            lines.append(line)
    if name:
        yield name, lines


def main(argv):
    objdump, library = argv[1:3]
    out = subprocess.run([objdump, "-d", library], check=True, capture_output=True, text=True).stdout
    soft_members = 0
    hardware_roundsd = 0
    bad = []
    for name, lines in members(out):
        text = "\n".join(lines)
        soft = re.search(r"<_?quorvex_(cr_(exp|log|pow)|pow_1_5_4_6_5|exp_fast)_soft>:", text) is not None
        hard = re.search(r"<_?quorvex_cr_(exp|log|pow)_fma>:", text) is not None
        soft_members += soft
        for line in lines:
            m = INSTRUCTION.match(line)
            if not m:
                continue
            mnemonic = m.group(1)
            if hard and mnemonic == "vroundsd":
                hardware_roundsd += 1
            if soft and (mnemonic.startswith("v") or SSE41.match(mnemonic)):
                bad.append("%s: %s" % (name, line.strip()))
    for b in bad[:20]:
        print("beyond SSE2 in the software variant, " + b)
    print("%s: %d software-variant members, %d instructions beyond SSE2; vroundsd in the hardware variant: %d"
          % (library, soft_members, len(bad), hardware_roundsd))
    if soft_members < 5 or hardware_roundsd == 0:
        print("not the library expected (five software-variant members, roundsd in the hardware variant)")
        return 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
