# SPDX-License-Identifier: MIT

"""Benchmark: how long quillpost takes to load the largest configurations
the 4 MiB limit allows, and how much memory it needs.

    python3 tests/bench/config_load.py build/release/quillpost

Cases: 16,000 themes of four variants each; and one section of 200,000 keys
read by some 420,000 more sections of the same name. Each runs `list` once
in a scratch folder and prints the time and the peak memory of the process.
"""

import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

LIMIT = 4 * 1024 * 1024
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import facts  # noqa: E402

# The first four variants: what a theme needs at least.
TAILS = facts.TAILS[:4]
SUFFIXES = facts.SUFFIXES[:4]


def theme_keys():
    keys = []
    for suffix, tail in zip(SUFFIXES, TAILS):
        keys += [f"BlankFile{suffix}=t\\b.blank{tail}", f"Coord1{suffix}=1,1",
                 f"Coord2{suffix}=10,2"]
    return keys


def many_themes():
    lines = []
    for i in range(16000):
        lines += [f"[Theme{i}]"] + theme_keys()
    return ("\r\n".join(lines) + "\r\n").encode()


def one_long_section():
    head = "\r\n".join(["[A]"] + [f"k{i}=v" for i in range(200000)] + theme_keys()) + "\r\n"
    head = head.encode()
    return head + b"[a]\r\n" * ((LIMIT - len(head)) // 5)


def run(program, name, ini):
    folder = tempfile.mkdtemp(prefix="quillpost-bench-")
    try:
        os.makedirs(os.path.join(folder, "t"))
        for tail in TAILS:
            with open(os.path.join(folder, "t", "b.blank" + tail), "wb") as handle:
                handle.write(b"a\r\nb\r\nc\r\n")
        copy = os.path.join(folder, "quillpost")
        shutil.copy2(program, copy)
        with open(os.path.join(folder, "quillpost.ini"), "wb") as handle:
            handle.write(ini)
        started = time.monotonic()
        completed = subprocess.run([copy, "list"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        elapsed = time.monotonic() - started
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
        status = "ok" if completed.returncode == 0 else completed.stderr.decode("latin-1")
        print(f"{name}: {len(ini)} bytes, {elapsed:.2f} s, peak so far {peak} MiB, {status}")
    finally:
        shutil.rmtree(folder)


def main():
    program = sys.argv[1]
    run(program, "16,000 themes", many_themes())
    run(program, "one long section read by 420,000", one_long_section())


if __name__ == "__main__":
    main()
