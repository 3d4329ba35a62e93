# SPDX-License-Identifier: MIT

"""What a caller sees: the bytes played in a terminal emulator (pyte) of the
screen's width and 25 rows that scrolls, with everything that scrolled off
kept, against the same bytes on a canvas too tall to scroll. A file is
scroll-safe when the two are the same.

Cells are compared by what they show: the glyph and its colours as RGB,
bold foregrounds brightened as the art's 16 colours do, and a blank on black
counted as empty however it was drawn."""

import optional

try:
    import pyte
except ImportError:  # an optional leg locally, like ansilove
    pyte = None

ROWS = 25
TALL = 300
_DARK = [(0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0), (0, 0, 170), (170, 0, 170), (0, 170, 170),
         (170, 170, 170)]
_BRIGHT = [(85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85), (85, 85, 255), (255, 85, 255),
           (85, 255, 255), (255, 255, 255)]
_NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]


def need_pyte():
    optional.need("pyte", pyte)


def _rgb(colour, bold, default):
    if colour == "default":
        colour = default
    if colour in _NAMES:
        return (_BRIGHT if bold else _DARK)[_NAMES.index(colour)]
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def _cell(char):
    fg = _rgb(char.fg, char.bold, "white")
    bg = _rgb(char.bg, False, "black")
    if char.reverse:
        fg, bg = bg, fg
    if char.data == " " and bg == (0, 0, 0):
        return None
    return char.data, fg, bg


def _text(data):
    """The bytes before the 0x1A as characters pyte draws one each: bytes
    from 128 on stand for themselves, so nothing is read as UTF-8 or a C1
    control. pyte knows save and restore as ESC 7 and ESC 8 only."""
    body = data.split(b"\x1a")[0].replace(b"\x1b[s", b"\x1b7").replace(b"\x1b[u", b"\x1b8")
    return "".join(chr(0xE000 + b) if b >= 0x80 else chr(b) for b in body)


def _rows(lines, columns):
    rows = [[_cell(line[x]) for x in range(columns)] for line in lines]
    while rows and all(cell is None for cell in rows[-1]):
        rows.pop()
    return rows


def seen(data, columns):
    """The rows a caller has seen once the file is drawn: those that
    scrolled off the top, then the screen."""
    screen = pyte.HistoryScreen(columns, ROWS, history=TALL, ratio=1)
    pyte.Stream(screen).feed(_text(data))
    return _rows(list(screen.history.top) + [screen.buffer[y] for y in range(ROWS)], columns)


def canvas(data, columns):
    """The rows on a screen that never scrolls."""
    screen = pyte.Screen(columns, TALL)
    pyte.Stream(screen).feed(_text(data))
    return _rows([screen.buffer[y] for y in range(TALL)], columns)


def first_difference(data, columns):
    """None when the file shows the same both ways, else the first row (from
    1) where it does not."""
    scrolled, tall = seen(data, columns), canvas(data, columns)
    for row in range(max(len(scrolled), len(tall))):
        if row >= len(scrolled) or row >= len(tall) or scrolled[row] != tall[row]:
            return row + 1
    return None
