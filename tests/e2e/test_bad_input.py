# SPDX-License-Identifier: MIT

"""Bad and extreme input, end to end: each case ends with a clear error and
nothing changed, or with the correct result (checked against a second, plain
rendering in reference.py). The program's size limit for files read is
4,194,304 bytes."""

import os
import unittest

import reference
from board import TAILS, TEMPLATE, Theme, put_bulletins, write_board
from harness import ProgramTest

LIMIT = 4 * 1024 * 1024


class BoardCase(ProgramTest):
    def setUp(self):
        super().setUp()
        self.theme = Theme("Default", "default")
        self.ini_path = os.path.join(self.tool_dir, "quillpost.ini")

    def refused(self, message, *args, out=b""):
        before = self.snapshot()
        result = self.run_tool(*args)
        self.assertOutput(result, 1, out=out, err=b"quillpost: ERROR: " + message + b"\r\n")
        self.assertEqual(self.snapshot(), before)

    def created(self, text, theme=None, n=1):
        """Runs new with the text and checks every variant's bulletin."""
        theme = theme or self.theme
        self.write("text.txt", text)
        result = self.run_tool("new", "text.txt")
        self.assertEqual(result.code, 0, result.err)
        self.assertTrue(result.out.endswith(b"quillpost: bulletin %d created in every theme.\r\n"
                                            % n), result.out[-200:])
        body = text[3:] if text.startswith(b"\xef\xbb\xbf") else text
        for k, tail in enumerate(theme.tails):
            template = theme.template[k] if isinstance(theme.template, list) else theme.template
            expected = reference.render(template, body, theme.top, theme.bottom, theme.left,
                                        theme.right, ascii_mode=tail.endswith(".asc"))
            actual = self.read(f"{theme.folder}/bullet{n}{tail}")
            self.assertTrue(actual == expected, f"{tail}: {len(actual)} bytes, expected "
                                                f"{len(expected)}")


class BadConfigurationTest(BoardCase):
    def test_binary_content_has_no_theme(self):
        write_board(self, [self.theme])
        self.write("tool/quillpost.ini", bytes(range(256)) * 16)
        shown = self.shown(self.ini_path)
        for command in (["list"], ["new", "text.txt"]):
            with self.subTest(command[0]):
                self.refused(b"No theme sections found in " + shown + b".", *command)

    def test_binary_utf16_content_is_refused_cleanly(self):
        write_board(self, [self.theme])
        # A byte-order mark, then arbitrary units and an odd last byte.
        self.write("tool/quillpost.ini", b"\xff\xfe" + bytes(range(256)) * 16 + b"\x00\xd8\x5b")
        before = self.snapshot()
        result = self.run_tool("list")
        self.assertEqual(result.code, 1)
        self.assertEqual(result.out, b"")
        self.assertTrue(result.err.startswith(b"quillpost: ERROR: ") and
                        result.err.count(b"\r\n") == 1, result.err)
        self.assertEqual(self.snapshot(), before)

    def test_a_truncated_file_names_what_is_missing(self):
        write_board(self, [self.theme])
        whole = self.read("tool/quillpost.ini")
        cases = [
            (b"Coord1C160=3,", b"Theme \"Default\" needs a Mystic-style Coord1C160 = X,Y report "
                              b"corner.\r\nquillpost: hint: Coord1C160 of [Default] is \"3,\"; "
                              b"write it as X,Y, e.g. Coord1C160=3,6."),
            (b"BlankFileC1", b"Theme \"Default\" is missing the BlankFileC132 key."),
            (b"[Defa", None),
        ]
        for cut, message in cases:
            with self.subTest(cut=cut):
                self.write("tool/quillpost.ini", whole[:whole.index(cut) + len(cut)])
                shown = self.shown(self.ini_path)
                self.refused(message or b"No theme sections found in " + shown + b".",
                             "new", "text.txt")

    def test_a_section_of_ten_thousand_keys(self):
        write_board(self, [self.theme])
        filler = b"".join(b"Key%d = value %d\r\n" % (i, i) for i in range(10000))
        ini = self.read("tool/quillpost.ini")
        header = b"[Default]\r\n"
        # The theme's own keys come after all the others, and a second
        # BlankFile at the very end must not count.
        self.write("tool/quillpost.ini", header + filler + ini[len(header):]
                   + b"BlankFile=nowhere.blank.ans\r\n")
        self.created(b"Title\r\nbody\r\n")
        self.assertEqual(self.run_tool("list").out, b"Default:\r\n  1: Title\r\n")

    def test_many_sections_reading_one_long_section(self):
        # Every later section of the name reads its keys from the first one,
        # which holds its theme keys after 50,000 others: each lookup once
        # scanned all of them, for every one of the 50,000 themes.
        write_board(self, [Theme("A", "default", variants=4)])
        ini = self.read("tool/quillpost.ini")
        filler = b"".join(b"k%d=v\r\n" % i for i in range(50000))
        self.write("tool/quillpost.ini", b"[A]\r\n" + filler + ini[len(b"[A]\r\n"):]
                   + b"[a]\r\n" * 50000)
        result = self.run_tool("list")
        self.assertOutput(result, 0, out=b"A:\r\n  (no bulletins)\r\n"
                          + b"a:\r\n  (no bulletins)\r\n" * 50000)

    def test_a_huge_bottom_row(self):
        cases = [
            (2147483647, b"Theme \"Default\", .ans: blank template is shorter than Bottom "
                         b"(2147483647 lines): %s"),
            (2147483648, b"Theme \"Default\" needs a Mystic-style Coord2 = X,Y report corner."),
        ]
        for bottom, message in cases:
            with self.subTest(bottom=bottom):
                self.theme.bottom = bottom
                write_board(self, [self.theme])
                self.write("text.txt", b"Title\r\n")
                template = self.shown(self.path("default", "bullet.blank.ans"))
                shorter = b"%s" in message
                self.refused(message.replace(b"%s", template), "new", "text.txt",
                             out=b"quillpost: creating bulletin number 1 for 1 theme(s)\r\n"
                             if shorter else b"")

    def test_a_template_as_tall_as_a_huge_bottom_row(self):
        rows = 1000000
        self.theme = Theme("Default", "default", top=1, bottom=rows, left=1, right=80,
                           template=b"\r\n" * rows + b"\x1b[%d;1Hbelow\r\n" % (rows + 1))
        write_board(self, [self.theme])
        self.created(b"Title\r\n" + b"x" * 200 + b"\r\n" * (rows + 5))


