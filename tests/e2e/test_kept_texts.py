# SPDX-License-Identifier: MIT

"""The kept texts: new keeps the text file's bytes, exactly as read, in
quillpost-texts/bullet<N>.txt beside quillpost.ini; delete removes bulletin
N's text and renumbers the others with the bulletins; replace replaces it
(or places it, for a bulletin that had none); move moves it. A bulletin made
before kept texts, or by hand, has none and stays without. Each test
compares the whole folder of texts, byte for byte, and the commands' output
is what it was before texts were kept."""

import os
import unittest

from board import Theme, put_bulletins, write_board
from harness import ProgramTest
from interrupt import interrupt_after_journal
from test_move import moved_lines, new_order
from test_new import progress

TEXTS = "tool/quillpost-texts"

# Texts as editors leave them: CR LF or LF, no final line break, high bytes
# of CP437 and of Latin-1, a UTF-8 byte-order mark, display codes.
SAMPLES = [
    b"Welcome\r\nto the board\r\n",
    b"Rules\nno final line break",
    b"\xef\xbb\xbfNews \xc3\xa4\r\n\x84\x94\x81 \xe1\r\n",
    b"|14Colours\x1b[0m\r\n\xff\xfe at the end",
    b"Fifth\r\n\r\n\r\nlast line\r",
]
# As list shows them in a locale of no UTF-8: the ANSI file's bytes, display
# codes left out.
TITLES = [b"Welcome", b"Rules", b"News \x84", b"Colours", b"Fifth"]


