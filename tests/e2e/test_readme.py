# SPDX-License-Identifier: MIT

"""The sample board of examples/ works, and the outputs that the README shows
are what the program prints on it, byte for byte apart from the line ends.

The README marks each such output with a comment "<!-- readme-output: NAME -->"
right before its code block; every name has a run here that makes it."""

import os
import re
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

from facts import EXAMPLES, REPO, TAILS, console_bytes, lay_out_sample_board, readme_outputs
from harness import RUNNER, UNDER_WINE, USAGE, ProgramTest

THEME_DIRS = {"Default": "themes/default/text", "Dark": "themes/dark/text"}
REPORT_BOTTOM = {"themes/default/text": 20, "themes/dark/text": 19}
# The titles as the console gets them: UTF-8 here; a Windows build writes
# its CP437 bytes unchanged into a pipe.
CHARSET = "cp437" if UNDER_WINE else "utf-8"

with open(os.path.join(REPO, "README.md"), encoding="utf-8") as _readme:
    README_TEXT = _readme.read()

COMMANDS_BLOCK = re.compile(r"<!-- readme-commands: ([a-z-]+) -->\n```[a-z]*\n(.*?)```", re.S)
MAKER = os.environ.get("QUILLPOST_TEMPLATE_EXE", "")

SECOND_TEXT = b"New file area for Amiga mods\n\nUpload your .mod files to area 12.\n"


