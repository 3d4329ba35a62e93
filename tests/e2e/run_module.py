# SPDX-License-Identifier: MIT

"""Runs one test module for ctest: as `python3 -m unittest -v <module>`
does, but when every case that ran passed and some were skipped for want of
an optional tool, it names the tools and ends with SKIPPED, which ctest
reports as Skipped (SKIP_RETURN_CODE). A failure stays a failure. The
module is looked for in the working folder, so that other folders' tests
run through it too."""

import os
import sys
import unittest

from optional import NEEDS

SKIPPED = 77


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: run_module.py MODULE")
    sys.path.insert(0, os.getcwd())
    program = unittest.main(module=None, argv=[argv[0], "-v", argv[1]], exit=False)
    result = program.result
    if not result.wasSuccessful():
        return 1
    tools = sorted({reason[len(NEEDS):] for _test, reason in result.skipped
                    if reason.startswith(NEEDS)})
    if tools:
        print(f"{argv[1]}: skipped, needs {', '.join(tools)}", flush=True)
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
