# SPDX-License-Identifier: MIT

"""Output into a pipe whose reader has gone: list, show and preview end
quietly with exit code 0, as the tools a sysop pipes into head or less do.
(A changing command, and every other failure of the output, stays an
error: test_hostile's FailingConsoleTest.) The pipes here are closed before the program writes what would block, never
after a wait: the program meets a reader that is gone, every time."""

import fcntl
import os
import shutil
import subprocess
import unittest

from facts import TAILS, lay_out_sample_board
from harness import RUNNER, TIMEOUT, UNDER_WINE, WINE_STARTS, ProgramTest

FOLDERS = ["themes/default/text", "themes/dark/text"]


class PipeTest(ProgramTest):
    def setUp(self):
        super().setUp()
        lay_out_sample_board(self.tool_dir)
        self.assertEqual(self.run_tool("new", "sample-bulletin.txt", cwd=self.tool_dir).code, 0)

    def start(self, *args, stdout):
        return subprocess.Popen(RUNNER + [self.program] + list(args), stdout=stdout,
                                stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                cwd=self.tool_dir)

    def run_into_closed_pipe(self, *args):
        """Runs the program with standard output a pipe whose reading end is
        closed before it starts: exit code and standard error."""
        for _attempt in range(WINE_STARTS if UNDER_WINE else 1):
            read_end, write_end = os.pipe()
            os.close(read_end)
            try:
                process = self.start(*args, stdout=write_end)
            finally:
                os.close(write_end)
            _out, err = process.communicate(timeout=TIMEOUT)
            # A start under Wine that ended before the program ran (see
            # harness.WINE_STARTS) is made again.
            if not (process.returncode == 1 and not err):
                break
        return process.returncode, err

    def test_reading_commands_end_quietly(self):
        for args in (("list",), ("show", "1"), ("show", "1", "--variant", ".asc"),
                     ("preview", "sample-bulletin.txt")):
            with self.subTest(args=args):
                self.assertEqual(self.run_into_closed_pipe(*args), (0, b""))

    def test_list_of_200_bulletins_into_a_reader_that_takes_one_line(self):
        for folder in FOLDERS:
            for tail in TAILS:
                first = os.path.join(self.tool_dir, folder, "bullet1" + tail)
                for n in range(2, 201):
                    shutil.copy(first, os.path.join(self.tool_dir, folder, "bullet%d%s" % (n, tail)))
        for _attempt in range(WINE_STARTS if UNDER_WINE else 1):
            line, code, err = self.list_into_one_line_reader()
            if line:  # else a start under Wine that ended before the program ran
                break
        self.assertEqual((line, code, err), (b"Default:\r\n", 0, b""))

    def list_into_one_line_reader(self):
        """list into a reader that takes its first line and goes, as head -1
        does: that line, the exit code and standard error."""
        read_end, write_end = os.pipe()
        # A pipe of one page: the listing, some 14 KB, cannot all be in it
        # when the reader leaves, so the program writes into a pipe whose
        # reader is gone.
        fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, 4096)
        try:
            process = self.start("list", stdout=write_end)
        finally:
            os.close(write_end)
        line = b""
        while not line.endswith(b"\n"):
            byte = os.read(read_end, 1)
            if not byte:
                break
            line += byte
        os.close(read_end)
        _out, err = process.communicate(timeout=TIMEOUT)
        return line, process.returncode, err


if __name__ == "__main__":
    unittest.main()
