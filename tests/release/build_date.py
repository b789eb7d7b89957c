#!/usr/bin/env python3
"""Checks that a built add-in carries the given source date as the build
date and time of its load and removal messages.

    build_date.py LIBRARY EPOCH|EPOCH_FILE

EPOCH is seconds since 1970 (UTC), or the file in which the build wrote
it. The library must hold the date in the form of __DATE__ ("Mar 26 2022",
a day below 10 padded with a space) and the time in the form of __TIME__
("10:10:10"), each as a NUL-terminated text. An empty EPOCH_FILE (a build
without git and without SOURCE_DATE_EPOCH) has no date to check: exit 77.
"""
import os
import sys
import time

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun",
          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def date_and_time(epoch):
    t = time.gmtime(epoch)
    return ("%s %2d %d" % (MONTHS[t.tm_mon - 1], t.tm_mday, t.tm_year),
            "%02d:%02d:%02d" % (t.tm_hour, t.tm_min, t.tm_sec))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    library, given = sys.argv[1], sys.argv[2]
    text = open(given).read().strip() if os.path.isfile(given) else given
    if not text:
        print("%s: built without a source date (clock)" % library, file=sys.stderr)
        return 77
    date, clock = date_and_time(int(text))
    data = open(library, "rb").read()
    missing = [t for t in (date, clock) if (t.encode() + b"\0") not in data]
    if missing:
        print("%s: no %s in the library (source date %s)" % (library, " or ".join(repr(m) for m in missing), text),
              file=sys.stderr)
        return 1
    print("%s: built on %s at %s" % (library, date, clock))
    return 0


if __name__ == "__main__":
    sys.exit(main())
