# SPDX-License-Identifier: MIT

"""A change cut short after its journal is on disk: the test build of the
program ends itself at a chosen file-changing call, as a kill would."""

import os
import shutil
import subprocess

from harness import RUNNER, TIMEOUT

KILLABLE = os.environ.get("QUILLPOST_KILLABLE_EXE", "")
KILLED = 86  # the exit code of a run ended at its kill point


def interrupt_after_journal(test, args, stdin=b""):
    """Runs the command with the killable program beside the test's
    quillpost.ini, ended at the first kill point that leaves a journal."""
    test.assertTrue(KILLABLE, "QUILLPOST_KILLABLE_EXE is not set; run the tests through ctest")
    program = os.path.join(test.tool_dir, os.path.basename(KILLABLE))
    shutil.copy2(KILLABLE, program)
    journal = os.path.join(test.tool_dir, "quillpost.journal")
    for point in range(1, 1000):
        environment = dict(os.environ, QUILLPOST_KILL_AT=str(point))
        completed = subprocess.run(RUNNER + [program] + list(args), input=stdin,
                                   cwd=test.root, env=environment, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, timeout=TIMEOUT)
        test.assertEqual(completed.returncode, KILLED, completed)
        if os.path.exists(journal):
            os.remove(program)
            return
    test.fail("no kill point left a journal")
