"""Crash safety: quillpost is killed (SIGKILL) at many points while `new` and
`delete` change a board of three themes with six variants and 200 bulletins
each, and after every kill the board is checked against what it held.

What must hold after any kill:
- new: every file that existed holds its old bytes; a file of the new
  bulletin is either absent or complete; nothing else is new except the
  temporary file of the write that was cut short.
- delete of bulletin n: every bulletin file holds, byte for byte, the old
  content of its own number or (from n on) of the number above it; every
  old bulletin but n is still somewhere; a theme is only changed once every
  theme before it is complete.

A kill point is told apart by how far the command had got: how many files it
had written (new) or renamed and deleted (delete) when it died. The numbers
of kills and of distinct kill points are written to standard error.
"""

import os
import random
import select
import shutil
import signal
import subprocess
import sys
import time
import unittest

from board import TAILS, Theme, write_board
from harness import RUNNER, ProgramTest

THEMES = 3
BULLETINS = 200
KILLS = 60
TEMP_PREFIX = ".quillpost-tmp."


def old_bulletin(theme, n, tail):
    """Each file different from every other, so that a misplaced one shows."""
    return (b"\x1b[0;1;34m\xc9\xcd\xcd\xcd\xbb\r\n  |15Bulletin %d\r\n  %s %d%s "
            % (n, theme.encode(), n, tail.encode()) + b"." * (n % 50) + b"\r\n"
            b"\x1b[20;1Hfooter\r\n")


