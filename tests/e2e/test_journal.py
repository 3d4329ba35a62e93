# SPDX-License-Identifier: MIT

"""A change cut short leaves its journal, and the next run finishes it. What
becomes of that journal when the board is copied or moved before the next
run, or when the journal is damaged. The journal is left by the test build
of the program, ended at a change point as a kill would end it."""

import hashlib
import os
import shutil
import subprocess
import unittest

from board import Theme, put_bulletins, write_board
from harness import RUNNER, TIMEOUT, UNDER_WINE, ProgramTest, Result

EXE_NAME = os.environ.get("QUILLPOST_EXE", "")
KILLABLE = os.environ.get("QUILLPOST_KILLABLE_EXE", "")
KILLED = 86  # the exit code of a run ended at its kill point


def bulletin_files(board):
    """The bulletin files of a board by their path below it."""
    files = {}
    for folder, _dirs, names in os.walk(board):
        for name in names:
            if name.startswith("bullet") and ".blank" not in name:
                full = os.path.join(folder, name)
                with open(full, "rb") as handle:
                    files[os.path.relpath(full, board)] = handle.read()
    return files


class JournalTest(ProgramTest):
    def setUp(self):
        super().setUp()
        if not KILLABLE:
            self.fail("QUILLPOST_KILLABLE_EXE is not set; run the tests through ctest")
        themes = [Theme("First", "tool/first"), Theme("Second", "tool/second")]
        write_board(self, themes)
        for theme in themes:
            put_bulletins(self, theme, [1, 2, 3])
        self.write("news.txt", b"News\r\n")
        shutil.copy2(KILLABLE, os.path.join(self.tool_dir, os.path.basename(KILLABLE)))

    def board_copy(self, source, suffix):
        target = self.root + suffix
        shutil.copytree(source, target, symlinks=True)
        self.addCleanup(shutil.rmtree, target, ignore_errors=True)
        return target

    def run_in(self, board, args, stdin=b"", kill_at=0, folder="tool"):
        environment = dict(os.environ)
        environment.pop("QUILLPOST_KILL_AT", None)
        program = os.path.basename(EXE_NAME)
        if kill_at:
            environment["QUILLPOST_KILL_AT"] = str(kill_at)
            program = os.path.basename(KILLABLE)
        completed = subprocess.run(RUNNER + [os.path.join(board, folder, program)] + args,
                                   input=stdin, cwd=board, env=environment,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   timeout=TIMEOUT)
        return Result.of(completed)

    def after_whole_run(self, args, stdin):
        board = self.board_copy(self.root, "-whole")
        self.assertEqual(self.run_in(board, args, stdin).code, 0)
        return bulletin_files(board)

    def left_half_done(self, args, stdin):
        """A copy of the board on which the command was killed once its
        journal was written and a bulletin file had changed."""
        before = bulletin_files(self.root)
        for k in range(1, 400):
            board = self.board_copy(self.root, f"-k{k}")
            result = self.run_in(board, args, stdin, kill_at=k)
            self.assertEqual(result.code, KILLED, (k, result))
            if (os.path.exists(os.path.join(board, "tool", "quillpost.journal"))
                    and bulletin_files(board) != before):
                return board
            shutil.rmtree(board)
        self.fail("no kill point left the change half made")

    def journal_of(self, board):
        return os.path.join(board, "tool", "quillpost.journal")

    def ini_of(self, board):
        return self.shown(os.path.realpath(os.path.join(board, "tool", "quillpost.ini")))

    def test_a_copy_of_the_board_leaves_the_original_s_journal_alone(self):
        after = self.after_whole_run(["new", "news.txt"], b"")
        original = self.left_half_done(["new", "news.txt"], b"")
        copy = self.board_copy(original, "-copy")
        copied = bulletin_files(copy)
        journal = self.shown(os.path.realpath(self.journal_of(copy)))

        listed = self.run_in(copy, ["list"])
        self.assertTrue(listed.out.endswith(
            b"quillpost: the journal " + journal + b" was written for the board of "
            + self.ini_of(original) + b"; every changing command stops until it is removed.\r\n"), listed)
        refused = self.run_in(copy, ["delete"], b"1\nn\n")
        self.assertOutput(
            refused, 1,
            err=b"quillpost: ERROR: The journal " + journal + b" was written for the board of "
                + self.ini_of(original) + b", not for " + self.ini_of(copy)
                + b"; it is left alone. Remove it if this board is a copy made while a change "
                  b"was unfinished.\r\n")
        self.assertEqual(bulletin_files(copy), copied)
        self.assertTrue(os.path.exists(self.journal_of(copy)))

        # The original finishes its own creation.
        finished = self.run_in(original, ["delete"], b"1\nn\n")
        self.assertTrue(finished.out.startswith(
            b"quillpost: finishing the interrupted creation of bulletin 4.\r\n"
            b"quillpost: bulletin 4 created in every theme.\r\n"), finished)
        self.assertEqual(bulletin_files(original), after)

    def test_a_moved_board_finishes_its_change_in_its_new_place(self):
        after = self.after_whole_run(["delete"], b"1\nj\n")
        board = self.left_half_done(["delete"], b"1\nj\n")
        moved = self.root + "-moved"
        os.rename(board, moved)
        self.addCleanup(shutil.rmtree, moved, ignore_errors=True)
        finished = self.run_in(moved, ["delete"], b"1\nn\n")
        self.assertTrue(finished.out.startswith(
            b"quillpost: finishing the interrupted deletion of bulletin 1.\r\n"
            b"quillpost: bulletin 1 deleted in every theme; the bulletins above it "
            b"renumbered.\r\n"), finished)
        self.assertEqual(bulletin_files(moved), after)
        self.assertFalse(os.path.exists(self.journal_of(moved)))

    def test_the_ini_through_a_link_from_another_folder_is_the_same_board(self):
        """A second folder whose quillpost.ini is a symbolic link to the
        board's: a deletion cut short through the first folder is finished
        by a new through the second, and a run through the first then finds
        nothing left to finish, so no bulletin is deleted twice."""
        whole = self.board_copy(self.root, "-whole")
        for args, stdin in ((["delete"], b"1\nj\n"), (["new", "news.txt"], b"")):
            self.assertEqual(self.run_in(whole, args, stdin).code, 0)
        board = self.left_half_done(["delete"], b"1\nj\n")
        os.makedirs(os.path.join(board, "other"))
        os.symlink(os.path.join("..", "tool", "quillpost.ini"),
                   os.path.join(board, "other", "quillpost.ini"))
        shutil.copy2(os.path.join(board, "tool", os.path.basename(EXE_NAME)),
                     os.path.join(board, "other"))
        finished = self.run_in(board, ["new", "news.txt"], folder="other")
        self.assertEqual((finished.code, finished.err), (0, b""), finished)
        self.assertTrue(finished.out.startswith(
            b"quillpost: finishing the interrupted deletion of bulletin 1.\r\n"), finished)
        again = self.run_in(board, ["delete"], b"1\nn\n")
        self.assertEqual((again.code, again.err), (0, b""), again)
        self.assertTrue(again.out.startswith(b"quillpost: existing bulletins:\r\n"), again)
        self.assertEqual(bulletin_files(board), bulletin_files(whole))
        for folder in ("tool", "other"):
            self.assertFalse(os.path.exists(os.path.join(board, folder, "quillpost.journal")))

    def test_a_damaged_journal_is_kept_and_stops_every_change(self):
        board = self.left_half_done(["delete"], b"2\nj\n")
        with open(self.journal_of(board), "r+b") as handle:
            handle.seek(40)
            byte = handle.read(1)
            handle.seek(40)
            handle.write(bytes([byte[0] ^ 0x01]))
        half = bulletin_files(board)
        journal = self.shown(os.path.realpath(self.journal_of(board)))
        for args, stdin in ((["new", "news.txt"], b""), (["delete"], b"1\nj\n")):
            with self.subTest(args[0]):
                result = self.run_in(board, args, stdin)
                self.assertOutput(
                    result, 1,
                    err=b"quillpost: ERROR: The journal " + journal + b" is damaged; a change "
                        b"of the bulletins may be half made. Put the themes in step by hand, "
                        b"then remove the journal.\r\n")
                self.assertEqual(bulletin_files(board), half)
                self.assertTrue(os.path.exists(self.journal_of(board)))
        self.assertIn(b"is damaged", self.run_in(board, ["list"]).out)

    def test_a_crafted_journal_is_refused_as_damaged(self):
        """Signed as a journal is, but naming what no plan of quillpost names:
        a file outside the board, a number out of range. Nothing is touched;
        every change stops as on a damaged journal."""
        self.write("victim/bullet3.ans", b"not the board's\r\n")
        head = b"quillpost-journal 2\r\nboard 5:x.ini\r\n"
        bodies = [b"change deletion 3 0\r\ndir here 6:first/\r\n"
                  b"remove 24:../../victim/bullet3.ans\r\n",
                  b"change deletion 3 0\r\ndir here 18:../../victim/../tool/\r\n"
                  b"remove 11:bullet3.ans\r\n",
                  b"change deletion 2147483647 0\r\n"]
        journal = self.journal_of(self.root)

        def put(body):
            signed = head + body
            signed += b"sha256 " + hashlib.sha256(signed).hexdigest().encode() + b"\r\n"
            with open(journal, "wb") as handle:
                handle.write(signed)

        # The same form naming a bulletin of the board reads as a journal
        # (of another board, as its board line says): the refusals below
        # are for what the journals name.
        put(b"change deletion 3 0\r\ndir here 6:first/\r\nremove 11:bullet3.ans\r\n")
        self.assertIn(b"was written for the board of",
                      self.run_in(self.root, ["delete"], b"1\nn\n").err)
        for body in bodies:
            with self.subTest(body):
                put(body)
                before = self.snapshot()
                result = self.run_in(self.root, ["delete"], b"1\nj\n")
                self.assertOutput(
                    result, 1,
                    err=b"quillpost: ERROR: The journal "
                        + self.shown(os.path.realpath(journal)) + b" is damaged; a change of "
                        b"the bulletins may be half made. Put the themes in step by hand, then "
                        b"remove the journal.\r\n")
                self.assertEqual(self.snapshot(), before)

    def test_a_journal_naming_a_folder_outside_the_board_is_refused(self):
        """A journal signed as a journal is and of this board, whose folder
        is none of the board's: given in full, through a link inside the
        board, or through a link and ".." climbing out after it. Nothing
        is touched there or on the board, the journal stays, list says so."""
        self.write("victim/bullet3.ans", b"not the board's 3\r\n")
        self.write("victim/bullet4.ans", b"not the board's 4\r\n")
        self.write("victim/deep/keep.txt", b"")
        os.symlink(self.path("victim"), self.path("tool", "linked"))
        os.symlink(self.path("victim", "deep"), self.path("tool", "first", "down"))
        ini = self.shown(os.path.realpath(self.path("tool", "quillpost.ini")))
        head = b"quillpost-journal 2\r\nboard %d:%s\r\nchange deletion 3 0\r\n" % (len(ini), ini)
        steps = b"remove 11:bullet3.ans\r\nrename 11:bullet4.ans 11:bullet3.ans\r\n"
        victim = self.shown(self.path("victim") + os.sep)
        climbing = self.shown(os.path.realpath(self.tool_dir) + os.sep + "first" + os.sep
                              + "down" + os.sep + ".." + os.sep)
        cases = [("in full", b"full", victim, victim),
                 ("through a link", b"here", b"linked/",
                  self.shown(os.path.realpath(self.tool_dir) + os.sep) + b"linked/")]
        # Windows takes ".." off a path before it follows any link, so
        # there the path names the board's own folder "first".
        if not UNDER_WINE:
            cases.append(("through a link and ..", b"full", climbing, climbing))
        journal = self.journal_of(self.root)
        shown_journal = self.shown(os.path.realpath(journal))
        for name, where, folder, named in cases:
            with self.subTest(name):
                body = head + b"dir %s %d:%s\r\n" % (where, len(folder), folder) + steps
                body += b"sha256 " + hashlib.sha256(body).hexdigest().encode() + b"\r\n"
                with open(journal, "wb") as handle:
                    handle.write(body)
                before = self.snapshot()
                result = self.run_in(self.root, ["delete"], b"1\nj\n")
                self.assertEqual((result.code, result.out), (1, b""), result)
                # A path through ".." may be shown as written or resolved.
                self.assertIn(result.err, [
                    b"quillpost: ERROR: The journal " + shown_journal + b" names the folder "
                    + shown + b", which is none of this board's; it is left alone and nothing "
                    b"was changed. Remove it if quillpost.ini was changed while a change was "
                    b"unfinished, after putting the themes in step by hand.\r\n"
                    for shown in (named, victim)])
                self.assertEqual(self.snapshot(), before)
                listed = self.run_in(self.root, ["list"])
                self.assertIn(b"which is none of this board's; every changing command stops "
                              b"until it is removed.\r\n", listed.out)

    def old_deletion_journal(self):
        """A journal as 0.3.0 wrote it for the deletion of bulletin 2 of 3
        on this board's two themes, sealed as it sealed it."""
        body = b"quillpost-journal 1\r\ndeletion 2 3\r\n"
        for name in ("First", "Second"):
            folder = self.shown(self.path("tool", name.lower()) + os.sep)
            tails = Theme(name, "").tails
            body += b"theme %d:%s\r\n" % (len(name), name.encode())
            for tail in tails:
                body += b"variant %d:%s %d:%s\r\n" % (len(folder), folder, len(tail),
                                                       tail.encode())
            doomed = [b"bullet2" + tail.encode() for tail in tails]
            body += b"entries %d:%s " % (len(folder), folder)
            body += b" ".join(b"%d:%s" % (len(name), name) for name in doomed) + b"\r\n"
        body += b"sha256 " + hashlib.sha256(body).hexdigest().encode() + b"\r\n"
        with open(self.journal_of(self.root), "wb") as handle:
            handle.write(body)

    def test_a_deletion_of_0_3_0_is_finished_with_the_kept_texts(self):
        """0.3.0 knew no kept texts: its deletion, cut short after the first
        theme, is finished with the texts renumbered too; where the texts'
        folder cannot take that, the run is refused naming it, and nothing
        changes."""
        texts = os.path.realpath(self.path("tool", "quillpost-texts"))
        for k in (1, 2, 3):
            self.write(f"tool/quillpost-texts/bullet{k}.txt", b"Text %d\r\n" % k)
        self.old_deletion_journal()
        # What 0.3.0 had done: the first theme's bulletin 2 gone, 3 moved down.
        first = self.path("tool", "first")
        for tail in Theme("First", "").tails:
            os.remove(os.path.join(first, "bullet2" + tail))
            os.rename(os.path.join(first, "bullet3" + tail), os.path.join(first, "bullet2" + tail))
        half = self.snapshot()

        # A folder where text 3 would go down to: refused before any step.
        os.remove(os.path.join(texts, "bullet2.txt"))
        os.mkdir(os.path.join(texts, "bullet2.txt"))
        blocked = self.snapshot()
        result = self.run_in(self.root, ["delete"], b"1\nn\n")
        self.assertOutput(
            result, 1,
            err=b"quillpost: ERROR: Cannot finish the interrupted deletion of bulletin 2 with its "
                b"kept texts: " + self.shown(os.path.join(texts, "bullet2.txt"))
                + b" is in the way of " + self.shown(os.path.join(texts, "bullet3.txt"))
                + b"; move or remove it first.\r\n")
        self.assertEqual(self.snapshot(), blocked)
        os.rmdir(os.path.join(texts, "bullet2.txt"))
        self.write("tool/quillpost-texts/bullet2.txt", b"Text 2\r\n")
        self.assertEqual(self.snapshot(), half)

        finished = self.run_in(self.root, ["delete"], b"1\nn\n")
        self.assertEqual((finished.code, finished.err), (0, b""), finished)
        self.assertTrue(finished.out.startswith(
            b"quillpost: finishing the interrupted deletion of bulletin 2.\r\n"), finished)
        self.assertFalse(os.path.exists(self.journal_of(self.root)))
        files = bulletin_files(self.root)
        self.assertEqual({name: data for name, data in files.items() if "texts" in name},
                         {os.path.join("tool", "quillpost-texts", "bullet1.txt"): b"Text 1\r\n",
                          os.path.join("tool", "quillpost-texts", "bullet2.txt"): b"Text 3\r\n"})
        for theme in ("first", "second"):
            for tail in Theme("First", "").tails:
                self.assertEqual(files[os.path.join("tool", theme, "bullet2" + tail)],
                                 half[os.path.join("tool", "first", "bullet2" + tail)])
                self.assertNotIn(os.path.join("tool", theme, "bullet3" + tail), files)


if __name__ == "__main__":
    unittest.main()
