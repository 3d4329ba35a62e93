# SPDX-License-Identifier: MIT

"""The progress line of a long run: on a terminal, rewritten in place and
erased before the next line; into a pipe, nothing. Only which lines appear
is checked, never when."""

import os
import re
import shutil
import unittest

from board import Theme, put_bulletins, write_board
from harness import UNDER_WINE, ProgramTest

COUNT = 35  # 35 bulletins in six variants: 210 files, above the floor of 200
PROGRESS = re.compile(rb"\rquillpost: (rendering|renumbering) (\d+) of (\d+) files \((\d+) %\) *")
ERASE = re.compile(rb"\r +\r")


@unittest.skipIf(UNDER_WINE, "the terminal of the tests is no Windows console")
class ProgressTest(ProgramTest):
    def make_board(self, count=COUNT):
        for name in os.listdir(self.root):
            full = os.path.join(self.root, name)
            if full != self.tool_dir:
                shutil.rmtree(full) if os.path.isdir(full) else os.remove(full)
        shutil.rmtree(self.path("tool", "quillpost-texts"), ignore_errors=True)
        theme = Theme("Default", "default")
        write_board(self, [theme])
        put_bulletins(self, theme, range(1, count + 1))
        for n in range(1, count + 1):
            self.write(f"tool/quillpost-texts/bullet{n}.txt", b"Bulletin %d\r\nbody\r\n" % n)

    def check_progress(self, args, verb, total, count=COUNT):
        self.make_board(count)
        piped = self.run_tool(*args)
        self.assertEqual(piped.code, 0, piped)
        self.assertNotIn(b"\r quillpost", piped.out)
        self.assertIsNone(PROGRESS.search(piped.out), piped.out)
        self.make_board(count)
        shown = self.run_on_terminal(*args)
        self.assertEqual(shown.code, 0, shown)
        found = PROGRESS.findall(shown.out)
        if total is None:
            self.assertEqual(found, [], shown.out)
        else:
            # The first file at least; each line counts this run's files.
            self.assertTrue(found, shown.out)
            self.assertEqual(found[0][:3], (verb, b"1", b"%d" % total))
            for _verb, done, of, percent in found:
                self.assertEqual(int(percent), int(done) * 100 // int(of))
        # Taken out, with the blanks that erased it, the rest is the
        # output a pipe gets.
        self.assertEqual(ERASE.sub(b"", PROGRESS.sub(b"", shown.out)), piped.out)

    def test_rerender_shows_the_files_rendered(self):
        self.check_progress(["rerender", "--yes"], b"rendering", 6 * COUNT)

    def test_a_delete_low_on_a_big_board_shows_the_renumbering(self):
        # 34 bulletins of six files and 34 kept texts renamed, seven files
        # removed.
        self.check_progress(["delete", "1", "--yes"], b"renumbering", 34 * 6 + 34 + 7)

    def test_a_run_of_few_files_shows_none(self):
        self.check_progress(["move", "3", "1"], None, None, count=5)


if __name__ == "__main__":
    unittest.main()
