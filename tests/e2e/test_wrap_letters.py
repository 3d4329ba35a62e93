# SPDX-License-Identifier: MIT

"""A theme's Wrap=Words and Letters=All beside a theme without them, from
one text: the plain theme's bulletins as ever (the tests' model of the
rendering), the other's broken at blanks with every letter; what list and
show then print; and the notes on how a text fits its screens: always in
preview, on a terminal only in new, replace and rerender."""

import os

import reference
from board import TEMPLATE, Theme, write_board
from facts import WIDTH_OF_TAIL
from harness import UNDER_WINE, ProgramTest

UTF8 = {"LC_ALL": "C.UTF-8"}
# Template rows 2 to 4, columns 3 to 40: three rows of 38 columns.
TOP, BOTTOM, LEFT, RIGHT = 2, 4, 3, 40
TITLE = "Caf\u00e9 \u20ac5 \u2014 na\u00efve".encode()
# 34 columns up to "the", but 40 bytes with its two colour codes: the word
# wrap counts what the caller sees.
LONG = b"The |14quick |07brown fox jumps over the lazy dog and runs far away"
TEXT = TITLE + b"\r\n" + LONG + b"\r\n"
# Five lines cut inside a word, one cut at a blank, and more rows than the
# area has.
CUT_TEXT = b"Title\r\n" + b"".join(b"x" * 45 + b"\r\n" for _ in range(5)) + b"a" * 38 + b" b\r\n"


def plain_theme(**keys):
    return Theme("Plain", "plain", top=TOP, bottom=BOTTOM, left=LEFT, right=RIGHT, keys=keys)


def words_theme():
    return Theme("Words", "words", top=TOP, bottom=BOTTOM, left=LEFT, right=RIGHT,
                 keys={"Wrap": "Words", "Letters": "All"})


def notes(text_notes, indent=b""):
    return b"".join(b"quillpost: " + indent + note + b"\r\n" for note in text_notes)


CUT_NOTES = [
    b"the text needs 13 rows; the area has 3, so the art below moves down 10 rows.",
    b"line 2 is cut inside a word at column 38; Wrap=Words breaks at blanks.",
    b"line 3 is cut inside a word at column 38; Wrap=Words breaks at blanks.",
    b"line 4 is cut inside a word at column 38; Wrap=Words breaks at blanks.",
    b"... and 2 more.",
]


