# SPDX-License-Identifier: MIT

"""The temporary files a run stopped by force leaves (killed, the power
gone): the next changing run that finds no journal removes them from every
theme's folder, an index template's, the kept texts' folder and the ini's,
and says how many; a link among
them is removed, never followed; names that are not quillpost's stay."""

import os
import unittest

from board import Index, Theme, new_bulletin, write_board
from facts import TEMP_PREFIX
from harness import UNDER_WINE, ProgramTest


class LeftoversTest(ProgramTest):
    def make_board(self):
        write_board(self, [Theme("Default", "default"),
                           Theme("Dark", "dark", variants=4,
                                 index=Index([".ans"], folder="menus"))])
        self.write("text1.txt", b"Welcome\r\nHello.\r\n")
        self.write("text2.txt", b"Rules\r\nBe kind.\r\n")
        new_bulletin(self, "text1.txt")

    def test_a_changing_run_removes_them_and_says_how_many(self):
        self.make_board()
        leftovers = [
            "default/" + TEMP_PREFIX + "bullet1.ans",
            "default/" + TEMP_PREFIX + "bullet7.c132.asc",
            "dark/" + TEMP_PREFIX + "bullet1.asc",
            "tool/quillpost-texts/" + TEMP_PREFIX + "bullet1.txt",
            # An index screen's, staged in the index template's own folder.
            "menus/" + TEMP_PREFIX + "menu.ans",
            # A journal's, cut off while it was written beside the ini.
            "tool/" + TEMP_PREFIX + "quillpost.journal",
        ]
        for relative in leftovers:
            self.write(relative, b"half a file")
        # Not quillpost's temporary names, and a folder of such a name.
        others = ["default/quillpost-tmp.bullet1.ans", "dark/.quillpost-tmpbullet1.ans",
                  "dark/bullet1.ans" + TEMP_PREFIX]
        for relative in others:
            self.write(relative, b"someone else's")
        os.makedirs(self.path("dark", TEMP_PREFIX + "folder"))
        count = len(leftovers)
        if not UNDER_WINE:
            # Links at temporary names: the link goes, what it points to stays.
            self.write("victim.txt", b"precious")
            os.makedirs(self.path("victim-dir"))
            os.symlink(self.path("victim.txt"), self.path("default", TEMP_PREFIX + "bullet2.ans"))
            os.symlink(self.path("victim-dir"), self.path("dark", TEMP_PREFIX + "bullet2.ans"))
            os.symlink(self.path("nowhere"), self.path("dark", TEMP_PREFIX + "bullet3.ans"))
            count += 3
        # A reading command leaves them.
        before = self.snapshot()
        self.assertEqual(self.run_tool("list").code, 0)
        self.assertEqual(self.snapshot(), before)

        removed = b"quillpost: removed %d temporary files left by an interrupted run.\r\n" % count
        result = self.run_tool("new", "text2.txt")
        self.assertEqual(result.code, 0, result)
        self.assertTrue(result.out.startswith(removed), result)
        self.assertTrue(result.out.endswith(b"quillpost: bulletin 2 created in every theme.\r\n"),
                        result)
        for relative in leftovers:
            self.assertFalse(os.path.lexists(self.path(relative)), relative)
        for relative in others:
            self.assertEqual(self.read(relative), b"someone else's")
        self.assertTrue(os.path.isdir(self.path("dark", TEMP_PREFIX + "folder")))
        if not UNDER_WINE:
            self.assertEqual(self.read("victim.txt"), b"precious")
            self.assertTrue(os.path.isdir(self.path("victim-dir")))
        # Nothing of quillpost's is left to remove, and nothing more is said.
        after = self.snapshot()
        self.assertEqual([path for path in after if os.path.basename(path).startswith(TEMP_PREFIX)],
                         [])
        again = self.run_tool("move", "2", "1")
        self.assertEqual(again.code, 0, again)
        self.assertNotIn(b"temporary files", again.out)


if __name__ == "__main__":
    unittest.main()
