#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies a Mystic display file from standard input to standard output with
its pipe colour codes (|00 to |23) turned into ANSI colour sequences.

Mystic turns |14 into yellow when it shows a file; ansilove, which renders
the README's pictures, knows only ANSI sequences and would draw the three
characters instead. This is for those pictures only: quillpost itself never
changes a pipe code.

|00..|15 set the foreground (the DOS colours, 8..15 bright) and reset the
background to black; |16..|23 set the background. Other pipe codes stay.
"""

import re
import sys

# DOS colour number (0..7) to the digit of the ANSI colour sequence.
DOS_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
PIPE = re.compile(rb"\|([0-2][0-9])")


def replace(match):
    code = int(match.group(1))
    if code < 16:
        bright = "1;" if code >= 8 else ""
        return f"\x1b[0;{bright}3{DOS_TO_ANSI[code % 8]}m".encode()
    if code < 24:
        return f"\x1b[4{DOS_TO_ANSI[code - 16]}m".encode()
    return match.group(0)


def main():
    sys.stdout.buffer.write(PIPE.sub(replace, sys.stdin.buffer.read()))


if __name__ == "__main__":
    main()
