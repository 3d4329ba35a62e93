#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the pictures of the README's "Your own art as templates": the art
# file of examples/art, the template that quillpost-template made of it (the
# art board there), and a bulletin that quillpost renders into that template
# from examples/sample-bulletin.txt, all drawn by ansilove; and a bulletin
# whose text is far longer than the area, drawn by ansilove on its tall
# canvas and as a caller's 25-row terminal holds it once it has scrolled
# (docs/terminal_picture.py, python3-pyte).
# Needs a build (cmake --preset dev && cmake --build --preset dev).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v ansilove >/dev/null || { echo "ansilove is missing: apt-get install ansilove" >&2; exit 1; }
build=${BUILD:-build/dev}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r examples/art "$work/board"
cp "$build/quillpost" "$work/board/"
"$work/board/quillpost" new examples/sample-bulletin.txt >/dev/null
{
  echo "A long bulletin"
  for n in $(seq 1 24); do echo "Line $n of a text that goes on past the report area."; done
} >"$work/long.txt"
"$work/board/quillpost" new "$work/long.txt" >/dev/null

text=$work/board/themes/news/text
ansilove -q -c 80 -o docs/art-original.png examples/art/quillpost-news.ans >/dev/null
ansilove -q -c 80 -o docs/art-template.png "$text/bullet.blank.ans" >/dev/null
# ansilove does not know Mystic's pipe codes: they become ANSI colours first.
python3 docs/pipe_colours.py <"$text/bullet1.ans" >"$work/screen"
ansilove -q -t ans -c 80 -o docs/art-bulletin.png "$work/screen" >/dev/null
python3 docs/pipe_colours.py <"$text/bullet2.ans" >"$work/long"
ansilove -q -t ans -c 80 -o docs/art-long-ansilove.png "$work/long" >/dev/null
python3 docs/terminal_picture.py 80 <"$work/long" >"$work/seen"
ansilove -q -t ans -c 80 -o docs/art-long-terminal.png "$work/seen" >/dev/null
echo docs/art-original.png docs/art-template.png docs/art-bulletin.png \
  docs/art-long-ansilove.png docs/art-long-terminal.png
