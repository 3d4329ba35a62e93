# SPDX-License-Identifier: MIT

"""Two runs at once. Runs started together round after round (four `new`,
three `delete` of bulletin 1 and two `replace` with their answers piped in,
two `move 2 1`): every run either completes or stops with the lock message
before it changed anything, every theme holds the same bulletins afterwards,
and they are what the completed runs give in some order of theirs. `list`
runs started among them never fail and never show one theme changed and
another not. A `delete` or `replace` waiting at its question keeps the other
changing commands out, but not a `list`, also when quillpost.ini is saved
anew meanwhile.

Which run wins is up to the system; the checks hold whichever does."""

import functools
import os
import re
import subprocess
import unittest

from board import Theme, put_bulletins, write_board
from harness import RUNNER, TIMEOUT, UNDER_WINE, ProgramTest

BUSY = 75  # the exit code of a run kept off the board


def locked(holder=b""):
    """The refusal of a run kept out, naming the holder when given."""
    named = b" (" + holder + b")" if holder else b""
    return (b"quillpost: ERROR: Another quillpost run is changing the bulletins" + named +
            b"; try again when it has finished.\r\n")


# The refusal naming whichever command holds the board, as the holder's note
# in the lock file says at that moment (or naming none).
ANY_LOCKED = re.compile(rb"quillpost: ERROR: Another quillpost run is changing the bulletins"
                        rb"( \((new|delete|replace|move|rerender)(, waiting for an answer)?\))?"
                        rb"; try again when it has finished\.\r\n")
WAITING = b"quillpost: waiting for the change in progress to finish.\r\n"
ROUNDS = 3 if UNDER_WINE else 20
START = 5  # bulletins before each round
THEMES = ("Default", "Dark", "Dim")


def apply(titles, run):
    """The titles after one run (kind, i) on a board of these titles."""
    kind, i = run
    titles = list(titles)
    if kind == "new":
        titles.append(b"News %d" % i)
    elif kind == "delete":
        titles.pop(0)
    elif kind == "replace":
        titles[i] = b"Fixed %d" % i
    else:
        titles.insert(0, titles.pop(1))
    return tuple(titles)


def some_order_gives(start, runs, result):
    """Whether the runs, made one after the other in some order, turn the
    titles `start` into `result`."""
    @functools.lru_cache(maxsize=None)
    def reachable(titles, left):
        if not left:
            return titles == result
        return any(reachable(apply(titles, run), left - {run}) for run in left)
    return reachable(tuple(start), frozenset(runs))


def listed_themes(out):
    """theme name -> the lines list showed for it."""
    themes, current = {}, None
    for line in out.split(b"\r\n"):
        if line.endswith(b":") and not line.startswith(b" "):
            current = line[:-1].decode()
            themes[current] = []
        elif line:
            themes[current].append(line)
    return themes


