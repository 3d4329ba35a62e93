# SPDX-License-Identifier: MIT

"""Index screens: `quillpost index` writes every theme's index screens from
the bulletins as they are, each equal to a second, plain reading of the
rules (reference.index_screen); `show index` plays one; a board without
index keys gets nothing new."""

import os

from board import (INDEX_TEMPLATE, Index, Theme, index_screen_path, new_bulletin, put_bulletins,
                   write_board)
from interrupt import interrupt_after_journal
from facts import TAILS, is_ascii_tail
from harness import ProgramTest
from reference import index_screen, translate

WRITTEN = b"quillpost: index screens written in every theme.\r\n"
TEXTS = [
    "Grüße aus München\r\nFirst body.\r\n".encode("utf-8"),
    b"Second notice\r\nbody\r\n",
    "Öffnungszeiten\r\nbody\r\n".encode("utf-8"),
]
# A pattern with pipe colours and an umlaut of its own, as an ini in UTF-8
# holds it.
PIPE_LINE = "|14%N|07 %T |08(ü)|07"


def titles_of(texts):
    """The titles as a display file holds them: the first line in CP437."""
    return [translate(text.split(b"\r\n")[0], False) for text in texts]


class IndexTest(ProgramTest):
    def make_board(self, themes, texts=TEXTS):
        self.themes = themes
        write_board(self, themes)
        for k, text in enumerate(texts, start=1):
            self.write(f"text{k}.txt", text)
            new_bulletin(self, f"text{k}.txt")

    def expected_screens(self, titles):
        """Every index screen of the board, by its path, for these titles."""
        screens = {}
        for theme in self.themes:
            index = theme.index
            for tail in index.tails if index else []:
                line = (index.line or "%N. %T").encode("utf-8")
                screens[index_screen_path(theme, tail)] = index_screen(
                    index.template, titles, index.top, index.bottom, index.left, index.right,
                    line, is_ascii_tail(tail))
        return screens

    def assertScreens(self, titles):
        for path, expected in self.expected_screens(titles).items():
            self.assertEqual(self.read(path), expected, path)


class IndexCommandTest(IndexTest):
    def test_every_theme_with_index_templates_gets_its_screens(self):
        # 6 and 4 variants, index templates of all six and of two, and a
        # theme without any; three bulletins for an area of two rows.
        self.make_board([
            Theme("Default", "default", index=Index(TAILS, line=PIPE_LINE)),
            Theme("Dark", "dark", variants=4, index=Index([".ans", ".asc"], right=12)),
            Theme("Plain", "plain", variants=4),
        ])
        # new wrote them; index writes them again from the bulletins alone.
        self.assertScreens(titles_of(TEXTS))
        screens = {os.path.normpath(path) for path in self.expected_screens([])}
        for path in screens:
            os.remove(self.path(path))
        before = self.snapshot()
        result = self.run_tool("index")
        self.assertOutput(result, 0, WRITTEN)
        self.assertScreens(titles_of(TEXTS))
        after = self.snapshot()
        self.assertEqual(set(after) - set(before), screens)
        self.assertEqual({k: v for k, v in after.items() if k in before}, before)
        # Written again over the screens there, with the same bytes.
        self.assertOutput(self.run_tool("index"), 0, WRITTEN)
        self.assertEqual(self.snapshot(), after)

    def test_numbers_are_aligned_to_the_highest(self):
        # 9 -> 10 and 99 -> 100 by new, and back by delete.
        self.write("news.txt", b"News\r\nbody\r\n")
        for count in (9, 99):
            with self.subTest(count=count):
                theme = Theme("Default", "default", variants=4, index=Index([".ans", ".asc"]))
                self.themes = [theme]
                write_board(self, self.themes)
                put_bulletins(self, theme, range(1, count + 1))
                titles = [b"Bulletin %d" % n for n in range(1, count + 1)]
                self.assertOutput(self.run_tool("index"), 0, WRITTEN)
                self.assertScreens(titles)
                self.assertEqual(self.run_tool("new", "news.txt").code, 0)
                self.assertScreens(titles + [b"News"])
                first = self.read(index_screen_path(theme, ".ans")).split(b"\r\n")[1]
                self.assertEqual(first, b" " + b"1".rjust(len(str(count + 1))) + b". Bulletin 1")
                self.assertEqual(self.run_tool("delete", stdin=b"%d\nj\n" % (count + 1)).code, 0)
                self.assertScreens(titles)
                for tail in theme.tails:
                    for n in range(1, count + 1):
                        os.remove(self.path(theme.folder, f"bullet{n}{tail}"))

    def test_without_bulletins_the_screen_is_the_template(self):
        self.make_board([Theme("Default", "default", index=Index([".ans", ".c160.asc"]))], [])
        self.assertOutput(self.run_tool("index"), 0, WRITTEN)
        for tail in (".ans", ".c160.asc"):
            self.assertEqual(self.read(index_screen_path(self.themes[0], tail)), INDEX_TEMPLATE)

    def test_a_board_without_index_keys_gets_nothing(self):
        self.make_board([Theme("Default", "default"), Theme("Dark", "dark", variants=4)])
        before = self.snapshot()
        self.assertOutput(self.run_tool("index"), 0,
                          b"quillpost: no theme has an index template.\r\n")
        self.assertEqual(self.snapshot(), before)

    def test_a_missing_index_template_is_refused_by_the_ini_check(self):
        self.make_board([Theme("Default", "default", index=Index([".ans", ".asc"]))], TEXTS[:1])
        os.remove(self.path("default", "menu.blank.asc"))
        before = self.snapshot()
        missing = self.shown(self.path("default", "menu.blank.asc"))
        for command in (["index"], ["list"], ["show", "index"]):
            with self.subTest(command=command):
                self.assertOutput(self.run_tool(*command), 1, b"",
                                  b"quillpost: ERROR: Index template not found: " + missing
                                  + b"\r\n")
        self.assertEqual(self.snapshot(), before)

    def test_an_index_screen_that_a_bulletin_name_would_count_is_refused(self):
        self.make_board([Theme("Default", "default", index=Index([".ans"]))], [])
        os.rename(self.path("default", "menu.blank.ans"), self.path("default", "bullet9.blank.ans"))
        ini = self.read(os.path.join("tool", "quillpost.ini")).replace(b"menu.blank.ans",
                                                                         b"bullet9.blank.ans")
        self.write(os.path.join("tool", "quillpost.ini"), ini)
        self.assertOutput(self.run_tool("index"), 1, b"",
                          b"quillpost: ERROR: Theme \"Default\": the index screen bullet9.ans of "
                          b"bullet9.blank.ans would be taken for a bulletin; give the index "
                          b"template another name.\r\n")


