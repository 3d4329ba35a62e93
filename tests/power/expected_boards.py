# SPDX-License-Identifier: MIT

"""Writes the boards of the power-loss tests as C++ data: each board before
a change, and what each walked change leaves on it, made by the tests' own
model of the commands (tests/e2e/model.py), not by the program. The build
runs this; power_loss_test.cpp includes what it writes.

The board: 3 themes x 6 variants x 12 bulletins, a stray bullet4.bak and
bullet5.txt, and one variant that lacks a file; the kept texts of the
bulletins but 7 (CR LF, a high byte, no final line break), and a stale one
of 13, which new puts its text over. The bare board has no folder of kept
texts yet; the full one has a text of every bulletin, as rerender needs,
and one that is not what the files hold, so that rendering them again
changes every file. The first theme has index screens of every variant,
there before; the second of two, not yet there."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import model  # noqa: E402
from board import TEMPLATE, Index, Theme, bulletin_bytes  # noqa: E402
from facts import (BLANK_KEYS, COORD1_KEYS, COORD2_KEYS, SUFFIXES, SWEEPS_LEFTOVERS,  # noqa: E402
                   TAILS)

ROOT = "/board/"
TEXTS = "tool/quillpost-texts"
THEMES = [Theme(f"Theme{t}", f"theme{t}") for t in (1, 2, 3)]
# Index screens: of every variant in the first theme, there before (each
# change replaces them); of two in the second, placed by the first change.
THEMES[0].index = Index(TAILS)
THEMES[1].index = Index([".ans", ".asc"], line="|14%N|07 %T")
COUNT = 12


def board():
    files = {}
    for n in range(1, COUNT + 2):
        if n != 7:
            files[model.kept_text(TEXTS, n)] = b"Kept text %d\r\n\x84 body" % n
    ini = b""
    for theme in THEMES:
        ini += b"[%s]\r\n" % theme.name.encode()
        for k, tail in enumerate(theme.tails):
            files[f"{theme.folder}/bullet.blank{tail}"] = TEMPLATE
            ini += (f"{BLANK_KEYS[k]}=..\\{theme.folder}\\bullet.blank{tail}\r\n"
                    f"{COORD1_KEYS[k]}={theme.left},{theme.top}\r\n"
                    f"{COORD2_KEYS[k]}={theme.right},{theme.bottom}\r\n").encode()
            for n in range(1, COUNT + 1):
                files[model.bulletin(theme.folder, n, tail)] = bulletin_bytes(
                    b"%s bulletin %d" % (theme.name.encode(), n))
        ini += index_lines(files, theme)
    files["tool/quillpost.ini"] = ini
    files["theme1/bullet4.bak"] = b"a backup of bulletin 4\r\n"
    files["theme2/bullet5.txt"] = b"notes on bulletin 5\r\n"
    del files["theme3/bullet7.asc"]
    for path, data in model.indexed(files, THEMES[:1]).items():
        if path.startswith(THEMES[0].folder + "/menu"):
            files[path] = data
    files["news.txt"] = b"Breaking news\r\n" + b"a line of the body\r\n" * 30
    folders = ["", "tool/", TEXTS + "/"] + [theme.folder + "/" for theme in THEMES]
    return files, folders


def index_lines(files, theme):
    """The theme's index templates into `files`, and their keys."""
    index, lines = theme.index, b""
    for tail in index.tails if index else []:
        suffix = SUFFIXES[TAILS.index(tail)]
        files[f"{theme.folder}/menu.blank{tail}"] = index.template
        lines += (f"IndexFile{suffix}=..\\{theme.folder}\\menu.blank{tail}\r\n"
                  f"IndexCoord1{suffix}={index.left},{index.top}\r\n"
                  f"IndexCoord2{suffix}={index.right},{index.bottom}\r\n").encode()
    if index and index.line is not None:
        lines += f"IndexLine={index.line}\r\n".encode()
    return lines


def bare():
    files, folders = board()
    files = {path: data for path, data in files.items() if not path.startswith(TEXTS + "/")}
    return files, [folder for folder in folders if folder != TEXTS + "/"]


