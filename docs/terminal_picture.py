#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies an ANSI file from standard input to standard output as a caller's
terminal holds it once the file is drawn: played on a screen of COLUMNS and
25 rows that scrolls (tests/e2e/terminal.py, python3-pyte), every row that
scrolled off the top and then the screen, each row written again at its own
place. ansilove then draws what the caller has seen, beside its own picture
of the file on a tall canvas.

    python3 docs/terminal_picture.py 80 <bulletin.ans >seen.ans
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import terminal  # noqa: E402


def colour_codes(fg, bg):
    codes = [0]
    if fg in terminal._BRIGHT:
        codes += [1, 30 + terminal._BRIGHT.index(fg)]
    else:
        codes.append(30 + terminal._DARK.index(fg) if fg in terminal._DARK else 37)
    codes.append(40 + terminal._DARK.index(bg) if bg in terminal._DARK else 40)
    return b"\x1b[" + b";".join(b"%d" % code for code in codes) + b"m"


def main():
    columns = int(sys.argv[1])
    rows = terminal.seen(sys.stdin.buffer.read(), columns)
    out = b""
    for number, cells in enumerate(rows, start=1):
        out += b"\x1b[%d;1H" % number
        for cell in cells:
            char, fg, bg = cell if cell else (" ", (170, 170, 170), (0, 0, 0))
            glyph = ord(char)
            out += colour_codes(fg, bg) + bytes([glyph - 0xE000 if glyph >= 0xE000 else glyph])
    sys.stdout.buffer.write(out + b"\x1b[0m")


if __name__ == "__main__":
    main()
