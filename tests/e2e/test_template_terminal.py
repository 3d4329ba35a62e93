# SPDX-License-Identifier: MIT

"""Templates and bulletins as a caller sees them: played in a terminal of
the template's width and 25 rows that scrolls, they show what the whole
canvas shows, wherever the art itself does; and the art outside the report
area is the art's, the rows below the area moved down by a long text."""

import os
import shutil
import textwrap
import unittest

import artcorpus
import terminal
import test_template_maker

# The report area per art (left, top, right, bottom): below row 25 with art
# beside it, above row 25 with art beside it that a long text pushes down.
AREAS = {"tall-sides": (10, 28, 68, 34), "advert": (6, 4, 64, 12)}
# Art that shows differently on terminals that wrap at once (as ansilove,
# which the maker follows) and on those that wait for the next glyph, as
# pyte does: what scrolls is judged, not what the art looks like.
WRAP_DEPENDENT = {"full-rows"}
TAILS = [(".ans", 80), (".c132.ans", 132), (".c160.ans", 160)]


def area_of(name, width):
    return AREAS.get(name, (4, 3, width - 10, 6))


def texts(area):
    """A short text, one that fills the area, one far longer than it."""
    rows = area[3] - area[1] + 1
    return {
        "short": b"Title\r\n|14Gelb und lang genug\r\n",
        "filling": b"".join(b"Line %d\r\n" % n for n in range(1, rows + 1)),
        "long": b"".join(b"Line %d with |10colour\r\n" % n for n in range(1, rows + 31)),
    }


# A paragraph of words far longer than any area, with every letter of a
# UTF-8 text: the maker's theme (Wrap=Words, Letters=All) breaks it at blanks,
# which takes one row more than the hard cut would in the areas of both
# tests of the art (57 and 59 columns).
PARAGRAPH = ("Sommerfest am Samstag: Caf\u00e9, Kuchen und Gr\u00fc\u00dfe an alle "
             "Nutzer \u2014 bringt eure Freunde mit, es gibt \u20ac5 Rabatt auf den "
             "Eintritt und Musik bis zum fr\u00fchen Morgen. ") * 7


def words_text():
    return ("Fest\r\n" + PARAGRAPH + "\r\n").encode()


def word_rows(width):
    """The rows of the word-wrapped text as the caller sees them: the title,
    then the paragraph broken at blanks, its letters in code page 437 (one
    column each), the dash and the euro sign in their ASCII forms."""
    visible = PARAGRAPH.replace("\u2014", "-").replace("\u20ac", "EUR")
    rows = ["Fest"] + textwrap.wrap(visible, width, break_on_hyphens=False)
    return [row.encode("cp437") for row in rows]


