# SPDX-License-Identifier: MIT

"""Every kill point, one after the other: the test build of the program ends
itself just before its K-th file-changing call (creating, writing or
flushing a file, renaming, removing, flushing a directory), as a kill
would, for K = 1, 2, ... until a run gets to its end. After each such end
the next command (a `delete` that is then cancelled) must leave every theme,
byte for byte, as it was before the change or as the change leaves it. That
"after" is the tests' own model of the command (model.py), checked once
against an uninterrupted run, which leaves no temporary file either. After
the next run no journal remains, and no temporary file: until changing runs
remove what an interrupted one left (facts.SWEEPS_LEFTOVERS), temporary
files may lie only beside a board that is as before. A deletion and a creation are walked again with renames made by
link and unlink, as on NFS and FUSE. The same walk is made through the recovery itself: a state left
by a kill is recovered by a run that is killed at each of its points in
turn, and the run after that must still give before or after.

The changes walked: new; delete of the first, a middle and the last
bulletin; replace of the first and the last; move up, down and across the
whole board; rerender of every bulletin from its kept text.

Board: 3 themes x 6 variants x 12 bulletins, a stray bullet4.bak and a
bullet5.txt, and one variant that lacks a file; index screens in the
first theme (there before, replaced) and the second (placed by the first
change); kept texts of the bulletins
1, 3, 6, 9 and 11 only (few, to keep the walk short; so a deleted, replaced
and moved bulletin without one is walked too), and a stale one of 13, which
new puts its text over. The first new, without the rename fallback, runs on
the board without its folder of texts, which it makes; rerender, which needs
a kept text of every bulletin, on the board with all twelve. The texts are
files of the board like the others: before or after includes them. Under
Wine or an emulator, where every start of the program is slow, every few
points are taken instead of all.
The number of kill points walked is written to standard error."""

import itertools
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

import model
from board import Index, Theme, put_bulletins, write_board
from facts import JOURNAL, LOCK_FILE, SWEEPS_LEFTOVERS, TAILS, TEMP_PREFIX
from harness import RUNNER, TIMEOUT, UNDER_WINE, WINE_STARTS, ProgramTest, failed_to_start

KILLABLE = os.environ.get("QUILLPOST_KILLABLE_EXE", "")
KILLED = 86  # the exit code of a run ended at its kill point
COUNT = 12
# Under Wine or an emulator (a runner in front of the program): every
# STRIDE-th point, and the recovery walk of one state per scenario; each
# start of the program costs a good part of a second there, and the full
# walk some two thousand starts.
# The sanitizer suite sets QUILLPOST_KILL_STRIDE: there each start costs
# several times a plain one, and what it looks for (a memory fault on a
# path of the recovery) shows on every scenario's points taken evenly; the
# plain build walks every point.
EMULATED = bool(RUNNER)
STRIDE = int(os.environ.get("QUILLPOST_KILL_STRIDE") or (9 if EMULATED else 1))
RECOVERY_STATES = 1 if STRIDE > 1 else 3
# Wine's start of a program is not safe to run many at once in one prefix.
# The cores this process may use: under taskset or a cpuset, fewer than the
# machine has.
CORES = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
WORKERS = 1 if UNDER_WINE else min(8, CORES or 2)
# Which scenarios this run walks: part I of N (set by --part I/N) takes the
# scenarios I, I + N, I + 2N, ... of the list, so that N runs side by side
# walk each scenario once. None: every scenario.
PART = None
CANCEL = b"1\nn\n"
# A kill leaves what the process wrote in the system's cache, flushed or
# not (power loss is the power tests' part), so the boards may lie in
# memory: there a flush costs nothing, and a walk of a few thousand runs
# that each flush hundreds of files takes seconds, not minutes.
SHM = "/dev/shm"
TEXTS = "tool/quillpost-texts"
if os.path.isdir(SHM) and os.access(SHM, os.W_OK):
    tempfile.tempdir = SHM

# The text of new and replace; replace last takes it from standard input.
NEWS = b"Breaking news\r\n" + b"a line of the body\r\n" * 30