class BadTextTest(BoardCase):
    def setUp(self):
        super().setUp()
        write_board(self, [self.theme])
        put_bulletins(self, self.theme, [1])

    def test_the_size_limit_of_the_text(self):
        # A text of exactly the limit is read; its bulletin would be larger
        # than the program can read back, so it is refused before anything
        # is written. One byte more and the text itself is refused.
        head = b"Title\r\n"
        text = head + (b"0123456789abcdef" * (LIMIT // 16))[len(head):]
        self.write("text.txt", text)
        size = len(reference.render(TEMPLATE, text, 2, 4, 3, 40, ascii_mode=False))
        self.refused(b"Bulletin 2 would be %d bytes in Default .ans; the limit is %d bytes."
                     % (size, LIMIT), "new", "text.txt",
                     out=b"quillpost: creating bulletin number 2 for 1 theme(s)\r\n")
        self.write("text.txt", text + b"!")
        self.refused(b"File exceeds the supported size: text.txt", "new", "text.txt")

    def test_the_size_limit_of_a_bulletin(self):
        # The title and two fill rows below a first line of k bytes, and no
        # final line break: k + 13 bytes.
        for k, fits in ((LIMIT - 13, True), (LIMIT - 12, False)):
            with self.subTest(size=k + 13):
                self.theme = Theme("Default", "default", variants=4, left=3,
                                   template=b"A" * k + b"\r\nr\r\nr\r\nr")
                write_board(self, [self.theme])
                self.write("text.txt", b"T\r\n")
                if fits:
                    self.created(b"T\r\n", n=2)
                    for tail in self.theme.tails:
                        self.assertEqual(len(self.read("default/bullet2" + tail)), LIMIT)
                        os.remove(self.path("default", "bullet2" + tail))
                else:
                    self.refused(b"Bulletin 2 would be %d bytes in Default .ans; the limit is %d "
                                 b"bytes." % (LIMIT + 1, LIMIT), "new", "text.txt",
                                 out=b"quillpost: creating bulletin number 2 for 1 theme(s)\r\n")

    def test_nul_bytes_and_bytes_above_127(self):
        self.created(b"Title \x00\xe4\xc3\xa4\r\n" + bytes(range(256)) * 8 + b"\r\n\x00\x00", n=2)

    def test_one_line_of_a_mebibyte(self):
        self.created(b"T" * (1024 * 1024), n=2)

    def test_a_hundred_thousand_lines(self):
        self.created(b"".join(b"line %d\n" % i for i in range(100000)), n=2)


if __name__ == "__main__":
    unittest.main()