def full():
    files, folders = board()
    files[model.kept_text(TEXTS, 7)] = b"Kept text 7\r\n...\r\n"
    return files, folders


BOARDS = {"Board": board, "BareBoard": bare, "FullBoard": full}


def news(files):
    return files["news.txt"]


# Each change the tests walk: its name, its board, and its "after".
CHANGES = [
    ("new", "Board", lambda f: model.new(f, THEMES, TEXTS, news(f))),
    ("new, first kept text", "BareBoard", lambda f: model.new(f, THEMES, TEXTS, news(f))),
    ("delete first", "Board", lambda f: model.delete(f, THEMES, TEXTS, 1)),
    ("delete middle", "Board", lambda f: model.delete(f, THEMES, TEXTS, 6)),
    ("delete last", "Board", lambda f: model.delete(f, THEMES, TEXTS, COUNT)),
    ("replace first", "Board", lambda f: model.replace(f, THEMES, TEXTS, 1, news(f))),
    ("replace last", "Board", lambda f: model.replace(f, THEMES, TEXTS, COUNT, news(f))),
    ("move up", "Board", lambda f: model.move(f, THEMES, TEXTS, 2, 9)),
    ("move down", "Board", lambda f: model.move(f, THEMES, TEXTS, 11, 3)),
    ("move across", "Board", lambda f: model.move(f, THEMES, TEXTS, COUNT, 1)),
    ("rerender", "FullBoard", lambda f: model.rerender(f, THEMES, TEXTS)),
]


def literal(data):
    """A C++ string literal of the bytes: octal escapes, which end after
    three digits, so that no following byte joins one."""
    out = []
    for byte in data:
        char = chr(byte)
        if char in '"\\?' or not 32 <= byte < 127:
            out.append("\\%03o" % byte)
        else:
            out.append(char)
    return '"' + "".join(out) + '"'


def entries(files):
    return "".join(f"    {{{literal((ROOT + path).encode())}, {literal(data)}, {len(data)}}},\n"
                   for path, data in sorted(files.items()))


def source():
    parts = ["// Made by tests/power/expected_boards.py, from the tests' model of each command.\n",
             "// Do not edit.\n\n",
             f"constexpr bool kSweepsLeftovers = {'true' if SWEEPS_LEFTOVERS else 'false'};\n\n"]
    for name, make in BOARDS.items():
        files, folders = make()
        parts.append(f"const TFixtureFile k{name}Files[] = {{\n{entries(files)}}};\n")
        dirs = ", ".join(literal((ROOT + folder).encode()) for folder in folders)
        parts.append(f"const char* const k{name}Dirs[] = {{\"/\", {dirs}}};\n\n")
    rows = []
    for k, (name, base, after) in enumerate(CHANGES):
        files, _folders = BOARDS[base]()
        made = after(files)
        changed = {path: data for path, data in made.items() if files.get(path) != data}
        removed = sorted(set(files) - set(made))
        parts.append(f"const TFixtureFile kChanged{k}[] = {{\n{entries(changed)}"
                     f"    {{nullptr, nullptr, 0}},\n}};\n")
        parts.append(f"const char* const kRemoved{k}[] = {{"
                     + "".join(literal((ROOT + path).encode()) + ", " for path in removed)
                     + "nullptr};\n")
        rows.append(f"    {{{literal(name.encode())}, {literal(base.encode())}, kChanged{k}, "
                    f"kRemoved{k}}},\n")
    parts.append("const TFixtureChange kChanges[] = {\n" + "".join(rows) + "};\n\n")
    parts.append("const TFixtureBoard kBoards[] = {\n" + "".join(
        f"    {{{literal(name.encode())}, k{name}Files, std::size(k{name}Files), k{name}Dirs, "
        f"std::size(k{name}Dirs)}},\n" for name in BOARDS) + "};\n")
    return "".join(parts)


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: expected_boards.py OUTPUT")
    with open(argv[1], "w", encoding="ascii", newline="\n") as handle:
        handle.write(source())


if __name__ == "__main__":
    main(sys.argv)
