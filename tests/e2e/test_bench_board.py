# SPDX-License-Identifier: MIT

"""The benchmark's board generator against the real program, on a tiny board.

The benchmark trusts the generator to write bulletins exactly as `new` would
and to give titles exactly as `list` reads them back; this keeps the two in
step (and exercises the program on realistic ANSI and ASCII screens).
"""

import os
import sys
import unittest

from harness import ProgramTest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import genstore  # noqa: E402

THEMES, BULLETINS = 2, 3


class BenchBoardTest(ProgramTest):
    def setUp(self):
        super().setUp()
        genstore.generate(self.tool_dir, themes=THEMES, variants=6, bulletins=BULLETINS)
        self.shapes = [genstore.Variant(v) for v in range(6)]

    def folder(self, theme):
        return genstore.theme_dir(self.tool_dir, theme)

    def read_host(self, path):
        with open(path, "rb") as handle:
            return handle.read()

    # Output to a pipe gets the titles' bytes unchanged: on POSIX under the
    # C locale, on Windows whenever it is not a console.
    def test_list_shows_the_generated_titles(self):
        expected = b""
        for t in range(THEMES):
            expected += genstore.theme_name(t).encode() + b":\r\n"
            for k in range(1, BULLETINS + 1):
                ans = self.read_host(os.path.join(self.folder(t), f"bullet{k}.ans"))
                title = genstore.title_of(ans, self.shapes[0])
                self.assertTrue(title)
                expected += b"  %d: %s\r\n" % (k, title)
        self.assertOutput(self.run_tool("list", env={"LC_ALL": "C"}), 0, out=expected)

    def test_new_writes_what_the_generator_renders(self):
        text_path = os.path.join(self.tool_dir, "bulletin.txt")
        result = self.run_tool("new", text_path)
        self.assertEqual(result.code, 0, msg=repr(result))
        text = self.read_host(text_path)
        number = BULLETINS + 1
        for t in range(THEMES):
            for var in self.shapes:
                with self.subTest(theme=t, tail=var.tail):
                    template = self.read_host(
                        os.path.join(self.folder(t), "bullet.blank" + var.tail))
                    written = self.read_host(
                        os.path.join(self.folder(t), f"bullet{number}{var.tail}"))
                    rendered = genstore.render(template, genstore.report_block(text, var), var)
                    self.assertEqual(written, rendered)


if __name__ == "__main__":
    unittest.main()
