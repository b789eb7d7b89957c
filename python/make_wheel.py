#!/usr/bin/env python3
"""Writes the wheel of the quorvex package laid out by the build.

    make_wheel.py PACKAGE_DIR VERSION DIST_DIR

PACKAGE_DIR is <build>/python/quorvex (__init__.py and the extension
module). Run it with the interpreter the module was built for: the wheel's
tags (cp311-cp311-linux_x86_64) are that interpreter's. Offline and with the
standard library only: a wheel is a zip of the package and a .dist-info
directory whose RECORD lists every file's SHA-256 and size. Entries are
dated SOURCE_DATE_EPOCH (else 1980-01-01) and stored in a fixed order, so
the same files give the same wheel. Prints the wheel's path.
"""
import base64
import hashlib
import os
import pathlib
import sys
import sysconfig
import time
import zipfile

SUMMARY = "The Quorvex Equation of State: the Excel add-in's nineteen property functions for Python and numpy"


def wheel_tags():
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return interpreter, interpreter, platform


def record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode("ascii")
    return f"{name},sha256={digest},{len(data)}"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    package_dir, version, dist_dir = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3])
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    extension = package_dir / f"_quorvex{suffix}"
    if not extension.is_file():
        sys.exit(f"make_wheel: no {extension.name} in {package_dir} (built for another Python than {sys.executable}?)")

    python_tag, abi_tag, platform_tag = wheel_tags()
    tag = f"{python_tag}-{abi_tag}-{platform_tag}"
    info = f"quorvex-{version}.dist-info"
    minor = f"{sys.version_info.major}.{sys.version_info.minor}"
    files = [
        ("quorvex/__init__.py", (package_dir / "__init__.py").read_bytes(), 0o644),
        (f"quorvex/{extension.name}", extension.read_bytes(), 0o755),
        (
            f"{info}/METADATA",
            (
                "Metadata-Version: 2.1\n"
                "Name: quorvex\n"
                f"Version: {version}\n"
                f"Summary: {SUMMARY}\n"
                f"Requires-Python: =={minor}.*\n"
                "Requires-Dist: numpy\n"
            ).encode("utf-8"),
            0o644,
        ),
        (
            f"{info}/WHEEL",
            (f"Wheel-Version: 1.0\nGenerator: quorvex make_wheel.py\nRoot-Is-Purelib: false\nTag: {tag}\n").encode(
                "utf-8"
            ),
            0o644,
        ),
    ]
    record = "\n".join([record_line(name, data) for name, data, _ in files] + [f"{info}/RECORD,,"]) + "\n"
    files.append((f"{info}/RECORD", record.encode("utf-8"), 0o644))

    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip cannot date before 1980
    dist_dir.mkdir(parents=True, exist_ok=True)
    target = dist_dir / f"quorvex-{version}-{tag}.whl"
    partial = target.with_suffix(".part")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as wheel:
        for name, data, mode in files:
            entry = zipfile.ZipInfo(name, stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = (0o100000 | mode) << 16
            wheel.writestr(entry, data)
    os.replace(partial, target)
    print(target)


if __name__ == "__main__":
    main()
