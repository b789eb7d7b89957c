#!/usr/bin/env python3
"""Checks the Debian package of the command-line tool that
scripts/package writes, as a clean machine would see it after
`dpkg -i`: the package is unpacked with dpkg-deb -x into a temporary root
and its tool is run from there.

    check_deb.py DEB VERSION NATIVE_TOOL LICENSE

- control: package quorvex of VERSION, depending on the C and C++
  runtime, PLplot with its cairo drivers, libxlsxwriter and a font, and
  on nothing else;
- files: usr/bin/quorvex (a relative link to the tool), the tool and the
  native add-in in usr/lib/quorvex, the manual page, the copyright file
  (MIT, "The Quorvex authors", the text of LICENSE); every shared library
  the binaries need comes from a package the control file names (as this
  machine's dpkg knows them);
- the unpacked tool prints VERSION for --version, evaluates formulas
  through the add-in beside it exactly as the native build does, prints a
  table, draws a chart and writes a workbook;
- where the package holds the Python module (usr/lib/python3/dist-packages/
  quorvex), it depends on python3 and python3-numpy, and Debian's python3
  imports it from there and gets the bits of the first formulas of the
  golden file.

Exit status 77 when DEB does not exist: run scripts/package.
"""
import os
import re
import subprocess
import sys
import tempfile

# The C and C++ runtime that every Debian system has, and what the charts
# and the workbook need.
BASE_PACKAGES = {"libc6", "libstdc++6", "libgcc-s1"}
OUTPUT_PACKAGES = {"plplot-driver-cairo", "fonts-dejavu-core", "libxlsxwriter4"}
PLPLOT_PACKAGE = re.compile(r"libplplot(cxx)?[0-9]+$")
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


def check(deb, version, native_tool, license_text):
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
    missing = (BASE_PACKAGES | OUTPUT_PACKAGES) - depends
    if missing:
        problems.append("depends on nothing of %s" % sorted(missing))
    if not any(PLPLOT_PACKAGE.match(d) for d in depends):
        problems.append("depends on no PLplot library")
    extra = {d for d in depends - BASE_PACKAGES - OUTPUT_PACKAGES - PYTHON_PACKAGES
             if not PLPLOT_PACKAGE.match(d)}
    if extra:
        problems.append("depends on %s beyond the runtime and the outputs" % sorted(extra))

    with tempfile.TemporaryDirectory() as root:
        run(["dpkg-deb", "-x", deb, root], check=True)
        link = os.path.join(root, "usr/bin/quorvex")
        tool = os.path.join(root, "usr/lib/quorvex/quorvex")
        addin = os.path.join(root, "usr/lib/quorvex/libquorvex.so")
        man = os.path.join(root, "usr/share/man/man1/quorvex.1.gz")
        copyright = os.path.join(root, "usr/share/doc/quorvex/copyright")
        if not os.path.islink(link) or os.path.isabs(os.readlink(link)):
            return problems + ["usr/bin/quorvex is not a relative link"]
        if os.path.realpath(link) != os.path.realpath(tool):
            problems.append("usr/bin/quorvex leads to %s" % os.readlink(link))
        for path in (tool, addin, man, copyright):
            if not os.path.isfile(path):
                problems.append("%s is missing" % os.path.relpath(path, root))
        if problems:
            return problems
        for path in (tool, addin):
            for library in sorted(needed_libraries(path)):
                owners = packages_of_library(library)
                if not owners & depends:
                    problems.append("%s needs %s of %s, which the package does not depend on"
                                    % (os.path.relpath(path, root), library, sorted(owners) or "no package"))
        problems += copyright_problems(open(copyright).read(), license_text)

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
        problems += output_problems(env)
        problems += check_python_module(root, depends)
    return problems


def packages_of_library(library):
    """The packages that hold a shared library of that name on this
    machine, by dpkg -S (without their architecture)."""
    found = run(["dpkg", "-S", "*/" + library])
    owners = set()
    for line in found.stdout.splitlines():
        if line.startswith("diversion"):
            continue
        for owner in line.split(": ", 1)[0].split(","):
            owners.add(owner.strip().split(":")[0])
    return owners


def copyright_problems(text, license_text):
    """The copyright file names the project's copyright holder and holds the
    MIT licence of LICENSE (from "Permission is hereby granted" on) in
    Debian's form (each line indented, an empty line as " .")."""
    problems = []
    for field in ("Copyright: The Quorvex authors", "License: MIT"):
        if field not in text.splitlines():
            problems.append("the copyright file has no line %r" % field)
    body = license_text[license_text.find("Permission is hereby granted"):].strip()
    indented = "\n".join(" " + (line if line else ".") for line in body.splitlines())
    if indented not in text:
        problems.append("the copyright file does not hold the licence text of LICENSE")
    return problems


def output_problems(env):
    """A table, an SVG and a PNG chart and a workbook from the unpacked tool."""
    problems = []
    table = run(["quorvex", "table", "saturation", "--from", "32", "--to", "212", "--step", "90"], env=env, cwd="/")
    if table.returncode != 0 or len(table.stdout.splitlines()) < 3:
        problems.append("table failed (%d): %s" % (table.returncode, table.stderr.strip()))
    with tempfile.TemporaryDirectory() as out:
        outputs = [(["chart", "ph"], "ph.svg", b"<svg"), (["chart", "ts"], "ts.png", b"\x89PNG"),
                   (["workbook"], "demo.xlsx", b"PK")]
        for command, name, magic in outputs:
            path = os.path.join(out, name)
            made = run(["quorvex"] + command + ["-o", path], env=env, cwd="/")
            data = open(path, "rb").read() if os.path.exists(path) else b""
            if made.returncode != 0 or magic not in data[:200]:
                problems.append("%s -o %s failed (%d, %d bytes): %s"
                                % (" ".join(command), name, made.returncode, len(data), made.stderr.strip()))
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
            for library in sorted(needed_libraries(os.path.join(package, name))):
                if not packages_of_library(library) & depends:
                    problems.append("%s needs %s, which the package does not depend on" % (name, library))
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
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    deb, version, native_tool, license_file = sys.argv[1:]
    if not os.path.exists(deb):
        print("%s does not exist: run scripts/package" % deb, file=sys.stderr)
        return 77
    problems = check(deb, version, native_tool, open(license_file).read())
    for p in problems:
        print("%s: %s" % (deb, p), file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
