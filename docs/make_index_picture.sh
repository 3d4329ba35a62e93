#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the picture of the README's "A bulletin menu that keeps itself":
# the art board of examples/art made again by quillpost-template with its
# index templates (--index), a few bulletins made by quillpost new, and the
# index screen that new wrote beside its template, drawn by ansilove.
# Needs a build (cmake --preset dev && cmake --build --preset dev).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v ansilove >/dev/null || { echo "ansilove is missing: apt-get install ansilove" >&2; exit 1; }
build=${BUILD:-build/dev}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r examples/art "$work/board"
cp "$build/quillpost" "$build/quillpost-template" "$work/board/"
cd "$work/board"
./quillpost-template quillpost-news.ans --theme News --dir themes/news/text \
  --coord1 6,4 --coord2 70,19 --index --index-coord1 6,4 --index-coord2 70,19 --force \
  >quillpost.ini
echo "IndexLine=|11%N|08. |15%T|07" >>quillpost.ini
cp "$OLDPWD/examples/sample-bulletin.txt" 1.txt
printf 'Sysop on holiday until the 24th\r\nThe board stays up.\r\n' >2.txt
printf 'New file area: Demoscene\r\nUploads welcome.\r\n' >3.txt
printf 'Meeting at the Cafe, Saturday 8 pm\r\nEveryone is welcome.\r\n' >4.txt
for n in 1 2 3 4; do ./quillpost new "$n.txt" >/dev/null; done
cd "$OLDPWD"

# ansilove does not know Mystic's pipe codes: they become ANSI colours first.
python3 docs/pipe_colours.py <"$work/board/themes/news/text/bulletins.ans" >"$work/screen"
ansilove -q -t ans -c 80 -o docs/index-news-80.png "$work/screen" >/dev/null
echo docs/index-news-80.png
