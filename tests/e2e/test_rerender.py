# SPDX-License-Identifier: MIT

"""The rerender command: every bulletin of a board made by `new` rendered
again from its kept text into templates that changed since, a theme added
with no bulletins filled, the refusals before anything is written, the
answers, and an interrupted rendering finished by the next changing run."""

import os
import shutil
import unittest

from board import TEMPLATE, Theme, new_bulletin, write_board
from harness import UNDER_WINE, ProgramTest
from interrupt import interrupt_after_journal
from reference import render

BOM = b"\xef\xbb\xbf"
TEXTS = [
    "Summer meet-up\r\nSee you in Lüneburg, Straße 3.\r\n".encode("utf-8"),
    BOM + b"Second notice\r\n" + b"a line long enough to be wrapped at the area's edge " * 3
    + b"\r\n",
    b"Third\nwith\nmore\nlines\nthan\nthe\narea\nhas\n",
]
# A new drawing: another frame, one row more above the footer.
NEW_TEMPLATE = (b"\x1b[0;1;32m+----+\r\n"
                b"new 2\r\n"
                b"new 3\r\n"
                b"new 4\r\n"
                b"new 5\r\n"
                b"\x1b[20;1H\x1b[0mnew footer\r\n"
                b"+----+\r\n")


def question(n):
    return (b"quillpost: render bulletins 1..%d again into every variant of every theme? (J/N)"
            b"\r\n" % n)


def rendered_lines(themes, n):
    lines = [b"quillpost:   theme %s: %d bulletins rendered.\r\n" % (theme.name.encode(), n)
             for theme in themes]
    return b"".join(lines) + b"quillpost: %d bulletins rendered again in every theme.\r\n" % n


