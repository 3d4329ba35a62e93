#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Generates a bulletin store for the benchmark: a board of themes, each with
its blank templates and bulletins 1..N of every variant in one directory, and
the quillpost.ini that describes it.

The same arguments always give the same bytes. The bulletins are rendered here
the way `quillpost new` renders a text, so the store is what a board looks like
after N runs of `new`, without running it 36,000 times; `render` is also used
by the driver to check the program's own output byte for byte.

    python3 bench/genstore.py OUTDIR [--themes 6] [--variants 6] [--bulletins 998]
"""

import argparse
import os
import re
import sys

# Bulletins are rendered by the end-to-end tests' own plain reading of how a
# text becomes a bulletin: the board is built by the rules the tests hold the
# program to, written once.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import facts  # noqa: E402
import reference  # noqa: E402

# ---- The board's shape -------------------------------------------------------

THEME_NAMES = ["Default", "Dark", "Classic", "Amber", "Neon", "Retro"]

# The template height of each screen width. Every template has its report
# area from row 6 to 5 rows above its last line, columns 3..width-2.
HEIGHTS = {80: 25, 132: 30, 160: 34}
TOP = 6
LEFT = 3


class Variant:
    def __init__(self, index):
        self.tail, self.suffix, self.width = facts.VARIANTS[index]
        self.height = HEIGHTS[self.width]
        self.top = TOP
        self.bottom = self.height - 5
        self.left = LEFT
        self.right = self.width - 2
        self.ascii = facts.is_ascii_tail(self.tail)


def theme_name(index):
    return THEME_NAMES[index] if index < len(THEME_NAMES) else f"Theme{index + 1}"


def theme_dir(root, index):
    """Each theme keeps templates and bulletins of all variants in one folder."""
    return os.path.join(root, "themes", theme_name(index).lower(), "text")


# ---- A deterministic source of variety ---------------------------------------


class Lcg:
    """A 64-bit linear congruential generator: the same seed, the same store,
    whatever Python's own generators do in other versions."""

    def __init__(self, seed):
        self.state = (seed * 0x9E3779B97F4A7C15 + 1) & 0xFFFFFFFFFFFFFFFF

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return (self.state >> 33) % n

    def pick(self, items):
        return items[self.below(len(items))]


WORDS = (
    "the board is back online after the move to a new machine and all message areas "
    "were kept file areas are being sorted please report broken links to the sysop "
    "door games tonight netmail echomail network nodes callers upload download ratio "
    "weekend meeting at the club new users welcome read the rules before posting "
    "für über Größe Grüße schön Tür Änderung Übersicht Öffnungszeiten Mitglieder "
    "Nachrichten Straße heißt wöchentlich Prüfung zurück Bären Mühle"
).split()
TITLE_TOPICS = [
    "Welcome to the board", "New file areas", "Rules of the house", "Door games night",
    "Netmail routing", "Neue Öffnungszeiten", "Grüße vom Sysop", "Übersicht der Foren",
    "Wartung am Wochenende", "Mitgliederversammlung", "Hardware upgrade", "Echomail news",
]
PIPE_CODES = ["|15", "|14", "|11", "|07", "|10"]


def bulletin_text(number):
    """The operator's text of bulletin `number` as UTF-8 (a title, then a body
    of paragraphs; some lines longer than the widest report, some bulletins
    longer than the report area, a few with pipe colour codes)."""
    rng = Lcg(number)
    title = f"{rng.pick(TITLE_TOPICS)} #{number}"
    lines = [title, ""]
    for _ in range(6 + rng.below(24)):
        if rng.below(6) == 0:
            lines.append("")
            continue
        words = []
        length = 20 + rng.below(150)
        while len(" ".join(words)) < length:
            word = rng.pick(WORDS)
            if rng.below(25) == 0:
                word = rng.pick(PIPE_CODES) + word + "|07"
            words.append(word)
        lines.append(" ".join(words))
    lines.append("-- the sysop")
    return ("\n".join(lines) + "\n").encode("utf-8")


