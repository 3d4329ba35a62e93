#!/usr/bin/env bash
# Renders the pictures of the README's "Your own art as templates": the art
# file of examples/art, the template that quillpost-template makes of it, and
# a bulletin that quillpost renders into that template, all drawn by ansilove.
# Needs a build (cmake --preset dev && cmake --build --preset dev).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v ansilove >/dev/null || { echo "ansilove is missing: apt-get install ansilove" >&2; exit 1; }
build=${BUILD:-build/dev}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

art=examples/art/quillpost-news.ans
mkdir -p "$work/board/art"
cp "$build/quillpost" "$work/board/"
corners=(--coord1 6,4 --coord2 70,19)
"$build/quillpost-template" "$art" "$work/board/art/bullet.blank.ans" "${corners[@]}" >/dev/null
"$build/quillpost-template" "$art" "$work/board/art/bullet.blank.c132.ans" "${corners[@]}" --width 132 >/dev/null
"$build/quillpost-template" "$art" "$work/board/art/bullet.blank.c160.ans" "${corners[@]}" --width 160 >/dev/null
"$build/quillpost-template" "$art" "$work/board/art/bullet.blank.asc" "${corners[@]}" --ascii >/dev/null
{
  echo "[Art]"
  for key in "" C132 C160 Asc; do
    case $key in "") tail=.ans ;; C132) tail=.c132.ans ;; C160) tail=.c160.ans ;; Asc) tail=.asc ;; esac
    printf 'BlankFile%s=art/bullet.blank%s\nCoord1%s=6,4\nCoord2%s=70,19\n' "$key" "$tail" "$key" "$key"
  done
} >"$work/board/quillpost.ini"
"$work/board/quillpost" new examples/sample-bulletin.txt >/dev/null

ansilove -q -c 80 -o docs/art-original.png "$art" >/dev/null
ansilove -q -c 80 -o docs/art-template.png "$work/board/art/bullet.blank.ans" >/dev/null
ansilove -q -c 80 -o docs/art-bulletin.png "$work/board/art/bullet1.ans" >/dev/null
echo docs/art-original.png docs/art-template.png docs/art-bulletin.png