class RerenderTest(ProgramTest):
    def make_board(self, themes=None, count=len(TEXTS)):
        """A board made by `new` only: one text after the other, in a
        scratch folder emptied first (but for the program)."""
        for folder in (self.root, self.tool_dir):
            for name in os.listdir(folder):
                full = os.path.join(folder, name)
                if os.path.isdir(full) and full != self.tool_dir:
                    shutil.rmtree(full)
                elif full != self.program and not os.path.isdir(full):
                    os.remove(full)
        for k, text in enumerate(TEXTS, start=1):
            self.write(f"text{k}.txt", text)
        self.themes = themes or [Theme("Default", "default"),
                                 Theme("Dark", "dark", variants=4, left=1, right=20),
                                 Theme("Third", "third", top=3, bottom=4)]
        write_board(self, self.themes)
        for k in range(1, count + 1):
            new_bulletin(self, f"text{k}.txt")

    def redraw(self, themes):
        """New art: every template replaced, and quillpost.ini written
        again for `themes` (their areas may have moved)."""
        self.themes = themes
        for theme in themes:
            theme.template = NEW_TEMPLATE
        write_board(self, themes)

    def expected_files(self, count):
        """Every bulletin file as `new` would write it into the templates
        and areas of now."""
        files = {}
        for theme in self.themes:
            for tail in theme.tails:
                for k, text in enumerate(TEXTS[:count], start=1):
                    text = text[len(BOM):] if text.startswith(BOM) else text
                    files[os.path.join(theme.folder, f"bullet{k}{tail}")] = render(
                        theme.template, text, theme.top, theme.bottom, theme.left, theme.right,
                        tail.endswith(".asc"))
        return files

    def assertRendered(self, before, count):
        expected = dict(before)
        expected.update(self.expected_files(count))
        self.assertEqual(self.snapshot(), expected)

    def test_every_file_is_what_new_writes_into_the_new_templates(self):
        # Every theme gets new art and Dark a wider area; a backup of
        # bulletin 2 stays as it is, a variant that lacked bulletin 3 gets
        # its file, and one copied from a Windows board in capitals keeps
        # its spelling.
        self.make_board()
        self.redraw([Theme("Default", "default"),
                     Theme("Dark", "dark", variants=4, left=2, right=30, bottom=5),
                     Theme("Third", "third", top=3, bottom=4)])
        self.write("default/bullet2.bak", b"a backup of bulletin 2\r\n")
        os.remove(self.path("third", "bullet3.c132.asc"))
        os.rename(self.path("dark", "bullet1.asc"), self.path("dark", "BULLET1.ASC"))
        before = self.snapshot()
        result = self.run_tool("rerender", stdin=b"j\n")
        self.assertOutput(result, 0, out=question(3) + rendered_lines(self.themes, 3))
        expected = self.expected_files(3)
        expected[os.path.join("dark", "BULLET1.ASC")] = expected.pop(
            os.path.join("dark", "bullet1.asc"))
        self.assertEqual(self.snapshot(), {**before, **expected})
        # The kept texts stay as they were, the byte-order mark too (the
        # snapshot holds them as well).
        self.assertEqual(self.read("tool/quillpost-texts/bullet2.txt"), TEXTS[1])

    def test_a_theme_added_with_no_bulletins_is_filled(self):
        # The added theme stands first, so the fullest theme is not the
        # first; the other commands refuse the board until it is filled.
        self.make_board(count=2)
        themes = [Theme("Added", "added", left=5, right=30)] + self.themes
        self.redraw(themes)
        refused = self.run_tool("new", "text3.txt")
        self.assertOutput(refused, 1, err=b'quillpost: ERROR: Themes are out of sync: "Added" has '
                                          b'0 bulletins, "Default" has 2. Fix this manually '
                                          b'first.\r\nquillpost: hint: theme "Added" holds no '
                                          b'bulletins yet; quillpost rerender fills it from the '
                                          b'kept texts.\r\n')
        before = self.snapshot()
        result = self.run_tool("rerender", stdin=b"yes\n")
        self.assertOutput(result, 0, out=question(2) + rendered_lines(themes, 2))
        self.assertRendered(before, 2)
        self.assertEqual(self.run_tool("new", "text3.txt").code, 0)

    def remove_bulletin_files(self, folder, keep=lambda name: False):
        for name in os.listdir(self.path(folder)):
            if name.startswith("bullet") and not name.startswith("bullet.blank") and not keep(name):
                os.remove(self.path(folder, name))

    def remove_kept_texts(self, *numbers):
        for k in numbers:
            os.remove(self.path("tool", "quillpost-texts", f"bullet{k}.txt"))

    def test_what_stops_it_before_anything_is_written(self):
        def part_of_the_run():
            self.remove_bulletin_files("dark", keep=lambda name: not name.startswith("bullet3"))

        def stray_in_an_empty_theme():
            self.remove_bulletin_files("third")
            self.write("third/bullet2.bak", b"stray\r\n")

        def text_renamed():
            texts = self.path("tool", "quillpost-texts")
            os.rename(os.path.join(texts, "bullet1.txt"), os.path.join(texts, "bullet1.txt.old"))

        cases = [
            (part_of_the_run,
             b'Themes are out of sync: "Default" has 3 bulletins, "Dark" has 2. Fix this '
             b'manually first.'),
            (stray_in_an_empty_theme,
             b'Theme "Third" has extra bulletin files above 0 (bulletin 2); the themes are out '
             b'of sync. Bulletins must form the 1..0 run; fix this manually first.'),
            (lambda: self.remove_kept_texts(3, 2),
             b"Bulletin 2 has no kept text; give it one with: quillpost replace 2 FILE"),
            (text_renamed,
             b"Bulletin 1 has no kept text; give it one with: quillpost replace 1 FILE"),
            (lambda: self.remove_kept_texts(1, 2, 3),
             b"Bulletin 1 has no kept text; give it one with: quillpost replace 1 FILE"),
        ]
        # A kept text that is no file of quillpost's own: what a link leads
        # to is never rendered into the themes, and a FIFO never waited on.
        texts = os.path.realpath(self.path("tool", "quillpost-texts"))
        self.write("elsewhere.txt", b"Not the board's\r\n")
        not_a_file = [("folder", lambda path: os.mkdir(path))]
        if not UNDER_WINE:
            not_a_file += [("link", lambda path: os.symlink(self.path("elsewhere.txt"), path)),
                           ("fifo", os.mkfifo)]
        for _kind, make in not_a_file:
            def replace_text_2(make=make):
                path = os.path.join(texts, "bullet2.txt")
                os.remove(path)
                make(path)
            cases.append((replace_text_2, b"The kept text " + self.shown(os.path.join(
                texts, "bullet2.txt")) + b" is no regular file (a link, a folder or a device); "
                b"give bulletin 2 its text again with: quillpost replace 2 FILE"))
        for damage, message in cases:
            with self.subTest(message=message):
                self.make_board()
                damage()
                before = self.snapshot()
                result = self.run_tool("rerender", stdin=b"j\n")
                self.assertOutput(result, 1, err=b"quillpost: ERROR: " + message + b"\r\n")
                self.assertEqual(self.snapshot(), before)

    def test_what_stops_it_after_the_question_leaves_the_board_as_it_was(self):
        # The kept texts are read as the files are rendered: one that new
        # would refuse, or one whose bulletin would pass the size limit,
        # stops the run with the files of the bulletins before it written
        # under their temporary names, which go again.
        huge = b"Huge\r\n" + b"x\r\n" * 1_300_000
        theme = Theme("Default", "default")
        size = len(render(TEMPLATE, huge, theme.top, theme.bottom, theme.left, theme.right,
                          False))
        cases = [
            (b"", lambda path: b"The text file is empty: " + path),
            (b"  \r\nbody\r\n", lambda path: b"The first line of the text file is empty and "
                                             b"cannot be used as the title: " + path),
            (huge, lambda path: b"Bulletin 2 would be %d bytes in Default .ans; the limit is "
                                b"4194304 bytes." % size),
        ]
        for kept, message in cases:
            with self.subTest(kept=kept[:8]):
                self.make_board()
                self.write("tool/quillpost-texts/bullet2.txt", kept)
                before = self.snapshot()
                result = self.run_tool("rerender", stdin=b"j\n")
                path = self.shown(self.path("tool", "quillpost-texts", "bullet2.txt"))
                self.assertOutput(result, 1, out=question(3),
                                  err=b"quillpost: ERROR: " + message(path) + b"\r\n")
                self.assertEqual(self.snapshot(), before)

    def test_only_a_clear_yes_renders(self):
        self.make_board(count=1)
        self.redraw(self.themes)
        before = self.snapshot()
        for stdin in (b"n\n", b"\n", b"jo\n", b""):
            with self.subTest(stdin=stdin):
                result = self.run_tool("rerender", stdin=stdin)
                self.assertOutput(result, 0, out=question(1) + b"quillpost: cancelled.\r\n")
                self.assertEqual(self.snapshot(), before)

    def test_a_board_without_bulletins_has_nothing_to_render(self):
        themes = [Theme("Default", "default"), Theme("Dark", "dark", variants=4)]
        write_board(self, themes)
        self.write("tool/quillpost-texts/bullet1.txt", TEXTS[0])
        before = self.snapshot()
        result = self.run_tool("rerender", stdin=b"j\n")
        self.assertOutput(result, 0, out=b"quillpost: there are no bulletins to render.\r\n")
        self.assertEqual(self.snapshot(), before)

    def test_an_interrupted_rendering_is_finished_by_the_next_changing_run(self):
        self.make_board(themes=[Theme("Default", "default", variants=4)], count=2)
        self.redraw(self.themes)
        before = self.snapshot()
        interrupt_after_journal(self, ["rerender"], b"j\n")
        listed = self.run_tool("list")
        self.assertTrue(listed.out.endswith(
            b"quillpost: an interrupted rendering of bulletins 1..2 is not finished; the next "
            b"changing command finishes it.\r\n"), listed)
        result = self.run_tool("move", "1", "1")
        self.assertOutput(result, 0, out=b"quillpost: finishing the interrupted rendering of "
                                         b"bulletins 1..2.\r\n"
                                         b"quillpost: 2 bulletins rendered again in every "
                                         b"theme.\r\n"
                                         b"quillpost: bulletin 1 already has the number 1.\r\n")
        self.assertRendered(before, 2)


if __name__ == "__main__":
    unittest.main()
