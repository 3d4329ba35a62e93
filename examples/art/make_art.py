#!/usr/bin/env python3
"""Writes examples/art/quillpost-news.ans, the art file of our own that the
README's "Your own art as templates" starts from. It is drawn the way ANSI
editors save art: a frame drawn top to bottom, then the cursor goes back up
to paint the side panels, rows that fill all 80 columns, 0x1A and a SAUCE
record. Run it again only after changing it:

    python3 examples/art/make_art.py
"""

import struct
from pathlib import Path

ESC = b"\x1b["


def sgr(*codes):
    return ESC + b";".join(b"%d" % c for c in codes) + b"m"


def sauce(rows, size):
    return (b"SAUCE00" + b"quillpost news".ljust(35) + b"quillpost".ljust(20) + b"examples".ljust(20)
            + b"20261219" + struct.pack("<I", size) + bytes([1, 1]) + struct.pack("<HHHH", 80, rows, 0, 0)
            + bytes([0, 0]) + b"IBM VGA".ljust(22, b"\0"))


def art():
    rows = 22
    body = sgr(0, 1, 37, 44) + b"\xdb\xdf" * 40  # a full top row: no line break after it
    body += sgr(0, 1, 33, 44) + b"  quillpost news".ljust(79) + b" "
    for row in range(3, rows):
        body += sgr(0, 34) + b"\xb3" + ESC + b"77C" + b"\xb3\r\n"
    body += sgr(0, 1, 37, 44) + b"\xdc" * 79
    # Back up: shaded side panels inside the frame.
    body += ESC + b"%dA" % (rows - 3) + ESC + b"80D"
    for row in range(3, rows):
        body += ESC + b"1C" + sgr(0, 36) + b"\xb0\xb1\xb2" + ESC + b"68C" + b"\xb2\xb1\xb0" + ESC + b"1B" + ESC + b"80D"
    body += ESC + b"%d;1H" % (rows + 1) + sgr(0, 1, 30) + b"  The sysop's board".ljust(40) + sgr(0)
    return body + b"\x1a" + sauce(rows + 1, len(body))


if __name__ == "__main__":
    Path(__file__).with_name("quillpost-news.ans").write_bytes(art())