class TwoRunsTest(ProgramTest):
    def setUp(self):
        super().setUp()
        self.themes = [Theme(name, f"tool/{name.lower()}") for name in THEMES]
        write_board(self, self.themes)

    def start(self, *args, stdin=b""):
        process = subprocess.Popen(RUNNER + [self.program, *args], cwd=self.root,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        return process, stdin

    @staticmethod
    def finish(started):
        process, stdin = started
        out, err = process.communicate(stdin, timeout=TIMEOUT)
        return process.returncode, out, err

    def reset(self):
        for theme in self.themes:
            for name in os.listdir(self.path(theme.folder)):
                if not name.startswith("bullet.blank"):
                    os.remove(self.path(theme.folder, name))
            put_bulletins(self, theme, range(1, START + 1), title=lambda n: b"Old %d" % n)

    def test_runs_at_once(self):
        for i in range(4):
            self.write(f"news{i}.txt", b"News %d\r\n" % i + b"a line of the body\r\n" * 5)
            self.write(f"fixed{i}.txt", b"Fixed %d\r\n" % i + b"a corrected line\r\n" * 5)
        for round_ in range(ROUNDS):
            with self.subTest(round=round_):
                self.reset()
                started = []
                for i in range(4):
                    started.append(("new", i, self.start("new", f"news{i}.txt")))
                    if i < 3:
                        started.append(("delete", i, self.start("delete", stdin=b"1\nj\n")))
                    if i < 2:
                        # Bulletin i + 1: at least two are left whatever runs first.
                        started.append(("replace", i, self.start("replace", str(i + 1),
                                                                 f"fixed{i}.txt", stdin=b"j\n")))
                        started.append(("move", i, self.start("move", "2", "1")))
                    if i % 2 == 0:
                        started.append(("list", i, self.start("list")))
                completed = []
                for kind, i, run in started:
                    code, out, err = self.finish(run)
                    if kind == "list":
                        self.assertEqual(code, 0, out)
                        self.assertIn(err, (b"", WAITING), out)
                        shown = listed_themes(out)
                        self.assertEqual(list(shown), list(THEMES), out)
                        self.assertEqual(len({tuple(v) for v in shown.values()}), 1,
                                         f"list showed a half change: {out!r}")
                    elif code == 0:
                        self.assertEqual(err, b"")
                        completed.append((kind, i))
                    else:
                        self.assertEqual((code, out), (BUSY, b""), err)
                        self.assertRegex(err, ANY_LOCKED)
                self.check_board(completed)

    def check_board(self, completed):
        """Every theme shows the same bulletins, and the completed runs give
        them in some order."""
        result = self.run_tool("list")
        self.assertEqual(result.code, 0, result)
        shown = listed_themes(result.out)
        first = shown[THEMES[0]]
        for name in THEMES[1:]:
            self.assertEqual(shown[name], first, result.out)
        titles = tuple(re.sub(rb"^  \d+: ", b"", line) for line in first)
        start = [b"Old %d" % n for n in range(1, START + 1)]
        self.assertTrue(some_order_gives(start, completed, titles), (completed, result.out))
        self.assertFalse(os.path.exists(self.path("tool", "quillpost.journal")))

    def test_a_run_at_its_question_keeps_changing_runs_out_but_not_list(self):
        self.write("news.txt", b"News\r\n")
        cases = [
            (["delete"], b"number of the bulletin to delete:\r\n", b"1\nn\n",
             ["new", "news.txt"], b"delete, waiting for an answer"),
            (["replace", "2", "news.txt"], b"(J/N)\r\n", b"n\n", ["move", "1", "2"],
             b"replace, waiting for an answer"),
            (["delete"], b"number of the bulletin to delete:\r\n", b"1\nn\n",
             ["replace", "1", "news.txt"], b"delete, waiting for an answer"),
        ]
        for waiting, question, answers, refused_args, holder in cases:
            with self.subTest(waiting=waiting, refused=refused_args):
                self.reset()
                held = subprocess.Popen(RUNNER + [self.program, *waiting], cwd=self.root,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
                try:
                    seen = b""
                    while not seen.endswith(question):
                        chunk = os.read(held.stdout.fileno(), 65536)
                        self.assertTrue(chunk, seen)
                        seen += chunk
                    refused = self.run_tool(*refused_args, stdin=b"j\n")
                    self.assertOutput(refused, BUSY, err=locked(holder))
                    listed = self.run_tool("list")
                    self.assertEqual((listed.code, listed.err), (0, b""), listed)
                    self.assertIn(b"  5: Old 5\r\n", listed.out)
                    out, err = held.communicate(answers, timeout=TIMEOUT)
                    self.assertEqual((held.returncode, err), (0, b""))
                    self.assertTrue(out.endswith(b"quillpost: cancelled.\r\n"), out)
                finally:
                    if held.poll() is None:
                        held.kill()
                        held.communicate()
                self.assertEqual(self.run_tool(*refused_args, stdin=b"j\n").code, 0)

    def test_an_ini_saved_anew_while_a_delete_waits_keeps_a_second_run_out(self):
        """An editor saves quillpost.ini as a new file renamed over the old
        one while a delete waits at its question: the run lock is not on the
        file that went, so a second new is still refused, and the delete
        then leaves every theme in step."""
        self.reset()
        self.write("news.txt", b"News\r\n")
        ini = self.path("tool", "quillpost.ini")
        held = subprocess.Popen(RUNNER + [self.program, "delete"], cwd=self.root,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        try:
            seen = b""
            while not seen.endswith(b"number of the bulletin to delete:\r\n"):
                chunk = os.read(held.stdout.fileno(), 65536)
                self.assertTrue(chunk, seen)
                seen += chunk
            with open(ini, "rb") as handle:
                self.write("tool/quillpost.ini.new", handle.read())
            os.replace(self.path("tool", "quillpost.ini.new"), ini)
            self.assertOutput(self.run_tool("new", "news.txt"), BUSY,
                              err=locked(b"delete, waiting for an answer"))
            out, err = held.communicate(b"1\nj\n", timeout=TIMEOUT)
            self.assertEqual((held.returncode, err), (0, b""), out)
            self.assertTrue(out.endswith(b"quillpost: bulletin 1 deleted.\r\n"), out)
        finally:
            if held.poll() is None:
                held.kill()
                held.communicate()
        self.check_board([("delete", 0)])

if __name__ == "__main__":
    unittest.main()
