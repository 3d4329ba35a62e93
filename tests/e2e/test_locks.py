# SPDX-License-Identifier: MIT

"""The locks on quillpost.lock, which no editor replaces: a list started
while a change is half made waits for it (saying so once on standard error)
also when quillpost.ini has been saved anew meanwhile, and sees the change
whole; a reader makes no lock file; a changing run writes its command word
into it; and the locks of the version before are taken as well, so that an
older run on the same board keeps a newer one out.

The change is held half made by the test build of the program, which stops
at a chosen change point until its standard input ends: no race, no timing."""

import fcntl
import os
import shutil
import subprocess
import unittest

from board import Theme, put_bulletins, write_board
from harness import RUNNER, TIMEOUT, UNDER_WINE, ProgramTest
from interrupt import KILLABLE

WAITING = b"quillpost: waiting for the change in progress to finish.\r\n"
PAUSED = b"paused"  # then a line end: LF, or CR LF from a Windows program
THEMES = ("Default", "Dark")


class LockTest(ProgramTest):
    def setUp(self):
        super().setUp()
        self.themes = [Theme(name, f"tool/{name.lower()}", variants=4) for name in THEMES]
        write_board(self, self.themes)
        for theme in self.themes:
            put_bulletins(self, theme, [1, 2], title=lambda n: b"Old %d" % n)
        self.write("fixed.txt", b"Fixed\r\nthe corrected text\r\n")
        self.lock_file = self.path("tool", "quillpost.lock")

    def start(self, program, *args, env=None):
        return subprocess.Popen(RUNNER + [program, *args], cwd=self.root, env=env,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)

    @staticmethod
    def read_err_until(process, line):
        """Standard error up to and including `line`; what came before it
        when the process ended first."""
        seen = b""
        while not seen.endswith(line):
            chunk = os.read(process.stderr.fileno(), 1)
            if not chunk:
                break
            seen += chunk
        return seen

    def first_bulletins(self):
        return [self.read(f"{theme.folder}/bullet1.ans") for theme in self.themes]

    def pause_replace_half_made(self):
        """A replace of bulletin 1 held at the first change point where one
        theme has the new bulletin and the other the old one."""
        self.assertTrue(KILLABLE, "QUILLPOST_KILLABLE_EXE is not set; run the tests through ctest")
        program = os.path.join(self.tool_dir, os.path.basename(KILLABLE))
        shutil.copy2(KILLABLE, program)
        old = self.first_bulletins()
        for point in range(1, 500):
            env = dict(os.environ, QUILLPOST_PAUSE_AT=str(point))
            env.pop("QUILLPOST_KILL_AT", None)
            held = self.start(program, "replace", "1", "fixed.txt", env=env)
            held.stdin.write(b"j\n")
            held.stdin.flush()
            seen = self.read_err_until(held, b"\n")
            self.assertTrue(seen.rstrip(b"\r\n").endswith(PAUSED),
                            f"no change point left half a change: {seen}")
            now = self.first_bulletins()
            if now[0] != old[0] and now[1] == old[1]:
                return held
            held.communicate(timeout=TIMEOUT)
            self.assertEqual(held.returncode, 0)
            # The board as it was, for the next point.
            shutil.rmtree(self.path("tool", "quillpost-texts"), ignore_errors=True)
            for theme in self.themes:
                put_bulletins(self, theme, [1, 2], title=lambda n: b"Old %d" % n)
        self.fail("no change point left half a change")

    def test_a_list_waits_for_a_half_made_change_when_the_ini_was_saved_anew(self):
        held = self.pause_replace_half_made()
        try:
            # An editor's save: a new file renamed over quillpost.ini.
            ini = self.path("tool", "quillpost.ini")
            self.write("tool/quillpost.ini.new", self.read("tool/quillpost.ini"))
            os.replace(ini + ".new", ini)
            listing = self.start(self.program, "list")
            self.assertEqual(self.read_err_until(listing, WAITING), WAITING)
            held.stdin.close()
            held.wait(timeout=TIMEOUT)
            out, err = listing.communicate(timeout=TIMEOUT)
        finally:
            for process in (held,):
                if process.poll() is None:
                    process.kill()
                    process.communicate()
        self.assertEqual((listing.returncode, err), (0, b""), out)
        self.assertEqual(out, b"Default:\r\n  1: Fixed\r\n  2: Old 2\r\n"
                              b"Dark:\r\n  1: Fixed\r\n  2: Old 2\r\n")

    def test_a_reader_makes_no_lock_file_and_a_changing_run_names_itself_in_it(self):
        for args in (["list"], ["show", "1"], ["preview", "fixed.txt"]):
            with self.subTest(args[0]):
                result = self.run_tool(*args)
                self.assertEqual((result.code, result.err), (0, b""), result)
                self.assertFalse(os.path.exists(self.lock_file))
        self.assertEqual(self.run_tool("move", "1", "2").code, 0)
        self.assertEqual(self.read("tool/quillpost.lock"), b"move")
        self.assertEqual(self.run_tool("delete", stdin=b"2\nn\n").code, 0)
        self.assertEqual(self.read("tool/quillpost.lock"), b"delete")

    @unittest.skipIf(UNDER_WINE, "the version before locked with flock on POSIX only")
    def test_the_locks_of_the_version_before_are_taken_too(self):
        # Its run lock on the folder of quillpost.ini: a changing run is kept out.
        folder = os.open(self.tool_dir, os.O_RDONLY)
        try:
            fcntl.flock(folder, fcntl.LOCK_EX)
            result = self.run_tool("new", "fixed.txt")
            self.assertOutput(result, 75, err=b"quillpost: ERROR: Another quillpost run is changing "
                                              b"the bulletins; try again when it has finished.\r\n")
        finally:
            os.close(folder)
        # Its change lock on quillpost.ini itself: every reader waits, and
        # says so once.
        for args, start in ((["list"], b"Default:\r\n  1: Old 1\r\n"), (["show", "1"], b""),
                            (["preview", "fixed.txt"], b"")):
            with self.subTest(args[0]):
                ini = os.open(self.path("tool", "quillpost.ini"), os.O_RDONLY)
                try:
                    fcntl.flock(ini, fcntl.LOCK_EX)
                    reader = self.start(self.program, *args)
                    self.assertEqual(self.read_err_until(reader, WAITING), WAITING)
                finally:
                    os.close(ini)
                out, err = reader.communicate(timeout=TIMEOUT)
                self.assertEqual((reader.returncode, err), (0, b""), out)
                self.assertTrue(out.startswith(start) and out, out)


if __name__ == "__main__":
    unittest.main()