class WrapLettersTest(ProgramTest):
    def setUp(self):
        super().setUp()
        self.plain, self.words = plain_theme(), words_theme()
        write_board(self, [self.plain, self.words])

    def test_a_theme_with_both_keys_beside_one_without(self):
        self.write("text.txt", TEXT)
        result = self.run_tool("new", "text.txt")
        self.assertEqual(result.code, 0, result)
        for tail in self.plain.tails:
            ascii_variant = tail.endswith(".asc")
            with self.subTest(theme="Plain", tail=tail):
                self.assertEqual(self.read("plain/bullet1" + tail),
                                 reference.render(TEMPLATE, TEXT, TOP, BOTTOM, LEFT, RIGHT,
                                                  ascii_variant))
            with self.subTest(theme="Words", tail=tail):
                title = b"Cafe EUR5 - naive" if ascii_variant else b"Caf\x82 EUR5 - na\x8bve"
                block = [b"  " + title, b"  The |14quick |07brown fox jumps over the",
                         b"  lazy dog and runs far away"]
                self.assertEqual(self.read("words/bullet1" + tail),
                                 reference.place_block(TEMPLATE, block, TOP, BOTTOM))

    def test_list_and_show_print_the_letters_on_a_utf8_console(self):
        self.write("text.txt", TEXT)
        self.assertEqual(self.run_tool("new", "text.txt").code, 0)
        listed = self.run_on_terminal("list", env=UTF8)
        self.assertEqual(listed.code, 0, listed)
        self.assertIn("Words:\r\n  1: Caf\u00e9 EUR5 - na\u00efve\r\n".encode(), listed.out)
        # The plain theme keeps the UTF-8 bytes, which code page 437 shows so.
        self.assertIn("Plain:\r\n  1: Caf\u251c\u2310 \u0393\u00e9\u00bc5 \u0393\u00c7\u00f6 "
                      "na\u251c\u00bbve\r\n".encode(), listed.out)
        # A screen into a pipe: UTF-8 on POSIX, code page 437 bytes on Windows.
        for tail, row in [(".ans", "  Caf\u00e9 EUR5 - na\u00efve"), (".asc", "  Cafe EUR5 - naive")]:
            shown = self.run_tool("show", "1", "--theme", "Words", "--variant", tail, "--plain",
                                  env=UTF8)
            self.assertEqual(shown.code, 0, shown)
            rows = shown.out.decode("cp437" if UNDER_WINE else "utf-8").split("\r\n")
            self.assertEqual(rows[1], row, shown)

    def preview_notes(self, theme):
        result = self.run_tool("preview", "text.txt", "--theme", theme, "--plain", env=UTF8)
        self.assertEqual((result.code, result.err), (0, b""), result)
        lines = result.out.split(b"\r\n")[:-1]
        return [line[len(b"quillpost: "):] for line in lines if line.startswith(b"quillpost: ")]

    def test_preview_tells_the_rows_and_the_cuts_inside_words(self):
        self.write("text.txt", CUT_TEXT)
        self.assertEqual(self.preview_notes("Plain"), CUT_NOTES)
        # The word wrap cuts only the words longer than the width.
        self.assertEqual(self.preview_notes("Words"), CUT_NOTES[:1])
        self.write("text.txt", TEXT)
        self.assertEqual(self.preview_notes("Words"), [])

    def progress(self, themes, with_notes):
        lines = [b"quillpost: creating bulletin number 1 for %d theme(s)\r\n" % len(themes)]
        for theme in themes:
            for tail in theme.tails:
                lines.append(b"quillpost:   %s -> bullet1%s (width %d)\r\n"
                             % (theme.name.encode(), tail.encode(), WIDTH_OF_TAIL[tail]))
                if with_notes:
                    lines.append(notes(CUT_NOTES if theme is self.plain else CUT_NOTES[:1],
                                       b"    "))
        lines.append(b"quillpost: bulletin 1 created in every theme.\r\n")
        return b"".join(lines)

    def test_new_tells_the_notes_on_a_terminal_only(self):
        self.write("text.txt", CUT_TEXT)
        piped = self.run_tool("new", "text.txt")
        self.assertOutput(piped, 0, out=self.progress([self.plain, self.words], False))
        for folder in ("plain", "words"):
            for tail in self.plain.tails:
                os.remove(self.path(folder, "bullet1" + tail))
        os.remove(self.path("tool", "quillpost-texts", "bullet1.txt"))
        shown = self.run_on_terminal("new", "text.txt")
        self.assertOutput(shown, 0, out=self.progress([self.plain, self.words], True))

    def test_replace_and_rerender_tell_the_notes_on_a_terminal_only(self):
        self.write("text.txt", TEXT)
        self.assertEqual(self.run_tool("new", "text.txt").code, 0)
        self.write("text.txt", CUT_TEXT)
        piped = self.run_tool("replace", "1", "text.txt", stdin=b"j\r\n")
        self.assertEqual(piped.code, 0, piped)
        self.assertNotIn(b"quillpost:     ", piped.out)
        on_terminal = self.run_on_terminal("replace", "1", "text.txt",
                                           typed=[(b"(J/N)\r\n", b"j\r")])
        self.assertEqual(on_terminal.code, 0, on_terminal)
        self.assertIn(b"quillpost:   Plain -> bullet1.asc (width 80)\r\n" + notes(CUT_NOTES, b"    ")
                      + b"quillpost:   Plain -> bullet1.c132.asc", on_terminal.out)
        piped = self.run_tool("rerender", stdin=b"j\r\n")
        self.assertEqual(piped.code, 0, piped)
        self.assertNotIn(b"quillpost:     ", piped.out)
        on_terminal = self.run_on_terminal("rerender", typed=[(b"(J/N)\r\n", b"j\r")])
        self.assertEqual(on_terminal.code, 0, on_terminal)
        self.assertIn(b"quillpost:   Words -> bullet1.ans (width 80)\r\n" + notes(CUT_NOTES[:1], b"    ")
                      + b"quillpost:   Words -> bullet1.c132.ans", on_terminal.out)
