# SPDX-License-Identifier: MIT

"""Errors that lead to the fix: after the one error line, standard error
holds a line "quillpost: hint: ..." where the program can tell what mends
it, at most two, and none where its condition fails."""

import os
import stat
import unittest

from board import Theme, new_bulletin, write_board
from harness import UNDER_WINE, ProgramTest

ERROR = b"quillpost: ERROR: "
HINT = b"quillpost: hint: "


def fill_hint(name):
    return HINT + b'theme "%s" holds no bulletins yet; quillpost rerender fills it from the kept ' \
        b"texts.\r\n" % name


class HintTest(ProgramTest):
    def hints(self, result):
        """The hint lines after the one error line."""
        lines = result.err.splitlines(True)
        self.assertEqual(result.code, 1, result)
        self.assertTrue(lines and lines[0].startswith(ERROR), result)
        return b"".join(lines[1:])

    def test_a_theme_that_rerender_fills(self):
        themes = [Theme("Default", "default"), Theme("Dark", "dark")]
        write_board(self, themes)
        for k in (1, 2):
            new_bulletin(self, self.write("t%d.txt" % k, b"Title %d\r\n" % k))
        added = [Theme("Added%d" % k, "added%d" % k) for k in (1, 2, 3)]
        texts = self.path("tool", "quillpost-texts")
        cases = [
            ("one theme added", themes + added[:1], None, fill_hint(b"Added1")),
            # Three need filling; the first two are said.
            ("three added", themes + added, None, fill_hint(b"Added1") + fill_hint(b"Added2")),
            ("a kept text missing", themes + added[:1],
             lambda: os.rename(os.path.join(texts, "bullet2.txt"), self.path("bullet2.txt")), b""),
            ("the others not in step either", themes + added[:1],
             lambda: [os.remove(self.path("dark", name)) for name in os.listdir(self.path("dark"))
                      if name.startswith("bullet2.")], b""),
        ]
        for label, board, change, expected in cases:
            with self.subTest(label):
                write_board(self, board)
                if change:
                    change()
                self.assertEqual(self.hints(self.run_tool("new", self.path("t1.txt"))), expected)
                if os.path.exists(self.path("bullet2.txt")):
                    os.rename(self.path("bullet2.txt"), os.path.join(texts, "bullet2.txt"))

    def test_keys_and_corners_of_quillpost_ini(self):
        write_board(self, [Theme("Default", "default", variants=4)])
        good = self.read("tool/quillpost.ini")
        cases = [
            (b"BlankFile=", b"BlankFlie=",
             b"\"BlankFlie\" in [Default] is no key quillpost knows; did you mean BlankFile?"),
            (b"Coord1=", b"cord1=",
             b"\"cord1\" in [Default] is no key quillpost knows; did you mean Coord1?"),
            (b"Coord1=3,2", b"Coord1=3;2",
             b"Coord1 of [Default] is \"3;2\"; write it as X,Y, e.g. Coord1=3,2."),
            (b"Coord1=3,2", b"Coord1=3,2 # top",
             b"Coord1 of [Default] is \"3,2 # top\"; write it as X,Y, e.g. Coord1=3,2."),
            # No hint: a key far from any, a pair of numbers out of range.
            (b"BlankFile=", b"Colour=", b""),
            (b"Coord1=3,2", b"Coord1=0,2", b""),
        ]
        for old, new, hint in cases:
            with self.subTest(new):
                self.write("tool/quillpost.ini", good.replace(old, new, 1))
                self.assertEqual(self.hints(self.run_tool("list")),
                                 HINT + hint + b"\r\n" if hint else b"")

    def test_no_ini_beside_a_program_in_a_folder_of_ones_own(self):
        self.assertEqual(self.hints(self.run_tool("list")), b"")

    @unittest.skipIf(UNDER_WINE or os.geteuid() == 0,
                     "root may write anywhere; Windows folders tell by their name only")
    def test_no_ini_beside_a_program_in_a_folder_one_may_not_write_to(self):
        os.chmod(self.tool_dir, stat.S_IRUSR | stat.S_IXUSR)
        self.addCleanup(os.chmod, self.tool_dir, stat.S_IRWXU)
        self.assertEqual(self.hints(self.run_tool("list")),
                         HINT + b"make a link to quillpost in the board's folder, beside its "
                         b"quillpost.ini, and run that (see \"Install on Linux\").\r\n")


if __name__ == "__main__":
    unittest.main()
