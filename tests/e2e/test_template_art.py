# SPDX-License-Identifier: MIT

"""The template maker against ansilove: the picture of each art file of the
corpus and of the template made from it are the same outside the report
area, which is blank; and a bulletin that quillpost renders into the
template shows the art unchanged outside the area, also when a long text
moves the art below the area down."""

import os
import sys
import unittest

import artcorpus
import facts
import harness
import picture
from test_template_terminal import word_rows, words_text

MAKER = os.environ.get("QUILLPOST_TEMPLATE_EXE", "")
ART_BOARD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "art")
sys.path.insert(0, ART_BOARD)
import make_art  # noqa: E402


def area_for(width):
    return 4, 3, width - 10, 6  # left, top, right, bottom


class TemplateArtTest(harness.ProgramTest):
    def setUp(self):
        picture.need_ansilove()
        super().setUp()
        if not MAKER:
            self.fail("QUILLPOST_TEMPLATE_EXE is not set; run the tests through ctest")

    def run_maker(self, *args):
        saved = self.program
        self.program = MAKER
        try:
            return self.run_tool(*args)
        finally:
            self.program = saved

    def make_template(self, art, output, *options):
        source = self.write("art.ans", art)
        os.makedirs(os.path.dirname(output), exist_ok=True)
        result = self.run_maker(source, output, *options)
        self.assertEqual(result.code, 0, result)
        with open(output, "rb") as handle:
            return handle.read(), result

    def assert_same_outside(self, original, other, area, shift=0, offset=0, label=""):
        """Every cell outside the area is the same picture; a cell of the
        original at row r is shown at row r + shift (below the area) and
        column c + offset in the other picture."""
        left, top, right, bottom = area
        rows = original[1] // picture.CELL_H
        columns = original[0] // picture.CELL_W
        for row in range(rows):
            target_row = row + shift if row >= bottom else row
            for column in range(columns):
                inside = top - 1 <= row <= bottom - 1 and left - 1 <= column + offset <= right - 1
                if inside:
                    continue
                self.assertEqual(picture.cells(original, row, column),
                                 picture.cells(other, target_row, column + offset),
                                 f"{label}: cell row {row + 1}, column {column + 1}")

    def test_templates_look_like_the_art_outside_the_area(self):
        for name, build in artcorpus.CORPUS.items():
            with self.subTest(name):
                art, width, ice = build()
                self.write("art.ans", art)
                area = area_for(width)
                tail = {80: ".ans", 132: ".c132.ans", 160: ".c160.ans"}[width]
                output = self.path(name, "bullet.blank" + tail)
                template, result = self.make_template(
                    art, output, "--coord1", "%d,%d" % area[:2], "--coord2", "%d,%d" % area[2:])
                key = {80: b"", 132: b"C132", 160: b"C160"}[width]
                # The path as quillpost.ini in the current folder names it.
                printed = os.path.relpath(output, self.root).encode()
                printed_lines = b"".join(line for line in result.out.splitlines(True) if not line.startswith(b";"))
                # (On Windows the full path's backslashes stay in what is printed.)
                self.assertEqual(printed_lines.replace(b"\\", b"/"), b"BlankFile%s=%s\r\nCoord1%s=%d,%d\r\nCoord2%s=%d,%d\r\n" % (
                    key, printed, key, area[0], area[1], key, area[2], area[3]))
                before = picture.render(art, width, ice)
                after = picture.render(template, width, ice)
                self.assertEqual(before[:2], after[:2], name)
                self.assert_same_outside(before, after, area, label=name)
                blank = picture.cells(picture.render(b" ", width), 0, 0)
                left, top, right, bottom = area
                for row in range(top - 1, bottom):
                    for column in range(left - 1, right):
                        self.assertEqual(picture.cells(after, row, column), blank, (name, row, column))
                checked = self.run_maker("--check", output)
                self.assertEqual(checked.code, 0, checked)

    def test_centred_on_a_wider_screen(self):
        art, _width, _ice = artcorpus.cursor_up()
        self.write("art.ans", art)
        for width in (132, 160):
            with self.subTest(width):
                template, _result = self.make_template(
                    art, self.path("c%d" % width, "t.blank.c%d.ans" % width), "--width", str(width), "--center")
                self.assert_same_outside(picture.render(art, 80), picture.render(template, width),
                                         (0, 0, 0, 0), offset=(width - 80) // 2, label=str(width))

    def test_art_that_needs_an_option(self):
        for name, (build, options, screen, area) in artcorpus.OPTIONED.items():
            with self.subTest(name):
                art, width, _ice = build()
                tail = {80: ".ans", 160: ".c160.ans"}[screen]
                template, _ = self.make_template(art, self.path(name, "t.blank" + tail), *options,
                                                 "--coord1", "%d,%d" % area[:2], "--coord2", "%d,%d" % area[2:])
                offset = (screen - width) // 2
                shown = picture.render(template, screen)
                self.assert_same_outside(picture.render(art, width), shown, area, offset=offset, label=name)

    def test_check_finds_where_lines_stop_being_rows(self):
        cases = {
            "no-breaks": b"line 1 is not screen row 1: it runs on over 25 screen rows",
            "cursor-up": b"line 15 is not screen row 15: it moves the cursor to row 1",
            "full-rows": b"line 1 is not screen row 1: it fills the last column",
        }
        for name, expected in cases.items():
            with self.subTest(name):
                art, _width, _ice = artcorpus.CORPUS[name]()
                result = self.run_maker("--check", self.write(name + ".ans", art))
                self.assertEqual(result.code, 1, result)
                self.assertIn(expected, result.out)
        # Without a SAUCE record the width comes from the name.
        wide_row = b"x" * 100 + b"\r\n" + b"y"
        self.assertEqual(self.run_maker("--check", self.write("w.blank.c132.ans", wide_row)).code, 0)
        narrow = self.run_maker("--check", self.write("w.blank.ans", wide_row))
        self.assertIn(b"line 1 is not screen row 1: it runs on over 2 screen rows", narrow.out)

    def test_bulletins_keep_the_art_outside_the_area(self):
        art, width, _ice = artcorpus.full_rows()
        self.write("art.ans", art)
        area = (4, 3, 60, 6)
        corners = ("--coord1", "4,3", "--coord2", "60,6")
        folder = self.path("tool", "themes", "art")
        template, _ = self.make_template(art, os.path.join(folder, "bullet.blank.ans"), *corners)
        for tail, extra in ((".c132.ans", ("--width", "132")), (".c160.ans", ("--width", "160")),
                            (".asc", ("--ascii",))):
            self.make_template(art, os.path.join(folder, "bullet.blank" + tail), *corners, *extra)
        # The texts but the last fit the area's width: they are the same
        # under either wrap.
        ini = "[Art]\r\nWrap=Words\r\nLetters=All\r\n"
        for tail, key, _width in facts.VARIANTS[:4]:
            ini += "BlankFile%s=themes\\art\\bullet.blank%s\r\nCoord1%s=4,3\r\nCoord2%s=60,6\r\n" % (
                key, tail, key, key)
        self.write("tool/quillpost.ini", ini)
        original = picture.render(art, width)
        texts = {"short": b"Title\r\n|14Gelb\r\n", "long": b"".join(b"Line %d\r\n" % n for n in range(1, 11)),
                 "words": words_text()}
        for number, (label, text) in enumerate(texts.items(), start=1):
            with self.subTest(label):
                self.write(label + ".txt", text)
                result = self.run_tool("new", self.path(label + ".txt"))
                self.assertEqual(result.code, 0, result)
                bulletin = self.read("tool/themes/art/bullet%d.ans" % number)
                shown = picture.render(bulletin, width)
                rows = len(word_rows(area[2] - area[0] + 1)) if label == "words" else text.count(b"\n")
                extra_rows = max(0, rows - (area[3] - area[1] + 1))
                self.assertEqual(shown[1], original[1] + extra_rows * picture.CELL_H)
                self.assert_same_outside(original, shown, area, shift=extra_rows, label=label)
                self.assertEqual(bulletin[-128 + 98:-128 + 100], bytes([17 + extra_rows, 0]))
                checked = self.run_maker("--check", self.path("tool/themes/art/bullet%d.ans" % number))
                self.assertEqual(checked.code, 0, checked)

    def test_the_art_board_is_what_its_generator_and_the_maker_write(self):
        made = self.path("made")
        os.makedirs(made)
        make_art.write_all(made, harness.RUNNER + [MAKER])
        names = [make_art.ART, make_art.NIGHT, "quillpost.ini"] + [
            make_art.TEMPLATES + "/bullet.blank" + tail for tail, _w, _a in make_art.VARIANTS]
        for name in names:
            with open(os.path.join(made, name), "rb") as fresh, \
                    open(os.path.join(ART_BOARD, name), "rb") as committed:
                self.assertEqual(fresh.read(), committed.read(), name)
        # One --theme command writes the same six templates as the maker one at a time.
        themed = self.run_maker(os.path.join(made, make_art.ART), "--theme", "News", "--dir", self.path("themed"),
                                "--coord1", "%d,%d" % (make_art.LEFT, make_art.TOP),
                                "--coord2", "%d,%d" % (make_art.RIGHT, make_art.BOTTOM))
        self.assertEqual(themed.code, 0, themed)
        for tail, _width, _ascii in make_art.VARIANTS:
            self.assertEqual(self.read("themed/bullet.blank" + tail),
                             self.read("made/" + make_art.TEMPLATES + "/bullet.blank" + tail), tail)
        # quillpost renders into the board as it is.
        for name in names[2:]:
            self.write("tool/" + name, self.read("made/" + name))
        text = self.write("news.txt", b"Summer meet-up\r\n" + b"Bring a chair. " * 30 + b"\r\n")
        result = self.run_tool("new", text)
        self.assertEqual(result.code, 0, result)
        art = self.read("made/" + make_art.ART)
        bulletin = self.read("tool/" + make_art.TEMPLATES + "/bullet1.ans")
        self.assert_same_outside(picture.render(art, 80), picture.render(bulletin, 80),
                                 (make_art.LEFT, make_art.TOP, make_art.RIGHT, make_art.BOTTOM),
                                 label="art board")

    def test_theme_index_templates_and_bands(self):
        """A theme from 132-column art with index templates: the index
        templates look like the art outside the index area, and the 80-column
        variants without art of their own are a band above and below a blank
        area, in the colour the art shows most."""
        art, width, _ice = artcorpus.no_sauce_106()
        source = self.write("art.ans", art)
        folder = self.path("tool", "themes", "wide")
        result = self.run_maker(source, "--theme", "Wide", "--dir", folder, "--coord1", "4,3", "--coord2", "100,8",
                                "--index", "--index-coord1", "6,2", "--index-coord2", "60,5")
        self.assertEqual(result.code, 0, result)
        original = picture.render(art, width)
        for tail, screen, offset in ((".c132.ans", 132, 0), (".c160.ans", 160, 14)):
            with self.subTest(tail):
                with open(os.path.join(folder, "bulletins.blank" + tail), "rb") as handle:
                    index = picture.render(handle.read(), screen)
                self.assert_same_outside(original, index, (6 + offset, 2, 60 + offset, 5), offset=offset, label=tail)
        blank = picture.cells(picture.render(b" ", 80), 0, 0)
        for stem, rows in (("bullet.blank", 6), ("bulletins.blank", 4)):
            with self.subTest(stem):
                with open(os.path.join(folder, stem + ".ans"), "rb") as handle:
                    band = picture.render(handle.read(), 80)
                self.assertEqual(band[:2], (640, (rows + 2) * picture.CELL_H))
                lower = picture.cells(band, 0, 0)
                self.assertNotEqual(lower, blank)
                for column in range(79):
                    self.assertEqual(picture.cells(band, 0, column), lower, column)
                    self.assertNotEqual(picture.cells(band, rows + 1, column), blank, column)
                    for row in range(1, rows + 1):
                        self.assertEqual(picture.cells(band, row, column), blank, (row, column))

    def test_errors(self):
        art, _width, _ice = artcorpus.ice_colours()
        source = self.write("art.ans", art)
        cases = [
            ((self.path("missing.ans"), self.path("o1.ans")), b"File not found: "),
            ((source, self.path("o2.ans"), "--coord1", "2,2", "--coord2", "80,5"),
             b"ends in the screen's last column (80)"),
            ((source, self.path("o3.ans"), "--coord1", "2,2", "--coord2", "70,13"),
             b"lies outside the screen (80 columns, 12 rows)"),
            ((self.write("bad.ans", b"x\x1a" + b"SAUCE01" + bytes(121)), self.path("o4.ans")),
             b"bad.ans is of an unknown version (\"SAUCE01\")."),
            ((self.write("wide.ans", artcorpus.wide(132)[0]), self.path("o5.ans"), "--width", "80"),
             b"The art is 132 columns wide"),
        ]
        for args, message in cases:
            with self.subTest(message=message):
                result = self.run_maker(*args)
                self.assertEqual(result.code, 1, result)
                self.assertTrue(result.err.startswith(b"quillpost-template: ERROR: "), result)
                self.assertIn(message, result.err)
        usage = self.run_maker("art.ans")
        self.assertEqual(usage.code, 1)
        self.assertIn(b"Usage:", usage.out)


if __name__ == "__main__":
    unittest.main()
