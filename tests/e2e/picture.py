# SPDX-License-Identifier: MIT

"""Pictures of ANSI files by ansilove, the art scene's renderer, read back
as rows of RGB pixels (a small PNG reader, so that no image library is
needed). A cell is 8 x 16 pixels."""

import os
import shutil
import struct
import subprocess
import tempfile
import zlib

import optional

CELL_W, CELL_H = 8, 16


def need_ansilove():
    """ansilove is an optional tool (optional.py)."""
    optional.need("ansilove", shutil.which("ansilove"))


def _unfilter(raw, height, stride, unit):
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - unit] if i >= unit else 0
            up = previous[i]
            corner = previous[i - unit] if i >= unit else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return rows


def read_png(path):
    """(width, height, rows), each row a list of (r, g, b)."""
    with open(path, "rb") as handle:
        data = handle.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _c, _f, interlace = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"PLTE":
            palette = [tuple(chunk[i:i + 3]) for i in range(0, len(chunk), 3)]
        elif kind == b"IDAT":
            idat += chunk
    assert interlace == 0 and colour in (2, 3, 6), (colour, interlace)
    channels = {2: 3, 3: 1, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    rows = _unfilter(zlib.decompress(idat), height, stride, max(1, bits // 8))
    pixels = []
    for line in rows:
        if colour == 3:
            per_byte = 8 // depth
            indices = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                       for x in range(width)]
            pixels.append([palette[i] for i in indices])
        else:
            pixels.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
    return width, height, pixels


def render(data, columns, ice=False):
    """ansilove's picture of the bytes, as read_png gives it."""
    folder = tempfile.mkdtemp(prefix="quillpost-picture-")
    try:
        source = os.path.join(folder, "art.ans")
        with open(source, "wb") as handle:
            handle.write(data)
        target = os.path.join(folder, "art.png")
        command = ["ansilove", "-q", "-c", str(columns)] + (["-i"] if ice else []) + ["-o", target, source]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, timeout=60)
        return read_png(target)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def cells(picture, row, column):
    """The pixels of one cell (both counted from 0), or None outside."""
    _w, height, pixels = picture
    if (row + 1) * CELL_H > height:
        return None
    return tuple(tuple(pixels[y][column * CELL_W:(column + 1) * CELL_W])
                 for y in range(row * CELL_H, (row + 1) * CELL_H))
