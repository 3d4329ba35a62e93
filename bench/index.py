#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What index screens cost new and delete on the large board.

    python3 bench/index.py [--bulletins 998] [--runs 5] [--floor-runs 15] [--no-build]

Generates the board of bench/run.py (6 themes x 6 variants, every theme's
files in one folder) twice: as it is, and with an index template in every
variant of every theme (`bulletins.blank<tail>` beside the bulletin
templates, its keys in quillpost.ini) and the index screens written once by
`quillpost index`, as a board that has them holds them before a change.
Checks once that new and delete on the second board write every index
screen (a new file under each name), then times `new` and `delete` of
bulletin 1 (answers `1`, `j`) on both boards, as whole processes, the two
taking turns at going first, each run on a board restored from its
pristine copy (untimed).

The allowance is the floor's cost of writing the index screens once: the
floor program's `index` (it lists every folder, reads the title file of
every bulletin of every theme, and per index screen reads its template,
creates the temporary file, writes the template and one line per bulletin,
fsyncs it and renames it over the screen; then fsyncs each folder) less its
`none` (the same start, configuration and listings, nothing else), medians
of paired runs. The target: each command with index screens at most 1.2
times the same command without them, plus that allowance. The exit code is
0 when both meet it. Linux only.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import genstore  # noqa: E402
import run  # noqa: E402

COMMANDS = ["new", "delete-first"]
FACTOR = 1.2
INDEX_LINE = "|11%N|08. |15%T|07"


def index_template(var):
    """An index template of the variant's screen: a title row, the menu's
    rows, a prompt below, drawn top to bottom."""
    rows = [b"\x1b[0;1;33mBulletins of the board"]
    rows += [b""] * (var.bottom - 1)
    rows += [b"\x1b[%d;1H\x1b[0;37mSelect a bulletin: " % (var.bottom + 1)]
    return b"\r\n".join(rows) + b"\r\n"


def add_index(root, themes, variants):
    """Index templates of every variant into every theme's folder, and
    their keys into its section of quillpost.ini."""
    ini_path = os.path.join(root, "quillpost.ini")
    with open(ini_path, "rb") as handle:
        ini = handle.read().decode("ascii")
    for t in range(themes):
        name = genstore.theme_name(t)
        folder = "themes\\" + name.lower() + "\\text\\"
        keys = []
        for v in range(variants):
            var = genstore.Variant(v)
            with open(os.path.join(genstore.theme_dir(root, t), "bulletins.blank" + var.tail),
                      "wb") as handle:
                handle.write(index_template(var))
            keys += [f"IndexFile{var.suffix}={folder}bulletins.blank{var.tail}",
                     f"IndexCoord1{var.suffix}={var.left},2",
                     f"IndexCoord2{var.suffix}={var.right},{var.bottom}"]
        keys.append(f"IndexLine={INDEX_LINE}")
        header = f"[{name}]\r\n"
        ini = ini.replace(header, header + "\r\n".join(keys) + "\r\n", 1)
    with open(ini_path, "wb") as handle:
        handle.write(ini.encode("ascii"))


class IndexedBoard(run.Board):
    """The same board with index templates, its pristine copy holding the
    index screens as `quillpost index` wrote them."""

    def __init__(self, work, themes, variants, bulletins, exe):
        sub = os.path.join(work, "indexed")
        os.makedirs(sub)
        super().__init__(sub, themes, variants, bulletins, exe)
        add_index(self.pristine, themes, variants)
        shutil.copy2(os.path.join(self.pristine, "quillpost.ini"), self.ini)
        # The screens written once on the pristine board, by the program
        # beside a copy of its ini.
        program = os.path.join(self.pristine, "quillpost")
        shutil.copy2(exe, program)
        done = run.measure([program, "index"], os.devnull, os.devnull, os.devnull)
        os.remove(program)
        if done.code != 0:
            raise SystemExit("quillpost index failed on the indexed board")
        self.screens = [os.path.join(d, "bulletins" + var.tail)
                        for d in self.dirs for var in self.shapes]