# ---- Templates ---------------------------------------------------------------

ESC = "\x1b"
# CP437 double-line box characters.
BOX_TL, BOX_TR, BOX_BL, BOX_BR = "\xc9", "\xbb", "\xc8", "\xbc"
BOX_H, BOX_V, BOX_LT, BOX_RT = "\xcd", "\xba", "\xcc", "\xb9"
FRAME_COLOURS = ["1;34", "1;31", "0;36", "1;33", "1;35", "0;32"]


def ansi_template(theme, variant, frame_colour):
    w, h = variant.width, variant.height
    inner = w - 2
    frame = f"{ESC}[{frame_colour}m"
    header = f"|15{theme} |11Bulletin Board"
    visible = len(theme) + len(" Bulletin Board")
    pad = (inner - visible) // 2
    lines = [
        f"{ESC}[0m{ESC}[2J{ESC}[1;1H{frame}{BOX_TL}{BOX_H * inner}{BOX_TR}",
        f"{frame}{BOX_V}{ESC}[0m{' ' * pad}{header}{' ' * (inner - pad - visible)}{frame}{BOX_V}",
        f"{frame}{BOX_V}{ESC}[0;37m |08Sysop news and announcements{' ' * (inner - 30)}{frame}{BOX_V}",
        f"{frame}{BOX_LT}{BOX_H * inner}{BOX_RT}",
        f"{frame}{BOX_V}{ESC}[0m{' ' * inner}{frame}{BOX_V}",
    ]
    for _ in range(variant.top, variant.bottom + 1):
        lines.append(f"{frame}{BOX_V}{ESC}[0;37m{' ' * inner}{frame}{BOX_V}")
    # Below the report area every line places itself, so a longer report
    # moves it down by rewriting its row.
    row = variant.bottom + 1
    lines.append(f"{ESC}[{row};1H{frame}{BOX_V}{ESC}[0m{' ' * inner}{frame}{BOX_V}")
    lines.append(f"{ESC}[{row + 1};1H{frame}{BOX_BL}{BOX_H * inner}{BOX_BR}")
    lines.append(f"{ESC}[{row + 2};3H{ESC}[0;37mPress |15[ENTER]|07 to continue, |15[Q]|07 to quit")
    lines.append(f"{ESC}[{row + 3};3H|08Bulletins are kept by quillpost|07")
    lines.append(f"{ESC}[{row + 4};1H{ESC}[0m|PA")
    assert len(lines) == h
    return lines


def ascii_template(theme, variant):
    w, h = variant.width, variant.height
    inner = w - 2
    rule = "+" + "-" * inner + "+"
    header = f"{theme} Bulletin Board"
    lines = [
        rule,
        "|" + header.center(inner) + "|",
        "|" + " Sysop news and announcements".ljust(inner) + "|",
        rule,
        "|" + " " * inner + "|",
    ]
    for _ in range(variant.top, variant.bottom + 1):
        lines.append("|" + " " * inner + "|")
    lines.append("|" + " " * inner + "|")
    lines.append(rule)
    lines.append("  Press [ENTER] to continue, [Q] to quit")
    lines.append("  Bulletins are kept by quillpost")
    lines.append("")
    assert len(lines) == h
    return lines


def template_bytes(theme_index, variant):
    theme = theme_name(theme_index)
    if variant.ascii:
        lines = ascii_template(theme, variant)
    else:
        lines = ansi_template(theme, variant, FRAME_COLOURS[theme_index % len(FRAME_COLOURS)])
    # Most boards keep CR LF files; one theme was edited on Linux and has LF.
    newline = "\n" if theme_index == 2 else "\r\n"
    return (newline.join(lines) + newline).encode("latin-1")


# ---- Rendering, as `quillpost new` does it -----------------------------------
# A text's report block is made once per variant and placed into the
# template of every theme.


def report_block(text, variant):
    """The report lines of a text (its byte-order mark already removed)."""
    return reference.report_block(text, variant.top, variant.bottom, variant.left, variant.right,
                                  variant.ascii)


