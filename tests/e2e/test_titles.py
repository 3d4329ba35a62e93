# SPDX-License-Identifier: MIT

"""Titles are the text's first line as a caller sees it, whatever art the
template has beside the report area: list, delete's listing and the
questions of delete N and replace show the same title for themes made by the template maker from art
of three shapes (art on both sides of the area, on its left only, and a
frame whose top row is the area's first row) as for a hand-made template
with nothing beside the area."""

import os
import unittest

import artcorpus
import harness

MAKER = os.environ.get("QUILLPOST_TEMPLATE_EXE", "")
CRLF = b"\r\n"
ROWS = 12


def art_file(rows):
    body = CRLF.join(rows) + CRLF
    return body + b"\x1a" + artcorpus.sauce(80, len(rows), file_size=len(body))


def both_sides():
    red, cyan = artcorpus.sgr(0, 31), artcorpus.sgr(0, 36)
    return art_file([red + b"\xdb\xdb\xb2\xb1\xb0" + b" " * 65 + cyan + b"\xb0\xb1\xb2\xdb\xdb"
                     for _ in range(ROWS)])


def left_only():
    return art_file([artcorpus.sgr(0, 33) + b"\xdb\xb2\xb1:" for _ in range(ROWS)])


def frame():
    top = b"\xc9" + b"\xcd" * 78 + b"\xbb"
    side = b"\xba" + b" " * 78 + b"\xba"
    bottom = b"\xc8" + b"\xcd" * 78 + b"\xbc"
    # Rows of 80 glyphs end at the screen's edge: each is drawn from its own
    # cursor position, so that no CR LF adds an empty row after it.
    rows = [b"Frame board", top, *[side] * (ROWS - 3), bottom]
    return art_file([b"\x1b[%d;1H" % (k + 1) + row for k, row in enumerate(rows)])


# Name, art, corners: the frame's area starts on its top row.
MADE = [("Both", both_sides, "8,3", "66,9"),
        ("Left", left_only, "6,3", "70,9"),
        ("Frame", frame, "3,2", "76,9")]

# A hand-made template: nothing beside the area, whose rows are empty.
HAND = b"".join(b"\x1b[%d;1HHeader row %d" % (k, k) + CRLF for k in (1, 2)) + CRLF * 7 + \
    b"\x1b[10;1HFooter" + CRLF


class TitlesTest(harness.ProgramTest):
    def setUp(self):
        super().setUp()
        if not MAKER:
            self.fail("QUILLPOST_TEMPLATE_EXE is not set; run the tests through ctest")
        ini = b""
        for name, art, coord1, coord2 in MADE:
            folder = os.path.join("tool", "themes", name.lower())
            os.makedirs(self.path(folder))
            made = self.run_maker(self.write(name + ".ans", art()), "--theme", name, "--dir",
                                  self.path(folder), "--coord1", coord1, "--coord2", coord2,
                                  "--ini", self.path("tool", "quillpost.ini"))
            self.assertEqual(made.code, 0, made)
            ini += b"".join(line for line in made.out.splitlines(True) if not line.startswith(b";"))
        ini += b"[Hand]\r\n"
        for key, tail in (("", ".ans"), ("C132", ".c132.ans"), ("C160", ".c160.ans"), ("Asc", ".asc")):
            self.write("tool/hand/bullet.blank" + tail, HAND)
            ini += b"BlankFile%s=hand/bullet.blank%s\r\nCoord1%s=3,3\r\nCoord2%s=70,9\r\n" % (
                key.encode(), tail.encode(), key.encode(), key.encode())
        self.write("tool/quillpost.ini", ini)

    def run_maker(self, *args):
        saved = self.program
        self.program = MAKER
        try:
            return self.run_tool(*args)
        finally:
            self.program = saved

    def run_bytes(self, *args, stdin=b""):
        # Titles as the display files hold them (CP437), on every platform.
        return self.run_tool(*args, stdin=stdin, env={"LC_ALL": "C"})

    def test_every_theme_shows_the_first_line_of_the_text(self):
        texts = [b"Sommerfest in M\xc3\xbcnchen\r\nGr\xc3\xbc\xc3\x9fe an alle Nutzer\r\n",
                 b"  Wide \x1b[3Cgap  \r\nbody\r\n"]
        for k, text in enumerate(texts, start=1):
            created = self.run_bytes("new", self.write("t%d.txt" % k, text))
            self.assertEqual(created.code, 0, created)
        first = b"Sommerfest in M\x81nchen"
        # As the caller sees it: the cursor move is a gap of three columns. A
        # template with nothing beside the area reads its rows whole, as
        # always: the codes go, and the gap with them.
        second = {"Hand": b"Wide gap"}
        names = [name for name, *_ in MADE] + ["Hand"]
        listed = b"".join(b"%s:\r\n  1: %s\r\n  2: %s\r\n" % (
            name.encode(), first, second.get(name, b"Wide    gap")) for name in names)
        self.assertOutput(self.run_bytes("list"), 0, out=listed)

        deleting = self.run_bytes("delete", stdin=b"1\r\nn\r\n")
        self.assertEqual(deleting.code, 0, deleting)
        listing = b"".join(b"  %s 1: %s\r\n  %s 2: %s\r\n" % (
            name.encode(), first, name.encode(), second.get(name, b"Wide    gap")) for name in names)
        self.assertIn(b"quillpost: existing bulletins:\r\n" + listing, deleting.out)

        # delete N names the bulletin by the first theme's title.
        asked = self.run_bytes("delete", "2", stdin=b"n\r\n")
        self.assertOutput(asked, 0, out=b"quillpost: delete bulletin 2 \"Wide    gap\" and renumber "
                          b"the following bulletins in every theme? (J/N)\r\nquillpost: cancelled.\r\n")

        corrected = self.write("c.txt", b"Sommerfest in M\xc3\xbcnchen, verschoben\r\n")
        asked = self.run_bytes("replace", "1", corrected, stdin=b"n\r\n")
        self.assertOutput(asked, 0, out=b"quillpost: replace bulletin 1 \"" + first + b"\" with \"" +
                          first + b", verschoben\" in every theme? (J/N)\r\nquillpost: cancelled.\r\n")

    def test_the_art_is_beside_the_title_in_the_bulletins(self):
        # What the titles leave out is there: the maker kept the art on the
        # title row, and the text stands between it.
        self.assertEqual(self.run_bytes("new", self.write("t.txt", b"Hello\r\n")).code, 0)
        for name, _art, coord1, _coord2 in MADE:
            with self.subTest(name):
                bulletin = self.read(os.path.join("tool", "themes", name.lower(), "bullet1.ans"))
                row = bulletin.split(CRLF)[int(coord1.split(",")[1]) - 1]
                self.assertIn(b"Hello", row)
                self.assertNotEqual(row.split(b"Hello")[0].strip(b" "), b"")


if __name__ == "__main__":
    unittest.main()
