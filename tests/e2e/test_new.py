# SPDX-License-Identifier: MIT

"""The new command: rendering, progress lines, refusals, and what is left on
disk when something fails."""

import os
import unittest

from board import TAILS, Theme, put_bulletins, write_board
from facts import WIDTH_OF_TAIL
from harness import UNDER_WINE, ProgramTest

SIX_LINES = (b"L1\r\nL2\r\nL3\r\nL4\r\n"
             b"\x1b[5;1HL5\r\n"
             b"\x1b[6dL6\r\n")


def progress(n, themes):
    lines = [b"quillpost: creating bulletin number %d for %d theme(s)\r\n" % (n, len(themes))]
    for theme in themes:
        for tail in theme.tails:
            lines.append(b"quillpost:   %s -> bullet%d%s (width %d)\r\n"
                         % (theme.name.encode(), n, tail.encode(), WIDTH_OF_TAIL[tail]))
    lines.append(b"quillpost: bulletin %d created in every theme.\r\n" % n)
    return b"".join(lines)


class NewTest(ProgramTest):
    def new(self, text, *themes):
        write_board(self, list(themes))
        self.write("text.txt", text)
        return self.run_tool("new", "text.txt")

    def test_the_text_is_wrapped_indented_and_pushes_the_lines_below_down(self):
        theme = Theme("Default", "default", top=2, bottom=4, left=3, right=6,
                      template=SIX_LINES)
        result = self.new(b"Title\nabcdefghij\n", theme)
        self.assertOutput(result, 0, out=progress(1, [theme]))
        expected = (b"L1\r\n  Titl\r\n  e\r\n  abcd\r\n  efgh\r\n  ij\r\n"
                    b"\x1b[7;1HL5\r\n\x1b[8dL6\r\n")
        for tail in TAILS:
            self.assertEqual(self.read("default/bullet1" + tail), expected, tail)

    def test_a_short_text_is_filled_up_with_indent_lines(self):
        indented = Theme("A", "a", top=2, bottom=4, left=3, right=40, template=SIX_LINES)
        flush = Theme("B", "b", top=1, bottom=3, left=1, right=40, template=SIX_LINES)
        self.assertEqual(self.new(b"Hello\r\n", indented, flush).code, 0)
        self.assertEqual(self.read("a/bullet1.ans"),
                         b"L1\r\n  Hello\r\n  \r\n  \r\n\x1b[5;1HL5\r\n\x1b[6dL6\r\n")
        self.assertEqual(self.read("b/bullet1.asc"),
                         b"Hello\r\n\r\n\r\nL4\r\n\x1b[5;1HL5\r\n\x1b[6dL6\r\n")

    def test_the_template_decides_the_line_breaks_of_the_bulletin(self):
        cases = [
            ("no final break", b"L1\r\nL2\r\nL3", b"L1\r\n  T\r\nL3"),
            ("LF only", b"L1\nL2\nL3\n", b"L1\r\n  T\r\nL3\r\n"),
            ("ends at the area", b"L1\r\nL2\r\n", b"L1\r\n  T\r\n"),
        ]
        for name, template, expected in cases:
            with self.subTest(name):
                theme = Theme("T", "t-" + name.replace(" ", "-"), top=2, bottom=2, left=3,
                              right=40, template=template)
                self.assertEqual(self.new(b"T", theme).code, 0)
                self.assertEqual(self.read(theme.folder + "/bullet1.ans"), expected)

    def test_umlauts_per_variant_and_codes_passing_through(self):
        theme = Theme("T", "t", top=1, bottom=1, left=1, right=40, template=b"x\r\n")
        # UTF-8, Latin-1 and CP437 small a umlaut, a UTF-8 e acute, a pipe code.
        text = b"|14Titel \xc3\xa4\xe4\x84 caf\xc3\xa9\x1b[0m\r\n"
        self.assertEqual(self.new(text, theme).code, 0)
        ansi = b"|14Titel \x84\x84\x84 caf\xc3\xa9\x1b[0m\r\n"
        ascii_ = b"|14Titel aeaeae caf  \x1b[0m\r\n"
        for tail in TAILS:
            expected = ascii_ if tail.endswith(".asc") else ansi
            self.assertEqual(self.read("t/bullet1" + tail), expected, tail)

    def test_a_text_file_named_with_blanks_and_umlauts(self):
        # The name reaches the program as one argument in the system's code
        # page (Windows: the ANSI code page, 1252 under Wine's en-US) and
        # goes back to the file system from there.
        theme = Theme("T", "t", top=1, bottom=1, left=1, right=40, template=b"x\r\n")
        write_board(self, [theme])
        name = "Notizen für März.txt"
        with open(self.path(name), "wb") as handle:
            handle.write(b"Hello\r\n")
        env = {"LC_ALL": "C.UTF-8"}
        self.assertOutput(self.run_tool("new", name, env=env), 0, out=progress(1, [theme]))
        self.assertEqual(self.read("t/bullet1.ans"), b"Hello\r\n")
        missing = "Alte Notizen für März.txt"
        shown = missing.encode("cp1252" if UNDER_WINE else "utf-8")
        self.assertOutput(self.run_tool("new", missing, env=env), 1,
                          err=b"quillpost: ERROR: File not found: " + shown + b"\r\n")

    def test_letter_pairs_count_towards_the_width(self):
        theme = Theme("T", "t", top=1, bottom=1, left=1, right=4, template=b"x\r\n")
        self.assertEqual(self.new(b"\xc3\xa4\xc3\xa4\xc3\xa4", theme).code, 0)
        self.assertEqual(self.read("t/bullet1.asc"), b"aeae\r\nae\r\n")
        self.assertEqual(self.read("t/bullet1.ans"), b"\x84\x84\x84\r\n")

    def test_the_next_number_follows_the_run_in_every_theme(self):
        default, dark = Theme("Default", "default"), Theme("Dark", "dark", variants=4)
        write_board(self, [default, dark])
        put_bulletins(self, default, [1, 2])
        put_bulletins(self, dark, [1, 2])
        self.write("text.txt", b"Third\n")
        self.assertOutput(self.run_tool("NEW", "text.txt"), 0, out=progress(3, [default, dark]))
        listing = self.run_tool("list")
        self.assertEqual(listing.out, b"Default:\r\n  1: Bulletin 1\r\n  2: Bulletin 2\r\n"
                         b"  3: Third\r\nDark:\r\n  1: Bulletin 1\r\n  2: Bulletin 2\r\n"
                         b"  3: Third\r\n")


