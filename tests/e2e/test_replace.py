# SPDX-License-Identifier: MIT

"""The replace command: the question with both titles, its answers, the new
content of every variant that holds the bulletin, the refusals, and the
files it leaves alone."""

import os
import unittest

from board import TEMPLATE, Theme, bulletin_bytes, put_bulletins, write_board
from harness import UNDER_WINE, ProgramTest
from interrupt import interrupt_after_journal
from reference import render

COUNT = 3
TEXT = b"Corrected notice\r\nThe meeting is on Friday.\r\n"


def width_of(tail):
    return 132 if ".c132." in tail else 160 if ".c160." in tail else 80


def question(n, old, new):
    return (b'quillpost: replace bulletin %d "%s" with "%s" in every theme? (J/N)\r\n'
            % (n, old, new))


def replaced(n, themes, lacking=()):
    """The lines of a replacement; `lacking` holds (theme, tail) pairs that
    get no file."""
    lines = [b"quillpost:   %s -> bullet%d%s (width %d)\r\n"
             % (theme.name.encode(), n, tail.encode(), width_of(tail))
             for theme in themes for tail in theme.tails if (theme.name, tail) not in lacking]
    return b"".join(lines) + b"quillpost: bulletin %d replaced in every theme.\r\n" % n


class ReplaceTest(ProgramTest):
    def make_board(self, themes=None):
        self.themes = themes or [Theme("Default", "default"), Theme("Dark", "dark", variants=4)]
        write_board(self, self.themes)
        for theme in self.themes:
            put_bulletins(self, theme, range(1, COUNT + 1))
        self.write("text.txt", TEXT)

    def rendered(self, theme, tail, text=TEXT):
        return render(TEMPLATE, text, theme.top, theme.bottom, theme.left, theme.right,
                      tail.endswith(".asc"))

    def assertBoard(self, before, changed):
        """Every file as before but those in `changed` (path -> bytes)."""
        expected = dict(before)
        expected.update(changed)
        self.assertEqual(self.snapshot(), expected)

    def new_files(self, n, lacking=()):
        """The new content of every variant that holds bulletin n, and the
        text kept as its own (placed, as these bulletins had none)."""
        files = {os.path.join(theme.folder, f"bullet{n}{tail}"): self.rendered(theme, tail)
                 for theme in self.themes for tail in theme.tails
                 if (theme.name, tail) not in lacking}
        files[os.path.join("tool", "quillpost-texts", f"bullet{n}.txt")] = TEXT
        return files

    def test_the_first_middle_and_last_bulletin_get_the_text_in_every_variant(self):
        for n in (1, 2, COUNT):
            with self.subTest(n=n):
                self.make_board()
                before = self.snapshot()
                result = self.run_tool("replace", str(n), "text.txt", stdin=b"j\n")
                self.assertOutput(result, 0, out=question(n, b"Bulletin %d" % n,
                                                          b"Corrected notice")
                                  + replaced(n, self.themes))
                self.assertBoard(before, self.new_files(n))

    def test_only_a_clear_yes_replaces(self):
        cases = [(b"j\n", True), (b" Ja \r\n", True), (b"YES\n", True), (b"y", True),
                 (b"n\n", False), (b"\n", False), (b"jo\n", False), (b"", False)]
        for stdin, yes in cases:
            with self.subTest(stdin=stdin):
                self.make_board()
                before = self.snapshot()
                result = self.run_tool("replace", "2", "text.txt", stdin=stdin)
                ask = question(2, b"Bulletin 2", b"Corrected notice")
                self.assertOutput(result, 0, out=ask + (replaced(2, self.themes) if yes
                                                        else b"quillpost: cancelled.\r\n"))
                self.assertBoard(before, self.new_files(2) if yes else {})

    def test_what_stops_it_before_the_question(self):
        self.make_board()
        self.write("empty.txt", b"")
        self.write("blank-title.txt", b"   \r\nbody\r\n")
        cases = [
            (["x", "text.txt"], b'Not a bulletin number: "x".'),
            (["2x", "text.txt"], b'Not a bulletin number: "2x".'),
            (["0", "text.txt"], b"There is no bulletin 0 (existing: 1..3)."),
            (["4", "text.txt"], b"There is no bulletin 4 (existing: 1..3)."),
            (["-1", "text.txt"], b"There is no bulletin -1 (existing: 1..3)."),
            (["2", "missing.txt"], b"File not found: missing.txt"),
            (["2", "empty.txt"], b"The text file is empty: empty.txt"),
            (["2", "blank-title.txt"],
             b"The first line of the text file is empty and cannot be used as the title: "
             b"blank-title.txt"),
        ]
        before = self.snapshot()
        for args, message in cases:
            with self.subTest(args=args):
                result = self.run_tool("replace", *args, stdin=b"j\n")
                self.assertOutput(result, 1, err=b"quillpost: ERROR: " + message + b"\r\n")
                self.assertEqual(self.snapshot(), before)

    def test_themes_out_of_step_and_an_empty_board_are_refused(self):
        self.make_board()
        os.remove(self.path("dark", "bullet3.ans"))
        os.remove(self.path("dark", "bullet3.c132.ans"))
        os.remove(self.path("dark", "bullet3.c160.ans"))
        os.remove(self.path("dark", "bullet3.asc"))
        before = self.snapshot()
        result = self.run_tool("replace", "1", "text.txt", stdin=b"j\n")
        self.assertOutput(result, 1, err=b'quillpost: ERROR: Themes are out of sync: "Default" '
                                         b'has 3 bulletins, "Dark" has 2. Fix this manually '
                                         b'first.\r\n')
        self.assertEqual(self.snapshot(), before)

        themes = [Theme("Default", "empty")]
        write_board(self, themes)
        result = self.run_tool("replace", "1", "text.txt", stdin=b"j\n")
        self.assertOutput(result, 1,
                          err=b"quillpost: ERROR: There is no bulletin 1 (existing: 1..0).\r\n")

    def test_files_the_sync_check_passes_over_keep_their_names_and_bytes(self):
        # Dark lacks its ASCII file of bulletin 2; Default has a backup of it
        # and notes on bulletin 3.
        self.make_board()
        os.remove(self.path("dark", "bullet2.asc"))
        self.write("default/bullet2.bak", b"a backup of bulletin 2\r\n")
        self.write("default/bullet3.txt", b"notes\r\n")
        before = self.snapshot()
        result = self.run_tool("replace", "2", "text.txt", stdin=b"j\n")
        lacking = {("Dark", ".asc")}
        self.assertOutput(result, 0, out=question(2, b"Bulletin 2", b"Corrected notice")
                          + replaced(2, self.themes, lacking))
        self.assertBoard(before, self.new_files(2, lacking))

    def test_the_titles_of_the_question_are_those_list_shows(self):
        # The old title from the first theme's first file of the bulletin,
        # the new one as the rendered file will show it: display codes gone,
        # umlauts as the ANSI file holds them, in the console's character set.
        self.make_board()
        for tail in (".ans", ".c132.ans"):
            os.remove(self.path("default", f"bullet1{tail}"))
        self.write("default/bullet1.c160.ans", bulletin_bytes(b"Gr\x81\xe1e"))
        self.write("umlauts.txt", "|14  Grüße aus Lüneburg  \r\n".encode("utf-8"))
        self.write("codes.txt", b"|14\x1b[1m\r\n")
        utf8 = not UNDER_WINE
        cases = [
            ("umlauts.txt", "Grüße", "Grüße aus Lüneburg"),
            ("codes.txt", "Grüße", "(no title)"),
        ]
        for text, old, new in cases:
            with self.subTest(text=text):
                result = self.run_tool("replace", "1", text, stdin=b"n\n",
                                       env={"LC_ALL": "C.UTF-8"})
                encoding = "utf-8" if utf8 else "cp437"
                self.assertOutput(result, 0, out=question(1, old.encode(encoding),
                                                          new.encode(encoding))
                                  + b"quillpost: cancelled.\r\n")

    def test_a_full_disk_stops_it_before_anything_changes(self):
        # The second theme lives on a small file system of its own, too
        # small for the new text.
        self.small_file_system("dark")
        self.make_board()
        self.write("text.txt", b"Title\r\n" + b"x" * 400 * 1024 + b"\r\n")
        before = self.snapshot()
        result = self.run_tool("replace", "2", "text.txt", stdin=b"j\n")
        self.assertEqual(result.code, 1, result)
        self.assertTrue(result.out.endswith(b"(J/N)\r\n"), result)
        self.assertTrue(result.err.startswith(b"quillpost: ERROR: "), result)
        # The temporary files written before the disk was full are gone too.
        self.assertEqual(self.snapshot(), before)
        self.assertOutput(self.run_tool("move", "1", "1"), 0,
                          out=b"quillpost: bulletin 1 already has the number 1.\r\n")

    def test_an_interrupted_replacement_is_finished_by_the_next_changing_run(self):
        self.make_board()
        before = self.snapshot()
        interrupt_after_journal(self, ["replace", "2", "text.txt"], b"j\n")
        listed = self.run_tool("list")
        self.assertTrue(listed.out.endswith(
            b"quillpost: an interrupted replacement of bulletin 2 is not finished; the next "
            b"changing command finishes it.\r\n"), listed)
        result = self.run_tool("move", "1", "1")
        self.assertOutput(result, 0, out=b"quillpost: finishing the interrupted replacement of "
                                         b"bulletin 2.\r\n"
                                         b"quillpost: bulletin 2 replaced in every theme.\r\n"
                                         b"quillpost: bulletin 1 already has the number 1.\r\n")
        self.assertBoard(before, self.new_files(2))


if __name__ == "__main__":
    unittest.main()
