# SPDX-License-Identifier: MIT

"""Hostile files and failing devices, end to end. Each row checks the exact
output, the exit code and that no bulletin file changed: deletions that the
system refuses, a console that fails (a full device, a pipe whose reader has
gone), FIFOs where files are read, bulletins too large to read back, folders
that cannot be listed, and NUL bytes in messages.

As root, permission bits stop nothing; the rows about them run the program
as the user nobody, with the board in a folder that user can reach."""

import fcntl
import os
import shutil
import subprocess
import tempfile
import threading
import unittest

from board import Theme, put_bulletins, write_board
from harness import RUNNER, TIMEOUT, UNDER_WINE, USAGE, ProgramTest, Result

LIMIT = 4 * 1024 * 1024
NOBODY = 65534
WRITE_ERROR = b"quillpost: ERROR: Stream write error\r\n"
# The system's reasons as the program prints them.
if UNDER_WINE:
    ACCESS_DENIED = b"Access denied"
else:
    ACCESS_DENIED = b"Permission denied"
    NOT_PERMITTED = b"Operation not permitted"
F_SETPIPE_SZ = getattr(fcntl, "F_SETPIPE_SZ", 1031)


class HostileCase(ProgramTest):
    def raw_run(self, *args, stdin=b"", stdout=subprocess.PIPE, as_nobody=False):
        """Runs the program with standard output where the test says; gives
        the exit code, what a piped standard output got, and standard error.
        The timeout turns a hang into a failure."""
        preexec = None
        if as_nobody:
            def preexec():
                os.setgid(NOBODY)
                os.setuid(NOBODY)
        completed = subprocess.run(RUNNER + [self.program] + list(args), input=stdin,
                                   stdout=stdout, stderr=subprocess.PIPE, cwd=self.root,
                                   preexec_fn=preexec, timeout=TIMEOUT)
        return Result.of(completed)

    def unchanged(self, run, code, out=b"", err=b""):
        """Runs, checks the exact result, and that no file changed."""
        before = self.snapshot()
        result = run()
        self.assertEqual((result.code, result.out, result.err), (code, out, err), msg=result)
        self.assertEqual(self.snapshot(), before)
        return result

    def open_to_nobody(self):
        if UNDER_WINE:
            self.skipTest("Wine runs only as the owner of its prefix")
        if os.geteuid() != 0:
            self.skipTest("needs root to run the program as nobody")
        for folder, dirs, files in os.walk(self.root):
            os.chmod(folder, 0o755)
        # Made by mkdtemp for root alone; the program must reach the board.
        os.chmod(self.root, 0o755)

    def listing(self, themes, count):
        lines = [b"quillpost: existing bulletins:"]
        for theme in themes:
            lines += [b"  %s %d: Bulletin %d" % (theme.name.encode(), k, k)
                      for k in range(1, count + 1)]
        return b"\r\n".join(lines) + b"\r\n"

    def delete_dialogue(self, themes, count, n):
        return (self.listing(themes, count)
                + b"quillpost: number of the bulletin to delete:\r\n"
                + b"quillpost: delete bulletin %d and renumber the following bulletins in every "
                  b"theme? (J/N)\r\n" % n)


