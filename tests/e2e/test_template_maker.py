# SPDX-License-Identifier: MIT

"""The template maker's command line and the art it refuses or reads with a
note: each fault a sysop met with real art, by the message it now gives."""

import os
import struct
import unittest

import artcorpus
import harness

MAKER = os.environ.get("QUILLPOST_TEMPLATE_EXE", "")
ERROR = b"quillpost-template: ERROR: "


def sauce_of(template):
    """(width, rows, comments, flags) of a template's SAUCE record."""
    record = template[-128:]
    assert record[:7] == b"SAUCE00", record[:7]
    width, rows = struct.unpack("<HH", record[96:100])
    return width, rows, record[104], record[105]


def art_sauce(width, rows, data_type=1, comments=0, flags=0):
    record = artcorpus.sauce(width, rows, comments=comments)
    return record[:94] + bytes([data_type]) + record[95:104] + bytes([comments, flags]) + record[106:]


class MakerTest(harness.ProgramTest):
    def setUp(self):
        super().setUp()
        if not MAKER:
            self.fail("QUILLPOST_TEMPLATE_EXE is not set; run the tests through ctest")

    def run_maker(self, *args, cwd=None):
        saved = self.program
        self.program = MAKER
        try:
            return self.run_tool(*args, cwd=cwd)
        finally:
            self.program = saved

    def make(self, art, name, *options):
        """Makes a template of `art` as `name` below the scratch folder; its bytes and the result."""
        os.makedirs(os.path.dirname(self.path(name)), exist_ok=True)
        result = self.run_maker(self.write("art.ans", art), self.path(name), *options)
        self.assertEqual(result.code, 0, result)
        return self.read(name), result


