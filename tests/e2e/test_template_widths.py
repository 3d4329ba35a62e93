# SPDX-License-Identifier: MIT

"""Art of every width a sysop owns: how wide the maker reads it (with or
without SAUCE, a record that lies, rows past 160 columns), the note or the
refusal it gives, and the template it makes; themes from 80-, 132- and
160-column art with and without the narrower variants' own art; the
folder, --force and the order of printing and writing."""

import os
import shutil
import subprocess

import artcorpus
import harness
from test_template_maker import ERROR, MAKER, MakerTest, sauce_of

# The templates of a theme, as the section names them.
TAILS = [("", ".ans"), ("C132", ".c132.ans"), ("C160", ".c160.ans"),
         ("Asc", ".asc"), ("C132Asc", ".c132.asc"), ("C160Asc", ".c160.asc")]


def body_of(build):
    return build()[0]


def section_of(output):
    """The section's lines (the notes left out) as a dict, and the notes."""
    keys, notes = {}, []
    for line in output.decode("ascii").split("\r\n"):
        if line.startswith("; "):
            notes.append(line[2:])
        elif "=" in line:
            key, value = line.split("=", 1)
            keys[key] = value
    return keys, notes


class OneTemplateWidthTest(MakerTest):
    def test_the_width_read_and_what_is_said(self):
        clamped = b"\x1b[0;33mAB\x1b[1;95HC\r\nDE\x1a" + artcorpus.sauce(80, 2)
        random_bytes = bytes((n * 73 + n // 7) % 256 for n in range(4096))
        # name, art, output tail, extra options, note or refusal, SAUCE (width, rows) of the template
        cases = [
            ("80 with SAUCE", body_of(artcorpus.advert), ".ans", (), None, (80, 23)),
            ("80 without SAUCE, rows drawn for the wrap", body_of(artcorpus.wrapped_no_sauce), ".ans", (),
             None, (80, 25)),
            ("132 with SAUCE", artcorpus.wide(132)[0], ".c132.ans", (), None, (132, 16)),
            ("132 without SAUCE", body_of(artcorpus.no_sauce_132), ".c132.ans", (),
             b"art.ans has no width in a SAUCE record and draws up to column 131: read as 132 columns "
             b"(--art-width sets the width).", (132, 16)),
            ("106 without SAUCE", body_of(artcorpus.no_sauce_106), ".c132.ans", (),
             b"art.ans has no width in a SAUCE record and draws up to column 106: read as 132 columns", (132, 12)),
            ("106 without SAUCE, named for 80", body_of(artcorpus.no_sauce_106), ".ans", (),
             b"The art is read as 132 columns, wider than the 80 that t.blank.ans is named for: --art-width 80 "
             b"reads it at 80 columns, a name *.blank.c132.ans makes a template of 132.", None),
            ("106 without SAUCE, read at 80 as asked", body_of(artcorpus.no_sauce_106), ".ans",
             ("--art-width", "80"), None, (80, 24)),
            ("160 with SAUCE", artcorpus.wide(160)[0], ".c160.ans", (), None, (160, 16)),
            ("160 without SAUCE", artcorpus.wide(160)[0][:-128], ".c160.ans", (),
             b"draws up to column 159: read as 160 columns", (160, 16)),
            ("132 at 80 columns", artcorpus.wide(132)[0], ".ans", ("--width", "80"),
             b"The art is 132 columns wide; the screen of 80 columns cannot hold it: --width 132 makes a "
             b"template that does, --art-width N reads the art at N columns.", None),
            ("SAUCE lies short", body_of(artcorpus.lying_sauce), ".ans", (),
             b"art.ans gives 40 columns, but its rows are drawn up to column 70: read as "
             b"80 columns (--art-width sets the width).", (80, 12)),
            ("SAUCE gives too much", b"\x1b[0;32m" + b"x" * 70 + b"\r\nend\x1a" + artcorpus.sauce(103, 2), ".ans",
             (), b"art.ans gives 103 columns, but nothing is drawn past column 70: read as "
                 b"80 columns.", (80, 2)),
            ("SAUCE gives too much, a position inside it",
             b"\x1b[0;32m" + b"x" * 70 + b"\x1b[1;100H\r\nend\x1a" + artcorpus.sauce(103, 2), ".ans", (),
             b"art.ans gives 103 columns, but nothing is drawn past column 70: read as 80 columns.", (80, 2)),
            ("past 160", body_of(artcorpus.past_160), ".c160.ans", (),
             b"art.ans has no width in a SAUCE record and moves the cursor to column 171, past the 160 columns "
             b"of the widest screen: read as 160 columns, what it draws past column 160 is not where it puts "
             b"it (--art-width sets the width).", (160, 13)),
            ("a position past the SAUCE width", clamped, ".ans", (),
             b"art.ans puts the cursor at column 95, past the 80 columns it is read at: what it draws there is "
             b"drawn in column 80 (--art-width sets the width).", (80, 3)),
            ("SAUCE wider than 160", b"AB\x1a" + artcorpus.sauce(200, 1), ".ans", (),
             b"gives a width of 200 columns; at most 160 are supported: --art-width N reads it at N columns.",
             None),
            ("SAUCE wider than 160, width given", b"AB\x1a" + artcorpus.sauce(200, 1), ".ans",
             ("--art-width", "80"), None, (80, 1)),
            ("only a SAUCE record", artcorpus.sauce(80, 1), ".ans", (),
             b"art.ans holds no art, only a SAUCE record.", None),
            ("only a SAUCE record after 0x1A", b"\x1a" + artcorpus.sauce(80, 1), ".ans", (),
             b"art.ans holds no art, only a SAUCE record.", None),
            ("random bytes after an early 0x1A", b"AB\x1a" + random_bytes, ".ans", (),
             b"art.ans is no text art: ", None),
            ("a logo too short for the area", body_of(artcorpus.small_logo), ".ans",
             ("--coord1", "4,5", "--coord2", "70,11"),
             b"The report area 4,5 to 70,11 lies outside the screen (80 columns, 3 rows): --rows 11 adds blank "
             b"rows below the art.", None),
        ]
        for name, art, tail, options, said, size in cases:
            with self.subTest(name):
                output = self.path("t.blank" + tail)
                if os.path.exists(output):
                    os.remove(output)
                result = self.run_maker(self.write("art.ans", art), output, *options)
                if size is None:
                    self.assertEqual(result.code, 1, result)
                    self.assertTrue(result.err.startswith(ERROR), result)
                    self.assertIn(said, result.err)
                    self.assertEqual(result.out, b"")
                    self.assertFalse(os.path.exists(output))
                    continue
                self.assertEqual(result.code, 0, result)
                notes = [line for line in result.out.split(b"\r\n") if line.startswith(b"; ")]
                if said is None:
                    self.assertEqual(notes, [])
                else:
                    self.assertEqual(len(notes), 1, notes)
                    self.assertIn(said, notes[0])
                template = self.read("t.blank" + tail)
                self.assertEqual(sauce_of(template)[:2], size)
                self.assertEqual(self.run_maker("--check", output).code, 0)


class ThemeWidthTest(MakerTest):
    def test_themes_from_art_of_each_width(self):
        art80 = self.write("small.ans", artcorpus.advert()[0])
        art132 = self.write("middle.ans", artcorpus.wide(132)[0])
        band80 = ("The 80-column variants are a plain frame band in the art's colours, not the art: --art80 FILE "
                  "gives them art of their own.")
        band_both = ("The 80- and 132-column variants are a plain frame band in the art's colours, not the art: "
                     "--art80 FILE and --art132 FILE give them art of their own.")
        # art, the area's right edge on it, options, the band note, (left, right) printed per width;
        # the area is rows 3 to 8, a band's rows 2 to 7.
        cases = [
            ("80", artcorpus.advert()[0], 64, (), None, {"": (4, 64), "C132": (30, 90), "C160": (44, 104)}),
            ("80 without SAUCE, rows drawn for the wrap", artcorpus.wrapped_no_sauce()[0], 64, (), None,
             {"": (4, 64), "C132": (30, 90), "C160": (44, 104)}),
            ("132", artcorpus.wide(132)[0], 120, (), band80, {"": (2, 78), "C132": (4, 120), "C160": (18, 134)}),
            ("132 with --art80", artcorpus.wide(132)[0], 120, ("--art80", art80), None,
             {"": (4, 68), "C132": (4, 120), "C160": (18, 134)}),
            ("160", artcorpus.wide(160)[0], 150, (), band_both, {"": (2, 78), "C132": (2, 130), "C160": (4, 150)}),
            ("160 with --art80", artcorpus.wide(160)[0], 150, ("--art80", art80), None,
             {"": (4, 70), "C132": (30, 96), "C160": (4, 150)}),
            ("160 with --art80 and --art132", artcorpus.wide(160)[0], 150, ("--art80", art80, "--art132", art132),
             None, {"": (4, 70), "C132": (4, 122), "C160": (4, 150)}),
        ]
        for name, art, right, options, band, corners in cases:
            with self.subTest(name):
                shutil.rmtree(os.path.join(self.tool_dir, "themes"), ignore_errors=True)
                result = self.run_maker(self.write("art.ans", art), "--theme", "T", "--dir", "themes/t",
                                        "--coord1", "4,3", "--coord2", "%d,8" % right, *options, cwd=self.tool_dir)
                self.assertEqual(result.code, 0, result)
                keys, notes = section_of(result.out)
                self.assertEqual([n for n in notes if "frame band" in n], [band] if band else [])
                self.assertIn("The folder themes/t is not there: it is made, with every folder above it that is "
                              "missing.", notes)
                self.assertEqual((keys["Wrap"], keys["Letters"]), ("Words", "All"))
                for suffix, tail in TAILS:
                    left, right_edge = corners[suffix.replace("Asc", "")]
                    top, bottom = (2, 7) if left == 2 else (3, 8)
                    self.assertEqual(keys["BlankFile" + suffix], "themes\\t\\bullet.blank" + tail)
                    self.assertEqual((keys["Coord1" + suffix], keys["Coord2" + suffix]),
                                     ("%d,%d" % (left, top), "%d,%d" % (right_edge, bottom)), suffix)
                    made = os.path.join(self.tool_dir, "themes", "t", "bullet.blank" + tail)
                    checked = self.run_maker("--check", made, "--coord1", keys["Coord1" + suffix],
                                             "--coord2", keys["Coord2" + suffix])
                    self.assertEqual(checked.code, 0, checked)
                    with open(made, "rb") as handle:
                        self.assertEqual(sauce_of(handle.read())[0], {"": 80, "C132": 132, "C160": 160}[
                            suffix.replace("Asc", "")])
                # quillpost takes the section as printed and renders into it.
                self.write("tool/quillpost.ini", result.out)
                text = self.write("news.txt", b"Wide art\r\n" + b"Every variant from one command. " * 12 + b"\r\n")
                self.assertEqual(self.run_tool("new", text).code, 0)
                self.assertIn(b"Wide art", self.run_tool("list").out)

    def test_narrower_art_that_does_not_fit_is_refused(self):
        cases = [
            (artcorpus.advert()[0], ("--art80", self.write("b.ans", artcorpus.advert()[0])),
             b"--art80 is for art wider than 80 columns: "),
            (artcorpus.wide(160)[0], ("--art80", self.write("c.ans", artcorpus.wide(132)[0])),
             b"--art80 takes art of at most 80 columns: "),
            (artcorpus.advert()[0], ("--index",), b"--index needs --index-coord1 and --index-coord2"),
        ]
        for art, options, message in cases:
            with self.subTest(message=message):
                result = self.run_maker(self.write("art.ans", art), "--theme", "T", "--dir", "themes/t",
                                        "--coord1", "4,3", "--coord2", "60,8", *options, cwd=self.tool_dir)
                self.assertEqual(result.code, 1, result)
                self.assertIn(message, result.err)
                self.assertEqual(result.out, b"")
                self.assertFalse(os.path.exists(os.path.join(self.tool_dir, "themes")))

    def test_index_templates_beside_the_bulletin_templates(self):
        result = self.run_maker(self.write("art.ans", artcorpus.wide(132)[0]), "--theme", "T", "--dir", "themes/t",
                                "--coord1", "4,3", "--coord2", "120,8", "--index", "--index-coord1", "10,2",
                                "--index-coord2", "100,12", cwd=self.tool_dir)
        self.assertEqual(result.code, 0, result)
        keys, _notes = section_of(result.out)
        expected = {"": ("2,2", "78,12"), "C132": ("10,2", "100,12"), "C160": ("24,2", "114,12")}
        for suffix, tail in TAILS:
            with self.subTest(suffix):
                self.assertEqual(keys["IndexFile" + suffix], "themes\\t\\bulletins.blank" + tail)
                self.assertEqual((keys["IndexCoord1" + suffix], keys["IndexCoord2" + suffix]),
                                 expected[suffix.replace("Asc", "")])
                made = os.path.join(self.tool_dir, "themes", "t", "bulletins.blank" + tail)
                checked = self.run_maker("--check", made, "--coord1", keys["IndexCoord1" + suffix],
                                         "--coord2", keys["IndexCoord2" + suffix])
                self.assertEqual(checked.code, 0, checked)
        # The index keys come after the bulletin keys.
        lines = result.out.split(b"\r\n")
        self.assertLess(lines.index(b"Coord2C160Asc=134,8"), lines.index(b"IndexFile=themes\\t\\bulletins.blank.ans"))


class ThemeFilesTest(MakerTest):
    def run_theme(self, *extra, art=None):
        source = self.write("art.ans", art or artcorpus.advert()[0])
        return self.run_maker(source, "--theme", "T", "--dir", "themes/t", "--coord1", "6,4", "--coord2", "64,12",
                              *extra, cwd=self.tool_dir)

    def templates(self):
        folder = os.path.join(self.tool_dir, "themes", "t")
        return {name: self.read(os.path.join("tool", "themes", "t", name)) for name in sorted(os.listdir(folder))}

    def test_force_replaces_the_templates_and_keeps_no_backup(self):
        self.assertEqual(self.run_theme().code, 0)
        first = self.templates()
        refused = self.run_theme(art=artcorpus.tall_sides()[0])
        self.assertEqual(refused.code, 1, refused)
        self.assertIn(b"The output file already exists: themes/t/bullet.blank.ans (--force replaces it).",
                      refused.err)
        self.assertEqual(self.templates(), first)
        forced = self.run_theme("--force", art=artcorpus.tall_sides()[0])
        self.assertEqual(forced.code, 0, forced)
        now = self.templates()
        self.assertEqual(sorted(now), sorted(first))
        self.assertTrue(all(now[name] != first[name] for name in now))

    def test_a_section_that_cannot_be_printed_leaves_no_template(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full here")
        with open("/dev/full", "wb") as full:
            result = subprocess.run(harness.RUNNER + [MAKER, self.write("art.ans", artcorpus.advert()[0]), "--theme", "T",
                                                    "--dir", "themes/t", "--coord1", "6,4", "--coord2", "64,12"],
                                    cwd=self.tool_dir, stdout=full, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(result.returncode, 1, result)
        self.assertFalse(os.path.exists(os.path.join(self.tool_dir, "themes", "t", "bullet.blank.ans")))
        # So the next run does not stop at a template left behind.
        self.assertEqual(self.run_theme().code, 0)
