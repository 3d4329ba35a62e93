# SPDX-License-Identifier: MIT

"""ANSI art files for the template tests, built here so that every structure
real art has is covered: rows without line breaks, layouts drawn with the
cursor moving up, full-width rows, a SAUCE record with 0x0A bytes after a
comment block, iCE colours, and 132- and 160-column pictures."""

import struct

ESC = b"\x1b["
CRLF = b"\r\n"


def sgr(*codes):
    return ESC + b";".join(b"%d" % code for code in codes) + b"m"


def sauce(width, rows, ice=False, title=b"Test art", comments=0, file_size=0):
    record = b"SAUCE00"
    record += title.ljust(35, b" ")[:35]
    record += b"quillpost\nartist".ljust(20, b" ")  # an LF inside a text field
    record += b"tests".ljust(20, b" ")
    record += b"20261219"
    record += struct.pack("<I", file_size)
    record += bytes([1, 1])
    record += struct.pack("<HHHH", width, rows, 0, 0)
    record += bytes([comments, 1 if ice else 0])
    record += b"IBM VGA".ljust(22, b"\0")
    assert len(record) == 128
    return record


def pattern(width, row):
    """One row of block and shade glyphs in changing colours."""
    glyphs = b"\xdb\xb2\xb1\xb0\xdc\xdf\xc4\xcd"
    cells = b""
    for column in range(width):
        if column % 6 == 0:
            cells += sgr(0, 30 + (row + column // 6) % 8, 40 + (column // 6 + 3 * row) % 8)
            if (row + column) % 4 == 0:
                cells = cells[:-1] + b";1m"
        cells += glyphs[(row * 3 + column) % len(glyphs):][:1]
    return cells


def no_breaks():
    """25 full rows in one line: the file has no line break at all."""
    body = b"".join(pattern(80, row) for row in range(25))
    return body + b"\x1a" + sauce(80, 25, file_size=len(body)), 80, False


def cursor_up():
    """A two-column layout: the left half row by row, then the cursor goes
    back up and the right half is drawn beside it."""
    body = b""
    for row in range(14):
        body += pattern(38, row) + sgr(0) + CRLF
    body += ESC + b"14A"
    for row in range(14):
        body += ESC + b"42C" + pattern(36, row + 5) + CRLF
    body += sgr(0) + b"the end" + CRLF
    return body + b"\x1a", 80, False


def full_rows():
    """Rows of exactly 80 glyphs each followed by CR LF, so that every row
    is followed by an empty one; tabs and save/restore on the way."""
    body = b""
    for row in range(8):
        body += pattern(80, row) + CRLF
    body += sgr(0) + b"\tTab" + ESC + b"s" + ESC + b"1;1H" + sgr(1, 33) + b"*" + ESC + b"u" + b"!"
    comment = b"COMNT" + b"Made\nwith\rline breaks".ljust(64, b" ")
    # File size 2570 is stored as the bytes 0A 0A 00 00.
    return body + b"\x1a" + comment + sauce(80, 17, comments=1, file_size=2570), 80, False


def ice_colours():
    """Bright backgrounds through the blink bit, which only iCE shows."""
    body = b""
    for row in range(12):
        body += ESC + b"%d;1H" % (row + 1)
        for column in range(10):
            body += sgr(0, 5, 30 + column % 8, 40 + (row + column) % 8) + b" \xb0\xdc\xdf" * 2
    return body + b"\x1a" + sauce(80, 12, ice=True), 80, True


def wide(width):
    body = b"".join(ESC + b"%d;1H" % (row + 1) + pattern(width - 1, row) for row in range(16))
    return body + b"\x1a" + sauce(width, 16), width, False


CORPUS = {
    "no-breaks": no_breaks,
    "cursor-up": cursor_up,
    "full-rows": full_rows,
    "ice": ice_colours,
    "wide132": lambda: wide(132),
    "wide160": lambda: wide(160),
}