class RefusedDeletionTest(HostileCase):
    """The first deletion of the chosen bulletin is refused by the system:
    the command stops with the path and the reason, and nothing changed but
    the journal, which stays for the next run to finish the deletion."""

    def setUp(self):
        super().setUp()
        self.themes = [Theme("Default", "default", variants=4), Theme("Dark", "dark", variants=4)]
        write_board(self, self.themes)
        for theme in self.themes:
            put_bulletins(self, theme, [1, 2, 3])

    def check_refused(self, reason, as_nobody=False):
        for n in (1, 2, 3):
            with self.subTest(bulletin=n):
                self.prepare(n)
                before = self.snapshot()
                result = self.raw_run("delete", stdin=b"%d\nj\n" % n, as_nobody=as_nobody)
                self.release(n)
                # The files of a number go in the order the folder lists them;
                # the first one refused is named.
                errors = [b"quillpost: ERROR: Cannot delete "
                          + self.shown(self.path("default", f"bullet{n}{tail}")) + b": "
                          + reason + b".\r\n" for tail in self.themes[0].tails]
                self.assertEqual((result.code, result.out),
                                 (1, self.delete_dialogue(self.themes, 3, n)
                                  + b"quillpost: the deletion of bulletin %d is not finished; the "
                                    b"next changing command finishes it.\r\n" % n), msg=result)
                self.assertIn(result.err, errors)
                journal = os.path.join("tool", "quillpost.journal")
                after = self.snapshot()
                self.assertIn(journal, after)
                del after[journal]
                self.assertEqual(after, before)
                # The next case starts afresh.
                os.remove(self.path(journal))

    def test_a_read_only_folder(self):
        """A folder that takes no new file is found before the question: the
        deletion is refused with the folder and the reason, and nothing
        changes, no journal either."""
        self.open_to_nobody()
        # The journal beside quillpost.ini needs a folder the run may write.
        os.chmod(self.path("tool"), 0o777)
        os.chmod(self.path("default"), 0o555)
        folder = self.shown(self.path("default") + os.sep)
        for n in (1, 2, 3):
            with self.subTest(bulletin=n):
                before = self.snapshot()
                result = self.raw_run("delete", stdin=b"%d\nj\n" % n, as_nobody=True)
                self.assertEqual(
                    (result.code, result.out, result.err),
                    (1, self.listing(self.themes, 3)
                     + b"quillpost: number of the bulletin to delete:\r\n",
                     b"quillpost: ERROR: Cannot delete bulletin %d: no file can be made in the "
                     b"directory " % n + folder + b": " + ACCESS_DENIED + b".\r\n"), msg=result)
                self.assertEqual(self.snapshot(), before)

    def test_an_immutable_file(self):
        if UNDER_WINE:
            self.skipTest("Wine removes a name only when the file is closed, and drops the "
                          "failure of that; the read-only file is the Windows row")
        # Every file of the number, so the first one tried is refused.
        def chattr(flag, n):
            for tail in self.themes[0].tails:
                subprocess.run(["chattr", flag, self.path("default", f"bullet{n}{tail}")],
                               check=True, stderr=subprocess.DEVNULL)
        try:
            chattr("+i", 1)
        except subprocess.CalledProcessError:
            self.skipTest("chattr +i is not available on this file system")
        chattr("-i", 1)
        self.prepare = lambda n: chattr("+i", n)
        self.release = lambda n: chattr("-i", n)
        self.check_refused(NOT_PERMITTED)

    def test_a_read_only_file_under_wine(self):
        if not UNDER_WINE:
            self.skipTest("a read-only file stops a deletion on Windows only")
        # Wine shows a file without write permission as read-only.
        def chmod(mode, n):
            for tail in self.themes[0].tails:
                os.chmod(self.path("default", f"bullet{n}{tail}"), mode)
        self.prepare = lambda n: chmod(0o444, n)
        self.release = lambda n: chmod(0o644, n)
        self.check_refused(ACCESS_DENIED)


class FailingConsoleTest(HostileCase):
    """Standard output that cannot take the lines: the error line on standard
    error and exit 1 for every command, and no bulletin left behind."""

    def setUp(self):
        super().setUp()
        self.themes = [Theme("Theme%02d" % k, "t%02d" % k) for k in range(40)]
        write_board(self, self.themes)
        for theme in self.themes:
            put_bulletins(self, theme, [1])
        self.write("text.txt", b"Title\r\nbody\r\n")

    COMMANDS = [["new", "text.txt"], ["list"], ["--self-test"], ["help"], []]

    def test_a_full_device(self):
        for args in self.COMMANDS:
            with self.subTest(args), open("/dev/full", "wb") as full:
                self.unchanged(lambda: self.raw_run(*args, stdout=full), 1, err=WRITE_ERROR)

    def test_a_pipe_closed_before_the_start(self):
        # list only reads: its reader going is no failure (test_pipes).
        for args in self.COMMANDS:
            with self.subTest(args):
                reader, writer = os.pipe()
                os.close(reader)
                code, err = (0, b"") if args == ["list"] else (1, WRITE_ERROR)
                try:
                    self.unchanged(lambda: self.raw_run(*args, stdout=writer), code, err=err)
                finally:
                    os.close(writer)

    def test_a_pipe_closed_after_the_first_line(self):
        # As `quillpost new text.txt | head -1`. The pipe holds one page, less
        # than the progress lines of 40 themes, so whatever the timing, a
        # write fails after the reader has gone: some bulletin files exist by
        # then, and they are taken back.
        before = self.snapshot()
        reader, writer = os.pipe()
        fcntl.fcntl(writer, F_SETPIPE_SZ, 4096)
        process = subprocess.Popen(RUNNER + [self.program, "new", "text.txt"], cwd=self.root,
                                   stdin=subprocess.DEVNULL, stdout=writer,
                                   stderr=subprocess.PIPE)
        os.close(writer)
        first = b""
        while not first.endswith(b"\n"):
            byte = os.read(reader, 1)
            if not byte:
                break
            first += byte
        os.close(reader)
        try:
            err = process.communicate(timeout=TIMEOUT)[1]
        finally:
            process.kill()
        self.assertEqual((process.returncode, first, err),
                         (1, b"quillpost: creating bulletin number 2 for 40 theme(s)\r\n",
                          WRITE_ERROR))
        self.assertEqual(self.snapshot(), before)


