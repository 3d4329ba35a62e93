# SPDX-License-Identifier: MIT

"""The optional tools of the tests (the art leg: ansilove and Python's pyte).
A case that needs one that is not there is skipped with a reason naming the
tool, which run_module.py turns into ctest's Skipped; where the suite must
be complete (QUILLPOST_REQUIRE_ANSILOVE set, as in CI) it fails instead.

Under ctest the configure has looked for the tools: QUILLPOST_ART_MISSING
lists those it did not find (or every one, with the leg switched off), so a
tool hidden from the configure is missing here too. A tool removed since is
missed by the case's own look."""

import os
import unittest

# The start of the reason of every skip for want of a tool.
NEEDS = "needs "


def configured_missing():
    return set(filter(None, os.environ.get("QUILLPOST_ART_MISSING", "").split(",")))


def need(tool, present):
    """Skips (or, where the suite must be complete, fails) the case unless
    `tool` is there: `present` is the case's own look for it."""
    if tool not in configured_missing() and present:
        return
    reason = f"{tool} (tools/install-deps --art)"
    if os.environ.get("QUILLPOST_REQUIRE_ANSILOVE"):
        raise AssertionError(f"{tool} is not installed, and the suite needs it: install it "
                             f"with tools/install-deps --art")
    raise unittest.SkipTest(NEEDS + reason)