class CrashSafetyTest(ProgramTest):
    def setUp(self):
        super().setUp()
        self.random = random.Random(8)
        self.problems = []
        self.bytes_lost = 0
        self.themes = [Theme(f"Theme{i}", f"theme{i}") for i in range(1, THEMES + 1)]
        write_board(self, self.themes)
        self.pristine = self.path("pristine")
        self.old = {}  # relative path -> bytes
        for theme in self.themes:
            for n in range(1, BULLETINS + 1):
                for tail in TAILS:
                    name = f"bullet{n}{tail}"
                    self.old[os.path.join(theme.folder, name)] = old_bulletin(theme.name, n, tail)
                    self.write(os.path.join("pristine", theme.folder, name),
                               self.old[os.path.join(theme.folder, name)])
        self.write("text.txt", b"Breaking news\r\n" + b"body line\r\n" * 40)

    # ---- the board ----------------------------------------------------

    def reset_board(self):
        """Every bulletin back in place, as a hard link to its pristine copy:
        the program never writes into an existing file, and the pristine
        copies are checked against the expected bytes at the end."""
        for theme in self.themes:
            folder = self.path(theme.folder)
            for name in os.listdir(folder):
                if not name.startswith("bullet.blank"):
                    os.remove(os.path.join(folder, name))
            source = os.path.join(self.pristine, theme.folder)
            for name in os.listdir(source):
                os.link(os.path.join(source, name), os.path.join(folder, name))

    def bulletin_files(self):
        """theme folder -> {file name: bytes} of everything but the templates."""
        found = {}
        for theme in self.themes:
            folder = self.path(theme.folder)
            files = {}
            for name in os.listdir(folder):
                if not name.startswith("bullet.blank"):
                    with open(os.path.join(folder, name), "rb") as handle:
                        files[name] = handle.read()
            found[theme.folder] = files
        return found

    # ---- running and killing --------------------------------------------

    def start(self, *args):
        # Under Wine the runner ends by exec'ing the Windows program's own
        # process, so the kill hits the program itself.
        return subprocess.Popen(RUNNER + [self.program, *args], cwd=self.root, stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def wait_for(self, process, ending):
        seen = b""
        deadline = time.monotonic() + 60
        while not seen.endswith(ending):
            ready, _, _ = select.select([process.stdout], [], [],
                                        max(0.0, deadline - time.monotonic()))
            chunk = os.read(process.stdout.fileno(), 65536) if ready else b""
            self.assertTrue(chunk, f"output stopped before {ending!r}")
            seen += chunk

    def start_new(self):
        process = self.start("new", "text.txt")
        process.stdin.close()
        return process

    def start_delete(self, n):
        """delete, past its questions: the changes begin when this returns."""
        process = self.start("delete")
        process.stdin.write(b"%d\n" % n)
        process.stdin.flush()
        self.wait_for(process, b"(J/N)\r\n")
        process.stdin.write(b"j\n")
        process.stdin.close()
        return process

    def kill_after(self, process, delay):
        """True when the kill came before the program ended by itself."""
        time.sleep(delay)
        killed = process.poll() is None
        if killed:
            process.send_signal(signal.SIGKILL)
        self.finish(process)
        if not killed:
            self.assertEqual(process.returncode, 0)
        return killed

    def change_time(self, start):
        """How long the changing part of one whole run takes."""
        self.reset_board()
        process = start()
        began = time.monotonic()
        self.finish(process)
        self.assertEqual(process.returncode, 0)
        return time.monotonic() - began

    @staticmethod
    def finish(process):
        """Waits for the end; what is still unread is small and stays in the
        pipes, so the program never blocks on them."""
        process.wait()
        process.stdout.close()
        process.stderr.close()

    # ---- new ----------------------------------------------------------

    def test_killed_new_loses_nothing(self):
        n = BULLETINS + 1
        self.change_time(self.start_new)
        complete = {theme.folder: {f"bullet{n}{tail}": self.read(f"{theme.folder}/bullet{n}{tail}")
                                   for tail in TAILS} for theme in self.themes}
        duration = self.change_time(self.start_new)
        points, kills = set(), 0
        for _ in range(KILLS):
            self.reset_board()
            kills += self.kill_after(self.start_new(), self.random.uniform(0, duration * 1.2))
            points.add(self.check_after_new(n, complete))
        self.check_pristine()
        files = THEMES * len(TAILS)
        self.report("new", kills, points, [p for p in points if p[1] or 0 < p[0] < files])

    def check_after_new(self, n, complete):
        written = temporary = 0
        for folder, files in self.bulletin_files().items():
            for name, data in files.items():
                path = os.path.join(folder, name)
                target = name[len(TEMP_PREFIX):]
                if path in self.old:
                    if data != self.old[path]:
                        self.lost(path, self.old[path], "changed")
                elif name in complete[folder]:
                    written += 1
                    if data != complete[folder][name]:
                        self.problems.append(f"{path}: new bulletin file not complete")
                elif name.startswith(TEMP_PREFIX) and target in complete[folder]:
                    # Only the write that was cut short leaves something: its
                    # temporary file, holding the first bytes of the bulletin.
                    temporary += 1
                    if not complete[folder][target].startswith(data):
                        self.problems.append(f"{path}: not a part of the new bulletin")
                else:
                    self.problems.append(f"{path}: unexpected file")
            for path, data in self.old.items():
                if path.startswith(folder + os.sep) and os.path.basename(path) not in files:
                    self.lost(path, data, "gone")
        if temporary > 1:
            self.problems.append(f"{temporary} temporary files at once")
        return (written, temporary)

    # ---- delete -------------------------------------------------------

    def test_killed_delete_loses_nothing_but_the_bulletin(self):
        duration = self.change_time(lambda: self.start_delete(1))
        points, middle, kills = set(), set(), 0
        for _ in range(KILLS):
            self.reset_board()
            # Mostly early bulletins, which have the most files to move.
            n = 1 + int(self.random.random() ** 3 * BULLETINS)
            killed = self.kill_after(self.start_delete(n), self.random.uniform(0, duration * 1.2))
            kills += killed
            point = (n, self.check_after_delete(n))
            points.add(point)
            if killed and point[1]:
                middle.add(point)
        self.check_pristine()
        self.report("delete", kills, points, middle)

    def check_after_delete(self, n):
        """The number of files changed so far (deleted or renamed)."""
        changed = 0
        themes_done = []
        for theme in self.themes:
            files = self.bulletin_files()[theme.folder]
            theme_changes = 0
            complete = True
            for tail in TAILS:
                old = {k: self.old[os.path.join(theme.folder, f"bullet{k}{tail}")]
                       for k in range(1, BULLETINS + 1)}
                now = {}
                for name, data in files.items():
                    if name.endswith(tail) and name[len("bullet"):-len(tail)].isdigit():
                        now[int(name[len("bullet"):-len(tail)])] = data
                for k, data in now.items():
                    allowed = [old.get(k)] + ([old.get(k + 1)] if k >= n else [])
                    if data not in allowed:
                        self.problems.append(f"{theme.folder}/bullet{k}{tail}: neither its own "
                                             f"old content nor its upper neighbour's")
                held = set(now.values())
                for k, data in old.items():
                    if k != n and data not in held:
                        self.lost(f"{theme.folder}/bullet{k}{tail}", data, "gone")
                theme_changes += sum(1 for k in range(1, BULLETINS + 1) if now.get(k) != old[k])
                expected = {k: old[k] if k < n else old[k + 1] for k in range(1, BULLETINS)}
                complete = complete and now == expected
            names = {f"bullet{k}{t}" for k in range(1, BULLETINS + 1) for t in TAILS}
            for name in sorted(set(files) - names):
                self.problems.append(f"{theme.folder}/{name}: unexpected file")
            if theme_changes and not all(themes_done):
                self.problems.append(f"{theme.folder} changed before the themes before it "
                                     f"were complete")
            themes_done.append(complete)
            changed += theme_changes
        return changed

    # ---- both ---------------------------------------------------------

    def lost(self, path, data, how):
        self.problems.append(f"{path}: {how}")
        self.bytes_lost += len(data)

    def check_pristine(self):
        for path, data in self.old.items():
            with open(os.path.join(self.pristine, path), "rb") as handle:
                if handle.read() != data:
                    self.lost(path, data, "written in place")

    def report(self, command, kills, points, middle):
        print(f"\ncrash safety, {command}: {KILLS} runs, {kills} killed before their end, "
              f"{len(points)} distinct kill points ({len(middle)} in the middle of the "
              f"changes), {self.bytes_lost} bytes of existing "
              f"bulletins lost, {len(self.problems)} problems", file=sys.stderr)
        self.assertEqual((self.bytes_lost, self.problems[:20]), (0, []))
        # Kills that all landed before or after the changes would test nothing.
        self.assertGreaterEqual(len(middle), 3, sorted(points))


if __name__ == "__main__":
    unittest.main()