class MakerConsoleTest(HostileCase):
    """quillpost-template meets a failing console as quillpost does: the error
    line and exit 1, never exit 0 with its lines lost or a silent death by
    the broken-pipe signal; and its error lines carry NUL bytes too."""

    MAKER_ERROR = b"quillpost-template: ERROR: Stream write error\r\n"

    def setUp(self):
        super().setUp()
        maker = os.environ.get("QUILLPOST_TEMPLATE_EXE", "")
        if not maker:
            self.fail("QUILLPOST_TEMPLATE_EXE is not set; run the tests through ctest")
        self.program = os.path.join(self.tool_dir, os.path.basename(maker))
        shutil.copy2(maker, self.program)
        self.art = self.write("art.ans", b"AB\r\nCD\r\n")

    def commands(self):
        """Each way the maker writes to standard output: the ini lines after
        a template (a new output name each time), --check's line, the usage."""
        outputs = iter(range(1, 100))
        return [lambda: [self.art, self.path("t%d.blank.ans" % next(outputs))],
                lambda: ["--check", self.art],
                lambda: []]

    def check_failing(self, stdout):
        for command in self.commands():
            args = command()
            with self.subTest(args):
                result = self.raw_run(*args, stdout=stdout)
                self.assertEqual((result.code, result.err), (1, self.MAKER_ERROR), msg=result)

    def test_a_full_device(self):
        with open("/dev/full", "wb") as full:
            self.check_failing(full)

    def test_a_pipe_closed_before_the_start(self):
        reader, writer = os.pipe()
        os.close(reader)
        try:
            self.check_failing(writer)
        finally:
            os.close(writer)

    def test_a_nul_byte_in_a_message(self):
        art = self.write("version.ans", b"x\x1aSAUCE\x001" + bytes(121))
        self.unchanged(lambda: self.raw_run(art, self.path("out.blank.ans")), 1,
                       err=b"quillpost-template: ERROR: The SAUCE record of " + art.encode()
                       + b" is of an unknown version (\"SAUCE\x001\").\r\n")


class FifoTest(HostileCase):
    """A FIFO where a file is read is refused at once; nothing waits for a
    writer that never comes (the run's timeout would fail the test). Wine
    gives no attributes of a FIFO, so the look at the text, the template and
    the ini before they are read fails there, with Wine's reason: refused at
    once as well, and never taken for a missing file."""

    def setUp(self):
        super().setUp()
        self.theme = Theme("Default", "default")
        write_board(self, [self.theme])
        put_bulletins(self, self.theme, [1])
        self.write("text.txt", b"Title\r\n")

    def fifo(self, *parts):
        path = self.path(*parts)
        if os.path.lexists(path):
            os.remove(path)
        os.mkfifo(path)
        return path

    def refused(self, path, *args, stdin=b"", out=b"", looked_at_first=False):
        reason = b"not a regular file"
        if UNDER_WINE and looked_at_first:
            reason, out = b"Invalid parameter", b""
        self.unchanged(lambda: self.raw_run(*args, stdin=stdin), 1, out=out,
                       err=b'quillpost: ERROR: Unable to open file "' + path + b'": '
                       + reason + b"\r\n")

    def test_the_text_file(self):
        self.fifo("fifo.txt")
        self.refused(b"fifo.txt", "new", "fifo.txt", looked_at_first=True)

    def test_a_template(self):
        path = self.fifo("default", "bullet.blank.c132.ans")
        self.refused(self.shown(path), "new", "text.txt",
                     out=b"quillpost: creating bulletin number 2 for 1 theme(s)\r\n",
                     looked_at_first=True)

    def test_the_ini(self):
        path = self.fifo("tool", "quillpost.ini")
        for args in (["list"], ["new", "text.txt"], ["delete"]):
            with self.subTest(args[0]):
                self.refused(self.shown(path), *args, looked_at_first=True)

    def test_a_bulletin_file_whose_title_is_read(self):
        path = self.fifo("default", "bullet1.ans")
        for args in (["list"], ["delete"]):
            with self.subTest(args[0]):
                self.refused(self.shown(path), *args, stdin=b"1\nj\n",
                             out=b"Default:\r\n" if args == ["list"]
                             else b"quillpost: existing bulletins:\r\n")


