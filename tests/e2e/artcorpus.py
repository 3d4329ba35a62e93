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


def sauce(width, rows, ice=False, title=b"Test art", comments=0, file_size=0, data_type=1):
    record = b"SAUCE00"
    record += title.ljust(35, b" ")[:35]
    record += b"quillpost\nartist".ljust(20, b" ")  # an LF inside a text field
    record += b"tests".ljust(20, b" ")
    record += b"20261219"
    record += struct.pack("<I", file_size)
    record += bytes([data_type, 1])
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


def panelled(rows, field=62):
    """Rows drawn top to bottom with shaded panels at both sides and a
    dotted field between, never reaching the last column."""
    body = b""
    for row in range(rows):
        dots = b"".join(b"\xfa" if column % 5 == row % 5 else b" " for column in range(field))
        body += pattern(8, row) + sgr(0, 1, 30) + dots + pattern(9, row + 3) + sgr(0) + CRLF
    return body


def tall_sides():
    """40 rows with art beside every row: an area below row 25 has art
    beside it, which a caller's screen has scrolled past."""
    return panelled(40) + b"\x1a" + sauce(80, 40), 80, False


def advert():
    """A 23-row advert with side panels, a comment block and SAUCE data type
    0 ("none"), as many editors leave it: a long text pushes its lower part
    past row 25."""
    comment = b"COMNT" + b"an advert for the tests".ljust(64)
    return panelled(23) + b"\x1a" + comment + sauce(80, 23, comments=1, data_type=0), 80, False


def true_colour():
    """24-bit colours, each exactly one of the 16: the template shows them as
    those. ansilove draws only PabloDraw's form and pyte only this one, so
    the terminal judges it (and a unit test PabloDraw's)."""
    colours = [(170, 0, 0), (0, 170, 170), (255, 255, 85), (85, 85, 255), (170, 85, 0)]
    body = b""
    for row in range(10):
        for column in range(12):
            red, green, blue = colours[(row + column) % len(colours)]
            body += ESC + b"38;2;%d;%d;%dm" % (red, green, blue)
            body += ESC + (b"48;2;0;0;170m" if column % 2 else b"48;2;0;0;0m") + b"\xdb\xb2\xb1 \xdc\xdf"
        body += sgr(0) + CRLF
    return body + b"\x1a" + sauce(80, 10), 80, False


def no_sauce_132():
    """132-column art without a SAUCE record: only what it draws says how wide it is."""
    body = wide(132)[0]
    return body[:body.index(b"\x1a") + 1], 132, False


def small_logo():
    """A logo of three rows with no room below it for a report area."""
    body = b"".join(sgr(0, 1, 33, 44) + b" \xdb\xdf\xdc quillpost \xdc\xdf\xdb ".center(40) + sgr(0) + CRLF
                    for _row in range(3))
    return body + b"\x1a" + sauce(80, 3), 80, False


def rows_of(width, rows):
    """Rows of `width` glyphs, each ended by a line break."""
    return b"".join(pattern(width, row) + sgr(0) + CRLF for row in range(rows))


def no_sauce_106():
    """Rows drawn to column 106 and no SAUCE record: read as 132 columns."""
    return rows_of(106, 12) + b"\x1a", 132, False


def lying_sauce():
    """Rows of 70 glyphs under a SAUCE record that gives 40 columns: read as 80."""
    return rows_of(70, 12) + b"\x1a" + sauce(40, 12), 80, False


def wrapped_no_sauce():
    """Rows of 80 glyphs without a line break and no SAUCE record, drawn for
    an 80-column screen's wrap, as many editors save them."""
    body = no_breaks()[0]
    return body[:body.index(b"\x1a") + 1], 80, False


def past_160():
    """No SAUCE record, and on every row a cursor move past column 160."""
    body = b"".join(ESC + b"%d;1H" % (row + 1) + pattern(150, row) + ESC + b"20C" + b"XY" for row in range(12))
    return body + b"\x1a", 160, False


# Art that needs an option to become a template: the options, the screen's
# width and the report area (left, top, right, bottom) on that screen.
OPTIONED = {
    "no-sauce-132": (no_sauce_132, ["--width", "160", "--center"], 160, (20, 3, 140, 6)),
    "small-logo": (small_logo, ["--rows", "12"], 80, (4, 5, 70, 11)),
}


CORPUS = {
    "no-breaks": no_breaks,
    "cursor-up": cursor_up,
    "full-rows": full_rows,
    "ice": ice_colours,
    "wide132": lambda: wide(132),
    "wide160": lambda: wide(160),
    "tall-sides": tall_sides,
    "advert": advert,
    "no-sauce-106": no_sauce_106,
    "lying-sauce": lying_sauce,
    "wrapped-no-sauce": wrapped_no_sauce,
}

# What only the terminal emulator judges.
TERMINAL_CORPUS = dict(CORPUS, **{"true-colour": true_colour})
