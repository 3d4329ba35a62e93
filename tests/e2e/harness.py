# SPDX-License-Identifier: MIT

"""Runs the real quillpost program as a process for the end-to-end tests.

The program comes from QUILLPOST_EXE; QUILLPOST_RUNNER, when set, is put in
front of it (for example "wine" for the Windows build). Each test gets a
scratch folder with its own copy of the program, so quillpost.ini beside the
program is the test's own.
"""

import fcntl
import os
import pty
import select
import shlex
import shutil
import stat
import struct
import subprocess
import tempfile
import termios
import time
import unittest

from facts import LOCK_FILE, Result

EXE = os.environ.get("QUILLPOST_EXE", "")
RUNNER = shlex.split(os.environ.get("QUILLPOST_RUNNER", ""))
UNDER_WINE = any(os.path.basename(word).startswith("wine") for word in RUNNER)
TIMEOUT = 120
# Under Wine, with many programs starting at once in one prefix, a start now
# and then ends with exit code 1 before the program's main() runs, without
# a byte on either stream. The program itself never ends so: a run that
# fails says why on standard error. Such a start is made again, a few times
# at most; a program that did end so would end so again.
WINE_STARTS = 3


def failed_to_start(completed):
    return completed.returncode == 1 and not completed.stdout and not completed.stderr


# Under Wine the host's loader now and then aborts as the Wine process
# ends, after the program has run: "Inconsistency detected by ld.so:
# dl-fini.c: ... _dl_fini: Assertion ..." on standard error and exit code
# 127, the program's own exit code lost. The program's run is made again;
# a change it made shows in the second run's output and board, so a test
# that expects one run still fails, and a reading command simply answers
# twice.
def loader_failed_at_exit(completed):
    return UNDER_WINE and b"Inconsistency detected by ld.so" in completed.stderr

USAGE = (
    b"quillpost 0.5.0 - Mystic BBS bulletin report generator\r\n"
    b"\r\n"
    b"Usage:\r\n"
    b"  quillpost new TEXTFILE      create the next bulletin in every theme\r\n"
    b"  quillpost list              show bulletins and their titles\r\n"
    b"  quillpost delete            delete a bulletin and renumber the rest\r\n"
    b"  quillpost --self-test       run the built-in checks\r\n"
    b"  quillpost replace N FILE    put FILE's text into bulletin N in every theme\r\n"
    b"  quillpost move N M          give bulletin N the number M in every theme\r\n"
    b"  quillpost preview FILE      show FILE as the next bulletin, nothing written\r\n"
    b"  quillpost show N            show bulletin N as the callers see it\r\n"
    b"  quillpost rerender          render every bulletin again from its kept text\r\n"
    b"  quillpost index             write the index screens of every theme\r\n"
    b"  quillpost show index        show a theme's index screen\r\n"
    b"  quillpost delete N          delete bulletin N and renumber the rest\r\n"
    b"\r\n"
    b"  --theme NAME                (show, preview) the theme, else the first\r\n"
    b"  --variant TAIL              (show, preview) the variant, such as .c132.ans\r\n"
    b"  --plain                     (show, preview) without colour\r\n"
    b"  --yes, -y                   (delete N, replace, rerender) yes, without asking\r\n"
    b"  - as FILE                   (new, replace, preview) text from standard input\r\n"
    b"\r\n"
    b"quillpost reads its theme sections from quillpost.ini in the tool directory.\r\n"
    b"Each theme section lists its blank templates and the Mystic-style\r\n"
    b"Coord1/Coord2 report corners per template size; see the README for a\r\n"
)


