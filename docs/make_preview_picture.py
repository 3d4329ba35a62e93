#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the README's picture of `quillpost preview` in a terminal: runs the
program on a fresh copy of the sample board, plays what it writes through
pyte (a terminal emulator) and draws the terminal's cells with Pillow in
DejaVu Sans Mono, as a terminal window would show them.

    python3 docs/make_preview_picture.py [PROGRAM]

PROGRAM is build/dev/quillpost unless given. Needs python3-pyte and
python3-pil (tools/install-deps --art) and fonts-dejavu-core.
"""

import os
import shutil
import subprocess
import sys
import tempfile

import pyte
from PIL import Image, ImageDraw, ImageFont

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PICTURE = os.path.join(REPO, "docs", "preview-default-80.png")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_SIZE = 16
WIDTH = 80

# pyte's colour names in SGR order, and the colours a terminal with the
# VGA palette draws them in (normal, bright).
NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
NORMAL = [(0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0),
          (0, 0, 170), (170, 0, 170), (0, 170, 170), (170, 170, 170)]
BRIGHT = [(85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85),
          (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255)]


def preview_output(program):
    board = tempfile.mkdtemp(prefix="quillpost-preview-")
    try:
        for name in ["quillpost.ini", "sample-bulletin.txt"]:
            shutil.copy(os.path.join(REPO, "examples", name), board)
        shutil.copytree(os.path.join(REPO, "examples", "themes"), os.path.join(board, "themes"))
        shutil.copy(program, board)
        command = [os.path.join(board, os.path.basename(program)), "preview", "sample-bulletin.txt"]
        return subprocess.run(command, cwd=board, env={"LC_ALL": "C.UTF-8"},
                              check=True, capture_output=True).stdout.decode("utf-8")
    finally:
        shutil.rmtree(board, ignore_errors=True)


def colour(name, bright, default):
    if name == "default":
        return default
    index = NAMES.index(name)
    return BRIGHT[index] if bright else NORMAL[index]


def draw(text):
    rows = text.count("\r\n")
    screen = pyte.Screen(WIDTH, rows + 1)
    pyte.Stream(screen).feed(text)
    font = ImageFont.truetype(FONT, FONT_SIZE)
    cell_w = round(font.getlength("M"))
    cell_h = round(FONT_SIZE * 1.25)
    margin = 8
    image = Image.new("RGB", (WIDTH * cell_w + 2 * margin, rows * cell_h + 2 * margin))
    pen = ImageDraw.Draw(image)
    for y in range(rows):
        for x in range(WIDTH):
            cell = screen.buffer[y][x]
            left, top = margin + x * cell_w, margin + y * cell_h
            pen.rectangle([left, top, left + cell_w - 1, top + cell_h - 1],
                          fill=colour(cell.bg, False, NORMAL[0]))
            if cell.data != " ":
                pen.text((left, top), cell.data, font=font,
                         fill=colour(cell.fg, cell.bold, NORMAL[7] if not cell.bold else BRIGHT[7]))
    image.save(PICTURE)
    print(os.path.relpath(PICTURE, REPO))


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build", "dev", "quillpost")
    draw(preview_output(program))


if __name__ == "__main__":
    main()