class NewRefusalTest(ProgramTest):
    """Refusals write an error line, exit 1 and change nothing."""

    def refused(self, message, *args, text=None, themes=None, prepare=None, out=b""):
        themes = themes or [Theme("Default", "default")]
        write_board(self, themes)
        if text is not None:
            self.write("text.txt", text)
        if prepare:
            prepare()
        before = self.snapshot()
        result = self.run_tool("new", *(args or ["text.txt"]))
        self.assertOutput(result, 1, out=out, err=b"quillpost: ERROR: " + message + b"\r\n")
        self.assertEqual(self.snapshot(), before)

    def test_texts_without_a_title(self):
        cases = [
            (b"", b"The text file is empty: text.txt"),
            (b"\xef\xbb\xbf", b"The text file is empty: text.txt"),
            (b"\nSecond line", b"The first line of the text file is empty and cannot be used "
                               b"as the title: text.txt"),
            (b"   \r\nSecond", b"The first line of the text file is empty and cannot be used "
                              b"as the title: text.txt"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                self.refused(message, text=text)

    def test_a_tab_is_a_title(self):
        write_board(self, [Theme("Default", "default")])
        self.write("text.txt", b"\t\r\nbody")
        self.assertEqual(self.run_tool("new", "text.txt").code, 0)

    def test_a_missing_text_file_is_named_as_typed(self):
        self.refused(b"File not found: missing.txt", "missing.txt")

    def test_the_limit_comes_before_the_text_is_read(self):
        theme = Theme("Default", "default", variants=4)

        def fill():
            for n in range(1, 1000):
                self.write(f"default/bullet{n}.asc", b"x")

        self.refused(b"Too many bulletins (limit 999).", "missing.txt", themes=[theme],
                     prepare=fill)

    def test_themes_out_of_step(self):
        default, dark = Theme("Default", "default"), Theme("Dark", "dark")
        self.refused(b"Themes are out of sync: \"Default\" has 1 bulletins, \"Dark\" has 0. "
                     b"Fix this manually first.", text=b"T", themes=[default, dark],
                     prepare=lambda: put_bulletins(self, default, [1]))

    def test_a_template_shorter_than_its_area_leaves_no_bulletin_anywhere(self):
        first = Theme("First", "first")
        second = Theme("Second", "second", template=[SIX_LINES] * 2 + [b"L1\r\nL2\r\n"] * 4)
        template = self.shown(os.path.join(self.root, "second", "bullet.blank.c160.ans"))
        self.refused(b"Theme \"Second\", .c160.ans: blank template is shorter than Bottom "
                     b"(4 lines): " + template, text=b"T", themes=[first, second],
                     out=b"quillpost: creating bulletin number 1 for 2 theme(s)\r\n")

    def test_themes_sharing_a_directory_are_refused(self):
        shared = os.path.join(self.root, "shared")
        # A symbolic link gives the directory a second name; Wine follows
        # the host's links, so the Windows build sees the same.
        os.makedirs(shared)
        os.symlink(shared, os.path.join(self.root, "alias"))
        cases = [("same spelling", "shared"), ("other spelling", "alias")]
        for name, folder in cases:
            with self.subTest(name):
                first, second = Theme("First", "shared"), Theme("Second", folder, variants=4)
                dir_ = self.shown(shared + "/")
                self.refused(b"Themes \"First\" and \"Second\" share the directory " + dir_ +
                             b"; every theme needs directories of its own.",
                             text=b"T", themes=[first, second])
                self.assertEqual(self.run_tool("list").code, 0)


class NewWriteFailureTest(ProgramTest):
    def test_a_folder_where_a_file_must_go_stops_it_before_anything_is_written(self):
        theme = Theme("Default", "default")
        write_board(self, [theme])
        self.write("text.txt", b"Title\n")
        # A directory where the second variant's file must go: it does not
        # make the bulletin present, and the rename onto it would fail after
        # the journal, so it is looked for before anything is written.
        os.makedirs(self.path("default", "bullet1.c132.ans"))
        before = self.snapshot()
        result = self.run_tool("new", "text.txt")
        target = self.shown(os.path.join(self.root, "default", "bullet1.c132.ans"))
        self.assertEqual(
            (result.code, result.out, result.err),
            # Nothing was written, so there is no take-back to tell of.
            (1, b"quillpost: creating bulletin number 1 for 1 theme(s)\r\n",
             b"quillpost: ERROR: Cannot make the creation of bulletin 1: " + target
             + b" is in the way; move or remove it first.\r\n"), msg=repr(result))
        self.assertEqual(self.snapshot(), before)
        self.assertEqual(self.run_tool("list").out, b"Default:\r\n  (no bulletins)\r\n")

if __name__ == "__main__":
    unittest.main()