class SampleBoardTest(ProgramTest):
    def setUp(self):
        super().setUp()
        lay_out_sample_board(self.tool_dir)
        self.readme = readme_outputs()

    def tool_path(self, *parts):
        return os.path.join(self.tool_dir, *parts)

    def bulletin_files(self, n):
        return [self.tool_path(folder, f"bullet{n}{tail}")
                for folder in THEME_DIRS.values() for tail in TAILS]

    def run_on_board(self, *args, stdin=b""):
        return self.run_tool(*args, stdin=stdin, cwd=self.tool_dir, env={"LC_ALL": "C.UTF-8"})

    def expected(self, name):
        self.assertIn(name, self.readme, f"the README has no output block {name}")
        return console_bytes(self.readme[name], CHARSET)

    def test_adding_a_theme_and_changing_its_art_as_the_readme_says(self):
        """The README's two blocks of commands, pasted one line at a time
        into a shell on the sample board as tools/try-sample-board leaves it
        (both programs in its folder, the art board in art/, bulletin 1
        made)."""
        with open(os.path.join(REPO, "README.md"), encoding="utf-8") as handle:
            blocks = dict(COMMANDS_BLOCK.findall(handle.read()))
        self.assertEqual(sorted(blocks), ["adding", "changing"])
        shutil.copytree(os.path.join(EXAMPLES, "art"), self.tool_path("art"),
                        ignore=shutil.ignore_patterns("*.py"))
        programs = self.path("programs")
        os.makedirs(programs)
        for name, exe in (("quillpost", self.program), ("quillpost-template", MAKER)):
            script = os.path.join(programs, name)
            with open(script, "w", encoding="utf-8") as handle:
                handle.write("#!/bin/sh\nexec %s \"$@\"\n" % " ".join(shlex.quote(word) for word in RUNNER + [exe]))
            os.chmod(script, os.stat(script).st_mode | stat.S_IEXEC)
        self.assertEqual(self.run_on_board("new", "sample-bulletin.txt").code, 0)
        environment = dict(os.environ, PATH=programs + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C.UTF-8")
        neon = self.tool_path("themes", "neon", "text")
        made = {}
        for block in ("adding", "changing"):
            for line in blocks[block].splitlines():
                with self.subTest(line=line):
                    result = subprocess.run(["sh", "-c", line], cwd=self.tool_dir, input=b"j\n", env=environment,
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
                    self.assertEqual(result.returncode, 0, (result.stdout, result.stderr))
                    if line.startswith("quillpost list"):
                        self.assertIn(b"Neon:\r\n", result.stdout)
                        self.assertEqual(result.stdout.count("Lüneburg".encode(CHARSET)), 3, result.stdout)
            files = {name: open(os.path.join(neon, name), "rb").read() for name in os.listdir(neon)}
            self.assertEqual(sorted(files), sorted(["bullet.blank" + tail for tail in TAILS] +
                                                   ["bullet1" + tail for tail in TAILS]))
            made[block] = files
        # The night's colours in the ANSI templates and bulletins, from the same section; the
        # ASCII ones have no colours to change.
        for name in made["adding"]:
            self.assertEqual(made["adding"][name] == made["changing"][name], not name.endswith(".ans"), name)
        self.assertEqual(self.run_on_board("list").code, 0)

    def test_every_output_block_of_the_readme_has_a_check_here(self):
        checked = {"new", "list", "delete", "replace", "move", "rerender", "self-test", "usage",
                   "out-of-sync", "extra-bulletin"}
        self.assertEqual(set(self.readme), checked)

    def test_new_and_list_on_the_sample_board(self):
        self.assertOutput(self.run_on_board("list"), 0,
                          out=b"Default:\r\n  (no bulletins)\r\nDark:\r\n  (no bulletins)\r\n")
        self.assertOutput(self.run_on_board("new", "sample-bulletin.txt"), 0,
                          out=self.expected("new"))
        for path in self.bulletin_files(1):
            self.assertTrue(os.path.isfile(path), path)
        self.assertOutput(self.run_on_board("list"), 0, out=self.expected("list"))

    def test_the_sample_text_fits_every_report_area_without_moving_the_footer(self):
        self.assertEqual(self.run_on_board("new", "sample-bulletin.txt").code, 0)
        for folder in THEME_DIRS.values():
            for tail in TAILS:
                with self.subTest(folder=folder, tail=tail):
                    with open(self.tool_path(folder, "bullet.blank" + tail), "rb") as handle:
                        blank = handle.read().split(b"\r\n")
                    with open(self.tool_path(folder, "bullet1" + tail), "rb") as handle:
                        bulletin = handle.read().split(b"\r\n")
                    bottom = REPORT_BOTTOM[folder]
                    self.assertEqual(bulletin[:5], blank[:5])
                    self.assertEqual(bulletin[bottom:], blank[bottom:])
                    self.assertIn(b"|14Saturday", bulletin[7])
                    title = b"Lueneburg" if tail.endswith(".asc") else b"L\x81neburg"
                    self.assertIn(title, bulletin[5])

    def test_delete_dialogue(self):
        self.assertEqual(self.run_on_board("new", "sample-bulletin.txt").code, 0)
        self.write(os.path.join("tool", "second.txt"), SECOND_TEXT)
        self.assertEqual(self.run_on_board("new", "second.txt").code, 0)

        result = self.run_on_board("delete", stdin=b"1\r\nj\r\n")
        # The README shows the answers where the sysop types them.
        shown = result.out.replace(b"delete:\r\n", b"delete:\r\n1\r\n")
        shown = shown.replace(b"(J/N)\r\n", b"(J/N)\r\nj\r\n")
        self.assertEqual((result.code, shown, result.err), (0, self.expected("delete"), b""))
        with open(self.bulletin_files(1)[0], "rb") as handle:
            self.assertIn(b"New file area for Amiga mods", handle.read())
        for path in self.bulletin_files(2):
            self.assertFalse(os.path.exists(path), path)

    def test_replace_dialogue(self):
        self.assertEqual(self.run_on_board("new", "sample-bulletin.txt").code, 0)
        with open(os.path.join(EXAMPLES, "sample-bulletin.txt"), "rb") as handle:
            text = handle.read().replace(b"L\xc3\xbcneburg\n",
                                         b"L\xc3\xbcneburg, now on Sunday\n", 1)
        self.write(os.path.join("tool", "corrected.txt"), text)
        result = self.run_on_board("replace", "1", "corrected.txt", stdin=b"j\r\n")
        shown = result.out.replace(b"(J/N)\r\n", b"(J/N)\r\nj\r\n")
        self.assertEqual((result.code, shown, result.err), (0, self.expected("replace"), b""))
        with open(self.bulletin_files(1)[0], "rb") as handle:
            self.assertIn(b"now on Sunday", handle.read())

    def test_move_output(self):
        self.assertEqual(self.run_on_board("new", "sample-bulletin.txt").code, 0)
        self.write(os.path.join("tool", "second.txt"), SECOND_TEXT)
        self.assertEqual(self.run_on_board("new", "second.txt").code, 0)
        self.assertOutput(self.run_on_board("move", "2", "1"), 0, out=self.expected("move"))
        with open(self.bulletin_files(1)[0], "rb") as handle:
            self.assertIn(b"New file area for Amiga mods", handle.read())

    def test_rerender_dialogue(self):
        for k, text in ((1, "sample-bulletin.txt"), (2, "second.txt")):
            if k == 2:
                self.write(os.path.join("tool", "second.txt"), SECOND_TEXT)
            self.assertEqual(self.run_on_board("new", text).code, 0)
        before = [self.read(path) for path in self.bulletin_files(1) + self.bulletin_files(2)]
        result = self.run_on_board("rerender", stdin=b"j\r\n")
        shown = result.out.replace(b"(J/N)\r\n", b"(J/N)\r\nj\r\n")
        self.assertEqual((result.code, shown, result.err), (0, self.expected("rerender"), b""))
        # The templates are as new found them: the bulletins come out the same.
        self.assertEqual([self.read(path) for path in self.bulletin_files(1) +
                          self.bulletin_files(2)], before)

    def test_the_command_table_is_the_usage_texts_rows(self):
        # The table at the README's top: the usage text's rows of commands,
        # a blank line and its rows of options, each without the two blanks
        # that indent it there.
        table = re.search(r"<!-- readme-commands -->\n```\n(.*?)```", README_TEXT, re.S)
        self.assertIsNotNone(table, "the README has no table of commands")
        usage = self.run_on_board().out.decode("ascii").split("\r\n")
        rows = usage[usage.index("Usage:") + 1:]
        rows = rows[:[k for k, row in enumerate(rows) if row == ""][1]]
        self.assertEqual(table.group(1).split("\n")[:-1], [row[2:] for row in rows])
        for row in rows:
            self.assertTrue(row == "" or (row[:2] == "  " and row[29] == " " and row[30] != " "),
                            f"no description in column 31: {row!r}")

    def test_self_test_and_usage(self):
        self.assertOutput(self.run_on_board("--self-test"), 0, out=self.expected("self-test"))
        self.assertEqual(self.expected("usage"), USAGE)
        self.assertOutput(self.run_on_board(), 1, out=USAGE)

    def test_themes_out_of_sync(self):
        self.assertEqual(self.run_on_board("new", "sample-bulletin.txt").code, 0)
        dark = [path for path in self.bulletin_files(1) if "dark" in path]
        for path in dark:
            os.remove(path)
        before = self.snapshot()
        self.assertOutput(self.run_on_board("new", "sample-bulletin.txt"), 1,
                          err=self.expected("out-of-sync"))
        self.assertEqual(self.snapshot(), before)

    def test_a_stray_bulletin_file_above_the_run(self):
        self.assertEqual(self.run_on_board("new", "sample-bulletin.txt").code, 0)
        self.write(os.path.join("tool", THEME_DIRS["Dark"], "bullet3.bak"), b"old copy\r\n")
        before = self.snapshot()
        self.assertOutput(self.run_on_board("new", "sample-bulletin.txt"), 1,
                          err=self.expected("extra-bulletin"))
        self.assertEqual(self.snapshot(), before)


class SampleBoardSourceTest(unittest.TestCase):
    def test_the_committed_sample_board_is_what_its_generator_writes(self):
        with tempfile.TemporaryDirectory(prefix="quillpost-examples-") as out:
            subprocess.run([sys.executable, os.path.join(EXAMPLES, "make_templates.py"), out],
                           check=True)
            written = [os.path.relpath(os.path.join(folder, name), out)
                       for folder, _dirs, names in os.walk(out) for name in names]
            self.assertEqual(len(written), 13)
            for relative in written:
                with self.subTest(relative):
                    with open(os.path.join(out, relative), "rb") as fresh, \
                            open(os.path.join(EXAMPLES, relative), "rb") as committed:
                        self.assertEqual(fresh.read(), committed.read())


if __name__ == "__main__":
    unittest.main()
