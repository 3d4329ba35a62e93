# SPDX-License-Identifier: MIT

"""Which quillpost.ini the program reads: the one beside the path it was
started by. On POSIX a symbolic link counts as the program, so one installed
program serves many boards, each with a link in its own folder; a copy of
the program works as well.

Each test has two boards: the one beside the installed program (tool/) and
the one of a board folder (board/). What `list` prints tells them apart."""

import os
import shutil
import subprocess
import unittest

from board import Theme, put_bulletins, write_board
from harness import RUNNER, TIMEOUT, UNDER_WINE, ProgramTest, Result

# qemu-user starts the file it is given; its option -0 sets the program's
# argv[0], which is what a shell hands over after its own PATH lookup.
UNDER_QEMU = any(os.path.basename(word).startswith("qemu") for word in RUNNER)

BOARD_LIST = b"Board:\r\n  1: Bulletin 1\r\n"
INSTALLED_LIST = b"Installed:\r\n  (no bulletins)\r\n"


class ProgramPathTest(ProgramTest):
    def setUp(self):
        super().setUp()
        write_board(self, [Theme("Board", "board-screens")])
        put_bulletins(self, Theme("Board", "board-screens"), [1])
        self.board_dir = self.path("board")
        os.makedirs(self.board_dir)
        # The board's ini names its templates relative to itself, and both
        # tool/ and board/ lie beside the template folders.
        os.rename(self.path("tool", "quillpost.ini"), self.path("board", "quillpost.ini"))
        write_board(self, [Theme("Installed", "installed-screens")])

    def start(self, argv0, args, cwd=None, env=None, file=None, found=None):
        """Runs the program with `argv0` as its argv[0], started by that
        name (a path, or a bare name looked up along PATH) unless `file`
        names the file to start instead. qemu-user looks up no PATH of its
        own: under it, `found` is the file that the lookup gives."""
        environment = dict(os.environ)
        environment.update(env or {})
        if UNDER_QEMU:
            command = RUNNER + ["-0", argv0, file or found or argv0] + args
            file = None
        else:
            command = RUNNER + [argv0] + args
        completed = subprocess.run(command, executable=file, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, cwd=cwd or self.root, env=environment,
                                   timeout=TIMEOUT)
        return Result.of(completed)


@unittest.skipIf(UNDER_WINE, "Windows finds its program by the program's own file")
class LinkTest(ProgramPathTest):
    def link(self, folder, target):
        os.makedirs(self.path(folder), exist_ok=True)
        link = self.path(folder, "quillpost")
        os.symlink(target, link)
        return link

    def test_a_link_started_by_path_reads_the_ini_beside_the_link(self):
        link = self.link("board", self.program)
        cases = [
            ("absolute path", link, self.root),
            ("relative path", os.path.join("board", "quillpost"), self.root),
            ("from its folder", os.path.join(".", "quillpost"), self.board_dir),
            ("with dot-dot", os.path.join("..", "board", "quillpost"), self.tool_dir),
        ]
        for name, argv0, cwd in cases:
            with self.subTest(name):
                self.assertOutput(self.start(argv0, ["list"], cwd=cwd), 0, out=BOARD_LIST)

    def test_a_link_with_a_relative_target_counts_as_well(self):
        link = self.link("board", os.path.relpath(self.program, self.board_dir))
        self.assertOutput(self.start(link, ["list"]), 0, out=BOARD_LIST)

    def test_a_link_started_by_bare_name_is_found_along_path(self):
        link = self.link("board", self.program)
        # An empty PATH entry is the current folder, as for the shell; the
        # first folder that holds the name wins.
        other = self.link("other", self.program)
        cases = [
            ("first entry", self.board_dir + os.pathsep + os.environ.get("PATH", ""),
             link, self.root),
            ("after folders without it",
             self.path("nothing-here") + os.pathsep + self.board_dir + os.pathsep +
             os.path.dirname(other), link, self.root),
            ("empty entry is the current folder", os.pathsep + os.path.dirname(other),
             link, self.board_dir),
        ]
        for name, search, found, cwd in cases:
            with self.subTest(name):
                result = self.start("quillpost", ["list"], cwd=cwd, env={"PATH": search},
                                    found=found)
                self.assertOutput(result, 0, out=BOARD_LIST)

    def test_a_board_without_ini_names_the_ini_beside_the_link(self):
        link = self.link("empty-board", self.program)
        ini = os.path.join(self.path("empty-board"), "quillpost.ini").encode()
        self.assertOutput(self.start(link, ["list"]), 1,
                          err=b"quillpost: ERROR: INI file not found: " + ini +
                              b" (place quillpost.ini next to quillpost)\r\n")

    def test_a_name_that_does_not_lead_to_the_program_gives_the_programs_own_folder(self):
        # A caller may set argv[0] to anything; then the program's own file
        # decides, as before links counted.
        self.write("other/quillpost", b"#!/bin/sh\nexit 0\n")
        os.chmod(self.path("other", "quillpost"), 0o755)
        cases = [
            ("bare name not on PATH", "no-such-program", {"PATH": self.board_dir}),
            ("path to nothing", self.path("nowhere", "quillpost"), None),
            ("another program", self.path("other", "quillpost"), None),
        ]
        for name, argv0, env in cases:
            with self.subTest(name):
                result = self.start(argv0, ["list"], file=self.program, env=env)
                self.assertOutput(result, 0, out=INSTALLED_LIST)


class CopyTest(ProgramPathTest):
    def test_a_copy_reads_the_ini_beside_the_copy(self):
        copy = os.path.join(self.board_dir, os.path.basename(self.program))
        shutil.copy2(self.program, copy)
        self.assertOutput(self.start(copy, ["list"]), 0, out=BOARD_LIST)
        self.assertOutput(self.start(self.program, ["list"]), 0, out=INSTALLED_LIST)


if __name__ == "__main__":
    unittest.main()
