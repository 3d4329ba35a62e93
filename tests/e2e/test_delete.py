# SPDX-License-Identifier: MIT

"""The delete command: the dialogue on the real console, the files on disk."""

import os
import select
import shutil
import subprocess
import tempfile
import time
import unittest

from board import TAILS, Theme, write_board
from harness import RUNNER, TIMEOUT, UNDER_WINE, ProgramTest, Result

# A blank screen: a CP437 double frame, the report area in rows 2 and 3, and
# a cursor-positioned status line below it.
FRAME_TOP = b"\x1b[0m\xc9" + b"\xcd" * 20 + b"\xbb\r\n"
FRAME_BOTTOM = b"\x1b[24;1H\xc8" + b"\xcd" * 20 + b"\xbc\r\n"
BLANK = FRAME_TOP + b"\r\n\r\n" + FRAME_BOTTOM

TWO_THEMES = (("Default", "default"), ("Dark", "dark"))

# The example board: two themes, bulletins "Welcome" and "Rules"; the
# operator answers 1, then j.
LISTING = (
    b"quillpost: existing bulletins:\r\n"
    b"  Default 1: Welcome\r\n"
    b"  Default 2: Rules\r\n"
    b"  Dark 1: Welcome\r\n"
    b"  Dark 2: Rules\r\n"
    b"quillpost: number of the bulletin to delete:\r\n"
)
CONFIRMATION = (
    b"quillpost: delete bulletin 1 and renumber the following bulletins in every theme? (J/N)\r\n"
)
DIALOGUE = LISTING + CONFIRMATION + (
    b"quillpost:   theme Default shortened; bulletins renumbered.\r\n"
    b"quillpost:   theme Dark shortened; bulletins renumbered.\r\n"
    b"quillpost: bulletin 1 deleted.\r\n"
)
CANCELLED = LISTING + CONFIRMATION + b"quillpost: cancelled.\r\n"


def bulletin(theme, number, tail, title):
    """A rendered bulletin whose third row tells what it was written as."""
    return (
        FRAME_TOP
        + b"  |0F\x1b[1;37m" + title + b"\r\n"
        + b"  " + f"{theme}:{number}{tail}".encode() + b"\r\n"
        + FRAME_BOTTOM
    )


