#!/usr/bin/env python3
"""Checks the Windows release zip that scripts/package writes.

    check_zip.py contents ZIP VERSION PE_VERSION_PY NATIVE_TOOL
    check_zip.py wine ZIP BITS COMPARE_BUILDS_PY NATIVE_TOOL WINE_RUN PREFIX EXE

contents: the zip holds exactly quorvex64.xll, quorvex32.xll,
quorvex-demo.xlsx, quorvex-functions.html, quorvex-VERSION.oxt and
SHA256SUMS; SHA256SUMS names the other five with their SHA-256; each
.xll carries the version resource of VERSION for its bitness; the
workbook is an Excel workbook; the .oxt is a LibreOffice extension of
VERSION with its component library, type library and job; the page
holds the installation steps, the unit-system table and a section for
each of the nineteen functions.

wine: the .xll of BITS, unpacked from the zip into a folder of its own,
is loaded by the Windows tool EXE under Wine (with its stand-in
XLCALL32.DLL) and registers the same functions, with the same texts, as
the native build (compare_builds.py functions). Exit status 77
(skipped) where this machine cannot run that bitness.

Exit status 77 as well when ZIP does not exist: run scripts/package.
"""
import hashlib
import importlib.util
import os
import subprocess
import sys
import tempfile
import zipfile

FILES = ["quorvex64.xll", "quorvex32.xll", "quorvex-demo.xlsx", "quorvex-functions.html", "quorvex-%(version)s.oxt",
         "SHA256SUMS"]
FUNCTIONS = ["Psat", "Tsat", "Vf", "Vg", "Hf", "Hg", "Sf", "Sg", "PofTV", "VofTP", "HofTV", "HofTP",
             "SofTV", "SofTP", "TofPH", "TofPS", "HofPS", "ZofTV", "ZofTP"]


def load_module(path):
    module_spec = importlib.util.spec_from_file_location("pe_version", path)
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module


def release_files(version):
    return [name % {"version": version} for name in FILES]


def check_extension(data, version):
    problems = []
    with zipfile.ZipFile(__import__("io").BytesIO(data)) as oxt:
        names = oxt.namelist()
        for name in ("META-INF/manifest.xml", "description.xml", "quorvex.components", "quorvex.rdb",
                     "libquorvex_calc.so", "Jobs.xcu"):
            if name not in names:
                problems.append("the .oxt lacks %s" % name)
        if "description.xml" in names and ('<version value="%s"/>' % version) not in oxt.read(
                "description.xml").decode("utf-8"):
            problems.append("the .oxt's description.xml does not give version %s" % version)
        if "quorvex.components" in names and "com.sun.star.sheet.AddIn" not in oxt.read(
                "quorvex.components").decode("utf-8"):
            problems.append("the .oxt's component is no com.sun.star.sheet.AddIn")
    return problems


def check_contents(zip_path, version, pe_version_py, native_tool):
    problems = []
    files = release_files(version)
    with zipfile.ZipFile(zip_path) as z:
        names = z.namelist()
        if sorted(names) != sorted(files):
            return ["the zip holds %s, expected %s" % (names, files)]
        data = {name: z.read(name) for name in names}

    sums = {}
    for line in data["SHA256SUMS"].decode("ascii").splitlines():
        digest, name = line.split("  ", 1)
        sums[name] = digest
    if sorted(sums) != sorted(files[:-1]):
        problems.append("SHA256SUMS names %s" % sorted(sums))
    for name, digest in sums.items():
        if name in data and hashlib.sha256(data[name]).hexdigest() != digest:
            problems.append("SHA-256 of %s does not match SHA256SUMS" % name)

    pe_version = load_module(pe_version_py)
    tool_version = pe_version.tool_version([native_tool])
    if tool_version != version:
        problems.append("quorvex --version says %s, the package %s" % (tool_version, version))
    with tempfile.TemporaryDirectory() as folder:
        for bits in ("64", "32"):
            path = os.path.join(folder, "quorvex%s.xll" % bits)
            with open(path, "wb") as f:
                f.write(data["quorvex%s.xll" % bits])
            problems += pe_version.check(path, bits, version)

    with zipfile.ZipFile(__import__("io").BytesIO(data["quorvex-demo.xlsx"])) as workbook:
        if "xl/workbook.xml" not in workbook.namelist():
            problems.append("quorvex-demo.xlsx is not an Excel workbook")

    problems += check_extension(data["quorvex-%s.oxt" % version], version)

    page = data["quorvex-functions.html"].decode("utf-8")
    expected = ["<!DOCTYPE html>", "Quorvex %s" % version, "Installing the add-in in Excel",
                "File &gt; Options &gt; Add-ins", "kgf/cm²", "Btu/(lbm·°R)"]
    expected += ['<h2 id="%s">%s</h2>' % (f.lower(), f) for f in FUNCTIONS]
    for text in expected:
        if text not in page:
            problems.append("the function reference lacks %r" % text)
    return problems


def check_wine(zip_path, bits, compare_builds_py, native_tool, wine_run, prefix, exe):
    with tempfile.TemporaryDirectory(prefix="quorvex release ") as folder:
        with zipfile.ZipFile(zip_path) as z:
            z.extractall(folder)
        addin = "Z:" + os.path.join(folder, "quorvex%s.xll" % bits).replace("/", "\\")
        return subprocess.run([sys.executable, compare_builds_py, "--addin", addin, "functions",
                               native_tool, wine_run, prefix, bits, exe]).returncode


def main():
    args = sys.argv[1:]
    if len(args) < 2 or args[0] not in ("contents", "wine"):
        print(__doc__, file=sys.stderr)
        return 2
    zip_path = args[1]
    if not os.path.exists(zip_path):
        print("%s does not exist: run scripts/package" % zip_path, file=sys.stderr)
        return 77
    if args[0] == "wine":
        return check_wine(zip_path, *args[2:])
    problems = check_contents(zip_path, *args[2:])
    for p in problems:
        print("%s: %s" % (zip_path, p), file=sys.stderr)
    if not problems:
        print("%s: %d files, checksums and versions match" % (zip_path, len(release_files(args[2]))))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
