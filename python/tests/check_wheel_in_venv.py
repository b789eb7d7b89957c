#!/usr/bin/env python3
"""Builds the wheel from a build's package, installs it into a fresh
virtual environment that sees the system's numpy, and runs the module's
tests against the installed copy.

    check_wheel_in_venv.py BUILD_PYTHON_DIR VERSION TESTS_DIR

Exits 77 (skipped) where this Python has no venv or pip.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

SKIPPED = 77


def run(command, **options):
    print("+", " ".join(str(c) for c in command), flush=True)
    subprocess.run(command, check=True, **options)


def main():
    build_python, version, tests = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3])
    for module in ("venv", "pip", "pytest"):
        if subprocess.run([sys.executable, "-c", f"import {module}"], capture_output=True).returncode != 0:
            print(f"check_wheel_in_venv: SKIPPED, no {module} for {sys.executable}")
            return SKIPPED
    with tempfile.TemporaryDirectory(prefix="quorvex-wheel-") as scratch:
        scratch = pathlib.Path(scratch)
        make_wheel = tests.parent / "make_wheel.py"
        wheel = subprocess.run(
            [sys.executable, make_wheel, build_python / "quorvex", version, scratch / "dist"],
            check=True, capture_output=True, text=True,
        ).stdout.strip()
        expected_name = f"quorvex-{version}-cp{sys.version_info.major}{sys.version_info.minor}"
        if not pathlib.Path(wheel).name.startswith(expected_name):
            print(f"check_wheel_in_venv: unexpected wheel name {wheel}")
            return 1
        # wheel (python3-wheel) checks every file against RECORD as it unpacks.
        if subprocess.run([sys.executable, "-c", "import wheel"], capture_output=True).returncode == 0:
            run([sys.executable, "-m", "wheel", "unpack", "--dest", scratch / "unpacked", wheel])
        venv = scratch / "venv"
        # pip and numpy come from the system: the environment is created
        # without its own pip, offline.
        run([sys.executable, "-m", "venv", "--system-site-packages", "--without-pip", venv])
        python = venv / "bin" / "python"
        env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "QUORVEX_EXPECT_MODULE_UNDER")}
        env["PIP_DISABLE_PIP_VERSION_CHECK"] = "1"
        run([python, "-m", "pip", "install", "--no-index", "--no-cache-dir", wheel], env=env)
        env["QUORVEX_EXPECT_MODULE_UNDER"] = str(venv)
        # From a directory outside the source tree, so that only the
        # installed copy can be imported.
        result = subprocess.run(
            [python, "-m", "pytest", "-q", "-p", "no:cacheprovider", tests], cwd=scratch, env=env
        )
        return result.returncode


if __name__ == "__main__":
    sys.exit(main())
