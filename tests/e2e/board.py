# SPDX-License-Identifier: MIT

"""Builds small boards for the end-to-end tests: a quillpost.ini beside the
program and blank templates for every variant of every theme."""

import os

from facts import BLANK_KEYS, COORD1_KEYS, COORD2_KEYS, SUFFIXES, TAILS

# Six lines: a frame above, three report rows (2 to 4), a cursor-positioned
# footer and a closing line below.
TEMPLATE = (b"\x1b[0;1;34m\xc9\xcd\xcd\xcd\xbb\r\n"
            b"row 2\r\n"
            b"row 3\r\n"
            b"row 4\r\n"
            b"\x1b[20;1H\x1b[0mfooter\r\n"
            b"\xc8\xcd\xcd\xcd\xbc\r\n")


# An index template: a title row, two rows of the menu (2 and 3), a
# cursor-positioned prompt below.
INDEX_TEMPLATE = (b"\x1b[0;1;33mBulletins\r\n"
                  b"menu 2\r\n"
                  b"menu 3\r\n"
                  b"\x1b[12;1H\x1b[0mSelect: \r\n")


class Index:
    """A theme's index templates: menu.blank<tail> in the theme's folder (or
    in `folder`) for each of `tails`, one report area for all, and the
    IndexLine (None: no key, the default)."""

    def __init__(self, tails, top=2, bottom=3, left=2, right=30, line=None,
                 template=INDEX_TEMPLATE, folder=None):
        self.tails = tails
        self.folder = folder
        self.top, self.bottom, self.left, self.right = top, bottom, left, right
        self.line = line
        self.template = template


class Theme:
    def __init__(self, name, folder, variants=6, top=2, bottom=4, left=3, right=40,
                 template=TEMPLATE, index=None, keys=None):
        self.name = name
        self.folder = folder  # below the test's scratch folder
        self.variants = variants
        self.top, self.bottom, self.left, self.right = top, bottom, left, right
        self.template = template
        self.index = index
        self.keys = keys or {}  # further keys of the section (Wrap, Letters)

    @property
    def tails(self):
        return TAILS[: self.variants]


def write_board(test, themes):
    """Writes the templates and tool/quillpost.ini; paths in the ini are
    relative to the ini and use backslashes, as a sysop on Windows writes
    them."""
    lines = []
    for theme in themes:
        lines.append(f"[{theme.name}]")
        for k, tail in enumerate(theme.tails):
            template = theme.template[k] if isinstance(theme.template, list) else theme.template
            test.write(os.path.join(theme.folder, "bullet.blank" + tail), template)
            folder = theme.folder.replace("/", "\\")
            lines.append(f"{BLANK_KEYS[k]}=..\\{folder}\\bullet.blank{tail}")
            lines.append(f"{COORD1_KEYS[k]}={theme.left},{theme.top}")
            lines.append(f"{COORD2_KEYS[k]}={theme.right},{theme.bottom}")
        if theme.index:
            lines += index_keys(test, theme)
        lines += [f"{key}={value}" for key, value in theme.keys.items()]
    test.write(os.path.join("tool", "quillpost.ini"), "\r\n".join(lines) + "\r\n")


def index_keys(test, theme):
    """Writes the theme's index templates and gives their keys."""
    index, lines = theme.index, []
    folder = (index.folder or theme.folder).replace("/", "\\")
    for tail in index.tails:
        suffix = SUFFIXES[TAILS.index(tail)]
        test.write(os.path.join(index.folder or theme.folder, "menu.blank" + tail),
                   index.template)
        lines.append(f"IndexFile{suffix}=..\\{folder}\\menu.blank{tail}")
        lines.append(f"IndexCoord1{suffix}={index.left},{index.top}")
        lines.append(f"IndexCoord2{suffix}={index.right},{index.bottom}")
    if index.line is not None:
        lines.append(f"IndexLine={index.line}")
    return lines


def index_screen_path(theme, tail):
    """Where the theme's index screen of the tail is, below the scratch
    folder."""
    return os.path.join(theme.index.folder or theme.folder, "menu" + tail)


def bulletin_bytes(title, top=2):
    """A rendered-looking bulletin whose report area starts with the title."""
    rows = [b"\x1b[0;1;34m\xc9\xcd\xcd\xcd\xbb"] + [b""] * (top - 2)
    rows += [b"  |15" + title, b"  body", b"\x1b[20;1Hfooter"]
    return b"\r\n".join(rows) + b"\r\n"


def put_bulletins(test, theme, numbers, title=lambda n: b"Bulletin %d" % n):
    """Writes bulletin files for every variant of the theme."""
    for n in numbers:
        for tail in theme.tails:
            test.write(os.path.join(theme.folder, f"bullet{n}{tail}"),
                       bulletin_bytes(title(n), theme.top))


def new_bulletin(test, text_relative, **run):
    """Runs `new` with the text file below the scratch folder, as a sysop
    makes a bulletin, and gives the run's result. The program keeps the
    text as tool/quillpost-texts/bullet<N>.txt."""
    result = test.run_tool("new", text_relative, **run)
    test.assertEqual(result.code, 0, result)
    return result