class KillPointTest(ProgramTest):
    def setUp(self):
        super().setUp()
        if not KILLABLE:
            self.fail("QUILLPOST_KILLABLE_EXE is not set; run the tests through ctest")
        # One copy of the program on the boards' file system, which every
        # board links to.
        self.killable = self.path(os.path.basename(KILLABLE))
        shutil.copy2(KILLABLE, self.killable)
        self.board = self.path("board")
        themes = [Theme(f"Theme{i}", f"board/theme{i}") for i in (1, 2, 3)]
        # Index screens: of every variant in the first theme, written
        # before (each change replaces them), of two in the second, not yet
        # there (the first change places them); none in the third.
        themes[0].index = Index(TAILS)
        themes[1].index = Index([".ans", ".asc"], line="|14%N|07 %T")
        # The board's ini lies in board/tool, its folders beside it.
        self.root, real_root = self.board, self.root
        for theme in themes:
            theme.folder = theme.folder[len("board/"):]
        write_board(self, themes)
        self.themes = themes
        for theme in themes:
            put_bulletins(self, theme, range(1, COUNT + 1),
                          title=lambda n, t=theme: b"%s bulletin %d" % (t.name.encode(), n))
        self.write("theme1/bullet4.bak", b"a backup of bulletin 4\r\n")
        self.write("theme2/bullet5.txt", b"notes on bulletin 5\r\n")
        os.remove(self.path("theme3", "bullet7.asc"))
        self.write("news.txt", NEWS)
        for path, data in model.indexed(self.state(self.board, linked=False), themes[:1]).items():
            if path.startswith(themes[0].folder + "/menu"):
                self.write(path, data)
        # Texts as read: CR LF, high bytes, no final line break.
        for n in (1, 3, 6, 9, 11, COUNT + 1):
            self.write(f"tool/quillpost-texts/bullet{n}.txt",
                       b"Kept text %d\r\n\x84\xe1 body" % n)
        self.root = real_root
        self.bare = self.path("bare")  # the same board before its first kept text
        shutil.copytree(self.board, self.bare)
        shutil.rmtree(os.path.join(self.bare, "tool", "quillpost-texts"))
        self.full = self.path("full")  # the same board with a kept text of every bulletin
        shutil.copytree(self.board, self.full)
        for n in (2, 4, 5, 7, 8, 10, 12):
            with open(os.path.join(self.full, "tool", "quillpost-texts", f"bullet{n}.txt"), "wb") as f:
                f.write(b"Kept text %d\r\n" % n + b"a line of its body\r\n" * (n % 4))
        self.source = self.board  # the board a scenario walks
        self.copies = itertools.count(1)  # safe to share between the workers
        self.fallback = False  # renames by link and unlink, as on NFS and FUSE
        self.source_trees = {}  # source board -> its folders and files, listed once
        self.source_files = {}  # (device, inode) -> bytes of the source boards' own files

    # ---- boards ------------------------------------------------------

    def tree(self, source):
        """A source board's folders and files (relative paths), and the
        bytes of each file by its inode, read once: every copy links the
        same ones."""
        if source not in self.source_trees:
            folders, files = [], []
            for folder, dirs, names in os.walk(source):
                relative = os.path.relpath(folder, source)
                folders += [os.path.join(relative, name) for name in dirs]
                files += [os.path.join(relative, name) for name in names]
            for name in files:
                info = os.lstat(os.path.join(source, name))
                with open(os.path.join(source, name), "rb") as handle:
                    self.source_files[(info.st_dev, info.st_ino)] = handle.read()
            self.source_trees[source] = (folders, files)
        return self.source_trees[source]

    def copy_board(self, source):
        """A board of its own for one run, from a source board. Hard links
        are enough: the program never writes into an existing file (and
        walk() checks afterwards that the source's files are as they were,
        so a write into a linked file would not go unseen)."""
        target = self.path(f"run{next(self.copies)}")
        folders, files = self.tree(source)
        os.mkdir(target)
        for folder in folders:
            os.mkdir(os.path.join(target, folder))
        ini = os.path.normpath(os.path.join("tool", "quillpost.ini"))
        for name in files:
            if os.path.normpath(name) != ini:
                os.link(os.path.join(source, name), os.path.join(target, name))
        # The ini carries the locks: a copy of its own, not a link.
        shutil.copyfile(os.path.join(source, ini), os.path.join(target, ini))
        program = os.path.join(target, "tool", os.path.basename(KILLABLE))
        if not os.path.exists(program):
            os.link(self.killable, program)
        return target

    def state(self, board, linked=True):
        """Every file of a board but the program and the lock file, by its
        path relative to the board with "/". A file still linked to one of
        the boards' own (`linked`) is not read again: its bytes are those
        read once by tree()."""
        files = {}
        for folder, _dirs, names in os.walk(board):
            for name in names:
                if name in (os.path.basename(KILLABLE), LOCK_FILE):
                    continue
                path = os.path.join(folder, name)
                info = os.lstat(path) if linked else None
                data = self.source_files.get((info.st_dev, info.st_ino)) if linked else None
                if data is None:
                    with open(path, "rb") as handle:
                        data = handle.read()
                files[os.path.relpath(path, board).replace(os.sep, "/")] = data
        return files

    @staticmethod
    def leftovers(files):
        """The temporary files and journals among a state's files."""
        return sorted(path for path in files
                      if os.path.basename(path).startswith(TEMP_PREFIX)
                      or os.path.basename(path) == JOURNAL)

    @staticmethod
    def differing(files, other):
        return sorted(path for path in set(files) | set(other) if files.get(path) != other.get(path))

    def run_on(self, board, args, stdin, kill_at=0):
        environment = dict(os.environ)
        environment.pop("QUILLPOST_KILL_AT", None)
        environment.pop("QUILLPOST_RENAME_FALLBACK", None)
        if self.fallback:
            environment["QUILLPOST_RENAME_FALLBACK"] = "1"
        if kill_at:
            environment["QUILLPOST_KILL_AT"] = str(kill_at)
        program = os.path.join(board, "tool", os.path.basename(KILLABLE))
        # A start that Wine ended before the program ran touched nothing.
        for _attempt in range(WINE_STARTS if UNDER_WINE else 1):
            completed = subprocess.run(RUNNER + [program] + list(args), input=stdin, cwd=board,
                                       env=environment, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, timeout=TIMEOUT)
            if not failed_to_start(completed):
                break
        return completed

    # ---- one scenario ------------------------------------------------

    def scenario(self, args, stdin, expect):
        """Before and after states: after is what the model `expect` makes
        of before, and what an uninterrupted run leaves, file for file."""
        self.tree(self.source)
        before = self.state(self.source, linked=False)
        after = expect(before)
        whole = self.copy_board(self.source)
        completed = self.run_on(whole, args, stdin)
        self.assertEqual(completed.returncode, 0, completed)
        real = self.state(whole)
        shutil.rmtree(whole)
        self.assertEqual(self.differing(real, after), [],
                         f"{args}: the run's board differs from the model's")
        return before, after

    def killed_board(self, source, args, stdin, k):
        """A copy of `source` on which the command was ended at point k; None
        when the command reached its end before point k."""
        board = self.copy_board(source)
        completed = self.run_on(board, args, stdin, kill_at=k)
        if completed.returncode == KILLED:
            return board
        self.assertEqual(completed.returncode, 0, completed)
        shutil.rmtree(board)
        return None

    def check_recovered(self, board, before, after, where):
        completed = self.run_on(board, ["delete"], CANCEL)
        self.assertEqual(completed.returncode, 0, (where, completed))
        self.assertTrue(completed.stdout.endswith(b"quillpost: cancelled.\r\n"), (where, completed))
        now = self.state(board)
        left = self.leftovers(now)
        files = {path: data for path, data in now.items() if path not in left}
        if files != before and files != after:
            self.fail(f"{where}: neither before nor after; differs from before in "
                      f"{self.differing(files, before)[:8]}")
        journals = [path for path in left if os.path.basename(path) == JOURNAL]
        if journals or (left and (SWEEPS_LEFTOVERS or files != before)):
            self.fail(f"{where}: left behind: {left[:8]}")

    def walk(self, label, args, stdin, expect):
        """Walks every kill point of the command, then every kill point of
        the recovery of a few of the states it leaves with a journal (the
        others leave the recovery nothing to do); gives the number of points
        walked."""
        before, after = self.scenario(args, stdin, expect)
        journalled = []  # the points whose kill left a journal, to be finished
        with ThreadPoolExecutor(WORKERS) as pool:
            def killed(k):
                board = self.killed_board(self.source, args, stdin, k)
                if board is not None:
                    if os.path.exists(os.path.join(board, "tool", JOURNAL)):
                        journalled.append(k)
                    self.check_recovered(board, before, after, (label, k))
                    shutil.rmtree(board)
                return board is not None

            points = self.walk_points(pool, killed)
            journalled.sort()
            self.assertTrue(journalled, label)
            for k in [journalled[len(journalled) * (i + 1) // (RECOVERY_STATES + 1)]
                      for i in range(RECOVERY_STATES)]:
                points += self.walk_points(
                    pool, lambda j, k=k: self.killed_recovery(label, args, stdin, k, j, before,
                                                              after))
        # Every copy shares the board's files: none was written into.
        self.assertEqual(self.state(self.source, linked=False), before, label)
        return points

    def killed_recovery(self, label, args, stdin, k, j, before, after):
        """The state of a kill at point k, recovered by a run killed at j.
        The journal names the board's own folders, so each recovery starts
        from a kill made on its own board."""
        board = self.killed_board(self.source, args, stdin, k)
        self.assertIsNotNone(board)
        recovery = self.run_on(board, ["delete"], CANCEL, kill_at=j)
        was_killed = recovery.returncode == KILLED
        if was_killed:
            self.check_recovered(board, before, after, (label, k, "recovery", j))
        shutil.rmtree(board)
        return was_killed

    @staticmethod
    def walk_points(pool, killed):
        """Calls killed(k) for k = 1, 1 + STRIDE, ... in parallel batches
        until a run is no longer killed; gives how many were."""
        points = 0
        k = 1
        while True:
            batch = list(range(k, k + WORKERS * STRIDE, STRIDE))
            results = list(pool.map(killed, batch))
            points += sum(results)
            if not all(results):
                return points
            k = batch[-1] + STRIDE

    def test_every_kill_point_leaves_before_or_after(self):
        total = 0
        order = itertools.count()
        themes = self.themes
        news = lambda board: board["news.txt"]  # noqa: E731
        new = lambda board: model.new(board, themes, TEXTS, news(board))  # noqa: E731
        delete = lambda n: lambda board: model.delete(board, themes, TEXTS, n)  # noqa: E731
        replace = lambda n: lambda board: model.replace(board, themes, TEXTS, n,  # noqa: E731
                                                        news(board))
        move = lambda n, m: lambda board: model.move(board, themes, TEXTS, n, m)  # noqa: E731
        scenarios = [("new, first kept text", ["new", "news.txt"], b"", False, new),
                     ("delete first", ["delete"], b"1\nj\n", False, delete(1)),
                     ("delete middle", ["delete"], b"6\nj\n", False, delete(6)),
                     # The forms a script runs: the same plans, no questions.
                     ("delete last", ["delete", "12", "--yes"], b"", False, delete(12)),
                     ("replace first", ["replace", "1", "news.txt"], b"j\n", False, replace(1)),
                     ("replace last", ["replace", "12", "-", "--yes"], NEWS, False,
                      replace(12)),
                     ("move up", ["move", "2", "9"], b"", False, move(2, 9)),
                     ("move down", ["move", "11", "3"], b"", False, move(11, 3)),
                     ("move across", ["move", "12", "1"], b"", False, move(12, 1)),
                     ("rerender", ["rerender"], b"j\n", False,
                      lambda board: model.rerender(board, themes, TEXTS))]
        # The first new of kept texts makes their folder; rerender needs a
        # kept text of every bulletin.
        bare = {"new, first kept text"}
        full = {"rerender"}
        # Renames by link and unlink (Linux's fallback; Windows has one way):
        # a kill between the two leaves a file under both names. One
        # deletion and one creation keep the walk's length in check.
        if not UNDER_WINE:
            scenarios += [("new, rename fallback", ["new", "news.txt"], b"", True, new),
                          ("delete middle, rename fallback", ["delete"], b"6\nj\n", True,
                           delete(6))]
        for label, args, stdin, fallback, expect in scenarios:
            with self.subTest(label):
                if PART and next(order) % PART[1] != PART[0] - 1:
                    continue
                self.fallback = fallback
                self.source = (self.bare if label in bare else
                               self.full if label in full else self.board)
                points = self.walk(label, args, stdin, expect)
                print(f"\nkill points, {label}: {points}", file=sys.stderr)
                total += points
        where = f", under {os.path.basename(RUNNER[0])}" if RUNNER else ""
        print(f"\nkill points in all: {total}" + (f" (every {STRIDE}th{where})" if STRIDE > 1 else ""),
              file=sys.stderr)
        if STRIDE == 1 and not PART:
            self.assertGreaterEqual(total, 1000)


def take_part(argv):
    """Takes --part I/N out of the arguments (ctest runs the walk as N
    tests); the rest are unittest's."""
    global PART
    if "--part" in argv:
        at = argv.index("--part")
        part, count = (int(word) for word in argv[at + 1].split("/"))
        if not 1 <= part <= count:
            sys.exit(f"--part {argv[at + 1]}: the part must be 1 to {count}")
        PART = (part, count)
        del argv[at:at + 2]
    return argv


if __name__ == "__main__":
    unittest.main(argv=take_part(list(sys.argv)))
