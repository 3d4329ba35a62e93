#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times `delete` of bulletin 1 of Windows programs under Wine.

    python3 bench/wine_delete.py EXE [EXE ...] [--runs 5] [--bulletins 998]
                                 [--wine-run build/windows/wine-run] [--workdir DIR]

Generates one board of 6 themes x 6 variants (bench/genstore.py), then, for
each run and each program in turn, restores the board from its pristine copy
(untimed, synced to disk), runs `quillpost.exe delete` beside the board's
quillpost.ini with the answers `1` and `j`, checks that it left exactly the
renumbered board, and takes the wall time of the whole process. Prints the
median and the range per program. Wine's server is started before the first
run and kept, so that no run pays for starting it.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import genstore  # noqa: E402
import run as bench  # noqa: E402

THEMES, VARIANTS = 6, 6


def board_for(work, bulletins):
    pristine = os.path.join(work, "pristine")
    genstore.generate(pristine, THEMES, VARIANTS, bulletins)
    return pristine


def restore(pristine, root, exe):
    if os.path.exists(root):
        shutil.rmtree(root)
    subprocess.run(["cp", "-a", pristine, root], check=True)
    shutil.copy2(exe, os.path.join(root, "quillpost.exe"))
    os.sync()


def timed_delete(wine_run, root, answers):
    with open(answers, "rb") as stdin:
        start = time.perf_counter()
        done = subprocess.run([wine_run, os.path.join(root, "quillpost.exe"), "delete"],
                              stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              cwd=root)
        wall = time.perf_counter() - start
    if done.returncode != 0:
        raise SystemExit(f"delete failed ({done.returncode}): {done.stderr.decode('latin-1')}")
    return wall


class Shape:
    """What bench/run.py's check of a deletion needs to know of a board."""

    def __init__(self, bulletins):
        self.themes, self.bulletins = THEMES, bulletins
        self.shapes = [genstore.Variant(v) for v in range(VARIANTS)]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exes", nargs="+", help="quillpost.exe builds to compare")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--bulletins", type=int, default=998)
    parser.add_argument("--wine-run", default=os.path.join(REPO, "build", "windows", "wine-run"),
                        help="the Wine wrapper of a Windows build with tests")
    parser.add_argument("--workdir", help="folder for the boards (default: a temporary one)")
    args = parser.parse_args(argv)

    work = tempfile.mkdtemp(prefix="quillpost-wine-bench-", dir=args.workdir)
    try:
        pristine = board_for(work, args.bulletins)
        dirs = [genstore.theme_dir(pristine, t) for t in range(THEMES)]
        expected = bench.expected_after_delete(bench.snapshot(dirs), Shape(args.bulletins), 1)
        answers = os.path.join(work, "answers")
        with open(answers, "wb") as handle:
            handle.write(b"1\nj\n")
        root = os.path.join(work, "board")
        walls = {exe: [] for exe in args.exes}
        subprocess.run([args.wine_run, "--prepare"], check=True)
        for _ in range(args.runs):
            for exe in args.exes:
                restore(pristine, root, exe)
                walls[exe].append(timed_delete(args.wine_run, root, answers))
                after = bench.snapshot([genstore.theme_dir(root, t) for t in range(THEMES)])
                if after != expected:
                    raise SystemExit(f"{exe}: the board is not the renumbered board")
        files = THEMES * VARIANTS * args.bulletins
        print(f"delete of bulletin 1, {THEMES} x {VARIANTS} x {args.bulletins} "
              f"({files} files), {args.runs} runs, wall time under Wine:")
        for exe in args.exes:
            w = walls[exe]
            print(f"  {statistics.median(w):7.2f} s  (min {min(w):.2f}, max {max(w):.2f})  {exe}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1:])