class BoardTest(ProgramTest):
    """A test with the fixture builder and the ways of running delete."""

    def make_board(self, themes=TWO_THEMES, titles=(b"Welcome", b"Rules")):
        """quillpost.ini beside the program with six variants per theme, the
        templates in tool/<folder>, and one bulletin per title in each."""
        for entry in os.listdir(self.tool_dir):
            full = os.path.join(self.tool_dir, entry)
            if os.path.isdir(full):
                shutil.rmtree(full)
        write_board(self, [Theme(name, f"tool/{folder}", top=2, bottom=3, left=3, right=70,
                                 template=BLANK) for name, folder in themes])
        for name, folder in themes:
            for tail in TAILS:
                for number, title in enumerate(titles, start=1):
                    self.write(
                        f"tool/{folder}/bullet{number}{tail}",
                        bulletin(name, number, tail, title),
                    )

    def bulletins_of(self, folder):
        """The bulletin files of one theme's folder, by name."""
        found = {}
        for name in os.listdir(self.path("tool", folder)):
            relative = f"tool/{folder}/{name}"
            is_bulletin = name.startswith("bullet") and ".blank" not in name
            if is_bulletin and os.path.isfile(self.path(relative)):
                found[name] = self.read(relative)
        return found

    def assertRenumbered(self, themes=TWO_THEMES, titles=(b"Rules",), first_was=2):
        """Each theme holds exactly the given bulletins, bulletin k being
        what was written as k + first_was - 1."""
        for name, folder in themes:
            expected = {
                f"bullet{k}{tail}": bulletin(name, k + first_was - 1, tail, title)
                for k, title in enumerate(titles, start=1)
                for tail in TAILS
            }
            self.assertEqual(self.bulletins_of(folder), expected, folder)

    def run_delete_from_file(self, data):
        """Runs delete with standard input read from a file; gives the result
        and how far the program read into that file."""
        with tempfile.TemporaryFile() as handle:
            handle.write(data)
            handle.seek(0)
            completed = subprocess.run(
                RUNNER + [self.program, "delete"],
                stdin=handle,
                stdout=subprocess.PIPE,
                stderr=subprocess.PIPE,
                cwd=self.root,
                timeout=TIMEOUT,
            )
            return Result.of(completed), os.lseek(handle.fileno(), 0, os.SEEK_CUR)

    def read_until(self, stream, ending, seconds=60):
        """What the program writes up to `ending`; fails when it stops short,
        for example because a prompt was left in an unflushed buffer."""
        seen = b""
        deadline = time.monotonic() + seconds
        while not seen.endswith(ending):
            ready, _, _ = select.select([stream], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(stream.fileno(), 4096) if ready else b""
            if not chunk:
                self.fail(f"output stopped before {ending!r}: {seen!r}")
            seen += chunk
        return seen


class DeleteTest(BoardTest):
    def test_the_whole_dialogue_of_two_themes_and_two_bulletins(self):
        self.make_board()
        result = self.run_tool("delete", stdin=b"1\nj\n")
        self.assertOutput(result, 0, out=DIALOGUE)
        self.assertRenumbered()

    def test_each_question_is_on_the_screen_before_its_answer_is_read(self):
        self.make_board()
        with subprocess.Popen(
            RUNNER + [self.program, "delete"],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            cwd=self.root,
        ) as process:
            try:
                out = self.read_until(process.stdout, b"delete:\r\n")
                process.stdin.write(b"1\n")
                process.stdin.flush()
                out += self.read_until(process.stdout, b"(J/N)\r\n")
                process.stdin.write(b"j\n")
                process.stdin.close()
                out += process.stdout.read()
                err = process.stderr.read()
                self.assertEqual(process.wait(timeout=TIMEOUT), 0)
            finally:
                process.kill()
        self.assertEqual((out, err), (DIALOGUE, b""))

    def test_answers_read_the_same_whatever_ends_their_lines(self):
        for stdin in [b"1\r\nj\r\n", b"1\rj\r", b"1\r\nj", b"1\nJa\r\n"]:
            with self.subTest(stdin=stdin):
                self.make_board()
                result = self.run_tool("delete", stdin=stdin)
                self.assertOutput(result, 0, out=DIALOGUE)
                self.assertRenumbered()

    def test_the_end_of_input_answers_as_an_empty_line(self):
        cases = [
            (b"", 1, LISTING, b'quillpost: ERROR: Not a bulletin number: "".\r\n'),
            (b"1\n", 0, CANCELLED, b""),
            (b"1", 0, CANCELLED, b""),
        ]
        for stdin, code, out, err in cases:
            with self.subTest(stdin=stdin):
                self.make_board()
                before = self.snapshot()
                self.assertOutput(self.run_tool("delete", stdin=stdin), code, out=out, err=err)
                self.assertEqual(self.snapshot(), before)

    def test_a_directory_in_the_way_of_a_rename_is_refused_before_the_question(self):
        """No listing shows a folder, so only a look at the names the renames
        put files at finds it: before the confirmation, naming it, with
        nothing changed and no journal."""
        self.make_board(titles=(b"Welcome", b"Rules", b"News"))
        os.remove(self.path("tool", "default", "bullet1.asc"))
        os.mkdir(self.path("tool", "default", "bullet1.asc"))
        before = self.snapshot()
        result = self.run_tool("delete", stdin=b"1\nj\n")

        folder = self.path("tool", "default")
        self.assertEqual(result.code, 1, result)
        self.assertEqual(result.err, b"quillpost: ERROR: Cannot delete bulletin 1: "
                         + self.shown(os.path.join(folder, "bullet1.asc")) + b" is in the way of "
                         + self.shown(os.path.join(folder, "bullet2.asc"))
                         + b"; move or remove it first.\r\n")
        self.assertTrue(result.out.endswith(b"number of the bulletin to delete:\r\n"), result)
        self.assertEqual(self.snapshot(), before)
        self.assertTrue(os.path.isdir(os.path.join(folder, "bullet1.asc")))

    def test_questions_are_asked_only_of_a_board_that_can_be_changed(self):
        shared = (("Default", "shared"), ("Dark", "shared"))
        refusal = (
            b'quillpost: ERROR: Themes "Default" and "Dark" share the directory '
            + self.shown(self.path("tool", "shared") + os.sep)
            + b"; every theme needs directories of its own.\r\n"
        )
        cases = [
            ("shared directory", shared, (b"Welcome",), 1, b"", refusal),
            ("no bulletins", TWO_THEMES, (), 0,
             b"quillpost: there are no bulletins to delete.\r\n", b""),
        ]
        for what, themes, titles, code, out, err in cases:
            with self.subTest(what):
                self.make_board(themes, titles)
                before = self.snapshot()
                result, read = self.run_delete_from_file(b"1\nj\n")
                self.assertOutput(result, code, out=out, err=err)
                self.assertEqual(read, 0, "standard input was read")
                self.assertEqual(self.snapshot(), before)

    def test_reading_position_shows_when_the_questions_were_asked(self):
        # The counterpart of the test above: a board that gets its questions
        # has its answers taken from the same kind of input file.
        self.make_board()
        result, read = self.run_delete_from_file(b"1\nn\n")
        self.assertOutput(result, 0, out=CANCELLED)
        self.assertGreater(read, 0)


class TitleCharsetTest(BoardTest):
    """The listing shows titles as list does: CP437 bytes, in the terminal's
    character set on a terminal (on POSIX also a UTF-8 locale's output to a
    pipe), unchanged otherwise."""

    def test_umlauts_of_a_title_follow_the_console(self):
        utf8 = b"Gr\x81\xe1e" if UNDER_WINE else "Grüße".encode("utf-8")
        cases = [("C.UTF-8", utf8), ("C", b"Gr\x81\xe1e")]
        for locale, shown in cases:
            with self.subTest(locale=locale):
                self.make_board(themes=TWO_THEMES[:1], titles=(b"Gr\x81\xe1e",))
                result = self.run_tool("delete", stdin=b"1\nn\n", env={"LC_ALL": locale})
                self.assertEqual(result.code, 0, result)
                self.assertIn(b"  Default 1: " + shown + b"\r\n", result.out)

    def test_answers_typed_on_a_terminal(self):
        # The Windows console echoes what is typed; only what the program
        # wrote itself is compared here, line by line.
        self.make_board(titles=(b"Gr\x81\xe1e", b"Rules"))
        result = self.run_on_terminal(
            "delete", env={"LC_ALL": "C.UTF-8"},
            typed=[(b"to delete:\r\n", b"1\r"), (b"(J/N)\r\n", b"j\r")])
        self.assertEqual(result.code, 0, result)
        self.assertIn("  Dark 1: Grüße\r\n".encode("utf-8"), result.out)
        self.assertTrue(result.out.endswith(DIALOGUE[len(LISTING) + len(CONFIRMATION):]), result)
        self.assertRenumbered()



class DeleteCountsWhatItMovesTest(BoardTest):
    """The files the sync check counts as bulletin k are the ones delete
    renames and removes."""

    @unittest.skipIf(UNDER_WINE, "Windows names have no letter case")
    def test_a_bulletin_file_in_upper_case_is_renumbered_with_the_others(self):
        # Copied from a Windows board: bulletin 3's 80-column ANSI file.
        self.make_board(titles=(b"Welcome", b"Rules", b"News"))
        os.rename(self.path("tool", "default", "bullet3.ans"),
                  self.path("tool", "default", "BULLET3.ANS"))
        news = bulletin("Default", 3, ".ans", b"News")
        result = self.run_tool("delete", stdin=b"1\nj\n")
        self.assertEqual(result.code, 0, result)
        # It keeps its spelling; only its number changes.
        self.assertEqual(self.read("tool/default/BULLET2.ANS"), news)
        names = os.listdir(self.path("tool", "default"))
        self.assertEqual(sorted(name for name in names if name.lower().startswith("bullet2")),
                         sorted(["BULLET2.ANS"] + [f"bullet2{tail}" for tail in TAILS[1:]]))
        self.assertFalse([name for name in names if name.lower().startswith("bullet3")], names)
        self.assertEqual(self.run_tool("list").code, 0)
        self.assertEqual(self.run_tool("delete", stdin=b"1\nn\n").code, 0)

    def test_a_stray_file_at_the_top_is_refused_before_the_question(self):
        self.make_board(titles=(b"Welcome", b"Rules", b"News"))
        self.write("tool/dark/bullet3.txt", b"notes on bulletin 3\r\n")
        before = self.snapshot()
        stray = self.shown(self.path("tool", "dark", "bullet3.txt"))
        result = self.run_tool("delete", stdin=b"2\nj\n")
        self.assertEqual(result.code, 1, result)
        self.assertTrue(result.out.endswith(b"quillpost: number of the bulletin to delete:\r\n"),
                        result)
        self.assertEqual(
            result.err,
            b"quillpost: ERROR: Cannot delete bulletin 2: " + stray + b" is no variant's "
            b"bulletin file and would be left as bulletin 3 above the others. Move or remove it "
            b"first.\r\n")
        self.assertEqual(self.snapshot(), before)
        # The top bulletin itself goes with it.
        self.assertEqual(self.run_tool("delete", stdin=b"3\nj\n").code, 0)
        self.assertFalse(os.path.exists(self.path("tool", "dark", "bullet3.txt")))

if __name__ == "__main__":
    unittest.main()
