# SPDX-License-Identifier: MIT

"""preview and show: the rows the program writes, played through a terminal
emulator of our own choosing (pyte), hold the screen that the bulletin file
itself gives, cell by cell, glyph and colour; and the pictures ansilove
draws of the file and of those rows are the same."""

import os
import re
import shutil
import sys
import unittest

import harness
import optional
import picture

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
EXAMPLES = os.path.join(REPO, "examples")
sys.path.insert(0, os.path.join(REPO, "docs"))
import pipe_colours  # noqa: E402

try:
    import pyte
except ImportError:
    pyte = None

THEMES = {"Default": "themes/default/text", "Dark": "themes/dark/text"}
VARIANTS = [(".ans", 80), (".c132.ans", 132), (".c160.ans", 160),
            (".asc", 80), (".c132.asc", 132), (".c160.asc", 160)]
# pyte's names of the colours, in the order of their SGR numbers.
COLOURS = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
CURSOR_MOVES = re.compile(rb"\x1b\[[0-9;]*[A-HJKSTfsu]")


def need_pyte():
    """pyte comes with the art leg (optional.py)."""
    optional.need("pyte", pyte is not None)


def colour_index(name, default):
    if name == "default":
        return default
    if name.startswith("bright"):
        return COLOURS.index(name[len("bright"):]) + 8
    return COLOURS.index(name)


def cell_of(char):
    """(glyph, foreground 0..15, background 0..7) of a pyte cell, the
    colours as SGR numbers them (8 and up bright); a blank
    on black shows no foreground, so it has none. pyte takes a bright
    foreground (90..97) as bold, as the art's SGR 1 is."""
    fg, bg = colour_index(char.fg, 7), colour_index(char.bg, 0)
    if char.reverse:
        fg, bg = bg & 7, fg & 7
    if char.bold:
        fg |= 8
    if char.data == " " and bg == 0:
        fg = None
    return char.data, fg, bg


def play(text, width, rows):
    """The cells of a pyte terminal of `width` columns after `text`."""
    screen = pyte.Screen(width, rows)
    pyte.Stream(screen).feed(text)
    return [[cell_of(screen.buffer[y][x]) for x in range(width)] for y in range(rows)]


def as_sent(data, ascii_variant):
    """A display file as Mystic sends it: nothing after the end-of-file
    byte, and its pipe codes as colours; to a caller without ANSI (an ASCII
    variant) as nothing at all."""
    data = data.split(b"\x1a")[0]
    if ascii_variant:
        return pipe_colours.PIPE.sub(
            lambda match: b"" if int(match.group(1)) < 24 else match.group(0), data)
    return pipe_colours.PIPE.sub(pipe_colours.replace, data)


def file_screen(data, width, rows, ascii_variant):
    """What a caller's terminal holds after a display file."""
    return play(as_sent(data, ascii_variant).decode("cp437"), width, rows)


def output_text(out):
    """The program's rows as text: UTF-8 on the POSIX terminal the tests
    ask for, CP437 bytes where Windows writes to a pipe."""
    return out.decode("cp437" if harness.UNDER_WINE else "utf-8")


def as_ansi(cells, columns):
    """pyte's cells written again as an ANSI file for ansilove: each row
    placed by its cursor position, each cell in its colours."""
    out = b""
    for y, row in enumerate(cells):
        out += b"\x1b[%d;1H" % (y + 1)
        for glyph, fg, bg in row[:columns]:
            fg = 7 if fg is None else fg
            sgr = "0;%s3%d;4%d" % ("1;" if fg > 7 else "", fg & 7, bg & 7)
            out += b"\x1b[" + sgr.encode() + b"m" + glyph.encode("cp437")
    return out


def split_notes(out):
    """The rows of a screen and the notes preview prints after them (how
    the text fits), which no row of these screens starts like."""
    lines = out.split(b"\r\n")[:-1]
    first_note = len(lines)
    while first_note > 0 and lines[first_note - 1].startswith(b"quillpost: "):
        first_note -= 1
    rows = b"".join(line + b"\r\n" for line in lines[:first_note])
    return rows, lines[first_note:]


