#!/usr/bin/env python3
"""Checks the tool's command line around its subcommands.

    check_tool_cli.py TOOL VERSION MAN_PAGE

- `quorvex --version` prints "quorvex VERSION";
- every subcommand that `quorvex --help` lists answers `--help` with its
  own usage line and exit status 0, without running;
- the manual page describes every one of those subcommands.
"""
import re
import subprocess
import sys


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    tool, version, man_page = sys.argv[1:]
    problems = []
    shown = subprocess.run([tool, "--version"], capture_output=True, text=True)
    if shown.returncode != 0 or shown.stdout != "quorvex %s\n" % version:
        problems.append("--version printed %r (status %d)" % (shown.stdout, shown.returncode))

    usage = subprocess.run([tool, "--help"], capture_output=True, text=True, check=True).stdout
    subcommands = re.findall(r"^  quorvex (\S+) ", usage, flags=re.M)
    if "eval" not in subcommands:
        problems.append("--help lists %s" % subcommands)
    man = open(man_page, encoding="utf-8").read()
    for name in subcommands:
        for flag in ("--help", "-h"):
            # With a formula after it: --help must answer before anything runs.
            run = subprocess.run([tool, name, flag, "Psat(77,0)"], capture_output=True, text=True)
            if run.returncode != 0 or not run.stdout.startswith("usage: quorvex %s " % name) or run.stderr:
                problems.append("%s %s: status %d, printed %r %r" % (name, flag, run.returncode, run.stdout, run.stderr))
        if not re.search(r"^\.B %s$" % re.escape(name), man, flags=re.M):
            problems.append("the manual page does not describe %s" % name)
    for p in problems:
        print(p, file=sys.stderr)
    if not problems:
        print("version %s; --help of %s" % (version, ", ".join(subcommands)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
