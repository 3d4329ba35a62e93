"""A second, plain reading of how a text becomes a bulletin, for checking the
program's output on inputs too large to write out by hand. It follows the
documented rules directly and shares no code with the program."""

import re

# (UTF-8 pair, CP437 byte, Latin-1 byte, ASCII letters)
GERMAN = [
    (b"\xc3\xa4", 0x84, 0xE4, b"ae"),
    (b"\xc3\x84", 0x8E, 0xC4, b"Ae"),
    (b"\xc3\xb6", 0x94, 0xF6, b"oe"),
    (b"\xc3\x96", 0x99, 0xD6, b"Oe"),
    (b"\xc3\xbc", 0x81, 0xFC, b"ue"),
    (b"\xc3\x9c", 0x9A, 0xDC, b"Ue"),
    (b"\xc3\x9f", 0xE1, 0xDF, b"ss"),
]
PAIRS = {pair: (bytes([cp]), ascii_) for pair, cp, _latin, ascii_ in GERMAN}
SINGLES = {}
for _pair, _cp, _latin, _ascii in GERMAN:
    SINGLES[_cp] = SINGLES[_latin] = (bytes([_cp]), _ascii)


def translate(text, ascii_mode):
    out = bytearray()
    i = 0
    # Runs of bytes below 128 are copied in one piece: these texts are large.
    plain = re.compile(rb"[\x00-\x7f]+")
    while i < len(text):
        run = plain.match(text, i)
        if run:
            out += run.group()
            i = run.end()
            continue
        letter = PAIRS.get(text[i:i + 2])
        if letter:
            i += 2
        else:
            letter = SINGLES.get(text[i])
            i += 1
        if letter:
            out += letter[1] if ascii_mode else letter[0]
        else:
            out += b" " if ascii_mode else text[i - 1:i]
    return bytes(out)


def split_lines(data):
    """(lines, ends with a line break)"""
    if not data:
        return [], False
    parts = data.split(b"\n")
    trailing = parts[-1] == b""
    if trailing:
        parts.pop()
    lines = [p[:-1] if p.endswith(b"\r") else p for p in parts[:-1]]
    last = parts[-1]
    if trailing:
        lines.append(last[:-1] if last.endswith(b"\r") else last)
    else:
        lines.append(last[:-1] if data.endswith(b"\r") else last)
    return lines, trailing


CURSOR = re.compile(rb"\x1b\[([0-9]+)(;[ \".0-9:;?]*)?([Hdf])")


def shift_cursor_row(line, offset):
    match = CURSOR.match(line)
    if offset == 0 or len(line) < 4 or not match or int(match.group(1)) > 2**31 - 1:
        return line
    return b"\x1b[%d" % (int(match.group(1)) + offset) + line[match.end(1):]


def render(template, text, top, bottom, left, right, ascii_mode):
    """The bulletin for one variant; text without its byte-order mark."""
    blank, trailing = split_lines(template)
    lines, _ = split_lines(translate(text, ascii_mode))
    width, rows, indent = right - left + 1, bottom - top + 1, b" " * (left - 1)
    block = []
    for line in lines:
        pieces = [line[i:i + width] for i in range(0, len(line), width)] or [b""]
        block += [indent + piece for piece in pieces]
    block += [indent] * (rows - len(block))
    extra = len(block) - rows
    below = [shift_cursor_row(line, extra) for line in blank[bottom:]]
    out = blank[:top - 1] + block + below
    return b"\r\n".join(out) + (b"\r\n" if trailing and out else b"")
