# SPDX-License-Identifier: MIT

"""The move command: a bulletin takes another number in every theme and the
ones between shift by one, in both directions and across the whole board;
its lines, its refusals, and the files it leaves alone."""

import os
import unittest

from board import Theme, bulletin_bytes, put_bulletins, write_board
from harness import ProgramTest
from interrupt import interrupt_after_journal

COUNT = 6


def moved_lines(themes, n, m):
    lines = [b"quillpost:   theme %s reordered.\r\n" % theme.name.encode() for theme in themes]
    first, last = (n, m - 1) if n < m else (m + 1, n)
    lines.append(b"quillpost: bulletin %d is now bulletin %d; bulletins %d..%d renumbered.\r\n"
                 % (n, m, first, last))
    return b"".join(lines)


def new_order(n, m, count=COUNT):
    """The old number of each new number 1..count."""
    order = list(range(1, count + 1))
    order.insert(m - 1, order.pop(n - 1))
    return order


class MoveTest(ProgramTest):
    def make_board(self):
        # Themes of four and of six variants, sharing no folder.
        self.themes = [Theme("Default", "default"), Theme("Dark", "dark", variants=4)]
        write_board(self, self.themes)
        for theme in self.themes:
            put_bulletins(self, theme, range(1, COUNT + 1),
                          title=lambda k, t=theme: b"%s %d" % (t.name.encode(), k))

    def expected_board(self, before, n, m):
        """The board after the move: each bulletin file of a variant's own
        tail under its new number, everything else as it was."""
        after = {}
        renamed = {}
        for new, old in enumerate(new_order(n, m), start=1):
            for theme in self.themes:
                for tail in theme.tails:
                    renamed[os.path.join(theme.folder, f"bullet{old}{tail}")] = \
                        os.path.join(theme.folder, f"bullet{new}{tail}")
        for path, data in before.items():
            after[renamed.get(path, path)] = data
        return after

    def test_a_bulletin_goes_up_down_and_across_the_whole_board(self):
        for n, m in [(1, COUNT), (COUNT, 1), (2, 4), (5, 3), (1, 2), (4, 3)]:
            with self.subTest(n=n, m=m):
                self.make_board()
                before = self.snapshot()
                result = self.run_tool("move", str(n), str(m), stdin=b"j\n")
                self.assertOutput(result, 0, out=moved_lines(self.themes, n, m))
                self.assertEqual(self.snapshot(), self.expected_board(before, n, m))

    def test_moving_back_restores_the_board(self):
        self.make_board()
        before = self.snapshot()
        self.assertEqual(self.run_tool("move", "2", "5").code, 0)
        result = self.run_tool("move", "5", "2")
        self.assertOutput(result, 0, out=moved_lines(self.themes, 5, 2))
        self.assertEqual(self.snapshot(), before)

    def test_a_bulletin_that_keeps_its_number_changes_nothing(self):
        self.make_board()
        before = self.snapshot()
        result = self.run_tool("move", "3", "$3")
        self.assertOutput(result, 0, out=b"quillpost: bulletin 3 already has the number 3.\r\n")
        self.assertEqual(self.snapshot(), before)

    def test_numbers_outside_the_board_are_refused_and_name_themselves(self):
        self.make_board()
        before = self.snapshot()
        cases = [
            (["x", "2"], b'Not a bulletin number: "x".'),
            (["2", "two"], b'Not a bulletin number: "two".'),
            (["0", "2"], b"There is no bulletin 0 (existing: 1..6)."),
            (["2", "7"], b"There is no bulletin 7 (existing: 1..6)."),
            # Every number is read before the board is looked at.
            (["7", "x"], b'Not a bulletin number: "x".'),
            (["2", "-3"], b"There is no bulletin -3 (existing: 1..6)."),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = self.run_tool("move", *args)
                self.assertOutput(result, 1, err=b"quillpost: ERROR: " + message + b"\r\n")
                self.assertEqual(self.snapshot(), before)

    def test_files_the_sync_check_passes_over_keep_their_names_and_bytes(self):
        # A backup of bulletin 2 and notes on 5 stay; a variant that lacks
        # its file of bulletin 3 lacks it under the number 3 went to.
        self.make_board()
        self.write("default/bullet2.bak", b"a backup of bulletin 2\r\n")
        self.write("dark/bullet5.txt", b"notes on bulletin 5\r\n")
        os.remove(self.path("dark", "bullet3.asc"))
        before = self.snapshot()
        result = self.run_tool("move", "3", "1")
        self.assertOutput(result, 0, out=moved_lines(self.themes, 3, 1))
        after = self.snapshot()
        self.assertEqual(after, self.expected_board(before, 3, 1))
        self.assertNotIn(os.path.join("dark", "bullet1.asc"), after)
        self.assertEqual(after[os.path.join("dark", "bullet2.asc")],
                         bulletin_bytes(b"Dark 1"))

    def test_out_of_step_themes_are_refused(self):
        self.make_board()
        self.write("dark/bullet9.ans", b"stray\r\n")
        before = self.snapshot()
        result = self.run_tool("move", "1", "2")
        self.assertOutput(result, 1, err=b'quillpost: ERROR: Theme "Dark" has extra bulletin '
                                         b'files above 6 (bulletin 9); the themes are out of '
                                         b'sync. Bulletins must form the 1..6 run; fix this '
                                         b'manually first.\r\n')
        self.assertEqual(self.snapshot(), before)

    def test_what_stands_at_a_temporary_name_it_needs(self):
        # A leftover file there goes, as every leftover of a stopped run; a
        # directory there stops the move before its journal, with nothing
        # changed.
        self.make_board()
        self.write("default/.quillpost-tmp.bullet4.ans", b"a leftover\r\n")
        before = self.snapshot()
        result = self.run_tool("move", "4", "1")
        self.assertOutput(result, 0,
                          out=b"quillpost: removed 1 temporary files left by an interrupted "
                              b"run.\r\n" + moved_lines(self.themes, 4, 1))
        del before[os.path.join("default", ".quillpost-tmp.bullet4.ans")]
        self.assertEqual(self.snapshot(), self.expected_board(before, 4, 1))

        self.make_board()
        os.mkdir(self.path("dark", ".quillpost-tmp.bullet4.asc"))
        before = self.snapshot()
        result = self.run_tool("move", "4", "1")
        self.assertEqual(result.code, 1, result)
        path = self.shown(self.path("dark", ".quillpost-tmp.bullet4.asc"))
        self.assertTrue(result.err.startswith(b"quillpost: ERROR: Cannot delete " + path + b": "),
                        result)
        # The marker already made in the first theme's folder is gone again.
        self.assertEqual(self.snapshot(), before)
        self.assertFalse(os.path.exists(self.path("tool", "quillpost.journal")))

    def test_an_interrupted_move_is_finished_by_the_next_changing_run(self):
        self.make_board()
        self.write("text.txt", b"Corrected\r\n")
        before = self.snapshot()
        interrupt_after_journal(self, ["move", "5", "2"])
        result = self.run_tool("replace", "9", "text.txt")
        self.assertOutput(result, 1,
                          out=b"quillpost: finishing the interrupted move of bulletin 5 to 2.\r\n"
                              + moved_lines([], 5, 2),
                          err=b"quillpost: ERROR: There is no bulletin 9 (existing: 1..6).\r\n")
        self.assertEqual(self.snapshot(), self.expected_board(before, 5, 2))


if __name__ == "__main__":
    unittest.main()