class ProgramTest(unittest.TestCase):
    """A test with a scratch folder that holds a copy of the program."""

    def setUp(self):
        if not EXE:
            self.fail("QUILLPOST_EXE is not set; run the tests through ctest")
        self.root = tempfile.mkdtemp(prefix="quillpost-e2e-")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.tool_dir = os.path.join(self.root, "tool")
        os.makedirs(self.tool_dir)
        self.program = os.path.join(self.tool_dir, os.path.basename(EXE))
        shutil.copy2(EXE, self.program)

    # ---- files ---------------------------------------------------------

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def small_file_system(self, relative):
        """A folder below the test's board made a file system of 256 KiB of
        its own (a tmpfs), unmounted at the end; the test is skipped where
        nothing can be mounted."""
        mount_point = self.path(relative)
        os.makedirs(mount_point)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs",
                                  mount_point], stderr=subprocess.DEVNULL).returncode == 0
        if not mounted:
            self.skipTest("cannot mount a tmpfs here (needs root)")
        self.addCleanup(subprocess.run, ["umount", mount_point])

    def write(self, relative, data):
        """Writes bytes (or ASCII text) to a file below the scratch folder."""
        if isinstance(data, str):
            data = data.encode("latin-1")
        full = self.path(relative)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as handle:
            handle.write(data)
        return full

    def read(self, relative):
        with open(self.path(relative), "rb") as handle:
            return handle.read()

    def snapshot(self):
        """Every file below the scratch folder (but the program and the lock
        file) with its bytes; a FIFO noted, never opened: that would wait for
        a writer, as the program must not."""
        files = {}
        for folder, _dirs, names in os.walk(self.root):
            for name in names:
                full = os.path.join(folder, name)
                if full == self.program or name == LOCK_FILE:
                    continue
                rel = os.path.relpath(full, self.root)
                mode = os.lstat(full).st_mode
                if stat.S_ISFIFO(mode):
                    files[rel] = ("fifo",)
                elif stat.S_ISLNK(mode):
                    files[rel] = ("link", os.readlink(full))
                else:
                    with open(full, "rb") as handle:
                        files[rel] = handle.read()
        return files

    def shown(self, host_path):
        """A path as the program prints it: Windows form under Wine."""
        if UNDER_WINE:
            return ("Z:" + host_path.replace("/", "\\")).encode("latin-1")
        return host_path.encode("latin-1")

    # ---- running -------------------------------------------------------

    def run_tool(self, *args, stdin=b"", cwd=None, env=None):
        command = RUNNER + [self.program] + list(args)
        environment = dict(os.environ)
        if env:
            environment.update(env)
        for _attempt in range(WINE_STARTS if UNDER_WINE else 1):
            completed = subprocess.run(
                command,
                input=stdin,
                stdout=subprocess.PIPE,
                stderr=subprocess.PIPE,
                cwd=cwd or self.root,
                env=environment,
                timeout=TIMEOUT,
            )
            if not failed_to_start(completed) and not loader_failed_at_exit(completed):
                break
        return Result.of(completed)

    def run_on_terminal(self, *args, typed=(), env=None):
        """Runs the program with standard input and output on a terminal, as
        a sysop starts it; standard error stays a pipe. `typed` holds pairs
        (prompt, keys): once the output ends with the prompt, the keys are
        typed. The terminal neither echoes nor changes output bytes; Enter
        (CR) reaches a POSIX program as LF, as on any terminal. Under Wine
        the terminal is the Windows console, whose cursor show/hide
        sequences are taken out of the output."""
        master, slave = pty.openpty()
        # Wide enough that no line of the program wraps.
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))
        attributes = termios.tcgetattr(slave)
        attributes[1] &= ~termios.OPOST
        if UNDER_WINE:
            attributes[0] &= ~termios.ICRNL
        attributes[3] &= ~(termios.ECHO | termios.ECHONL)
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
        environment = dict(os.environ)
        environment.update(env or {})
        process = subprocess.Popen(
            RUNNER + [self.program] + list(args),
            stdin=slave, stdout=slave, stderr=subprocess.PIPE,
            cwd=self.root, env=environment,
        )
        os.close(slave)
        pending = list(typed)
        out = b""
        deadline = time.monotonic() + TIMEOUT
        try:
            while time.monotonic() < deadline:
                if pending and self._visible(out).endswith(pending[0][0]):
                    os.write(master, pending.pop(0)[1])
                ready, _, _ = select.select([master], [], [], 0.1)
                if ready:
                    try:
                        chunk = os.read(master, 65536)
                    except OSError:  # the terminal is gone
                        break
                    if not chunk:
                        break
                    out += chunk
                elif process.poll() is not None:
                    break
            else:
                process.kill()
                self.fail(f"no end after {TIMEOUT} s; output so far: {out!r}")
        finally:
            os.close(master)
        err = process.stderr.read()
        process.stderr.close()
        return Result.of(subprocess.CompletedProcess(
            process.args, process.wait(), self._visible(out), err))

    @staticmethod
    def _visible(out):
        if UNDER_WINE:
            out = out.replace(b"\x1b[?25l", b"").replace(b"\x1b[?25h", b"")
        return out

    def assertOutput(self, result, code, out=b"", err=b""):
        self.assertEqual(
            (result.code, result.out, result.err), (code, out, err), msg=repr(result)
        )
