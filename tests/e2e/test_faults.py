# SPDX-License-Identifier: MIT

"""Faults from outside the program: a write that fails half way (the file-size
limit, a full disk), links planted where the program writes, an entry standing
where a rename must go. Each must end with the program's message and leave
every bulletin that existed as it was, and no partial new bulletin."""

import errno
import os
import resource
import signal
import subprocess
import unittest

from board import Theme, put_bulletins, write_board
from facts import TEMP_PREFIX, WIDTH_OF_TAIL, is_temporary
from harness import RUNNER, UNDER_WINE, ProgramTest, Result

# The system's reasons for a write past the file-size limit and on a full
# disk; Wine words the first in its own way, which is only checked to be
# there.
TOO_LARGE = None if UNDER_WINE else os.strerror(errno.EFBIG).encode()
DISK_FULL = b"Disk full" if UNDER_WINE else os.strerror(errno.ENOSPC).encode()


def without_temporary_files(snapshot):
    return {path: data for path, data in snapshot.items() if not is_temporary(path)}


class FailingWriteTest(ProgramTest):
    """The second theme's first file cannot be written completely: the first
    theme's new files are taken back (D1) and the error is the write's."""

    TEXT = b"Title\r\n" + b"x" * 200 + b"\r\n"

    def setUp(self):
        super().setUp()
        self.first = Theme("First", "first")
        self.second = Theme("Second", "second")

    def board_with_bulletins(self):
        write_board(self, [self.first, self.second])
        for theme in (self.first, self.second):
            put_bulletins(self, theme, [1, 2])

    def check_write_failed(self, result, reason, before):
        """The failed write names its file and the system's reason."""
        failed = self.shown(self.path("second", TEMP_PREFIX + "bullet3.ans"))
        start = b"quillpost: ERROR: Cannot write " + failed + b": "
        self.assertOutput(
            result, 1,
            # No line for a file that never reached its place.
            out=b"quillpost: creating bulletin number 3 for 2 theme(s)\r\n"
                b"quillpost: bulletin 3 was not created; the files already written were "
                  b"removed.\r\n",
            err=start + reason + b".\r\n" if reason is not None else result.err)
        self.assertTrue(result.err.startswith(start) and result.err.endswith(b".\r\n")
                        and len(result.err) > len(start) + 3, result.err)
        after = self.snapshot()
        self.assertEqual(without_temporary_files(after), without_temporary_files(before))
        # Nothing is left, the half-written temporary file of the failed
        # write included.
        self.assertEqual(sorted(set(after) - set(before)), [])
        self.assertEqual(self.run_tool("list").out,
                         b"First:\r\n  1: Bulletin 1\r\n  2: Bulletin 2\r\n"
                         b"Second:\r\n  1: Bulletin 1\r\n  2: Bulletin 2\r\n")

    def test_the_file_size_limit(self):
        # Every bulletin of the first theme fits below the limit; the second
        # theme's templates carry a long tail of lines, so its first file
        # does not.
        limit = 64 * 1024
        self.second.template = b"top\r\nrow\r\nrow\r\nrow\r\n" + b"below\r\n" * 20000
        self.board_with_bulletins()
        self.write("text.txt", self.TEXT)
        before = self.snapshot()

        def limited():
            # Ignored, SIGXFSZ stays ignored across exec: the write past the
            # limit fails with EFBIG instead of killing the program.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        if UNDER_WINE:
            # Wine's server and services start with the first program of a
            # session and would inherit the limit; let them start unlimited.
            subprocess.run(RUNNER + ["cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        completed = subprocess.run(RUNNER + [self.program, "new", "text.txt"], cwd=self.root,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   preexec_fn=limited, timeout=120)
        self.check_write_failed(Result.of(completed), TOO_LARGE, before)

    def test_a_full_disk(self):
        # The second theme lives on a small file system of its own.
        self.small_file_system("second")
        self.board_with_bulletins()
        # A text larger than the whole file system.
        self.write("text.txt", b"Title\r\n" + b"x" * 400 * 1024 + b"\r\n")
        before = self.snapshot()
        self.check_write_failed(self.run_tool("new", "text.txt"),
                                DISK_FULL, before)


class PlantedLinkTest(ProgramTest):
    def test_what_stands_at_a_temporary_name_is_removed_not_followed(self):
        theme = Theme("Default", "default")
        write_board(self, [theme])
        self.write("text.txt", b"Title\r\n")
        planted = self.plant_leftovers() if UNDER_WINE else self.plant_links()
        result = self.run_tool("new", "text.txt")
        self.assertEqual(result.code, 0, result)
        for name in planted:
            self.assertFalse(os.path.lexists(self.path("default", TEMP_PREFIX + name)))
            self.assertFalse(os.path.islink(self.path("default", name)))
        # The files written through a planted name are those written without.
        for name in planted:
            untouched = "bullet1.c160.asc" if name.endswith(".asc") else "bullet1.c160.ans"
            self.assertEqual(self.read("default/" + name), self.read("default/" + untouched))
        if not UNDER_WINE:
            self.assertEqual(self.read("victim.txt"), b"precious")
            self.assertFalse(os.path.lexists(self.path("nowhere.txt")))
            self.assertEqual(os.listdir(self.path("victim-dir")), [])

    def plant_links(self):
        self.write("victim.txt", b"precious")
        os.makedirs(self.path("victim-dir"))
        links = {
            "bullet1.ans": self.path("victim.txt"),  # a live file
            "bullet1.c132.ans": self.path("nowhere.txt"),  # dangling
            "bullet1.asc": self.path("victim-dir"),  # a directory
        }
        for name, target in links.items():
            os.symlink(target, self.path("default", TEMP_PREFIX + name))
        return links

    def plant_leftovers(self):
        # Wine cannot make Windows links and follows the host's own links
        # itself, so under Wine the temporary names hold what a Windows
        # board can have there: leftovers of an earlier write, among them a
        # hidden system file (Wine keeps DOS attributes in this attribute).
        leftovers = {"bullet1.ans": b"an older screen\r\n", "bullet1.c132.ans": b"",
                     "bullet1.asc": b"hidden"}
        for name, data in leftovers.items():
            self.write(os.path.join("default", TEMP_PREFIX + name), data)
        os.setxattr(self.path("default", TEMP_PREFIX + "bullet1.asc"), "user.DOSATTRIB", b"0x6")
        return leftovers


class RenameBlockedTest(ProgramTest):
    """Something standing where the second of three themes must rename
    bulletin 2 to 1: delete refuses before its question, naming it, and no
    theme is changed, the first one included."""

    def block_with_directory(self, path):
        os.remove(path)
        os.mkdir(path)

    # A file in the way that cannot be deleted stops the deletion itself
    # now, with its own message (test_hostile.py).
    def test_a_directory_in_the_way_of_a_rename(self):
        self.check_blocked("directory", self.block_with_directory)

    def check_blocked(self, case, block):
        themes = [Theme(name, f"{case}/{name.lower()}", variants=4)
                  for name in ("First", "Second", "Third")]
        write_board(self, themes)
        for theme in themes:
            put_bulletins(self, theme, [1, 2, 3])
        second = themes[1].folder
        blocker = self.path(second, "bullet1.asc")
        block(blocker)
        before = self.snapshot()

        result = self.run_tool("delete", stdin=b"1\nj\n")
        self.assertEqual(result.code, 1, result)
        self.assertEqual(result.err, b"quillpost: ERROR: Cannot delete bulletin 1: "
                         + self.shown(blocker) + b" is in the way of "
                         + self.shown(self.path(second, "bullet2.asc"))
                         + b"; move or remove it first.\r\n")
        self.assertNotIn(b"(J/N)", result.out)
        self.assertEqual(self.snapshot(), before)


if __name__ == "__main__":
    unittest.main()
