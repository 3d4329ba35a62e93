#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes examples/art/quillpost-news.ans, the art file of our own that the
README's "Your own art as templates" starts from, and, given the template
maker, the art board made of it: a theme "News" whose six blank templates
quillpost-template made from that one file, and its quillpost.ini, built from
the lines the maker prints.

The art is drawn the way ANSI editors save it: a top row without a line
break, a frame drawn top to bottom, then the cursor goes back up to paint the
side panels, 0x1A and a SAUCE record.

The files are committed (a test keeps them equal to what this writes); run
it again only after changing it or the maker:

    python3 examples/art/make_art.py build/dev/quillpost-template
"""

import os
import struct
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ART = "quillpost-news.ans"
# The same picture at night, other colours on the same rows and columns: the
# README's new art for a theme made from ART, whose section stays as it is.
NIGHT = "quillpost-night.ans"
TEMPLATES = "themes/news/text"
# The report area on the 80-column picture; the wide variants centre it.
LEFT, TOP, RIGHT, BOTTOM = 6, 4, 70, 19
VARIANTS = [  # tail, width, ASCII
    (".ans", 80, False), (".c132.ans", 132, False), (".c160.ans", 160, False),
    (".asc", 80, True), (".c132.asc", 132, True), (".c160.asc", 160, True),
]

ESC = b"\x1b["


def sgr(*codes):
    return ESC + b";".join(b"%d" % c for c in codes) + b"m"


def sauce(rows, size):
    return (b"SAUCE00" + b"quillpost news".ljust(35) + b"quillpost".ljust(20) + b"examples".ljust(20)
            + b"20261219" + struct.pack("<I", size) + bytes([1, 1]) + struct.pack("<HHHH", 80, rows, 0, 0)
            + bytes([0, 0]) + b"IBM VGA".ljust(22, b"\0"))


# Colours: frame, heading, panels' border, panels; background.
DAY = (37, 33, 34, 36, 44)
NIGHT_COLOURS = (35, 31, 35, 33, 40)


def art(colours=DAY):
    frame, heading, border, panel, ground = colours
    rows = 22
    body = sgr(0, 1, frame, ground) + b"\xdb\xdf" * 40  # a full top row: no line break after it
    body += sgr(0, 1, heading, ground) + b"  quillpost news".ljust(79) + b" "
    for row in range(3, rows):
        # A field of dots, where the template will leave room for the text.
        dots = b"".join(b"\xfa" if column % 4 == row % 4 else b" " for column in range(77))
        body += sgr(0, border) + b"\xb3" + sgr(0, 1, 30) + dots + sgr(0, border) + b"\xb3\r\n"
    body += sgr(0, 1, frame, ground) + b"\xdc" * 79
    # Back up: shaded side panels inside the frame.
    body += ESC + b"%dA" % (rows - 3) + ESC + b"80D"
    for row in range(3, rows):
        body += ESC + b"1C" + sgr(0, panel) + b"\xb0\xb1\xb2" + ESC + b"68C" + b"\xb2\xb1\xb0" + ESC + b"1B" + ESC + b"80D"
    body += ESC + b"%d;1H" % (rows + 1) + sgr(0, 1, 30) + b"  The sysop's board".ljust(40) + sgr(0)
    return body + b"\x1a" + sauce(rows + 1, len(body))


def make_board(maker, folder):
    """Runs the maker (a command: the program, after a runner such as wine
    if one is needed) for every variant in `folder`; gives quillpost.ini."""
    ini = ["; The art board: one theme whose templates quillpost-template made",
           "; from " + ART + " (see make_art.py).", "", "[News]"]
    os.makedirs(os.path.join(folder, TEMPLATES), exist_ok=True)
    for tail, width, ascii_only in VARIANTS:
        shift = (width - 80) // 2
        output = TEMPLATES + "/bullet.blank" + tail
        target = os.path.join(folder, output)
        if os.path.exists(target):
            os.remove(target)
        command = list(maker) + [ART, output, "--coord1", "%d,%d" % (LEFT + shift, TOP),
                   "--coord2", "%d,%d" % (RIGHT + shift, BOTTOM)]
        if width != 80:
            command += ["--width", str(width), "--center"]
        if ascii_only:
            command.append("--ascii")
        printed = subprocess.run(command, cwd=folder, check=True, stdout=subprocess.PIPE).stdout
        ini += printed.decode("ascii").splitlines()
    return ("\r\n".join(ini) + "\r\n").encode("ascii")


def write_all(folder, maker=None):
    Path(folder, ART).write_bytes(art())
    Path(folder, NIGHT).write_bytes(art(NIGHT_COLOURS))
    if maker:
        Path(folder, "quillpost.ini").write_bytes(make_board(maker, folder))


if __name__ == "__main__":
    maker = [os.path.abspath(sys.argv[1])] if len(sys.argv) > 1 else None
    write_all(sys.argv[2] if len(sys.argv) > 2 else HERE, maker)