class ShowIndexTest(IndexTest):
    def setUp(self):
        super().setUp()
        # The index keys come after the bulletins: no screen is there yet.
        themes = [Theme("Default", "default", variants=4), Theme("Menu", "menu")]
        self.make_board(themes)
        themes[1].index = Index([".ans", ".c132.asc"])
        write_board(self, themes)

    def test_plays_the_chosen_index_screen(self):
        self.assertOutput(self.run_tool("index"), 0, WRITTEN)
        titles = [translate(t, True) for t in titles_of(TEXTS)]
        result = self.run_tool("show", "index", "--theme", "menu", "--variant", ".C132.ASC")
        self.assertEqual((result.code, result.err), (0, b""), result)
        rows = result.out.split(b"\r\n")
        self.assertEqual(rows[:5], [b"Bulletins", b" 1. " + titles[0], b" 2. " + titles[1],
                                    b" 3. " + titles[2], b""])
        plain = self.run_tool("SHOW", "Index", "--theme", "Menu", "--plain")
        self.assertEqual(plain.out.split(b"\r\n")[2], b" 2. Second notice", plain)

    def test_says_what_is_missing(self):
        cases = [
            (["show", "index"], b"Theme \"Default\" has no index template; IndexFile and its "
                                b"corners name one."),
            (["show", "index", "--theme", "Menu", "--variant", ".asc"],
             b"Theme \"Menu\" has no index variant \".asc\"; its index variants are .ans, "
             b".c132.asc."),
            (["show", "index", "--theme", "Menu"],
             b"The index screen " + self.shown(self.path("menu", "menu.ans"))
             + b" is not there yet; quillpost index writes it."),
        ]
        for command, message in cases:
            with self.subTest(command=command):
                self.assertOutput(self.run_tool(*command), 1, b"",
                                  b"quillpost: ERROR: " + message + b"\r\n")


class EveryChangeTest(IndexTest):
    """Each changing command writes the index screens of the board it
    leaves, in the same plan as the bulletins; so does the run that finishes
    one cut short after its journal."""

    def setUp(self):
        super().setUp()
        # Dark's index templates lie in a folder of their own, which only
        # their steps change.
        self.make_board([
            Theme("Default", "default", index=Index(TAILS, line=PIPE_LINE)),
            Theme("Dark", "dark", variants=4,
                  index=Index([".ans", ".asc"], right=12, folder="menus/dark")),
            Theme("Plain", "plain", variants=4),
        ])
        self.titles = titles_of(TEXTS)
        self.write("news.txt", "Neue Öffnungszeiten\r\nbody\r\n".encode("utf-8"))
        self.news = titles_of([self.read("news.txt")])[0]

    def changes(self):
        """(command, its standard input, the titles it leaves)"""
        titles = list(self.titles)
        after_new = titles + [self.news]
        after_replace = list(after_new)
        after_replace[1] = self.news
        after_move = [after_replace[3]] + after_replace[:3]
        after_delete = after_move[:1] + after_move[2:]
        return [(["new", "news.txt"], b"", after_new),
                (["replace", "2", "news.txt"], b"j\n", after_replace),
                (["move", "4", "1"], b"", after_move),
                (["delete"], b"2\nj\n", after_delete),
                (["rerender"], b"j\n", after_delete),
                (["index"], b"", after_delete)]

    def test_every_change_writes_the_screens_of_the_board_it_leaves(self):
        for args, stdin, titles in self.changes():
            with self.subTest(command=args):
                result = self.run_tool(*args, stdin=stdin)
                self.assertEqual((result.code, result.err), (0, b""), result)
                self.assertScreens(titles)
        # The theme without index keys has no screen; the index folder holds
        # the templates and screens alone, no marker of the move.
        self.assertFalse(any(name.startswith("menu") for name in os.listdir(self.path("plain"))))
        self.assertEqual(sorted(os.listdir(self.path("menus", "dark"))),
                         ["menu.ans", "menu.asc", "menu.blank.ans", "menu.blank.asc"])

    def test_an_interrupted_change_is_finished_with_its_screens(self):
        for args, stdin, titles in self.changes():
            with self.subTest(command=args):
                interrupt_after_journal(self, args, stdin)
                # The next changing run finishes it, then its own question
                # is answered no.
                result = self.run_tool("delete", stdin=b"1\nn\n")
                self.assertEqual(result.code, 0, result)
                self.assertTrue(result.out.endswith(b"quillpost: cancelled.\r\n"), result)
                self.assertScreens(titles)