class KeptTextsTest(ProgramTest):
    def setUp(self):
        super().setUp()
        self.themes = [Theme("Default", "default"), Theme("Dark", "dark", variants=4)]
        write_board(self, self.themes)

    # ---- the board ---------------------------------------------------

    def texts(self):
        """Every entry of the folder of kept texts with its bytes; None when
        there is no such folder."""
        folder = self.path(TEXTS)
        if not os.path.isdir(folder):
            return None
        return {name: self.read(f"{TEXTS}/{name}") for name in sorted(os.listdir(folder))}

    def new(self, text):
        self.write("text.txt", text)
        result = self.run_tool("new", "text.txt")
        self.assertEqual(result.code, 0, result)
        return result

    def made_by_new(self, count=len(SAMPLES), without=()):
        """Bulletins 1..count made by new from the samples; the numbers in
        `without` then lose their kept texts, as if made by hand."""
        for text in SAMPLES[:count]:
            self.new(text)
        for n in without:
            os.remove(self.path(TEXTS, f"bullet{n}.txt"))

    @staticmethod
    def table(texts_by_number):
        """The folder's table: bulletin k's text under bullet<k>.txt."""
        return {f"bullet{k}.txt": text for k, text in texts_by_number.items()}

    def listing(self, titles):
        lines = []
        for theme in self.themes:
            lines.append(theme.name.encode() + b":\r\n")
            lines += [b"  %d: %s\r\n" % (k, title) for k, title in enumerate(titles, start=1)]
        return b"".join(lines)

    # ---- new ---------------------------------------------------------

    def test_new_keeps_the_text_files_bytes_as_read(self):
        self.assertIsNone(self.texts())
        for n, text in enumerate(SAMPLES, start=1):
            with self.subTest(n=n):
                result = self.new(text)
                # The output is what it was before texts were kept.
                self.assertOutput(result, 0, out=progress(n, self.themes))
                self.assertEqual(self.texts(),
                                 self.table(dict(enumerate(SAMPLES[:n], start=1))))
        self.assertOutput(self.run_tool("list", env={"LC_ALL": "C"}), 0,
                          out=self.listing(TITLES))

    def test_a_stale_text_at_the_next_number_is_replaced_by_new(self):
        # A leftover of 3 on a board of two bulletins: the folder is
        # quillpost's own, and the number has no bulletin.
        self.made_by_new(2)
        self.write(f"{TEXTS}/bullet3.txt", b"a leftover\r\n")
        self.write(f"{TEXTS}/bullet3.txt.bak", b"not a text\r\n")
        result = self.new(SAMPLES[2])
        self.assertOutput(result, 0, out=progress(3, self.themes))
        expected = self.table(dict(enumerate(SAMPLES[:3], start=1)))
        expected["bullet3.txt.bak"] = b"not a text\r\n"
        self.assertEqual(self.texts(), expected)

    def test_a_file_where_the_folder_must_go_takes_the_bulletin_back(self):
        self.write("tool/quillpost-texts", b"a file, not a folder\r\n")
        self.write("text.txt", SAMPLES[0])
        before = self.snapshot()
        result = self.run_tool("new", "text.txt")
        self.assertEqual(result.code, 1, result)
        self.assertTrue(result.out.endswith(
            b"quillpost: bulletin 1 was not created; the files already written were "
            b"removed.\r\n"), result)
        start = (b"quillpost: ERROR: Cannot create the directory "
                 + self.shown(self.path(TEXTS) + "/") + b": ")
        self.assertTrue(result.err.startswith(start) and len(result.err) > len(start) + 3,
                        result.err)
        self.assertEqual(self.snapshot(), before)

    # ---- delete ------------------------------------------------------

    def test_delete_removes_the_text_and_renumbers_those_that_exist(self):
        # Bulletin 3 has no kept text; the folder's other files stay.
        for n in (1, 2, 3, 5):
            with self.subTest(n=n):
                self.setUp()
                self.made_by_new(without=[3])
                self.write(f"{TEXTS}/notes.txt", b"the sysop's notes")
                result = self.run_tool("delete", stdin=b"%d\nj\n" % n)
                self.assertEqual(result.code, 0, result)
                self.assertTrue(result.out.endswith(b"quillpost: bulletin %d deleted.\r\n" % n),
                                result)
                kept = {k: SAMPLES[k - 1] for k in (1, 2, 4, 5) if k != n}
                expected = self.table({k if k < n else k - 1: text for k, text in kept.items()})
                expected["notes.txt"] = b"the sysop's notes"
                self.assertEqual(self.texts(), expected)

    def test_delete_refuses_a_folder_of_texts_it_could_not_finish_before_its_question(self):
        """A folder where bulletin 4's text would go (it has none): the
        renumbering of the texts would stop there after every theme was
        renumbered, so delete refuses before it asks, and nothing changes."""
        self.made_by_new(without=[4])
        os.mkdir(self.path(TEXTS, "bullet4.txt"))
        before = self.snapshot()
        result = self.run_tool("delete", stdin=b"2\nj\n")
        texts = self.path(TEXTS)
        self.assertEqual(result.code, 1, result)
        self.assertEqual(result.err, b"quillpost: ERROR: Cannot delete bulletin 2: "
                         + self.shown(os.path.join(texts, "bullet4.txt")) + b" is in the way of "
                         + self.shown(os.path.join(texts, "bullet5.txt"))
                         + b"; move or remove it first.\r\n")
        self.assertNotIn(b"(J/N)", result.out)
        self.assertEqual(self.snapshot(), before)

    def test_replace_refuses_a_folder_at_its_texts_name_before_anything_is_written(self):
        """No listing shows the folder, and the text's rename onto it would
        fail after the journal, which would then stop every change."""
        self.made_by_new(count=2, without=[2])
        os.mkdir(self.path(TEXTS, "bullet2.txt"))
        self.write("fixed.txt", b"Fixed\r\n")
        before = self.snapshot()
        result = self.run_tool("replace", "2", "fixed.txt", "--yes")
        self.assertOutput(result, 1, err=b"quillpost: ERROR: Cannot make the replacement of "
                          b"bulletin 2: " + self.shown(os.path.join(self.path(TEXTS),
                                                                    "bullet2.txt"))
                          + b" is in the way; move or remove it first.\r\n")
        self.assertEqual(self.snapshot(), before)

    def test_a_board_without_kept_texts_gets_no_folder_from_delete_or_move(self):
        for theme in self.themes:
            put_bulletins(self, theme, range(1, 4))
        self.assertEqual(self.run_tool("delete", stdin=b"1\nj\n").code, 0)
        self.assertOutput(self.run_tool("move", "2", "1"), 0,
                          out=moved_lines(self.themes, 2, 1))
        self.assertIsNone(self.texts())
        # Its first replacement and its next bulletin get one each.
        self.write("text.txt", SAMPLES[1])
        self.assertEqual(self.run_tool("replace", "2", "text.txt", stdin=b"j\n").code, 0)
        self.new(SAMPLES[2])
        self.assertEqual(self.texts(), self.table({2: SAMPLES[1], 3: SAMPLES[2]}))

    # ---- replace -----------------------------------------------------

    def test_replace_replaces_the_text_or_places_one(self):
        self.made_by_new(without=[4])
        for n, text in [(2, b"Corrected rules\r\n\x84 no break"), (4, b"Now kept\n")]:
            with self.subTest(n=n):
                before = self.texts()
                self.write("corrected.txt", text)
                result = self.run_tool("replace", str(n), "corrected.txt", stdin=b"j\n")
                self.assertEqual(result.code, 0, result)
                self.assertTrue(result.out.endswith(
                    b"quillpost: bulletin %d replaced in every theme.\r\n" % n), result)
                expected = dict(before)
                expected[f"bullet{n}.txt"] = text
                self.assertEqual(self.texts(), expected)

    def test_a_cancelled_replace_keeps_the_text(self):
        self.made_by_new(2)
        self.write("corrected.txt", b"Corrected\r\n")
        before = self.snapshot()
        self.assertEqual(self.run_tool("replace", "1", "corrected.txt", stdin=b"n\n").code, 0)
        self.assertEqual(self.snapshot(), before)

    # ---- move --------------------------------------------------------

    def test_move_moves_the_texts_with_their_bulletins(self):
        # Bulletin 3 has no kept text, and keeps none at its new number.
        for n, m in [(1, 5), (5, 1), (3, 1), (2, 4), (4, 3)]:
            with self.subTest(n=n, m=m):
                self.setUp()
                self.made_by_new(without=[3])
                result = self.run_tool("move", str(n), str(m))
                self.assertOutput(result, 0, out=moved_lines(self.themes, n, m))
                expected = {new: SAMPLES[old - 1]
                            for new, old in enumerate(new_order(n, m, len(SAMPLES)), start=1)
                            if old != 3}
                self.assertEqual(self.texts(), self.table(expected))
                self.assertOutput(self.run_tool("list", env={"LC_ALL": "C"}), 0,
                                  out=self.listing([TITLES[old - 1]
                                                    for old in new_order(n, m, len(SAMPLES))]))

    # ---- interrupted -------------------------------------------------

    def test_an_interrupted_new_or_delete_is_finished_with_its_text(self):
        cases = [
            (["new", "text.txt"], b"", "creation of bulletin 6",
             b"quillpost: bulletin 6 created in every theme.\r\n",
             dict(enumerate(SAMPLES + [b"Sixth\r\n"], start=1))),
            (["delete"], b"2\nj\n", "deletion of bulletin 2",
             b"quillpost: bulletin 2 deleted in every theme; the bulletins above it "
             b"renumbered.\r\n",
             {1: SAMPLES[0], 2: SAMPLES[2], 3: SAMPLES[3], 4: SAMPLES[4]}),
        ]
        for args, stdin, change, done, texts in cases:
            with self.subTest(args[0]):
                self.setUp()
                self.made_by_new()
                self.write("text.txt", b"Sixth\r\n")
                interrupt_after_journal(self, args, stdin)
                result = self.run_tool("move", "1", "1")
                self.assertOutput(result, 0,
                                  out=b"quillpost: finishing the interrupted " + change.encode()
                                  + b".\r\n" + done
                                  + b"quillpost: bulletin 1 already has the number 1.\r\n")
                self.assertEqual(self.texts(), self.table(texts))

    # ---- the folder is no theme's ------------------------------------

    def test_list_shows_nothing_of_the_texts(self):
        for theme in self.themes:
            put_bulletins(self, theme, range(1, 3))
        before = self.run_tool("list")
        self.write(f"{TEXTS}/bullet1.txt", b"Kept\r\n")
        self.write(f"{TEXTS}/bullet9.txt", b"a stray text\r\n")
        self.assertOutput(self.run_tool("list"), 0, out=before.out)
        # Nor do the changing commands count them as a theme's bulletins.
        self.assertOutput(self.run_tool("move", "1", "1"), 0,
                          out=b"quillpost: bulletin 1 already has the number 1.\r\n")

    def test_a_theme_in_the_folder_of_the_texts_is_refused(self):
        self.themes.append(Theme("Odd", TEXTS, variants=4))
        write_board(self, self.themes)
        before = self.snapshot()
        result = self.run_tool("new", "text.txt")
        self.assertOutput(result, 1, err=b'quillpost: ERROR: Theme "Odd" and the kept texts share '
                          b"the directory " + self.shown(self.path(TEXTS) + "/")
                          + b"; every theme needs directories of its own.\r\n")
        self.assertEqual(self.snapshot(), before)


if __name__ == "__main__":
    unittest.main()
