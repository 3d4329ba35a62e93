# SPDX-License-Identifier: MIT

"""The list command, byte for byte."""

import os
import unittest
from unittest import mock

from board import Theme, bulletin_bytes, put_bulletins, write_board
from harness import UNDER_WINE, ProgramTest


class ListTest(ProgramTest):
    def test_themes_with_different_counts_are_all_listed(self):
        default = Theme("Default", "default")
        dark = Theme("Dark", "dark", variants=4)
        empty = Theme("Classic", "classic")
        write_board(self, [default, dark, empty])
        put_bulletins(self, default, [1, 2, 3])
        put_bulletins(self, dark, [1, 2, 4])
        put_bulletins(self, empty, [2, 3])  # no bulletin 1: nothing counts
        # Bulletin 2 of Default: its first variant file has a blank report area.
        self.write("default/bullet2.ans", b"frame\r\n\x1b[0m|16   \r\n\r\n\r\nfoot\r\n")

        self.assertOutput(
            self.run_tool("list"), 0,
            out=b"Default:\r\n"
                b"  1: Bulletin 1\r\n"
                b"  2: (no title)\r\n"
                b"  3: Bulletin 3\r\n"
                b"Dark:\r\n"
                b"  1: Bulletin 1\r\n"
                b"  2: Bulletin 2\r\n"
                b"Classic:\r\n"
                b"  (no bulletins)\r\n")

    def test_titles_lose_display_codes_and_outer_blanks_only(self):
        theme = Theme("Main Board", "main")
        write_board(self, [theme])
        self.write("main/bullet1.asc",
                   b"top\r\n\x1b[1;33m|14  Hello   World \x07 \r\nrest\r\n")
        self.assertOutput(self.run_tool("list"), 0,
                          out=b"Main Board:\r\n  1: Hello   World\r\n")

    def test_a_missing_ini_is_an_error_before_any_output(self):
        result = self.run_tool("list")
        ini = self.shown(os.path.join(self.tool_dir, "quillpost.ini"))
        self.assertOutput(result, 1, err=b"quillpost: ERROR: INI file not found: " + ini +
                          b" (place quillpost.ini next to quillpost)\r\n")


class ListTitleCharsetTest(ProgramTest):
    """Titles are CP437 bytes. A terminal shows them in its own character set
    (POSIX: as UTF-8 under a UTF-8 locale; Windows: through the wide console
    API). Redirected output on Windows gets the bytes as they are."""

    def setUp(self):
        super().setUp()
        theme = Theme("Default", "default")
        write_board(self, [theme])
        # "Grüße" in CP437, as the ANSI variants store it.
        self.write("default/bullet1.ans", bulletin_bytes(b"Gr\x81\xe1e"))

    def test_utf8_console(self):
        result = self.run_tool("list", env={"LC_ALL": "C.UTF-8"})
        title = b"Gr\x81\xe1e" if UNDER_WINE else "Grüße".encode("utf-8")
        self.assertOutput(result, 0, out=b"Default:\r\n  1: " + title + b"\r\n")

    def test_other_consoles_get_the_bytes_unchanged(self):
        result = self.run_tool("list", env={"LC_ALL": "C"})
        self.assertOutput(result, 0, out=b"Default:\r\n  1: Gr\x81\xe1e\r\n")

    def test_no_locale_at_all_is_utf8_and_only_c_or_posix_keeps_the_bytes(self):
        raw = b"Gr\x81\xe1e"
        utf8 = raw if UNDER_WINE else "Grüße".encode("utf-8")
        cases = [
            ({}, utf8),  # a fresh minimal install or a container
            ({"LANG": ""}, utf8),
            ({"LC_ALL": "", "LC_CTYPE": "", "LANG": ""}, utf8),
            ({"LANG": "C"}, raw),
            ({"LC_CTYPE": "POSIX"}, raw),
            ({"LC_ALL": "C", "LANG": "de_DE.UTF-8"}, raw),
            ({"LANG": "de_DE.ISO-8859-15@euro"}, raw),
        ]
        for variables, title in cases:
            with self.subTest(variables=variables), mock.patch.dict(os.environ):
                for name in ("LC_ALL", "LC_CTYPE", "LANG"):
                    os.environ.pop(name, None)
                result = self.run_tool("list", env=variables)
                self.assertOutput(result, 0, out=b"Default:\r\n  1: " + title + b"\r\n")

    def test_a_utf8_terminal_shows_the_umlauts(self):
        result = self.run_on_terminal("list", env={"LC_ALL": "C.UTF-8"})
        self.assertOutput(result, 0, out="Default:\r\n  1: Grüße\r\n".encode("utf-8"))


if __name__ == "__main__":
    unittest.main()
