# SPDX-License-Identifier: MIT

"""What the end-to-end tests, the benchmark and the release check know of
quillpost's outside, each fact once: the six variants with their tails, ini
keys and widths; the result of one run; the name of a temporary file; and
how the README shows an output of the program."""

import os
import re
import shutil

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EXAMPLES = os.path.join(REPO, "examples")

# ---- The variants, in the order of quillpost.ini's keys ----------------------
# (tail of the file names, suffix of the ini keys, screen width)
VARIANTS = [
    (".ans", "", 80),
    (".c132.ans", "C132", 132),
    (".c160.ans", "C160", 160),
    (".asc", "Asc", 80),
    (".c132.asc", "C132Asc", 132),
    (".c160.asc", "C160Asc", 160),
]
TAILS = [tail for tail, _suffix, _width in VARIANTS]
SUFFIXES = [suffix for _tail, suffix, _width in VARIANTS]
WIDTHS = [width for _tail, _suffix, width in VARIANTS]
WIDTH_OF_TAIL = dict(zip(TAILS, WIDTHS))
BLANK_KEYS = ["BlankFile" + suffix for suffix in SUFFIXES]
COORD1_KEYS = ["Coord1" + suffix for suffix in SUFFIXES]
COORD2_KEYS = ["Coord2" + suffix for suffix in SUFFIXES]


def is_ascii_tail(tail):
    return tail.endswith(".asc")


# ---- A run of the program ----------------------------------------------------


class Result:
    """Exit code, standard output and standard error of one run."""

    def __init__(self, code, out, err):
        self.code, self.out, self.err = code, out, err

    @classmethod
    def of(cls, completed):
        """From a subprocess.CompletedProcess; an output that was not piped
        reads as empty."""
        return cls(completed.returncode, completed.stdout or b"", completed.stderr or b"")

    def __repr__(self):
        return f"Result(code={self.code}, out={self.out!r}, err={self.err!r})"


# What a temporary file beside its target is named: this, then the target's
# name. A failed write may leave one.
TEMP_PREFIX = ".quillpost-tmp."


def is_temporary(path):
    return os.path.basename(path).startswith(TEMP_PREFIX)


# The file beside quillpost.ini that the program keeps its locks on: made by
# the first changing run, never removed, holding only the word of the
# command that locked it last, and no part of the board.
LOCK_FILE = "quillpost.lock"

# The journal of a change, beside quillpost.ini from its first step to its
# last: a board at rest has none.
JOURNAL = "quillpost.journal"

# Whether a changing run removes the temporary files that an interrupted
# run left before its journal (every theme's folders, the kept texts' and
# the ini's): it does. With it, a walk's recovered board holds none;
# without it (False), they may lie only beside a board that is as before.
# The walks (tests/e2e and, through the expected boards made at build
# time, tests/power) read this one flag.
SWEEPS_LEFTOVERS = True


# ---- The README's outputs ----------------------------------------------------
# The README marks each output of the program with a comment
# "<!-- readme-output: NAME -->" right before its code block.
README_BLOCK = re.compile(r"<!-- readme-output: ([a-z-]+) -->\n```[a-z]*\n(.*?)```", re.S)


def readme_outputs():
    """Each output block of the README by its name, as the README has it."""
    with open(os.path.join(REPO, "README.md"), encoding="utf-8") as handle:
        return dict(README_BLOCK.findall(handle.read()))


def console_bytes(text, charset):
    """README text as the program writes it: CR LF line ends, and titles in
    the console's character set."""
    return text.replace("\n", "\r\n").encode(charset)


def lay_out_sample_board(folder):
    """The sample board of examples/ as tools/try-sample-board lays it out:
    quillpost.ini, the sample text and the themes in `folder`, where the
    program is to stand too."""
    for name in ("quillpost.ini", "sample-bulletin.txt"):
        shutil.copy2(os.path.join(EXAMPLES, name), folder)
    shutil.copytree(os.path.join(EXAMPLES, "themes"), os.path.join(folder, "themes"))
