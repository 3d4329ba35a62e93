# SPDX-License-Identifier: MIT

"""Two runs at once. Eight runs started together (four `new`, four `delete`
of bulletin 1 with their answers piped in), round after round: every run
either completes or stops with the lock message before it changed anything,
every theme holds the same bulletins afterwards, and they are exactly those
the completed runs imply. `list` runs started among them never fail and
never show one theme changed and another not. A `delete` waiting at its
question keeps a `new` out, but not a `list`.

Which run wins is up to the system; the checks hold whichever does."""

import os
import re
import subprocess
import unittest

from board import Theme, put_bulletins, write_board
from harness import RUNNER, TIMEOUT, UNDER_WINE, ProgramTest

LOCKED = (b"quillpost: ERROR: Another quillpost run is changing the bulletins; try again when it "
          b"has finished.\r\n")
ROUNDS = 3 if UNDER_WINE else 20
START = 5  # bulletins before each round
THEMES = ("Default", "Dark", "Dim")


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

    def test_eight_runs_at_once(self):
        for i in range(4):
            self.write(f"news{i}.txt", b"News %d\r\n" % i + b"a line of the body\r\n" * 5)
        for round_ in range(ROUNDS):
            with self.subTest(round=round_):
                self.reset()
                started = []
                for i in range(4):
                    started.append(("new", i, self.start("new", f"news{i}.txt")))
                    started.append(("delete", i, self.start("delete", stdin=b"1\nj\n")))
                    if i % 2 == 0:
                        started.append(("list", i, self.start("list")))
                news, deletes = [], 0
                for kind, i, run in started:
                    code, out, err = self.finish(run)
                    if kind == "list":
                        self.assertEqual((code, err), (0, b""), out)
                        shown = listed_themes(out)
                        self.assertEqual(list(shown), list(THEMES), out)
                        self.assertEqual(len({tuple(v) for v in shown.values()}), 1,
                                         f"list showed a half change: {out!r}")
                    elif code == 0:
                        self.assertEqual(err, b"")
                        if kind == "new":
                            news.append(b"News %d" % i)
                        else:
                            deletes += 1
                    else:
                        self.assertEqual((code, err), (1, LOCKED), out)
                self.check_board(news, deletes)

    def check_board(self, news, deletes):
        """Old bulletins 1..deletes went (each delete took the first), the
        completed news were added above the rest in some order."""
        result = self.run_tool("list")
        self.assertEqual(result.code, 0, result)
        shown = listed_themes(result.out)
        first = shown[THEMES[0]]
        for name in THEMES[1:]:
            self.assertEqual(shown[name], first, result.out)
        titles = [re.sub(rb"^  \d+: ", b"", line) for line in first]
        olds = [b"Old %d" % n for n in range(deletes + 1, START + 1)]
        self.assertEqual(titles[:len(olds)], olds, result.out)
        self.assertEqual(sorted(titles[len(olds):]), sorted(news), result.out)
        self.assertFalse(os.path.exists(self.path("tool", "quillpost.journal")))

    def test_a_delete_at_its_question_keeps_new_out_but_not_list(self):
        self.reset()
        self.write("news.txt", b"News\r\n")
        held = subprocess.Popen(RUNNER + [self.program, "delete"], cwd=self.root,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        try:
            seen = b""
            while not seen.endswith(b"number of the bulletin to delete:\r\n"):
                chunk = os.read(held.stdout.fileno(), 65536)
                self.assertTrue(chunk, seen)
                seen += chunk
            refused = self.run_tool("new", "news.txt")
            self.assertOutput(refused, 1, err=LOCKED)
            listed = self.run_tool("list")
            self.assertEqual((listed.code, listed.err), (0, b""), listed)
            self.assertIn(b"  5: Old 5\r\n", listed.out)
            out, err = held.communicate(b"1\nn\n", timeout=TIMEOUT)
            self.assertEqual((held.returncode, err), (0, b""))
            self.assertTrue(out.endswith(b"quillpost: cancelled.\r\n"), out)
        finally:
            if held.poll() is None:
                held.kill()
                held.communicate()
        self.assertEqual(self.run_tool("new", "news.txt").code, 0)


if __name__ == "__main__":
    unittest.main()
