#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Peak memory of `new` on the largest inputs the limits allow.

    python3 bench/peak_memory.py [--program PATH]

Builds the Release program and the benchmark's launcher (CMake preset
"bench"), writes one board per case into a temporary folder, runs `new`
(or the program --program names) once per case through the launcher and
prints its peak resident memory (ru_maxrss of that process alone, from
wait4; started from Python it would include Python's) beside the bound:
64 MiB plus 4 MiB per variant of the board. The
cases are texts and templates at or near the 4 MiB read limit, bulletins at
or beyond the 4 MiB bulletin limit, and a report area of a million rows.
Memory, not time, is measured: one run per case is enough. POSIX only.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
LIMIT = 4 * 1024 * 1024
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
from facts import SUFFIXES, TAILS, WIDTHS  # noqa: E402
FRAME = b"\x1b[0;1;34m\xc9\xcd\xcd\xcd\xbb\r\nrow\r\nrow\r\nrow\r\n\x1b[20;1Hfooter\r\n"


def write_board(root, program, themes, variants, template, top, bottom, left, right):
    tool = os.path.join(root, "tool")
    os.makedirs(tool)
    shutil.copy2(program, tool)
    ini = []
    for t in range(themes):
        folder = os.path.join(root, "t%d" % t)
        os.makedirs(folder)
        ini.append("[Theme%d]" % t)
        for k in range(variants):
            with open(os.path.join(folder, "bullet.blank" + TAILS[k]), "wb") as handle:
                handle.write(template)
            ini.append("BlankFile%s=../t%d/bullet.blank%s" % (SUFFIXES[k], t, TAILS[k]))
            ini.append("Coord1%s=%d,%d" % (SUFFIXES[k], left, top))
            ini.append("Coord2%s=%d,%d" % (SUFFIXES[k], min(right, WIDTHS[k]), bottom))
    with open(os.path.join(tool, "quillpost.ini"), "w") as handle:
        handle.write("\r\n".join(ini) + "\r\n")
    return os.path.join(tool, os.path.basename(program))


def measure(timer, program, root, text):
    with open(os.path.join(root, "text.txt"), "wb") as handle:
        handle.write(text)
    err = os.path.join(root, "err")
    report = subprocess.run([timer, "/dev/null", "/dev/null", err, program, "new", "text.txt"],
                            cwd=root, stdout=subprocess.PIPE, check=True).stdout.split()
    with open(err, "rb") as handle:
        message = handle.read().decode("latin-1").strip()
    return int(report[4]), int(report[3]), message


def cases():
    rows = 1000000
    tall = b"top\r\n" + b"\r\n" * rows + b"\x1b[%d;1Hbelow\r\n" % (rows + 2)
    wide_template = (b"x" * 78 + b"\r\n") * (LIMIT // 80 - 1)
    short_lines = b"Title\n" + b"a\n" * 1000000
    return [
        # name, themes, variants, template, top, bottom, left, right, text
        ("report area of 1,000,000 rows, indent 59", 1, 4, tall, 2, rows + 1, 60, 80,
         b"Title\r\n"),
        ("text of 4 MiB in one line", 6, 6, FRAME, 2, 4, 3, 40,
         b"T" * LIMIT),
        ("text of 1.1 million blank lines", 6, 6, FRAME, 2, 4, 3, 40,
         b"Title\r\n" + b"\r\n" * 1100000),
        ("text of 1 million short lines, 6 x 6 themes", 6, 6, FRAME, 2, 4, 1, 1,
         short_lines),
        ("template of 4 MiB, 6 x 6 themes", 6, 6, wide_template, 2, 4, 3, 40,
         b"Title\r\nbody\r\n"),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", help="the quillpost program (default: build it)")
    args = parser.parse_args()
    subprocess.run(["cmake", "--preset", "bench"], cwd=REPO, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "bench"], cwd=REPO, check=True,
                   stdout=subprocess.DEVNULL)
    timer = os.path.join(REPO, "build", "bench", "bench", "quillpost_timer")
    program = args.program or os.path.join(REPO, "build", "bench", "quillpost")
    print("%-46s %5s %9s %9s  %s" % ("case", "exit", "peak MiB", "bound MiB", "result"))
    worst = 0.0
    for name, themes, variants, template, top, bottom, left, right, text in cases():
        root = tempfile.mkdtemp(prefix="quillpost-peak-")
        try:
            copy = write_board(root, program, themes, variants, template, top, bottom, left,
                               right)
            code, peak_kib, message = measure(timer, copy, root, text)
        finally:
            shutil.rmtree(root, ignore_errors=True)
        bound = 64 + 4 * themes * variants
        worst = max(worst, peak_kib / 1024 / bound)
        print("%-46s %5d %9.1f %9d  %s" % (name, code, peak_kib / 1024, bound,
                                           message[len("quillpost: ERROR: "):][:60] or "created"))
    print("highest peak / bound: %.2f" % worst)
    return 0 if worst < 1 else 1


if __name__ == "__main__":
    sys.exit(main())
