# SPDX-License-Identifier: MIT

"""Runs with nobody at the keyboard: delete N, --yes and -y wherever they
stand, the text on standard input ("-"), numbers with blanks around them,
and the refusals, each said before the board is looked at."""

import os
import shutil
import unittest

from board import Theme, new_bulletin, write_board
from harness import ProgramTest

BOM = b"\xef\xbb\xbf"
TEXTS = [b"Welcome\r\nHello.\r\n", b"Rules\r\nBe kind.\r\n", b"Net status\r\nAll links up.\r\n"]
THEMES = [Theme("Default", "default"), Theme("Dark", "dark", variants=4)]
# What a script hands over on standard input: a byte-order mark and a line
# end of each kind, all of it kept as it came.
PIPED = BOM + b"Nightly callers\r\nalice\nbob\rcarol\r\n"


def deleted(n):
    return (b"quillpost:   theme Default shortened; bulletins renumbered.\r\n"
            b"quillpost:   theme Dark shortened; bulletins renumbered.\r\n"
            b"quillpost: bulletin %d deleted.\r\n"
            % n)


def delete_question(n, title):
    return (b'quillpost: delete bulletin %d "%s" and renumber the following bulletins in every '
            b"theme? (J/N)\r\n" % (n, title))


class ScriptedTest(ProgramTest):
    def make_board(self, count=len(TEXTS)):
        """A board made by new alone, in a scratch folder emptied first."""
        for name in os.listdir(self.root):
            full = os.path.join(self.root, name)
            if full != self.tool_dir:
                shutil.rmtree(full) if os.path.isdir(full) else os.remove(full)
        for name in os.listdir(self.tool_dir):
            full = os.path.join(self.tool_dir, name)
            if full != self.program:
                shutil.rmtree(full) if os.path.isdir(full) else os.remove(full)
        write_board(self, THEMES)
        for k, text in enumerate(TEXTS[:count], start=1):
            self.write(f"text{k}.txt", text)
            new_bulletin(self, f"text{k}.txt")

    def board(self):
        """The board's files, the texts handed to the runs left out."""
        return {path: data for path, data in self.snapshot().items()
                if not path.startswith("text") and path != "piped.txt"}

    def test_delete_n_asks_naming_the_bulletin_and_yes_skips_the_question(self):
        self.make_board()
        self.assertEqual(self.run_tool("delete", "2", stdin=b"n\n").out,
                         delete_question(2, b"Rules") + b"quillpost: cancelled.\r\n")
        # The board of one delete 2 answered by hand, for the other forms.
        self.assertOutput(self.run_tool("delete", "2", stdin=b"j\n"), 0,
                          out=delete_question(2, b"Rules") + deleted(2))
        expected = self.board()
        cases = [
            ["delete", "2", "--yes"],
            ["delete", "-y", "2"],
            ["DELETE", " 2 ", "--YES"],
            ["delete", "--yes", "$2"],
        ]
        for args in cases:
            with self.subTest(args=args):
                self.make_board()
                # Nothing is read from standard input: a script's "n" stays.
                self.assertOutput(self.run_tool(*args, stdin=b"n\n"), 0, out=deleted(2))
                self.assertEqual(self.board(), expected)

    def test_the_text_on_standard_input_is_kept_as_a_file_would_be(self):
        # Each form once with the text in a file and once piped: the same
        # output, the same board, and the kept text byte for byte.
        forms = [
            (["new"], ["new"]),
            (["replace", "2", "--yes"], ["replace", "-y", "2"]),
        ]
        for file_form, piped_form in forms:
            with self.subTest(form=file_form[0]):
                self.make_board()
                self.write("piped.txt", PIPED)
                from_file = self.run_tool(*file_form[:2], "piped.txt", *file_form[2:])
                expected = self.board()
                self.make_board()
                piped = self.run_tool(*piped_form, "-", stdin=PIPED)
                self.assertOutput(piped, 0, out=from_file.out)
                self.assertEqual(self.board(), expected)
                n = 4 if file_form[0] == "new" else 2
                self.assertEqual(self.read(f"tool/quillpost-texts/bullet{n}.txt"), PIPED)
        self.write("piped.txt", PIPED)
        self.assertOutput(self.run_tool("preview", "-", "--plain", stdin=PIPED), 0,
                          out=self.run_tool("preview", "piped.txt", "--plain").out)

    def test_rerender_yes_asks_nothing(self):
        self.make_board()
        result = self.run_tool("rerender", "--yes", stdin=b"n\n")
        self.assertOutput(result, 0, out=b"quillpost:   theme Default: 3 bulletins rendered.\r\n"
                                         b"quillpost:   theme Dark: 3 bulletins rendered.\r\n"
                                         b"quillpost: 3 bulletins rendered again in every "
                                         b"theme.\r\n")

    def test_numbers_with_blanks_around_them_are_read_as_typed_answers(self):
        self.make_board()
        self.assertEqual(self.run_tool("move", " 3", "1 ").code, 0)
        shown = self.run_tool("show", " 1 ", "--plain")
        self.assertEqual(shown.code, 0, shown)
        self.assertIn(b"Net status", shown.out)
        self.write("piped.txt", PIPED)
        self.assertEqual(self.run_tool("replace", "  2 ", "piped.txt", "--yes").code, 0)

    def test_refusals_name_what_is_wrong_and_change_nothing(self):
        self.make_board()
        self.write("piped.txt", PIPED)
        before = self.snapshot()
        cases = [
            (["delete", "--yes"],
             b"delete --yes needs the bulletin's number: quillpost delete N --yes"),
            (["delete", "-Y"],
             b"delete --yes needs the bulletin's number: quillpost delete N --yes"),
            (["delete", "--yse"], b'Not a bulletin number: "--yse".'),
            (["delete", "4", "--yes"], b"There is no bulletin 4 (existing: 1..3)."),
            (["delete", "0"], b"There is no bulletin 0 (existing: 1..3)."),
            (["replace", "2", "-"],
             b"The text comes from standard input, so the question cannot be asked there; "
             b"add --yes."),
            (["replace", "two", "-"], b'Not a bulletin number: "two".'),
            (["show", "one"], b'Not a bulletin number: "one".'),
            (["new", "-"], b"The text file is empty: standard input"),
            (["replace", "1", "-", "--yes"], b"The text file is empty: standard input"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assertOutput(self.run_tool(*args), 1,
                                  err=b"quillpost: ERROR: " + message + b"\r\n")
                self.assertEqual(self.snapshot(), before)

    def test_options_and_numbers_are_checked_before_the_board_is_looked_at(self):
        # No quillpost.ini at all: what is wrong on the command line is said
        # first, as a script's author needs to hear it.
        cases = [
            (["delete", "--yes"],
             b"delete --yes needs the bulletin's number: quillpost delete N --yes"),
            (["delete", "x"], b'Not a bulletin number: "x".'),
            (["replace", "1", "-"],
             b"The text comes from standard input, so the question cannot be asked there; "
             b"add --yes."),
            (["move", "1", "y"], b'Not a bulletin number: "y".'),
            (["show", "z"], b'Not a bulletin number: "z".'),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assertOutput(self.run_tool(*args), 1,
                                  err=b"quillpost: ERROR: " + message + b"\r\n")

    def test_yes_fits_only_the_commands_that_ask(self):
        self.make_board()
        before = self.snapshot()
        for args in (["new", "text1.txt", "--yes"], ["move", "1", "2", "-y"],
                     ["list", "--yes"], ["delete", "1", "2"], ["rerender", "now"]):
            with self.subTest(args=args):
                result = self.run_tool(*args)
                self.assertEqual(result.code, 1, result)
                self.assertTrue(result.out.startswith(b"quillpost 0.5.0 - "), result)
                self.assertEqual(self.snapshot(), before)


if __name__ == "__main__":
    unittest.main()
