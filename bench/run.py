#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Benchmarks quillpost against the floor of its I/O.

    python3 bench/run.py [--sizes 10,100,998] [--runs 7] [--new-runs 15] [--keep]
                         [--commands list,delete-last,...]

Builds the static Release program and floor program (CMake preset "bench"),
generates boards of 6 themes x 6 variants at each size, checks once that
every command (and the floor) does its job on them, then times each command
as a whole process: `list`, `new`, `delete` of bulletin 1, `delete` of the
last bulletin, `replace` of bulletin 1, `move` of the last bulletin to 1
and `rerender` of every bulletin. Before every timed run of a command that
changes the board, the board is restored from a pristine copy and the disk
is synced (untimed); `list`, which the check has seen leave the board as it
was, runs on the same copy each time. Program and floor runs alternate, and
the ratio reported is the median of the pairwise ratios program/floor.
Linux only (the floor uses renameat2).
"""

import argparse
import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import genstore  # noqa: E402

BUILD = os.path.join(REPO, "build", "bench")
QUILLPOST = os.path.join(BUILD, "quillpost")
FLOOR = os.path.join(BUILD, "bench", "quillpost_floor")
TIMER = os.path.join(BUILD, "bench", "quillpost_timer")
LOCALE = "C.UTF-8"  # a sysop's terminal: titles are converted from CP437

# Targets on the largest board: the ratio to the floor per command, and the peak RSS.
COMMANDS = ["list", "new", "delete-first", "delete-last", "replace-first", "move-last-first",
            "rerender"]
TARGET_RATIO = {"list": 1.1, "new": 1.2, "delete-first": 1.1, "delete-last": 1.1,
                "replace-first": 1.2, "move-last-first": 1.2, "rerender": 1.2}
TARGET_RSS_KIB = 8 * 1024
# rerender holds the plan of every file of the board (36,000 steps on the
# largest) and its journal, but one rendered file at a time.
TARGET_RSS_KIB_OF = {"rerender": 64 * 1024}
# On a small board, where most of the time is starting the process: every
# command's ratio (both programs are static, so neither pays for loading
# shared libraries).
SMALL_BOARD = 10
SMALL_TARGET_RATIO = 1.15


def target_rss_kib(command):
    return TARGET_RSS_KIB_OF.get(command, TARGET_RSS_KIB)


def target_ratio(command, bulletins, largest):
    """The ratio a command must meet on a board, or None when it has no target there."""
    if bulletins == SMALL_BOARD:
        return SMALL_TARGET_RATIO
    if bulletins == largest:
        return TARGET_RATIO[command]
    return None


def build():
    for step in (["cmake", "--preset", "bench"], ["cmake", "--build", "--preset", "bench"]):
        subprocess.run(step, cwd=REPO, check=True, stdout=subprocess.DEVNULL)


# ---- One board -----------------------------------------------------------------


class Board:
    """A generated board: a pristine copy, and the working copy the runs use
    (the program sits beside its own quillpost.ini there)."""

    def __init__(self, work, themes, variants, bulletins, exe):
        self.themes, self.variants, self.bulletins = themes, variants, bulletins
        self.pristine = os.path.join(work, f"pristine-{bulletins}")
        self.root = os.path.join(work, f"board-{bulletins}")
        genstore.generate(self.pristine, themes, variants, bulletins)
        os.makedirs(self.root)
        for name in ("quillpost.ini", "bulletin.txt"):
            shutil.copy2(os.path.join(self.pristine, name), self.root)
        self.texts = genstore.kept_texts_dir(self.root)
        self.exe = os.path.join(self.root, "quillpost")
        shutil.copy2(exe, self.exe)
        self.ini = os.path.join(self.root, "quillpost.ini")
        self.text = os.path.join(self.root, "bulletin.txt")
        self.dirs = [genstore.theme_dir(self.root, t) for t in range(themes)]
        self.pristine_dirs = [genstore.theme_dir(self.pristine, t) for t in range(themes)]
        self.shapes = [genstore.Variant(v) for v in range(variants)]
        self.files = themes * variants * bulletins
        self.changed = True  # whether the working copy may differ from the pristine one
        self.answers = {}
        for command, answers in (("delete-first", "1\nj\n"), ("delete-last", f"{bulletins}\nj\n"),
                                 ("replace-first", "j\n"), ("rerender", "j\n")):
            path = os.path.join(work, f"answers-{bulletins}-{command}")
            with open(path, "wb") as handle:
                handle.write(answers.encode())
            self.answers[command] = path

    def restore(self):
        """A fresh copy of the pristine board, synced to disk, unless the
        working copy is still as pristine as the last copy was. The used copy
        is moved aside and removed while the new one is copied."""
        if not self.changed:
            return
        themes = os.path.join(self.root, "themes")
        remover = None
        if os.path.exists(themes):
            used = os.path.join(self.root, "used-themes")
            os.rename(themes, used)
            remover = subprocess.Popen(["rm", "-rf", used])
        subprocess.run(["cp", "-a", os.path.join(self.pristine, "themes"), themes], check=True)
        if remover and remover.wait() != 0:
            raise SystemExit("could not remove a used board")
        # The kept texts beside quillpost.ini, which new, delete and move
        # change with the bulletins.
        shutil.rmtree(self.texts, ignore_errors=True)
        shutil.copytree(genstore.kept_texts_dir(self.pristine), self.texts)
        os.sync()
        self.changed = False

    def ran(self, command, checked):
        """Notes a run: every command but list changes the board, and list
        leaves it as it was once check() has seen that it does."""
        if command != "list" or not checked:
            self.changed = True

    def argv(self, command, floor, floor_word=None):
        extra = {"new": [self.text], "replace-first": ["1", self.text],
                 "move-last-first": [str(self.bulletins), "1"]}.get(command, [])
        word = floor_word or command.split("-")[0]
        if floor:
            extra = [self.texts] if command == "rerender" else extra
            return [floor, word, self.ini, str(self.variants), *extra, *self.dirs]
        return [self.exe, word, *extra]

    def stdin(self, command):
        return self.answers.get(command, os.devnull)


# ---- Running and measuring ---------------------------------------------------------


class Run:
    def __init__(self, wall, cpu, rss_kib, code):
        self.wall, self.cpu, self.rss_kib, self.code = wall, cpu, rss_kib, code


def measure(argv, stdin, stdout, stderr):
    """One run of a whole process, through the launcher: wall time, user+sys
    and peak RSS of the child."""
    env = {"PATH": "/usr/bin:/bin", "LC_ALL": LOCALE}
    report = subprocess.run([TIMER, stdin, stdout, stderr, *argv], env=env, check=True,
                            stdout=subprocess.PIPE).stdout.split()
    wall_ns, user_us, sys_us, rss_kib, code = (int(word) for word in report)
    return Run(wall_ns / 1e9, (user_us + sys_us) / 1e6, rss_kib, code)


# ---- Checking that a run did the command's work ------------------------------------


def snapshot(dirs):
    """Every file of the theme folders: (theme, name) -> digest of its bytes."""
    files = {}
    for t, folder in enumerate(dirs):
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as handle:
                files[(t, name)] = hashlib.sha256(handle.read()).digest()
    return files


def expected_after_delete(pristine, board, n):
    files = {key: digest for key, digest in pristine.items()
             if not key[1].startswith("bullet") or key[1].startswith("bullet.blank")}
    for t in range(board.themes):
        for var in board.shapes:
            for k in range(1, board.bulletins):
                source = k if k < n else k + 1
                files[(t, f"bullet{k}{var.tail}")] = pristine[(t, f"bullet{source}{var.tail}")]
    return files


def expected_list_output(board):
    out = []
    for t in range(board.themes):
        out.append(genstore.theme_name(t).encode() + b":")
        if board.bulletins == 0:
            out.append(b"  (no bulletins)")
        for k in range(1, board.bulletins + 1):
            var = board.shapes[0]
            with open(os.path.join(board.pristine_dirs[t], f"bullet{k}{var.tail}"), "rb") as h:
                title = genstore.title_of(h.read(), var) or b"(no title)"
            out.append(b"  %d: " % k + title.decode("cp437").encode("utf-8"))
    return b"".join(line + b"\r\n" for line in out)


def expected_after_move(pristine, board, n, m):
    """Bulletin n under the number m, the ones between shifted by one."""
    order = list(range(1, board.bulletins + 1))
    order.insert(m - 1, order.pop(n - 1))
    files = dict(pristine)
    for t in range(board.themes):
        for var in board.shapes:
            for new, old in enumerate(order, start=1):
                files[(t, f"bullet{new}{var.tail}")] = pristine[(t, f"bullet{old}{var.tail}")]
    return files


def rendered_new_files(board, number=None):
    with open(board.text, "rb") as handle:
        text = handle.read()
    number = number or board.bulletins + 1
    files = {}
    for t in range(board.themes):
        for var in board.shapes:
            with open(os.path.join(board.pristine_dirs[t], "bullet.blank" + var.tail), "rb") as h:
                template = h.read()
            rendered = genstore.render(template, genstore.report_block(text, var), var)
            files[(t, f"bullet{number}{var.tail}")] = hashlib.sha256(rendered).digest()
    return files


def inodes(dirs):
    """(theme, name) -> inode of every bulletin file (not the templates)."""
    return {(t, name): os.stat(os.path.join(folder, name)).st_ino
            for t, folder in enumerate(dirs) for name in os.listdir(folder)
            if name.startswith("bullet") and not name.startswith("bullet.blank")}


def check(board, command, floor, pristine, work):
    """Runs the command once on a fresh board and says what is wrong, or None."""
    board.restore()
    out, err = os.path.join(work, "check.out"), os.path.join(work, "check.err")
    files_before = inodes(board.dirs)
    run = measure(board.argv(command, floor), board.stdin(command), out, err)
    board.ran(command, checked=False)
    with open(err, "rb") as handle:
        error = handle.read().decode("latin-1").strip()
    if run.code != 0:
        return f"exit code {run.code}: {error}"
    after = snapshot(board.dirs)
    if command == "list":
        expected = pristine
        if not floor:
            with open(out, "rb") as handle:
                if handle.read() != expected_list_output(board):
                    return "the listing differs from the titles of the board"
    elif command in ("new", "replace-first"):
        expected = dict(pristine)
        new_files = rendered_new_files(board, 1 if command == "replace-first" else None)
        if floor:
            for key in new_files:
                if key not in after:
                    return f"{key[1]} was not written"
                new_files[key] = after[key]
        expected.update(new_files)
    elif command == "move-last-first":
        expected = expected_after_move(pristine, board, board.bulletins, 1)
    elif command == "rerender":
        # The board was rendered from its kept texts, so it comes out the
        # same, but every file must have been written again.
        expected = dict(pristine)
        if floor:  # its files are the template and the text, not rendered
            expected.update({key: after[key] for key in files_before if key in after})
        kept = sorted(key for key, inode in inodes(board.dirs).items()
                      if files_before.get(key) == inode)
        if kept:
            return f"{len(kept)} bulletin files were not written again (e.g. {kept[0]})"
    else:
        n = 1 if command == "delete-first" else board.bulletins
        expected = expected_after_delete(pristine, board, n)
    if after != expected:
        wrong = sorted(set(after.items()) ^ set(expected.items()))
        return f"the theme folders differ from the expected result (e.g. {wrong[0][0]})"
    return None


# ---- The benchmark -------------------------------------------------------------------


# rerender's floor flushes its files with one barrier; the way before it,
# one flush per file, is timed in the same pairs as a second floor.
PER_FILE_FLOOR = {"rerender": "rerender-per-file"}


class Result:
    def __init__(self, command, board, tool_runs, floor_runs, per_file_runs=()):
        self.command, self.board = command, board
        self.tool, self.floor, self.per_file = tool_runs, floor_runs, list(per_file_runs)
        self.ratio = statistics.median(t.wall / f.wall for t, f in zip(tool_runs, floor_runs))

    @staticmethod
    def median(runs, field):
        return statistics.median(getattr(run, field) for run in runs)


def bench_command(board, command, floor, pairs, work, verbose):
    tool_runs, floor_runs, per_file_runs = [], [], []
    per_file = PER_FILE_FLOOR.get(command)
    for pair in range(pairs):
        # Each side goes first in every other pair: a run that follows the
        # other side's (its caches, the scheduler's view of it) is then
        # never the same side's lot.
        order = [(tool_runs, False, None), (floor_runs, True, None)]
        if per_file:
            order.append((per_file_runs, True, per_file))
        for runs, use_floor, word in order if pair % 2 == 0 else reversed(order):
            board.restore()
            run = measure(board.argv(command, floor if use_floor else None, word),
                          board.stdin(command), os.devnull, os.path.join(work, "bench.err"))
            board.ran(command, checked=True)
            if run.code != 0:
                raise SystemExit(f"{command} failed during timing (exit code {run.code})")
            runs.append(run)
        if verbose:
            print(f"    pair {len(tool_runs)}: {tool_runs[-1].wall * 1000:.1f} ms /"
                  f" {floor_runs[-1].wall * 1000:.1f} ms = {tool_runs[-1].wall / floor_runs[-1].wall:.3f}",
                  flush=True)
    return Result(command, board, tool_runs, floor_runs, per_file_runs)


def ms(seconds):
    return f"{seconds * 1000:9.1f} ms"


def mib(kib):
    return f"{kib / 1024:6.1f} MiB"


def print_table(results, largest, runs, new_runs):
    print()
    print(f"quillpost against the floor of its I/O; medians of {runs} paired runs "
          f"({new_runs} for new); ratio = median of the pairwise ratios program/floor;")
    print("us/file = wall time per bulletin file of the board; us/added = the extra wall time"
          " per file added since the next smaller board")
    print()
    header = (f"{'command':<15} {'bulletins':>9} {'files':>6} | {'wall':>12} {'user+sys':>12}"
              f" {'peak RSS':>10} | {'floor wall':>12} {'user+sys':>12} {'peak RSS':>10} |"
              f" {'ratio':>6} {'us/file':>8} {'us/added':>9}")
    print(header)
    print("-" * len(header))
    smaller = {}  # command -> (files, wall) of the next smaller board
    results = sorted(results, key=lambda r: (COMMANDS.index(r.command), r.board.bulletins))
    for result in results:
        b = result.board
        wall = Result.median(result.tool, "wall")
        added = ""
        if result.command in smaller and b.files > smaller[result.command][0]:
            files, previous = smaller[result.command]
            added = f"{(wall - previous) / (b.files - files) * 1e6:9.2f}"
        smaller[result.command] = (b.files, wall)
        print(f"{result.command:<15} {b.bulletins:>9} {b.files:>6} |"
              f" {ms(wall)} {ms(Result.median(result.tool, 'cpu'))}"
              f" {mib(max(r.rss_kib for r in result.tool)):>10} |"
              f" {ms(Result.median(result.floor, 'wall'))} {ms(Result.median(result.floor, 'cpu'))}"
              f" {mib(max(r.rss_kib for r in result.floor)):>10} |"
              f" {result.ratio:6.3f} {wall / b.files * 1e6:8.2f} {added:>9}")
    for result in results:
        if not result.per_file:
            continue
        per_file = Result.median(result.per_file, "wall")
        print(f"  {result.command} on {result.board.bulletins} bulletins, floor of one flush per"
              f" file: {ms(per_file).strip()}; program / per-file floor"
              f" {Result.median(result.tool, 'wall') / per_file:.3f},"
              f" barrier floor / per-file floor {Result.median(result.floor, 'wall') / per_file:.3f}")
    print()
    verdicts = []
    for result in sorted(results, key=lambda r: (r.board.bulletins, COMMANDS.index(r.command))):
        target = target_ratio(result.command, result.board.bulletins, largest)
        if target is None:
            continue
        rss = max(r.rss_kib for r in result.tool)
        rss_target = target_rss_kib(result.command)
        ok = result.ratio <= target and rss <= rss_target
        verdicts.append(ok)
        print(f"  {result.command:<15} {result.board.bulletins:>4} bulletins:"
              f" ratio {result.ratio:.3f} (target <= {target}),"
              f" peak RSS {mib(rss).strip()} (target <= {rss_target // 1024} MiB):"
              f" {'met' if ok else 'NOT MET'}")
    return all(verdicts)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="10,100,998", help="bulletins per board, comma-separated")
    parser.add_argument("--themes", type=int, default=6)
    parser.add_argument("--variants", type=int, default=6, choices=(4, 6))
    parser.add_argument("--runs", type=int, default=7, help="paired runs per command")
    parser.add_argument("--new-runs", type=int, default=15, help="paired runs of new")
    parser.add_argument("--rerender-runs", type=int, default=0,
                        help="paired runs of rerender (default: --runs); each rewrites the board")
    parser.add_argument("--commands", default=",".join(COMMANDS),
                        help="the commands to time, comma-separated (default: all of "
                             + ",".join(COMMANDS) + ")")
    parser.add_argument("--workdir", help="folder for the boards (default: a new temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the boards afterwards")
    parser.add_argument("--no-build", action="store_true", help="use the programs already built")
    parser.add_argument("--verbose", action="store_true", help="print every pair of runs")
    args = parser.parse_args(argv)
    sizes = [int(size) for size in args.sizes.split(",")]
    commands = args.commands.split(",")
    unknown = [command for command in commands if command not in COMMANDS]
    if unknown:
        parser.error(f"unknown command {unknown[0]}: choose from {', '.join(COMMANDS)}")

    if not args.no_build:
        print("building the Release program and the floor (preset bench) ...", flush=True)
        build()
    exe, floor = QUILLPOST, FLOOR
    work = args.workdir or tempfile.mkdtemp(prefix="quillpost-bench-")
    os.makedirs(work, exist_ok=True)
    results, pending = [], []
    try:
        for size in sizes:
            print(f"board of {args.themes} themes x {args.variants} variants x {size} bulletins",
                  flush=True)
            board = Board(work, args.themes, args.variants, size, exe)
            pristine = snapshot(board.pristine_dirs)
            for command in commands:
                if command != "list" and command != "new" and size == 0:
                    continue
                problem = check(board, command, None, pristine, work)
                if problem:
                    pending.append((command, size, problem))
                    print(f"  {command}: not timed: quillpost: {problem}", flush=True)
                    continue
                problem = check(board, command, floor, pristine, work)
                if problem:
                    raise SystemExit(f"the floor does not do the work of {command}: {problem}")
                pairs = args.new_runs if command == "new" else args.runs
                if command == "rerender" and args.rerender_runs:
                    pairs = args.rerender_runs
                print(f"  {command}: checked; {pairs} paired runs", flush=True)
                results.append(bench_command(board, command, floor, pairs, work, args.verbose))
    finally:
        if not args.keep and not args.workdir:
            shutil.rmtree(work, ignore_errors=True)
    met = print_table(results, max(sizes), args.runs, args.new_runs)
    for command, size, problem in pending:
        print(f"  {command} ({size} bulletins): not timed, {problem}")
    return 0 if met and not pending else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
