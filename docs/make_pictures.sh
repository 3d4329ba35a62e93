#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the README's pictures: runs the sample board (tools/try-sample-board
# builds quillpost and creates bulletin 1 from examples/sample-bulletin.txt),
# then draws the bulletins it wrote, and one blank template, as PNG files in
# docs/ with ansilove (tools/install-deps --art installs it).
set -euo pipefail
cd "$(dirname "$0")/.."

command -v ansilove >/dev/null || { echo "ansilove is missing: install ansilove (tools/install-deps --art does)" >&2; exit 1; }

if ! out=$(tools/try-sample-board 2>&1); then
  echo "$out" >&2
  exit 1
fi
board=scratch/sample-board/themes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# render SOURCE COLUMNS PICTURE
render() {
  local source=$1 columns=$2 picture=$3
  python3 docs/pipe_colours.py <"$source" >"$work/screen"
  ansilove -q -t ans -c "$columns" -o "docs/$picture" "$work/screen" >/dev/null
  echo "docs/$picture"
}

render "$board/default/text/bullet1.ans" 80 sample-default-80.png
render "$board/default/text/bullet1.c132.ans" 132 sample-default-132.png
render "$board/default/text/bullet1.c160.ans" 160 sample-default-160.png
render "$board/default/text/bullet1.asc" 80 sample-default-80-ascii.png
render "$board/dark/text/bullet1.ans" 80 sample-dark-80.png
render "$board/dark/text/bullet1.c132.asc" 132 sample-dark-132-ascii.png
render "examples/themes/default/text/bullet.blank.ans" 80 blank-default-80.png