class ReadingArtTest(MakerTest):
    def test_art_it_refuses_says_why(self):
        os.makedirs(self.path("folder.ans"))
        random_bytes = bytes((n * 73 + n // 7) % 256 for n in range(4096))
        cases = [
            (self.write("empty.ans", b""), b"empty.ans is empty: it holds no art."),
            (self.write("p.ans", b"\x89PNG\r\n\x1a\n" + bytes(40)), b"p.ans is no text art: it is a PNG picture."),
            (self.write("z.ans", b"PK\x03\x04" + bytes(40)), b"z.ans is no text art: it is a ZIP archive."),
            (self.write("r.ans", random_bytes), b"bytes are control bytes that art does not use."),
            (self.path("folder.ans"), b"folder.ans is a directory, not a file."),
            (self.write("big.ans", b"x" * (4194304 + 1)), b"is larger than 4194304 bytes"),
        ]
        for source, message in cases:
            with self.subTest(message=message):
                result = self.run_maker(source, self.path("o.blank.ans"))
                self.assertEqual(result.code, 1, result)
                self.assertTrue(result.err.startswith(ERROR), result)
                self.assertIn(message, result.err)
                self.assertFalse(os.path.exists(self.path("o.blank.ans")))

    def test_sauce_data_type_none_comments_and_flags_are_kept(self):
        comment = b"COMNT" + b"drawn for the tests".ljust(64)
        art = b"\x1b[0;31mAB\r\nCD\x1a" + comment + art_sauce(80, 2, data_type=0, comments=1, flags=1)
        template, _ = self.make(art, "t.blank.ans")
        self.assertEqual(sauce_of(template), (80, 2, 1, 1))
        self.assertEqual(template[-128 - 69:-128], comment)
        ascii_art = art[:art.index(b"\x1a") + 1 + 69] + art_sauce(80, 2, comments=1, flags=1)
        plain, _ = self.make(ascii_art, "t.blank.asc", "--ascii")
        self.assertEqual(sauce_of(plain), (80, 2, 1, 1))
        self.assertEqual(plain[:plain.index(b"\x1a")], b"AB\r\nCD")

    def test_width_from_the_content_where_the_record_gives_none_or_too_much(self):
        body = artcorpus.wide(132)[0]
        no_sauce = body[:body.index(b"\x1a") + 1]
        template, result = self.make(no_sauce, "w.blank.c160.ans", "--width", "160", "--center")
        self.assertEqual(sauce_of(template)[:2], (160, 16))
        self.assertIn(b"art.ans has no width in a SAUCE record and draws up to column 131: read as 132 columns",
                      result.out)
        self.assertIn(b"\x1b[1;1H\x1b[0m" + b" " * 14 + b"\x1b[", template)  # centred: (160 - 132) / 2
        given, result = self.make(no_sauce, "g.blank.c160.ans", "--width", "160", "--art-width", "132")
        self.assertEqual(sauce_of(given)[:2], (160, 16))
        self.assertNotIn(b";", result.out)
        narrow = b"\x1b[0;32m" + b"x" * 70 + b"\r\nend\x1a" + art_sauce(103, 2)
        template, result = self.make(narrow, "n.blank.ans")
        self.assertEqual(sauce_of(template)[:2], (80, 2))
        self.assertIn(b"art.ans gives 103 columns, but nothing is drawn past column 70: "
                      b"read as 80 columns.\r\n", result.out)

    def test_notes_on_colours_mapped_and_rows_cut(self):
        art = b"\x1b[38;2;250;90;80mA\x1b[48;2;0;0;160mB\x1b[1;85;250;85tCD\x1b[0mE\r\n"
        template, result = self.make(art, "c.blank.ans")
        self.assertIn(b"; 4 cells in 24-bit or 256 colours shown in the nearest of the 16 colours.", result.out)
        self.assertIn(b"\x1b[0;1;31;40mA\x1b[0;1;31;44mB\x1b[0;1;32;44mCD\x1b[0;37;40mE", template)
        tall, result = self.make(b"x\r\n" * 10001 + b"y", "tall.blank.ans")
        self.assertIn(b"; The art goes on past row 10000; what lies beyond it is cut off.", result.out)
        self.assertEqual(sauce_of(tall)[1], 10000)


class CommandLineTest(MakerTest):
    def test_a_wrong_option_is_named_with_why(self):
        source = self.write("art.ans", b"AB\r\nCD\r\n")
        out = self.path("o.blank.ans")
        cases = [
            ((source, out, "--coord1", "2;1", "--coord2", "5,2"),
             b"--coord1 must be a corner X,Y as in quillpost.ini (column and row from 1), not \"2;1\"."),
            ((source, out, "--width", "100"), b"--width must be 80, 132 or 160, not \"100\"."),
            ((source, out, "--coord1", "2,1"), b"--coord1 needs --coord2: the report area has two corners."),
            ((source, out, "--colour"), b"Unknown option --colour."),
            ((source, out, "--rows"), b"--rows needs a value."),
            ((source, out, "--coord1", "2,1", "--coord2", "9,5"),
             b"The report area 2,1 to 9,5 lies outside the screen (80 columns, 2 rows): "
             b"--rows 5 adds blank rows below the art."),
            ((self.write("one.ans", b"AB"), out, "--coord1", "2,1", "--coord2", "9,5"),
             b"lies outside the screen (80 columns, 1 row): --rows 5 adds"),
            ((source, self.path("nowhere", "o.blank.ans")), b"The output folder does not exist: "),
            ((source, self.path("o.ans")),
             b"The output o.ans is not named for its template: quillpost.ini takes this one (80 columns, ANSI) "
             b"only from a name *.blank.ans."),
            ((source, self.path("o.blank.ans"), "--ascii"), b"(80 columns, ASCII) only from a name *.blank.asc."),
        ]
        for args, message in cases:
            with self.subTest(message=message):
                result = self.run_maker(*args)
                self.assertEqual(result.code, 1, result)
                self.assertEqual(result.out, b"")
                self.assertTrue(result.err.startswith(ERROR), result)
                self.assertIn(message, result.err)
        self.assertFalse(os.path.exists(out))

    def test_corners_are_the_strict_numbers_of_quillpost_ini(self):
        _template, result = self.make(b"AB\r\nCD\r\nEF\r\n", "t.blank.ans", "--coord1", "$2, 1", "--coord2", "%11,&3")
        self.assertEqual(result.out, b"BlankFile=t.blank.ans\r\nCoord1=2,1\r\nCoord2=3,3\r\n")

    def test_rows_make_room_below_a_small_logo(self):
        template, _ = self.make(b"\x1b[1;33mLOGO\r\n", "l.blank.ans", "--rows", "8", "--coord1", "2,3",
                                "--coord2", "60,8")
        self.assertEqual(sauce_of(template)[:2], (80, 8))
        self.assertEqual(self.run_maker("--check", self.path("l.blank.ans")).code, 0)

    def test_check_finds_an_area_new_would_refuse(self):
        # A template one line short of its rows: the area on its last row is refused by new.
        short = b"AB\r\nCD\r\n\x1a" + art_sauce(80, 3)
        result = self.run_maker("--check", self.write("s.blank.asc", short))
        self.assertEqual(result.code, 1, result)
        self.assertIn(b"line 3 is not screen row 3: the SAUCE record gives 3 rows, but quillpost counts 2 lines",
                      result.out)
        # With the area it is meant for, an area below the last line or past the screen.
        fitting = self.write("f.blank.ans", b"AB\r\nCD\r\nEF")
        for corners, expected in ((("2,2", "9,3"), b""),
                                  (("2,2", "9,4"), b"the report area 2,2 to 9,4 ends below its last line (3)"),
                                  (("2,2", "81,3"), b"is no rectangle on its screen of 80 columns")):
            with self.subTest(corners=corners):
                result = self.run_maker("--check", fitting, "--coord1", corners[0], "--coord2", corners[1])
                self.assertEqual(result.code, 1 if expected else 0, result)
                self.assertIn(expected or b"every line is one screen row (3 lines).", result.out)
        for flag in ((), ("--ascii",)):
            with self.subTest(flag=flag):
                name = "a.blank" + (".asc" if flag else ".ans")
                # The area reaches the art's last row.
                self.make(b"AB\r\nCD\r\nEF\r\n", name, "--coord1", "2,2", "--coord2", "9,3", *flag)
                checked = self.run_maker("--check", self.path(name), "--coord1", "2,2", "--coord2", "9,3")
                self.assertEqual(checked.code, 0, checked)


VARIANTS = [("", ".ans", 0), ("C132", ".c132.ans", 26), ("C160", ".c160.ans", 40),
            ("Asc", ".asc", 0), ("C132Asc", ".c132.asc", 26), ("C160Asc", ".c160.asc", 40)]


class ThemeTest(MakerTest):
    def run_theme(self, *extra):
        return self.run_maker(self.write("art.ans", artcorpus.advert()[0]), "--theme", "News", "--dir",
                              self.path("tool", "themes", "news"), "--coord1", "6,4", "--coord2", "64,12",
                              *extra)

    def test_six_templates_and_the_section_that_loads_them(self):
        os.makedirs(self.path("tool", "themes", "news"))
        result = self.run_theme("--ini", self.path("tool", "quillpost.ini"))
        self.assertEqual(result.code, 0, result)
        expected = b"[News]\r\nWrap=Words\r\nLetters=All\r\n" + b"".join(
            b"BlankFile%s=themes/news/bullet.blank%s\r\nCoord1%s=%d,4\r\nCoord2%s=%d,12\r\n" % (
                key.encode(), tail.encode(), key.encode(), 6 + shift, key.encode(), 64 + shift)
            for key, tail, shift in VARIANTS)
        section = b"".join(line for line in result.out.splitlines(True) if not line.startswith(b";"))
        self.assertEqual(section.replace(b"\\", b"/"), expected)
        self.assertEqual(result.out.count(b"; Plain ASCII cannot keep the art beside the report area: in an .asc "
                                          b"template its rows are a band across the whole width.\r\n"), 1)
        self.write("tool/quillpost.ini", result.out)
        text = self.write("news.txt", b"Theme night\r\n" + b"All six variants at once. " * 40 + b"\r\n")
        self.assertEqual(self.run_tool("new", text).code, 0)
        listed = self.run_tool("list")
        self.assertIn(b"Theme night", listed.out)
        for _key, tail, _shift in VARIANTS:
            with self.subTest(tail):
                checked = self.run_maker("--check", self.path("tool", "themes", "news", "bullet1" + tail))
                self.assertEqual(checked.code, 0, checked)

    def test_a_theme_is_checked_whole_before_a_file_is_written(self):
        folder = self.path("tool", "themes", "news")
        self.write("tool/themes/news/bullet.blank.c160.asc", b"taken")
        result = self.run_theme()
        self.assertEqual(result.code, 1, result)
        self.assertIn(b"The output file already exists: ", result.err)
        self.assertEqual(sorted(os.listdir(folder)), ["bullet.blank.c160.asc"])
        for extra, message in ((("--width", "132"), b"--theme writes all six variants"),
                               (("--coord1",), b"--coord1 needs a value.")):
            with self.subTest(message=message):
                failed = self.run_theme(*extra)
                self.assertEqual(failed.code, 1, failed)
                self.assertIn(message, failed.err)
        no_dir = self.run_maker(self.write("a.ans", b"AB\r\n"), "--theme", "News", "--coord1", "1,1",
                                "--coord2", "2,1")
        self.assertIn(b"--theme needs --dir, the folder for the six templates.", no_dir.err)


if __name__ == "__main__":
    unittest.main()