class OversizedBulletinTest(HostileCase):
    """A template with a report area of a million rows and a wide indent: its
    bulletin would be far larger than the program can read back. It is
    refused before anything is written, and measuring it costs no memory of
    its size: the program's peak stays below 64 MiB plus 4 MiB per
    variant."""

    def test_a_huge_report_area(self):
        rows = 1000000
        below = b"\x1b[%d;1Hbelow" % (rows + 2)
        template = b"top\r\n" + b"\r\n" * rows + below + b"\r\n"
        self.assertLessEqual(len(template), LIMIT)
        variants = 4
        theme = Theme("Default", "default", variants=variants, top=2, bottom=rows + 1, left=60,
                      right=80, template=template)
        write_board(self, [theme])
        self.write("text.txt", b"Title\r\n")
        # "top", the title and the other rows behind 59 blanks, the line
        # below; CR LF after each of the rows + 2 lines.
        size = 3 + rows * 59 + 5 + len(below) + (rows + 2) * 2
        before = self.snapshot()
        code, out, err, peak = run_measured(RUNNER + [self.program, "new", "text.txt"],
                                            self.root)
        self.assertEqual(
            (code, out, err),
            (1, b"quillpost: creating bulletin number 1 for 1 theme(s)\r\n",
             b"quillpost: ERROR: Bulletin 1 would be %d bytes in Default .ans; the limit is %d "
             b"bytes.\r\n" % (size, LIMIT)))
        self.assertEqual(self.snapshot(), before)
        if UNDER_WINE or "ASAN_OPTIONS" in os.environ:
            self.skipTest("Wine and the sanitizers bring memory of their own; peak "
                          f"{peak // 1024} MiB")
        self.assertLess(peak, (64 + 4 * variants) * 1024, f"peak {peak} KiB")


def run_measured(command, cwd):
    """Runs a command to its end; gives its exit code, output, error output
    and peak resident memory in KiB (of that process alone, from wait4)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=err)
        # The timer only turns a hang into a failure.
        hung = threading.Event()

        def end_hung_run():
            hung.set()
            process.kill()

        timer = threading.Timer(TIMEOUT, end_hung_run)
        timer.start()
        try:
            _, status, usage = os.wait4(process.pid, 0)
        finally:
            timer.cancel()
        if hung.is_set():
            raise AssertionError(f"no end after {TIMEOUT} s: {command}")
        process.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return process.returncode, out.read(), err.read(), usage.ru_maxrss


class UnlistableFolderTest(HostileCase):
    """A theme folder that exists but cannot be listed is an error naming it
    and the reason for every command; it must not pass for an empty one."""

    def test_every_command(self):
        theme = Theme("Default", "default")
        write_board(self, [theme])
        put_bulletins(self, theme, [1])
        self.write("text.txt", b"Title\r\n")
        self.open_to_nobody()
        # Reachable (the templates can be read), but not listable.
        os.chmod(self.path("default"), 0o311)
        self.addCleanup(os.chmod, self.path("default"), 0o755)
        folder = self.shown(self.path("default") + os.sep)
        message = (b"quillpost: ERROR: Cannot list the directory " + folder + b": "
                   + ACCESS_DENIED + b".\r\n")
        for args, out in ((["list"], b"Default:\r\n"), (["new", "text.txt"], b""),
                          (["delete"], b"")):
            with self.subTest(args[0]):
                self.unchanged(lambda: self.raw_run(*args, stdin=b"1\nj\n", as_nobody=True),
                               1, out=out, err=message)


class NulByteTest(HostileCase):
    """Every byte of a message reaches the console, NUL bytes included."""

    def test_a_theme_name(self):
        self.write("tool/quillpost.ini", b"[Da\x00rk]\r\nCoord1=1,1\r\n")
        self.unchanged(lambda: self.raw_run("list"), 1,
                       err=b'quillpost: ERROR: Theme "Da\x00rk" is missing the BlankFile key.\r\n')

    def test_a_delete_answer(self):
        theme = Theme("Default", "default", variants=4)
        write_board(self, [theme])
        put_bulletins(self, theme, [1, 2])
        self.unchanged(lambda: self.raw_run("delete", stdin=b"2\x00\n"), 1,
                       out=self.listing([theme], 2)
                       + b"quillpost: number of the bulletin to delete:\r\n",
                       err=b'quillpost: ERROR: Not a bulletin number: "2\x00".\r\n')


if __name__ == "__main__":
    unittest.main()
