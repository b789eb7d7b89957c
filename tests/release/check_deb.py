#!/usr/bin/env python3
"""Checks the Debian package of the command-line tool that
scripts/package writes, as a clean machine would see it after
`dpkg -i`: the package is unpacked with dpkg-deb -x into a temporary root
and its tool is run from there.

    check_deb.py DEB VERSION NATIVE_TOOL

- control: package quorvex of VERSION, depending on nothing beyond the C
  and C++ runtime that every Debian system has, and python3 and
  python3-numpy for the Python module;
- files: usr/bin/quorvex (a relative link to the tool), the tool and the
  native add-in in usr/lib/quorvex, the manual page; the binaries need no
  shared library beyond that runtime;
- the unpacked tool prints VERSION for --version, and evaluates formulas
  through the add-in beside it exactly as the native build does;
- where the package holds the Python module (usr/lib/python3/dist-packages/
  quorvex), Debian's python3 imports it from there and it gives the bits of
  the first formulas of the golden file.

Exit status 77 when DEB does not exist: run scripts/package.
"""
import os
import re
import subprocess
import sys
import tempfile

# What a Debian system has before anything is installed on it.
BASE_PACKAGES = {"libc6", "libstdc++6", "libgcc-s1"}
BASE_LIBRARIES = {"libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1"}
# What the Python module needs: the interpreter and numpy (whose C
# interface it was compiled against).
PYTHON_PACKAGES = {"python3", "python3-numpy", "python3-numpy-abi9"}
PYTHON = "/usr/bin/python3"
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "golden.tsv")
# Imports the module from the unpacked root and prints, for each golden
# line read from stdin, whether the module gives its bits.
MODULE_CHECK = r"""
import math, struct, sys, quorvex
root = sys.argv[1]
if not quorvex.__file__.startswith(root):
    sys.exit("quorvex imported from " + quorvex.__file__)
for line in sys.stdin:
    text, result, _ = line.rstrip("\n").split("\t")
    name, arguments = text[:-1].split("(")
    values = [float(v) for v in arguments.split(",")]
    if not 0 <= values[-1] <= 7:
        continue
    got = getattr(quorvex, name)(*values[:-1], units=int(values[-1]))
    want = math.nan if result == "nan" else float.fromhex(result)
    same = (math.isnan(got) and math.isnan(want)) or struct.pack("<d", got) == struct.pack("<d", want)
    print(("ok " if same else "DIFFERS ") + text + " = " + repr(got))
"""
FORMULAS = ["Psat(77,0)", "PofTV(100, 0.5, 1)", "TofPH(10, 300, 1)", "HofPS(14.696, 0.2, 0)"]


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def needed_libraries(path):
    out = run(["readelf", "-d", path], check=True).stdout
    return set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out))


def check(deb, version, native_tool):
    problems = []
    fields = {}
    for line in run(["dpkg-deb", "-f", deb], check=True).stdout.splitlines():
        if ":" in line and not line.startswith(" "):
            key, value = line.split(":", 1)
            fields[key] = value.strip()
    if fields.get("Package") != "quorvex":
        problems.append("package name %r" % fields.get("Package"))
    if fields.get("Version") != version:
        problems.append("package version %r, expected %r" % (fields.get("Version"), version))
    depends = {re.sub(r"\s*\(.*\)", "", d).strip() for d in fields.get("Depends", "").split(",") if d.strip()}
    if not depends <= BASE_PACKAGES | PYTHON_PACKAGES:
        problems.append("depends on %s beyond the C and C++ runtime and Python"
                        % sorted(depends - BASE_PACKAGES - PYTHON_PACKAGES))

    with tempfile.TemporaryDirectory() as root:
        run(["dpkg-deb", "-x", deb, root], check=True)
        link = os.path.join(root, "usr/bin/quorvex")
        tool = os.path.join(root, "usr/lib/quorvex/quorvex")
        addin = os.path.join(root, "usr/lib/quorvex/libquorvex.so")
        man = os.path.join(root, "usr/share/man/man1/quorvex.1.gz")
        if not os.path.islink(link) or os.path.isabs(os.readlink(link)):
            return problems + ["usr/bin/quorvex is not a relative link"]
        if os.path.realpath(link) != os.path.realpath(tool):
            problems.append("usr/bin/quorvex leads to %s" % os.readlink(link))
        for path in (tool, addin, man):
            if not os.path.isfile(path):
                problems.append("%s is missing" % os.path.relpath(path, root))
        if problems:
            return problems
        for path in (tool, addin):
            extra = needed_libraries(path) - BASE_LIBRARIES
            if extra:
                problems.append("%s needs %s" % (os.path.relpath(path, root), sorted(extra)))

        # Run through the link on the PATH, from another directory, with
        # nothing of the build in the environment.
        env = {"PATH": os.path.dirname(link) + ":/usr/bin:/bin", "LC_ALL": "C"}
        shown = run(["quorvex", "--version"], env=env, cwd="/").stdout.strip()
        if shown != "quorvex " + version:
            problems.append("--version printed %r" % shown)
        got = run(["quorvex", "eval"] + FORMULAS, env=env, cwd="/")
        want = run([native_tool, "eval"] + FORMULAS)
        if got.returncode != 0 or got.stderr:
            problems.append("eval failed (%d): %s" % (got.returncode, got.stderr.strip()))
        elif got.stdout != want.stdout:
            problems.append("eval printed %r, the native build %r" % (got.stdout, want.stdout))
        else:
            print("\n".join("%s = %s" % pair for pair in zip(FORMULAS, got.stdout.split())))
        problems += check_python_module(root, depends)
    return problems


def check_python_module(root, depends):
    package = os.path.join(root, "usr/lib/python3/dist-packages/quorvex")
    if not os.path.isdir(package):
        print("no Python module in the package")
        return []
    problems = []
    if not PYTHON_PACKAGES <= depends:
        problems.append("the Python module is packaged without depending on %s" % sorted(PYTHON_PACKAGES - depends))
    for name in sorted(os.listdir(package)):
        if name.endswith(".so"):
            extra = needed_libraries(os.path.join(package, name)) - BASE_LIBRARIES
            if extra:
                problems.append("%s needs %s" % (name, sorted(extra)))
    if not os.path.exists(PYTHON):
        print("no %s: the Python module is not imported" % PYTHON)
        return problems
    with open(GOLDEN, encoding="ascii") as f:
        lines = [next(f) for _ in range(60)]
    env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C", "PYTHONPATH": os.path.dirname(package)}
    got = run([PYTHON, "-c", MODULE_CHECK, root], input="".join(lines), env=env, cwd="/")
    results = got.stdout.splitlines()
    if got.returncode != 0 or not results or any(not r.startswith("ok ") for r in results):
        problems.append("the Python module: %s %s" % (got.stderr.strip(), [r for r in results if not r.startswith("ok ")]))
    else:
        print("the Python module gives the golden bits of %d formulas" % len(results))
    return problems


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    deb, version, native_tool = sys.argv[1:]
    if not os.path.exists(deb):
        print("%s does not exist: run scripts/package" % deb, file=sys.stderr)
        return 77
    problems = check(deb, version, native_tool)
    for p in problems:
        print("%s: %s" % (deb, p), file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