def check_screens(board, command, work):
    """One run of the command on the indexed board: every index screen is a
    new file afterwards, so the change wrote it."""
    board.restore()
    before = {path: os.stat(path).st_ino for path in board.screens}
    done = run.measure(board.argv(command, None), board.stdin(command), os.devnull,
                       os.path.join(work, "check.err"))
    board.ran(command, checked=False)
    if done.code != 0:
        raise SystemExit(f"{command} failed on the indexed board")
    kept = [path for path in board.screens if os.stat(path).st_ino == before[path]]
    if kept:
        raise SystemExit(f"{command} left the index screen {kept[0]} as it was")


def time_pairs(first, second, pairs):
    """Median wall times of `first()` and `second()`, which take turns at
    going first."""
    a, b = [], []
    for pair in range(pairs):
        order = ((a, first), (b, second))
        for runs, runner in order if pair % 2 == 0 else reversed(order):
            runs.append(runner())
    return statistics.median(a), statistics.median(b)


def timed(board, command, work):
    board.restore()
    done = run.measure(board.argv(command, None), board.stdin(command), os.devnull,
                       os.path.join(work, "bench.err"))
    board.ran(command, checked=True)
    if done.code != 0:
        raise SystemExit(f"{command} failed during timing")
    return done.wall


def floor_run(board, word, work):
    # The floor's screens are not the program's: the copy is restored
    # before the program runs on it again.
    board.restore()
    board.ran(word, checked=False)
    done = run.measure([run.FLOOR, word, board.ini, str(board.variants), *board.dirs],
                       os.devnull, os.devnull, os.path.join(work, "floor.err"))
    if done.code != 0:
        raise SystemExit(f"the floor's {word} failed")
    return done.wall


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bulletins", type=int, default=998)
    parser.add_argument("--themes", type=int, default=6)
    parser.add_argument("--variants", type=int, default=6, choices=(4, 6))
    parser.add_argument("--runs", type=int, default=5, help="paired runs per command")
    parser.add_argument("--floor-runs", type=int, default=15, help="paired runs of the floor")
    parser.add_argument("--workdir", help="folder for the boards (default: a new temporary one)")
    parser.add_argument("--no-build", action="store_true", help="use the programs already built")
    args = parser.parse_args(argv)
    if not args.no_build:
        print("building the Release program and the floor (preset bench) ...", flush=True)
        run.build()
    work = args.workdir or tempfile.mkdtemp(prefix="quillpost-bench-index-")
    os.makedirs(work, exist_ok=True)
    try:
        print(f"boards of {args.themes} themes x {args.variants} variants x {args.bulletins} "
              "bulletins, without and with index screens", flush=True)
        plain = run.Board(work, args.themes, args.variants, args.bulletins, run.QUILLPOST)
        indexed = IndexedBoard(work, args.themes, args.variants, args.bulletins, run.QUILLPOST)
        index_cost, none_cost = time_pairs(lambda: floor_run(indexed, "index", work),
                                           lambda: floor_run(indexed, "none", work),
                                           args.floor_runs)
        allowance = index_cost - none_cost
        print(f"  the floor's index screens: {index_cost * 1000:.1f} ms - {none_cost * 1000:.1f}"
              f" ms = {allowance * 1000:.1f} ms", flush=True)
        met = True
        for command in COMMANDS:
            check_screens(indexed, command, work)
            without, with_index = time_pairs(lambda: timed(plain, command, work),
                                             lambda: timed(indexed, command, work), args.runs)
            bound = FACTOR * without + allowance
            ok = with_index <= bound
            met = met and ok
            print(f"  {command}: without {without * 1000:.1f} ms, with {with_index * 1000:.1f} ms;"
                  f" {FACTOR} x without + the floor's index screens = {bound * 1000:.1f} ms"
                  f" ({'met' if ok else 'NOT met'}; with / without = {with_index / without:.3f})",
                  flush=True)
    finally:
        if not args.workdir:
            shutil.rmtree(work, ignore_errors=True)
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