def render(template, block, variant):
    """The bulletin file of a variant from its template and report block."""
    return reference.place_block(template, block, variant.top, variant.bottom)


_CODE = re.compile(rb"\x1b\[[^@A-Z\\a-z]*[@A-Z\\a-z]?|\x1b.?|\|[0-9A-F][0-9A-Z]|[\x01-\x1f]",
                   re.DOTALL)


def strip_display_codes(line):
    return _CODE.sub(b"", line)


def title_of(bulletin, variant):
    """The title `list` reads back from a rendered file: the first report row
    with text once display codes and outer blanks are gone."""
    lines = reference.split_lines(bulletin)[0]
    for row in range(variant.top, variant.bottom + 1):
        if row <= len(lines):
            title = strip_display_codes(lines[row - 1]).strip(b" ")
            if title:
                return title
    return b""


# ---- The board ---------------------------------------------------------------


def ini_text(themes, variants):
    out = [f"; quillpost benchmark board: {themes} themes of {variants} variants", ""]
    for t in range(themes):
        out.append(f"[{theme_name(t)}]")
        folder = "themes\\" + theme_name(t).lower() + "\\text\\"
        for v in range(variants):
            var = Variant(v)
            out.append(f"BlankFile{var.suffix}={folder}bullet.blank{var.tail}")
            out.append(f"Coord1{var.suffix}={var.left},{var.top}")
            out.append(f"Coord2{var.suffix}={var.right},{var.bottom}")
        out.append("")
    return "\r\n".join(out).encode("ascii")


def generate(root, themes=6, variants=6, bulletins=998):
    """Writes the board below `root` (which must not hold one yet)."""
    if variants not in (4, 6) or not 1 <= themes or not 0 <= bulletins <= 999:
        raise ValueError("need themes >= 1, variants 4 or 6, bulletins 0..999")
    shapes = [Variant(v) for v in range(variants)]
    templates = [[template_bytes(t, var) for var in shapes] for t in range(themes)]
    dirs = [theme_dir(root, t) for t in range(themes)]
    for t, folder in enumerate(dirs):
        os.makedirs(folder)
        for var, template in zip(shapes, templates[t]):
            write_file(os.path.join(folder, "bullet.blank" + var.tail), template)
    texts = kept_texts_dir(root)
    os.makedirs(texts)
    for number in range(1, bulletins + 1):
        text = bulletin_text(number)
        # As new keeps it: the bytes of the text file it was made from.
        write_file(os.path.join(texts, f"bullet{number}.txt"), text)
        blocks = [report_block(text, var) for var in shapes]
        for t, folder in enumerate(dirs):
            for var, template, block in zip(shapes, templates[t], blocks):
                name = f"bullet{number}{var.tail}"
                write_file(os.path.join(folder, name), render(template, block, var))
    write_file(os.path.join(root, "quillpost.ini"), ini_text(themes, variants))
    write_file(os.path.join(root, "bulletin.txt"), bulletin_text(bulletins + 1))


def kept_texts_dir(root):
    """Where the board keeps the text of each bulletin, beside quillpost.ini."""
    return os.path.join(root, "quillpost-texts")


def write_file(path, data):
    with open(path, "wb") as handle:
        handle.write(data)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("outdir", help="folder to create the board in (must not exist)")
    parser.add_argument("--themes", type=int, default=6)
    parser.add_argument("--variants", type=int, default=6, choices=(4, 6))
    parser.add_argument("--bulletins", type=int, default=998)
    args = parser.parse_args(argv)
    os.makedirs(args.outdir)
    generate(args.outdir, args.themes, args.variants, args.bulletins)
    print(f"{args.outdir}: {args.themes} themes x {args.variants} variants x "
          f"{args.bulletins} bulletins; quillpost.ini, the kept texts in quillpost-texts/ and "
          f"bulletin.txt (the next text)")


if __name__ == "__main__":
    main(sys.argv[1:])
