# SPDX-License-Identifier: MIT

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


# A piece never ends inside a display code (an ANSI sequence, ESC and one
# byte, a pipe code): it ends before the code, which starts the next piece.
_WRAP_CODE = re.compile(rb"\x1b\[[^@A-Z\\a-z]*[@A-Z\\a-z]?|\x1b.?|\|[0-9A-F][0-9A-Z]", re.DOTALL)


def _code_spans(line):
    spans, i = [], 0
    while i < len(line):
        match = _WRAP_CODE.match(line, i)
        if match and match.end() - i > 1:
            spans.append((i, match.end()))
            i = match.end()
        else:
            i += 1
    return spans


def wrap_line(line, width):
    if not line:
        return [b""]
    spans, pieces, pos = _code_spans(line), [], 0
    while pos < len(line):
        end = min(pos + width, len(line))
        for begin, finish in spans:
            if begin < end < finish:
                end = begin if begin > pos else end
                break
        pieces.append(line[pos:end])
        pos = end
    return pieces


def split_trailer(data):
    """The bytes before the first 0x1A, and the rest (end-of-file mark,
    comments, SAUCE record), which never goes through line handling."""
    mark = data.find(b"\x1a")
    return (data, b"") if mark < 0 else (data[:mark], data[mark:])


def update_trailer(trailer, body_size, extra):
    """A SAUCE record at the end gets the bulletin's size and, where it
    knows one, a row count grown by the rows the text added."""
    if len(trailer) < 128 or trailer[-128:-121] != b"SAUCE00":
        return trailer
    record = bytearray(trailer[-128:])
    record[90:94] = body_size.to_bytes(4, "little")
    rows = int.from_bytes(record[98:100], "little")
    if rows and extra > 0:
        record[98:100] = min(rows + extra, 0xFFFF).to_bytes(2, "little")
    return trailer[:-128] + bytes(record)


def report_block(text, top, bottom, left, right, ascii_mode):
    """The report area's lines of a text (without its byte-order mark): the
    translated lines wrapped to the area's width, indented to its left
    column, and at least as many as the area has rows."""
    lines, _ = split_lines(translate(text, ascii_mode))
    width, rows, indent = right - left + 1, bottom - top + 1, b" " * (left - 1)
    block = []
    for line in lines:
        block += [indent + piece for piece in wrap_line(line, width)]
    block += [indent] * (rows - len(block))
    return block


def place_block(template, block, top, bottom):
    """The bulletin: the template with its report rows replaced by the
    block, the lines below moved down by the rows the block adds."""
    body, trailer = split_trailer(template)
    blank, trailing = split_lines(body)
    extra = len(block) - (bottom - top + 1)
    below = [shift_cursor_row(line, extra) for line in blank[bottom:]]
    out = blank[:top - 1] + block + below
    joined = b"\r\n".join(out) + (b"\r\n" if trailing and out else b"")
    return joined + update_trailer(trailer, len(joined), extra)


def render(template, text, top, bottom, left, right, ascii_mode):
    """The bulletin for one variant; text without its byte-order mark."""
    return place_block(template, report_block(text, top, bottom, left, right, ascii_mode),
                       top, bottom)


# ---- Index screens -----------------------------------------------------------

def _visible_cut(line, width):
    """The line up to `width` columns as the caller sees them: display codes
    and control bytes take none and all stay whole, those after the cut too."""
    out, columns, i = bytearray(), 0, 0
    while i < len(line):
        match = _WRAP_CODE.match(line, i)
        if match and match.end() - i > 1:
            out += match.group()
            i = match.end()
            continue
        if line[i] < 32:
            out.append(line[i])
        else:
            if columns < width:
                out.append(line[i])
            columns += 1
        i += 1
    return bytes(out)


def index_entry(pattern, n, highest, title, width):
    """IndexLine with %N (right-aligned to the highest number), %T and %%."""
    digits = len(str(highest))
    out, i = bytearray(), 0
    while i < len(pattern):
        pair = pattern[i:i + 2]
        if pair == b"%N":
            out += str(n).rjust(digits).encode()
        elif pair == b"%T":
            out += title
        elif pair == b"%%":
            out += b"%"
        else:
            out.append(pattern[i])
            i += 1
            continue
        i += 2
    return _visible_cut(bytes(out), width)


def index_screen(template, titles, top, bottom, left, right, pattern, ascii_mode):
    """An index screen: one entry per title (as a display file holds it,
    CP437) in the template's report area, never wrapped; the template as it
    is when there are no titles."""
    if not titles:
        return template
    pattern = translate(pattern, ascii_mode)
    indent, rows = b" " * (left - 1), bottom - top + 1
    block = [indent + index_entry(pattern, n, len(titles),
                                  translate(title, True) if ascii_mode else title,
                                  right - left + 1)
             for n, title in enumerate(titles, start=1)]
    block += [indent] * (rows - len(block))
    return place_block(template, block, top, bottom)
