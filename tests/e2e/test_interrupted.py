# SPDX-License-Identifier: MIT

"""Ctrl-C and the signals that end a run: before the journal nothing is
changed and nothing is left, after it the change is made to its end; a run
at its question ends at once. The test build of the program interrupts
itself at a chosen change point (QUILLPOST_INTERRUPT_AT), as Ctrl-C would
there; at a question a real signal is sent once the question is out."""

import os
import shutil
import signal
import subprocess
import unittest

from board import Theme, new_bulletin, write_board
from harness import RUNNER, TIMEOUT, UNDER_WINE, ProgramTest, Result
from interrupt import KILLABLE

INTERRUPTED = b"quillpost: interrupted; nothing was changed.\r\n"
TEXTS = [b"Welcome\r\nHello.\r\n", b"Rules\r\nBe kind.\r\n"]
# Each command, and whether it writes files before its journal (every one
# does: delete tries each folder it changes with a file made and removed).
COMMANDS = [
    (["new", "news.txt"], True),
    (["delete", "1", "--yes"], True),
    (["replace", "2", "news.txt", "--yes"], True),
    (["move", "2", "1"], True),
    (["rerender", "--yes"], True),
]


class InterruptedTest(ProgramTest):
    def setUp(self):
        super().setUp()
        self.assertTrue(KILLABLE, "QUILLPOST_KILLABLE_EXE is not set; run the tests through ctest")

    def make_board(self):
        """Two bulletins made by new in two themes; then the test build
        stands in for the program."""
        write_board(self, [Theme("Default", "default"), Theme("Dark", "dark", variants=4)])
        for k, text in enumerate(TEXTS, start=1):
            self.write(f"text{k}.txt", text)
            new_bulletin(self, f"text{k}.txt")
        self.write("news.txt", b"News\r\nA new text.\r\n")
        shutil.copy2(KILLABLE, self.program)
        return self.snapshot()

    def restore(self, files):
        """The scratch folder holding exactly `files` again (and the program)."""
        for folder, dirs, names in os.walk(self.root, topdown=False):
            for name in names:
                full = os.path.join(folder, name)
                if full != self.program:
                    os.remove(full)
            for name in dirs:
                full = os.path.join(folder, name)
                if full != self.tool_dir:
                    os.rmdir(full)
        for relative, data in files.items():
            self.write(relative, data)

    def interrupted_at(self, args, points):
        return self.run_tool(*args, env={"QUILLPOST_INTERRUPT_AT": points})

    def test_before_the_journal_nothing_is_left_after_it_the_change_is_made(self):
        board = self.make_board()
        for args, stages in COMMANDS:
            with self.subTest(args=args):
                self.restore(board)
                done = self.run_tool(*args)
                self.assertEqual(done.code, 0, done)
                after = self.snapshot()
                stopped = 0
                point = 1
                # Every point until the first that the run outlives, each
                # from the same board.
                while True:
                    self.restore(board)
                    result = self.interrupted_at(args, str(point))
                    if result.code != 130:
                        break
                    self.assertTrue(result.out.endswith(INTERRUPTED), result)
                    self.assertEqual(result.err, b"")
                    self.assertEqual(self.snapshot(), board, point)
                    stopped += 1
                    point += 1
                self.assertEqual(stopped > 0, stages, stopped)
                # Past the journal the change is made, and said, as if
                # nothing had come; a second Ctrl-C does not stop it.
                self.assertOutput(result, 0, out=done.out)
                self.assertEqual(self.snapshot(), after)
                self.restore(board)
                twice = self.interrupted_at(args, f"{point},{point + 1}")
                self.assertOutput(twice, 0, out=done.out)
                self.assertEqual(self.snapshot(), after)

    @unittest.skipIf(UNDER_WINE, "a POSIX signal; the console's events take the test seam")
    def test_a_signal_at_the_question_ends_the_run_at_once(self):
        before = self.make_board()
        question = (b'quillpost: delete bulletin 2 "Rules" and renumber the following bulletins '
                    b"in every theme? (J/N)\r\n")
        for sent in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sent):
                process = subprocess.Popen(RUNNER + [self.program, "delete", "2"],
                                           stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE, cwd=self.root)
                seen = b""
                while not seen.endswith(question):
                    chunk = os.read(process.stdout.fileno(), 4096)
                    if not chunk:
                        self.fail(f"output stopped before the question: {seen!r}")
                    seen += chunk
                process.send_signal(sent)
                out, err = process.communicate(timeout=TIMEOUT)
                process.stdin.close()
                result = Result.of(subprocess.CompletedProcess(process.args, process.returncode,
                                                               seen + out, err))
                self.assertOutput(result, 130, out=question + INTERRUPTED)
                self.assertEqual(self.snapshot(), before)


if __name__ == "__main__":
    unittest.main()
