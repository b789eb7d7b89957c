#!/usr/bin/env python3
"""A product binary computes exp, log and pow with the library of
third_party/core-math only: it neither defines, imports nor calls the C
runtime's exp, log or pow (nor sqrt), and it has the library's entry points.

  no_runtime_maths.py NM OBJDUMP BINARY

NM lists the symbol table (the .xll keep theirs; for a shared object its
dynamic symbols: nothing of the C library's maths may be undefined there);
OBJDUMP -p lists a PE file's imports."""
import re
import subprocess
import sys

# sqrt too: the products compute it with the SSE2 instruction (-fno-math-errno).
RUNTIME = {"exp", "log", "pow", "sqrt"}


def symbols(nm, binary, dynamic):
    args = [nm, "-D", binary] if dynamic else [nm, binary]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2:
            name = parts[-1].split("@")[0]
            found.append((parts[-2], name.lstrip("_") if name.startswith("_") and not name.startswith("__") else name))
    return found


def pe_imports(objdump, binary):
    out = subprocess.run([objdump, "-p", binary], check=True, capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        m = re.match(r"\s+[0-9a-f]+\s+(?:[0-9a-f]+\s+)?([A-Za-z_][\w@]*)$", line)
        if m:
            names.append(m.group(1))
    return names


def main(argv):
    nm, objdump, binary = argv[1:4]
    pe = binary.lower().endswith((".xll", ".dll", ".exe"))
    problems = []
    table = symbols(nm, binary, dynamic=not pe)
    for kind, name in table:
        if name in RUNTIME:
            problems.append("symbol %s (%s) of the C runtime's maths" % (name, kind))
    if pe:
        for name in pe_imports(objdump, binary):
            if name.lstrip("_") in RUNTIME:
                problems.append("imports %s" % name)
        # The library's entry points are in the binary itself.
        defined = {name for kind, name in table if kind in ("T", "t")}
        for entry in ("quorvex_exp", "quorvex_log", "quorvex_pow"):
            if entry not in defined:
                problems.append("no %s in the symbol table" % entry)
    for p in problems:
        print("%s: %s" % (binary, p))
    if not table:
        print("%s: no symbols to check" % binary)
        return 1
    print("%s: %d symbols checked, %s" % (binary, len(table), "FAILED" if problems else "no C runtime exp, log or pow"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