class TerminalTest(test_template_maker.MakerTest):
    def setUp(self):
        terminal.need_pyte()
        super().setUp()

    def assert_art_outside(self, art_rows, shown_rows, area, shift=0, offset=0, label=""):
        """The art's cells outside the area, at row r + shift below it and
        column c + offset, as the caller sees them."""
        left, top, right, bottom = area
        for row, cells in enumerate(art_rows):
            target = row + shift if row >= bottom else row
            for column, cell in enumerate(cells):
                if top - 1 <= row <= bottom - 1 and left - 1 <= column + offset <= right - 1:
                    continue
                shown = shown_rows[target][column + offset] if target < len(shown_rows) else None
                self.assertEqual(shown, cell, f"{label}: row {row + 1}, column {column + 1}")

    def assert_rows_of_text(self, shown_rows, area, rows, label):
        """The text's rows, one a screen row from the area's first, in the
        area's columns as the caller sees them."""
        left, top, right, _bottom = area
        for k, row in enumerate(rows):
            cells = shown_rows[top - 1 + k][left - 1:right]
            seen = "".join(" " if cell is None else cell[0] for cell in cells).rstrip()
            want = "".join(chr(b) if b < 0x80 else chr(0xE000 + b) for b in row)
            self.assertEqual(seen, want, f"{label}: text row {k + 1}")

    def assert_scroll_safe(self, data, width, label):
        self.assertIsNone(terminal.first_difference(data, width), label)

    def test_templates_show_on_a_scrolling_screen_what_the_art_shows(self):
        for name, build in artcorpus.TERMINAL_CORPUS.items():
            with self.subTest(name):
                art, width, _ice = build()
                if terminal.first_difference(art, width) is not None:
                    continue  # the art itself needs a tall screen
                area = area_of(name, width)
                tail = {80: ".ans", 132: ".c132.ans", 160: ".c160.ans"}[width]
                template, _ = self.make(art, name + "/t.blank" + tail, "--coord1", "%d,%d" % area[:2],
                                        "--coord2", "%d,%d" % area[2:])
                self.assert_scroll_safe(template, width, name)
                if name in WRAP_DEPENDENT:
                    continue
                self.assert_art_outside(terminal.canvas(art, width), terminal.seen(template, width), area,
                                        label=name)

    def test_art_that_needs_an_option(self):
        for name, (build, options, screen, area) in artcorpus.OPTIONED.items():
            with self.subTest(name):
                art, width, _ice = build()
                tail = {80: ".ans", 160: ".c160.ans"}[screen]
                template, _ = self.make(art, name + "/t.blank" + tail, *options, "--coord1", "%d,%d" % area[:2],
                                        "--coord2", "%d,%d" % area[2:])
                self.assert_scroll_safe(template, screen, name)
                self.assert_art_outside(terminal.canvas(art, width), terminal.seen(template, screen), area,
                                        offset=(screen - width) // 2, label=name)

    def test_bulletins_of_a_theme_hold_on_a_scrolling_screen(self):
        for name in ("tall-sides", "advert", "cursor-up", "full-rows", "no-breaks", "true-colour", "lying-sauce",
                     "wrapped-no-sauce"):
            with self.subTest(name):
                self.check_theme(name)

    def test_a_word_wrapped_bulletin_holds_on_a_scrolling_screen(self):
        for name in ("tall-sides", "advert"):
            with self.subTest(name):
                self.check_theme(name, words=True)

    def check_theme(self, name, words=False):
        art, width, _ice = artcorpus.TERMINAL_CORPUS[name]()
        self.assertIsNone(terminal.first_difference(art, width), name)
        area = area_of(name, width)
        themes = os.path.join(self.tool_dir, "themes")
        shutil.rmtree(themes, ignore_errors=True)
        os.makedirs(os.path.join(themes, "art"))
        result = self.run_maker(self.write("art.ans", art), "--theme", "Art", "--dir", "themes/art",
                                "--coord1", "%d,%d" % area[:2], "--coord2", "%d,%d" % area[2:],
                                cwd=self.tool_dir)
        self.assertEqual(result.code, 0, result)
        # The printed section is quillpost.ini as it stands.
        # It asks for the word wrap and every letter, as the words text needs.
        self.assertIn(b"\r\nWrap=Words\r\nLetters=All\r\n", result.out)
        self.write("tool/quillpost.ini", result.out)
        original = terminal.canvas(art, width)
        chosen = {"words": words_text()} if words else texts(area)
        for number, (label, text) in enumerate(chosen.items(), start=1):
            self.assertEqual(self.run_tool("new", self.write(label + ".txt", text)).code, 0)
            if words:
                pieces = len(word_rows(area[2] - area[0] + 1))
            else:
                pieces = sum(max(1, -(-len(line) // (area[2] - area[0] + 1)))
                             for line in text.split(b"\r\n")[:-1])
            extra = max(0, pieces - (area[3] - area[1] + 1))
            for tail, screen in TAILS:
                bulletin = self.read("tool/themes/art/bullet%d%s" % (number, tail))
                what = f"{name} {label} {tail}"
                self.assert_scroll_safe(bulletin, screen, what)
                offset = (screen - width) // 2
                shifted = (area[0] + offset, area[1], area[2] + offset, area[3])
                if words:
                    self.assert_rows_of_text(terminal.seen(bulletin, screen), shifted,
                                             word_rows(area[2] - area[0] + 1), what)
                if name in WRAP_DEPENDENT:
                    continue
                self.assert_art_outside(original, terminal.seen(bulletin, screen), shifted, shift=extra,
                                        offset=offset, label=what)


    def test_wide_art_themes_and_their_index_screens_hold_on_a_scrolling_screen(self):
        """Themes from 132- and 160-column art, with the band and with art of
        their own for the narrower variants, and index templates: every
        template, bulletin and index screen of all six variants."""
        art80 = self.write("small.ans", artcorpus.advert()[0])
        cases = {
            "132 with bands": (artcorpus.no_sauce_106()[0], ("4,3", "100,8"), ()),
            "160 with --art80": (artcorpus.wide(160)[0], ("4,3", "150,8"), ("--art80", art80)),
        }
        for name, (art, corners, options) in cases.items():
            with self.subTest(name):
                themes = os.path.join(self.tool_dir, "themes")
                shutil.rmtree(themes, ignore_errors=True)
                shutil.rmtree(os.path.join(self.tool_dir, "quillpost-texts"), ignore_errors=True)
                result = self.run_maker(self.write("art.ans", art), "--theme", "Wide", "--dir", "themes/wide",
                                        "--coord1", corners[0], "--coord2", corners[1], *options, "--index",
                                        "--index-coord1", "6,2", "--index-coord2", "60,5", cwd=self.tool_dir)
                self.assertEqual(result.code, 0, result)
                self.write("tool/quillpost.ini", result.out)
                for label, text in texts((4, 3, 60, 8)).items():
                    self.assertEqual(self.run_tool("new", self.write(label + ".txt", text)).code, 0, label)
                self.assertEqual(self.run_tool("index").code, 0)
                folder = os.path.join(themes, "wide")
                names = sorted(os.listdir(folder))
                for stem in ("bullet.blank", "bullet1", "bullet3", "bulletins.blank", "bulletins"):
                    for tail, screen in TAILS + [(".asc", 80), (".c132.asc", 132), (".c160.asc", 160)]:
                        self.assertIn(stem + tail, names)
                        with open(os.path.join(folder, stem + tail), "rb") as handle:
                            self.assert_scroll_safe(handle.read(), screen, f"{name} {stem}{tail}")


if __name__ == "__main__":
    unittest.main()
