# SPDX-License-Identifier: MIT

"""The tests' own reading of what each changing command leaves on a board,
so that a walk of kill points or power losses judges the program by an
"after" that the program did not make. It shares no code with the program:
bulletins are renumbered, replaced or moved by number as the README tells,
and rendered by reference.render.

A board is a dict: each file's path relative to the board (with "/") ->
its bytes. `themes` are board.Theme records whose folders are relative to
the same board; `texts` is the folder of the kept texts. Each command gives
a new dict and leaves its argument alone, and every command writes the
index screens of the themes that have index templates (indexed)."""

import re

from facts import is_ascii_tail
from reference import index_screen, render, split_lines

BOM = b"\xef\xbb\xbf"


def bulletin(folder, n, tail):
    return f"{folder}/bullet{n}{tail}"


def kept_text(texts, n):
    return f"{texts}/bullet{n}.txt"


def count(board, themes):
    """The bulletins 1..N that the first theme holds: N is the last number
    of the unbroken run from 1 of which its folder holds a file, named
    bullet<n> or bullet<n>.<anything> (a stray bullet4.bak makes 4 present)."""
    folder = themes[0].folder + "/"
    present = set()
    for path in board:
        name = path[len(folder):] if path.startswith(folder) else ""
        if name.lower().startswith("bullet") and "/" not in name:
            number = name[len("bullet"):].split(".", 1)[0]
            if number.isdigit() and not number.startswith("0"):
                present.add(int(number))
    n = 0
    while n + 1 in present:
        n += 1
    return n


def rendered(theme, tail, text):
    """The bulletin file of one variant for a text, its byte-order mark
    taken off."""
    template = theme.template
    if isinstance(template, list):
        template = template[theme.tails.index(tail)]
    if text.startswith(BOM):
        text = text[len(BOM):]
    return render(template, text, theme.top, theme.bottom, theme.left, theme.right,
                  is_ascii_tail(tail))


def new(board, themes, texts, text):
    """The next bulletin in every variant of every theme, and its text kept
    (over a stale one of that number)."""
    after = dict(board)
    n = count(board, themes) + 1
    for theme in themes:
        for tail in theme.tails:
            after[bulletin(theme.folder, n, tail)] = rendered(theme, tail, text)
    after[kept_text(texts, n)] = text
    return indexed(after, themes)


def replace(board, themes, texts, n, text):
    """Bulletin n's files get the text, in the variants that hold one; its
    kept text is the text."""
    after = dict(board)
    for theme in themes:
        for tail in theme.tails:
            path = bulletin(theme.folder, n, tail)
            if path in board:
                after[path] = rendered(theme, tail, text)
    after[kept_text(texts, n)] = text
    return indexed(after, themes)


def renumbered(board, themes, texts, old_of_new):
    """Every variant's own file and every kept text under its new number:
    old_of_new maps the new numbers to the old ones. A number without a file
    stays without one; files of no variant's tail keep their names."""
    after = dict(board)
    moves = []
    for new_number, old in old_of_new.items():
        for theme in themes:
            for tail in theme.tails:
                moves.append((bulletin(theme.folder, old, tail),
                              bulletin(theme.folder, new_number, tail)))
        moves.append((kept_text(texts, old), kept_text(texts, new_number)))
    for source, _target in moves:
        after.pop(source, None)
    for source, target in moves:
        if source in board:
            after[target] = board[source]
    return after


def delete(board, themes, texts, n):
    """Bulletin n gone from every theme (each of its folder's files named
    bullet<n>.<anything>) and from the kept texts; those above it one
    number down."""
    last = count(board, themes)
    prefix = f"bullet{n}."
    after = {path: data for path, data in board.items()
             if not (any(path.startswith(theme.folder + "/" + prefix) and
                         "/" not in path[len(theme.folder) + 1:] for theme in themes)
                     or path == kept_text(texts, n))}
    return indexed(renumbered(after, themes, texts, {k: k + 1 for k in range(n, last)}), themes)


def move(board, themes, texts, n, m):
    """Bulletin n takes the number m; those between shift by one."""
    order = list(range(1, count(board, themes) + 1))
    order.insert(m - 1, order.pop(n - 1))
    return indexed(renumbered(board, themes, texts,
                              {new_number: old for new_number, old in enumerate(order, start=1)
                               if new_number != old}), themes)


def rerender(board, themes, texts):
    """Every bulletin of every variant rendered again from its kept text,
    a variant that lacked a file included."""
    after = dict(board)
    for k in range(1, count(board, themes) + 1):
        text = board[kept_text(texts, k)]
        for theme in themes:
            for tail in theme.tails:
                after[bulletin(theme.folder, k, tail)] = rendered(theme, tail, text)
    return indexed(after, themes)


# ---- Index screens -------------------------------------------------------------
# What a caller does not see of a row: ANSI sequences, other escapes, pipe
# codes, control bytes.
_CODES = re.compile(rb"\x1b\[[^@A-Z\\a-z]*[@A-Z\\a-z]?|\x1b.?|\|[0-9A-Z][0-9A-Z]|[\x01-\x1f]",
                    re.DOTALL)
_BLANKS = bytes(range(33))


def title(board, theme, n):
    """Bulletin n's title as list shows it: the first row of the report
    area with visible text in the first variant's file that exists. (Read
    whole: the tests' templates put no art beside a title row that a title
    would not fill.)"""
    for tail in theme.tails:
        data = board.get(bulletin(theme.folder, n, tail))
        if data is None:
            continue
        lines, _ = split_lines(data.split(b"\x1a")[0])
        for row in lines[theme.top - 1:theme.bottom]:
            visible = _CODES.sub(b"", row).strip(_BLANKS)
            if visible:
                return visible
        return b""
    return b""


def theme_count(board, theme):
    n = 0
    while any(bulletin(theme.folder, n + 1, tail) in board for tail in theme.tails):
        n += 1
    return n


def index_path(theme, tail):
    return f"{theme.folder}/menu{tail}"


def indexed(board, themes):
    """Every index screen (board.Index: menu<tail> beside its template in
    the theme's folder) written for the bulletins the board holds."""
    after = dict(board)
    for theme in themes:
        index = getattr(theme, "index", None)
        if not index:
            continue
        titles = [title(board, theme, n) for n in range(1, theme_count(board, theme) + 1)]
        for tail in index.tails:
            after[index_path(theme, tail)] = index_screen(
                index.template, titles, index.top, index.bottom, index.left, index.right,
                (index.line or "%N. %T").encode("utf-8"), is_ascii_tail(tail))
    return after