class ScreenTest(harness.ProgramTest):
    def setUp(self):
        need_pyte()
        super().setUp()
        for name in ["quillpost.ini", "sample-bulletin.txt"]:
            shutil.copy(os.path.join(EXAMPLES, name), self.tool_dir)
        shutil.copytree(os.path.join(EXAMPLES, "themes"), os.path.join(self.tool_dir, "themes"))

    def run_on_board(self, *args):
        return self.run_tool(*args, cwd=self.tool_dir, env={"LC_ALL": "C.UTF-8"})

    def screens(self, number=1):
        for theme, folder in THEMES.items():
            for tail, width in VARIANTS:
                yield theme, tail, width, os.path.join("tool", folder, "bullet%d%s" % (number, tail))

    def make_bulletin(self, text):
        result = self.run_on_board("new", text)
        self.assertEqual(result.code, 0, result)

    def screen_rows(self, command, subject, theme, tail, *options):
        result = self.run_on_board(command, subject, "--theme", theme, "--variant", tail, *options)
        self.assertEqual((result.code, result.err), (0, b""), result)
        self.assertTrue(result.out.endswith(b"\r\n"), result)
        return split_notes(result.out)[0]

    def test_preview_shows_the_screen_that_new_then_writes(self):
        # The sample text fits every report area; the long one moves the
        # footers down, the templates' cursor positions with them.
        long_text = b"".join(b"|%02dLine %d of a long text\r\n" % (n % 16, n) for n in range(1, 31))
        self.write("tool/long.txt", long_text)
        for number, text in enumerate(["sample-bulletin.txt", "long.txt"], start=1):
            previews = {}
            for theme, tail, width, _path in self.screens(number):
                previews[theme, tail] = self.screen_rows("preview", text, theme, tail)
            before = self.snapshot()
            self.make_bulletin(text)
            self.assertFalse(any("bullet%d" % number in name for name in before), "preview wrote")
            for theme, tail, width, path in self.screens(number):
                with self.subTest(text=text, theme=theme, tail=tail):
                    self.assert_same_screen(previews[theme, tail], self.read(path), width,
                                            tail.endswith(".asc"))

    def assert_same_screen(self, out, bulletin, width, ascii_variant):
        rows = out.count(b"\r\n") + 2
        expected = file_screen(bulletin, width, rows, ascii_variant)
        shown = play(output_text(out), width, rows)
        if ascii_variant:
            self.assertNotIn(b"\x1b", out)
            expected = [[cell[0] for cell in row] for row in expected]
            shown = [[cell[0] for cell in row] for row in shown]
        for y, (want, got) in enumerate(zip(expected, shown)):
            self.assertEqual(got, want, "row %d" % (y + 1))
        # Nothing moves the cursor: each row of the screen is one line.
        self.assertIsNone(CURSOR_MOVES.search(out))

    def test_show_draws_what_ansilove_draws_of_the_file(self):
        picture.need_ansilove()
        self.make_bulletin("sample-bulletin.txt")
        for theme, tail, width, path in self.screens():
            with self.subTest(theme=theme, tail=tail):
                out = self.screen_rows("show", "1", theme, tail)
                data = as_sent(self.read(path), tail.endswith(".asc"))
                if tail.endswith(".asc"):
                    # The sample's pipe codes are in the file, not on the screen.
                    self.assertIn(b"|14", self.read(path))
                    self.assertNotIn(b"|14", out)
                original = picture.render(data, width)
                rows = original[1] // picture.CELL_H
                self.assertEqual(out.count(b"\r\n"), rows)
                # One row more than the lines, for the cursor after the last.
                shown = play(output_text(out), width, rows + 1)[:rows]
                again = picture.render(as_ansi(shown, width), width)
                for row in range(rows):
                    for column in range(width):
                        self.assertEqual(picture.cells(again, row, column),
                                         picture.cells(original, row, column),
                                         "row %d, column %d" % (row + 1, column + 1))

    def test_show_finds_the_file_in_the_spelling_the_folder_holds(self):
        """A bulletin file copied from a Windows board as BULLET1.ANS is
        bulletin 1's file to show, as it is to list and to every change."""
        self.make_bulletin("sample-bulletin.txt")
        folder = self.path("tool", "themes", "dark", "text")
        shown = self.run_tool("show", "1", "--theme", "dark")
        self.assertEqual(shown.code, 0, shown)
        os.rename(os.path.join(folder, "bullet1.ans"), os.path.join(folder, "BULLET1.ANS"))
        self.assertOutput(self.run_tool("show", "1", "--theme", "dark"), 0, out=shown.out)

    def test_a_terminal_shows_the_screen(self):
        """On a terminal (under Wine the Windows console) the screen is what
        the callers get."""
        self.make_bulletin("sample-bulletin.txt")
        result = self.run_on_terminal("show", "1", "--theme", "dark", env={"LC_ALL": "C.UTF-8"})
        self.assertEqual((result.code, result.err), (0, b""), result)
        rows = result.out.count(b"\r\n")
        expected = file_screen(self.read("tool/themes/dark/text/bullet1.ans"), 80, rows + 1, False)
        shown = [row[:80] for row in play(result.out.decode("utf-8"), 200, 50)[:rows]]
        self.assertEqual(rows, 23)
        for y, (want, got) in enumerate(zip(expected, shown)):
            self.assertEqual(got, want, "row %d" % (y + 1))

    def test_plain_rows_are_the_glyphs_without_colours(self):
        self.make_bulletin("sample-bulletin.txt")
        coloured = self.screen_rows("show", "1", "dark", ".c132.ans")
        plain = self.screen_rows("show", "1", "DARK", ".C132.ANS", "--plain")
        self.assertNotIn(b"\x1b", plain)
        width, rows = 132, plain.count(b"\r\n") + 1
        self.assertEqual([[cell[0] for cell in row] for row in play(output_text(plain), width, rows)],
                         [[cell[0] for cell in row] for row in play(output_text(coloured), width, rows)])
        # The first theme's first variant unless told otherwise.
        self.assertEqual(self.run_on_board("show", "$1").out,
                         self.screen_rows("show", "1", "Default", ".ans"))

    def test_nothing_of_a_hostile_file_acts_on_the_terminal(self):
        """Control bytes are glyphs of their cells, cursor moves stay on the
        screen the file is played on."""
        self.write("tool/themes/default/text/bullet1.ans",
                   b"\x07\x08\x0c\x7fA\x1b[9;200H\x1b[5AB\x1b]0;title\x07|15C\x1b[2;1H\x00\x1aSAUCE")
        out = self.run_on_board("show", "1").out
        self.assertIsNone(CURSOR_MOVES.search(out))
        self.assertEqual(re.sub(rb"\x1b\[[0-9;]*m|\r\n", b"", out).translate(None, bytes(range(32))),
                         re.sub(rb"\x1b\[[0-9;]*m|\r\n", b"", out))
        text = re.sub(r"\x1b\[[0-9;]*m", "", output_text(out)).split("\r\n")
        if harness.UNDER_WINE:  # bytes to a pipe: a control byte is "?"
            self.assertEqual(text[0], "????A")
        else:
            self.assertEqual(text[0], "\u2022\u25d8\u2640\u2302A")
        self.assertTrue(text[1].startswith(" "), text)  # NUL: a blank cell
        self.assertEqual(text[3], " " * 79 + "B")

    def test_errors_name_what_there_is(self):
        self.write("tool/empty.txt", b"")
        self.make_bulletin("sample-bulletin.txt")
        os.remove(self.path("tool", THEMES["Dark"], "bullet1.c160.asc"))
        cases = [
            (("show", "2"), b"There is no bulletin 2 (existing: 1..1)."),
            (("show", "0"), b"There is no bulletin 0 (existing: 1..1)."),
            (("show", "one"), b'Not a bulletin number: "one".'),
            (("show", "1", "--theme", "Light"),
             b'There is no theme "Light"; the themes are "Default", "Dark".'),
            (("preview", "sample-bulletin.txt", "--variant", ".c80.ans"),
             b'Theme "Default" has no variant ".c80.ans"; its variants are .ans, .c132.ans, '
             b".c160.ans, .asc, .c132.asc, .c160.asc."),
            (("show", "1", "--theme", "Dark", "--variant", ".c160.asc"),
             b"File not found: " + self.shown_path("tool", THEMES["Dark"], "bullet1.c160.asc")),
            (("preview", "empty.txt"), b"The text file is empty: empty.txt"),
            (("preview", "missing.txt"), b"File not found: missing.txt"),
        ]
        before = self.snapshot()
        for args, message in cases:
            with self.subTest(args=args):
                self.assertOutput(self.run_on_board(*args), 1, err=b"quillpost: ERROR: " + message + b"\r\n")
        self.assertEqual(self.snapshot(), before)

    def shown_path(self, *parts):
        return super().shown(os.path.join(self.root, *parts).replace("/", os.sep))


if __name__ == "__main__":
    unittest.main()
