#!/usr/bin/env python3
"""Checks how a build finds its source date: cmake/source_date_epoch.cmake,
which writes it, and cmake/with-source-date-epoch, the compiler launcher
that hands it to the compiler for __DATE__ and __TIME__.

    check_source_date.py CMAKE SOURCE_DIR CXX

- in a git checkout, the date is the time of the last commit;
- SOURCE_DATE_EPOCH in the environment takes its place; a value that is
  not a number of seconds stops the build;
- without git and without SOURCE_DATE_EPOCH there is none (the compiler
  then uses the clock, as a launcher without a date must leave it);
- the file is not rewritten while the date stays the same, so that
  nothing is recompiled;
- a program compiled through the launcher shows the date in the forms of
  the load message: "Mar  6 2022" (the day padded with a space) and
  "10:10:10", in UTC.
"""
import os
import shutil
import subprocess
import sys
import tempfile

MAR_6_2022_10_10_10 = 1646561410
MAR_26_2022_10_10_10 = 1648289410


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    cmake, source_dir, cxx = sys.argv[1:]
    if shutil.which("git") is None:
        print("no git on this machine", file=sys.stderr)
        return 77
    script = os.path.join(source_dir, "cmake", "source_date_epoch.cmake")
    launcher = os.path.join(source_dir, "cmake", "with-source-date-epoch")
    problems = []
    base_env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}

    def write_date(directory, output, extra_env=None):
        env = dict(base_env, **(extra_env or {}))
        run = subprocess.run([cmake, "-DSOURCE_DIR=" + directory, "-DOUTPUT=" + output, "-P", script],
                             env=env, capture_output=True, text=True)
        text = open(output).read() if os.path.exists(output) else None
        return run.returncode, text

    with tempfile.TemporaryDirectory() as work:
        checkout = os.path.join(work, "checkout")
        os.mkdir(checkout)
        git_env = dict(base_env, GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@t", GIT_COMMITTER_NAME="t",
                       GIT_COMMITTER_EMAIL="t@t", GIT_AUTHOR_DATE="@%d +0000" % MAR_26_2022_10_10_10,
                       GIT_COMMITTER_DATE="@%d +0100" % MAR_26_2022_10_10_10)
        for command in (["git", "init", "-q"], ["git", "commit", "-q", "--allow-empty", "-m", "one"]):
            subprocess.run(command, cwd=checkout, env=git_env, check=True, capture_output=True)
        output = os.path.join(work, "epoch")

        rc, text = write_date(checkout, output)
        if (rc, text) != (0, str(MAR_26_2022_10_10_10)):
            problems.append("git checkout: status %d, date %r" % (rc, text))
        before = os.stat(output).st_mtime_ns
        os.utime(output, ns=(before - 10**9, before - 10**9))
        write_date(checkout, output)
        if os.stat(output).st_mtime_ns != before - 10**9:
            problems.append("the unchanged date was written again")

        rc, text = write_date(checkout, output, {"SOURCE_DATE_EPOCH": str(MAR_6_2022_10_10_10)})
        if (rc, text) != (0, str(MAR_6_2022_10_10_10)):
            problems.append("SOURCE_DATE_EPOCH: status %d, date %r" % (rc, text))
        rc, _ = write_date(checkout, output, {"SOURCE_DATE_EPOCH": "yesterday"})
        if rc == 0:
            problems.append("SOURCE_DATE_EPOCH=yesterday was accepted")

        plain = os.path.join(work, "plain")
        os.mkdir(plain)
        no_date = os.path.join(work, "no_date")
        rc, text = write_date(plain, no_date)
        if (rc, text) != (0, ""):
            problems.append("without git: status %d, date %r" % (rc, text))

        # Through the launcher, as the add-in's add_remove_callbacks.cpp is compiled;
        # the date of the file wins over the environment's.
        with open(output, "w") as f:
            f.write(str(MAR_6_2022_10_10_10))
        program = os.path.join(work, "date.cpp")
        with open(program, "w") as f:
            f.write('#include <cstdio>\nint main() { std::printf("%s|%s\\n", __DATE__, __TIME__); }\n')
        exe = os.path.join(work, "date")
        env = dict(base_env, SOURCE_DATE_EPOCH="1", TZ="Asia/Tokyo")
        subprocess.run(["sh", launcher, output, cxx, "-o", exe, program], env=env, check=True)
        shown = subprocess.run([exe], capture_output=True, text=True).stdout.strip()
        if shown != "Mar  6 2022|10:10:10":
            problems.append("compiled through the launcher: %r, expected 'Mar  6 2022|10:10:10'" % shown)
        subprocess.run(["sh", launcher, no_date, cxx, "-o", exe, program], env=env, check=True)
        shown = subprocess.run([exe], capture_output=True, text=True).stdout.strip()
        if shown.startswith("Jan  1 1970"):
            problems.append("with no date the launcher left SOURCE_DATE_EPOCH=1 in place: %r" % shown)

    for p in problems:
        print(p, file=sys.stderr)
    if not problems:
        print("commit time, SOURCE_DATE_EPOCH, none without git; __DATE__ and __TIME__ in the message's form")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
