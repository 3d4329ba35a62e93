#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the sample board: quillpost.ini and the blank bulletin templates of
its two themes, Default and Dark, in all six variants (80, 132 and 160
columns, each as an ANSI screen and as a plain ASCII screen).

The generated files are committed; run this again only after changing it:

    python3 examples/make_templates.py            # writes into examples/
    python3 examples/make_templates.py OUT_DIR    # writes elsewhere

One table (THEMES) holds each theme's report rectangle, so the templates and
the corners in quillpost.ini cannot drift apart.

How the screens are built, and why:
- Every ANSI line outside the report area starts with an absolute cursor
  position (ESC [row;1H). A line that fills the last column makes many
  terminals (and ansilove) wrap at once, so the CR LF after it would leave an
  empty row; the position at the start of the next line makes that harmless.
- The line just above the report area stays short, so that its CR LF puts
  the cursor at column 1 of the first report row, where quillpost's text
  lines begin.
- quillpost replaces the report rows entirely, so a frame cannot live in
  them. The Default theme draws its side borders from the first line below
  the report area, which begins with a colour code rather than a cursor
  position: quillpost only moves a line that begins with a cursor position
  (when a long text pushes the footer down), and these borders must stay
  where the report area is.
- The footer lines begin with a cursor position, so they follow the text
  down when it needs more rows than the report area has.
- The ASCII screens have no escape codes at all and stay one column short of
  the screen width, for the same wrapping reason.
"""

import sys
from pathlib import Path

CRLF = b"\r\n"
WIDTHS = (80, 132, 160)

# Code page 437 bytes of the box and shade characters.
DBL_TL, DBL_TR, DBL_BL, DBL_BR = b"\xc9", b"\xbb", b"\xc8", b"\xbc"
DBL_H, DBL_V = b"\xcd", b"\xba"
TEE_L, TEE_R, SGL_H = b"\xc7", b"\xb6", b"\xc4"
HALF_LOW, HALF_HIGH, FULL = b"\xdc", b"\xdf", b"\xdb"
SHADE_LIGHT, SHADE_MEDIUM, SHADE_DARK = b"\xb0", b"\xb1", b"\xb2"
DOT = b"\xfa"


def sgr(*codes):
    return b"\x1b[" + b";".join(str(code).encode() for code in codes) + b"m"


def at(row, column=1):
    return b"\x1b[%d;%dH" % (row, column)


CLEAR = b"\x1b[2J"


def center(text, width):
    left = (width - len(text)) // 2
    return b" " * left + text + b" " * (width - len(text) - left)


def spread(left, right, width):
    """left and right text on one line of the given width."""
    return left + b" " * (width - len(left) - len(right)) + right


# Per theme: the template folder (below examples/) and the report rectangle
# as a function of the screen width: (Left, Top, Right, Bottom).
THEMES = {
    "Default": {"dir": "themes/default/text", "rect": lambda w: (3, 6, w - 2, 20)},
    "Dark": {"dir": "themes/dark/text", "rect": lambda w: (5, 6, w - 4, 19)},
}


def blank_rows(theme, width):
    left, top, right, bottom = THEMES[theme]["rect"](width)
    return [b""] * (bottom - top + 1)


# ---- Default: a double frame in cyan, the footer below it ----------------


def default_ansi(w):
    _, top, _, bottom = THEMES["Default"]["rect"](w)
    inner = w - 2
    head = [
        sgr(0) + CLEAR + at(1) + sgr(0, 36) + DBL_TL + DBL_H * inner + DBL_TR,
        at(2) + DBL_V + sgr(1, 37) + center(b"Q U I L L P O S T   S A M P L E   B O A R D", inner)
        + sgr(0, 36) + DBL_V,
        at(3) + TEE_L + SGL_H * inner + TEE_R,
        at(4) + DBL_V + sgr(0, 37) + spread(b"  News from the sysop", b"bulletins  ", inner)
        + sgr(0, 36) + DBL_V,
        at(5) + sgr(0),
    ]
    assert len(head) == top - 1
    borders = sgr(0, 36) + b"".join(
        at(row) + DBL_V + at(row, w) + DBL_V for row in range(top - 1, bottom + 2))
    foot = [
        borders,
        at(bottom + 2) + DBL_BL + DBL_H * inner + DBL_BR,
        at(bottom + 3) + sgr(1, 30) + b"  quillpost sample board" + b" " * (w - 48)
        + sgr(0, 36) + b"press any key" + sgr(0),
    ]
    return head + blank_rows("Default", w) + foot


def default_ascii(w):
    _, top, _, _ = THEMES["Default"]["rect"](w)
    inner = w - 3  # one column short of the screen, see the module comment
    head = [
        b"+" + b"=" * inner + b"+",
        b"|" + center(b"Q U I L L P O S T   S A M P L E   B O A R D", inner) + b"|",
        b"+" + b"-" * inner + b"+",
        b"|" + spread(b"  News from the sysop", b"bulletins  ", inner) + b"|",
        b"+" + b"=" * inner + b"+",
    ]
    assert len(head) == top - 1
    foot = [
        b"",
        b"+" + b"-" * inner + b"+",
        b"  quillpost sample board" + b" " * (w - 48) + b"press any key",
    ]
    return head + blank_rows("Default", w) + foot


# ---- Dark: blue half-block bars and shades on black ----------------------


def dark_ansi(w):
    _, top, _, bottom = THEMES["Dark"]["rect"](w)
    shades = SHADE_LIGHT + SHADE_MEDIUM + SHADE_DARK
    head = [
        sgr(0) + CLEAR + at(1) + sgr(0, 34) + HALF_LOW * w,
        at(2) + sgr(1, 37, 44) + center(b"quillpost  " + DOT + b"  the dark side of the board", w)
        + sgr(0),
        at(3) + sgr(0, 34) + HALF_HIGH * w,
        at(4) + sgr(1, 30) + b"  " + shades + sgr(0, 36) + b" bulletins " + sgr(1, 30)
        + shades[::-1],
        at(5) + sgr(0, 37),
    ]
    assert len(head) == top - 1
    foot = [
        at(bottom + 1) + sgr(1, 30) + b"  " + SGL_H * (w - 4),
        at(bottom + 3) + sgr(0, 34) + shades + FULL + sgr(1, 37, 44)
        + center(b"press any key", w - 8) + sgr(0, 34) + FULL + shades[::-1],
        at(bottom + 4) + sgr(1, 30) + b" " * (w - 24) + b"quillpost sample board" + sgr(0),
    ]
    return head + blank_rows("Dark", w) + foot


def dark_ascii(w):
    _, top, _, _ = THEMES["Dark"]["rect"](w)
    full = w - 1
    head = [
        b"#" * full,
        b"#" + center(b"quillpost  .  the dark side of the board", full - 2) + b"#",
        b"#" * full,
        b"  ::: bulletins :::",
        b"",
    ]
    assert len(head) == top - 1
    foot = [
        b"  " + b"-" * (w - 4),
        b"",
        b"#" * full,
        center(b"press any key", full).rstrip(),
    ]
    return head + blank_rows("Dark", w) + foot


SCREENS = {
    "Default": {".ans": default_ansi, ".asc": default_ascii},
    "Dark": {".ans": dark_ansi, ".asc": dark_ascii},
}

# The six variants in the order of quillpost.ini (tail, key suffix, width),
# as the tests know them.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from facts import VARIANTS  # noqa: E402


def template_name(tail):
    return "bullet.blank" + tail


def write_templates(out):
    for theme, layout in THEMES.items():
        folder = out / layout["dir"]
        folder.mkdir(parents=True, exist_ok=True)
        for tail, _suffix, width in VARIANTS:
            lines = SCREENS[theme][tail[-4:]](width)
            for line in lines:
                if tail.endswith(".asc"):
                    assert len(line) < width and b"\x1b" not in line, (theme, tail, line)
            (folder / template_name(tail)).write_bytes(CRLF.join(lines) + CRLF)


INI_HEADER = """\
; quillpost.ini of the sample board that comes with quillpost.
;
; Each [section] is one theme of the board. For every variant it names the
; blank template and the report area, the rectangle of the template that
; takes the bulletin text:
;   Coord1 = column,row of its top-left corner
;   Coord2 = column,row of its bottom-right corner (both corners included)
; Rows are line numbers of the template file, columns byte positions in the
; line, both counted from 1.
;
; Paths are relative to the folder of this file unless they begin with \\ or /
; or a drive letter (C:\\mystic\\themes\\default\\text\\bullet.blank.ans).
; Bulletins are written beside their templates: bullet1.ans, bullet1.asc, ...
"""


def write_ini(out):
    lines = [INI_HEADER.rstrip("\n")]
    for theme, layout in THEMES.items():
        lines.append("")
        lines.append(f"[{theme}]")
        folder = layout["dir"].replace("/", "\\")
        for tail, suffix, width in VARIANTS:
            left, top, right, bottom = layout["rect"](width)
            lines.append(f"BlankFile{suffix}={folder}\\{template_name(tail)}")
            lines.append(f"Coord1{suffix}={left},{top}")
            lines.append(f"Coord2{suffix}={right},{bottom}")
    text = "\n".join(lines) + "\n"
    (out / "quillpost.ini").write_bytes(text.replace("\n", "\r\n").encode("ascii"))


if __name__ == "__main__":
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    write_templates(out)
    write_ini(out)
